/*
 * Checks the behaviour of TklCollection, and of TklList where the two overlap, by driving real
 * lists of small named objects and comparing entries, signal counts and destruction order. Items
 * log their names into one shared vector as they are destroyed, an observer counts change signals,
 * and collection subclasses log or break the item hooks. Items from Make belong to the fixture and
 * outlive the test body, while items created with new are meant to be destroyed by the collection
 * or the test. The longer tests run one operation on two collections, one announcing its steps and
 * one silent, and demand equal results.
 */
#include "foundation/KelBaseStream.h"
#include "foundation/KelCollection.h"
#include "foundation/KelException.h"
#include "foundation/KelList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Shared by all tests of the file and filled from destructors, so its order is the order of
// destruction. A test that frees items more than once clears it in between, or the earlier names
// would still be in the comparison.
std::vector<std::string> destroyedLog;

class Named : public TklEventObject {
 public:
  explicit Named(std::string name) : name(std::move(name)) {}
  ~Named() override { destroyedLog.push_back(name); }
  // Fires with this object as the sender, which is how a handler connected to several items can
  // tell them apart.
  void SignalPing(TklSIGArgs* callerArgs = nullptr) { FireNoArgs(callerArgs, TklSignalKey(this, TKL_OPERATION(Named, SignalPing))); }
  std::string name;
};

// Derives from TklObject directly and so is no event object; the tests use it where that
// difference matters. It is not a Named either, so KeyOf and Names, which cast without checking,
// must not be given a collection that holds one.
class Plain : public TklObject {
 public:
  explicit Plain(std::string name) : name_(std::move(name)) {}
  ~Plain() override { destroyedLog.push_back(name_); }

 private:
  std::string name_;
};

// Counts the signals that reach it and the senders they came from.
class Observer : public TklEventObject {
 public:
  void Count(TklEventObject* sender, TklSIGArgs*) {
    ++count;
    senders.push_back(sender);
  }
  // Builds an equal handler on each call, so a test can subscribe with one result and unsubscribe
  // with another.
  TklHandler Handler() { return TklHandler(this, TKL_OPERATION(Observer, Count)); }
  // Connects to the changed signal of the collection. Nothing arrives while the collection has
  // signalling switched off, so a test has to call SetSignalsChanges(true) before it can expect a
  // count.
  void Watch(TklCollection& collection) {
    collection.ConnectHandler(this, TklSignalKey(&collection, TKL_OPERATION(TklCollection, SignalCollectionChanged)), Handler());
  }
  int count = 0;
  std::vector<TklEventObject*> senders;
};

// The cast is unchecked and the result is dereferenced: the item must be a Named and not null.
// Collections with empty entries can be printed with Names but not sorted with this key.
std::string KeyOf(TklObject* item) { return static_cast<Named*>(item)->name; }

// Joins the names in list order and writes an empty entry as "-", so a list of a, null, b reads
// "a-b". One string thus checks content, order and empty slots together.
std::string Names(const TklCollection& collection) {
  std::string names;
  for (TklObject* item : collection.Items()) names += item ? static_cast<Named*>(item)->name : "-";
  return names;
}

// Items a, b, c ... owned by the fixture, in a watching collection.
class KelCollectionTest : public ::testing::Test {
 protected:
  // Items of an earlier fixture log their names when that fixture is destroyed, after its test
  // body has ended. Clearing here keeps those names out of the next test.
  void SetUp() override { destroyedLog.clear(); }
  // The pointer stays valid until the fixture goes, which is after the collections local to a test
  // body. Such an item must not be freed through a collection, as the unique_ptr would delete it a
  // second time.
  Named* Make(const std::string& name) {
    owned_.push_back(std::make_unique<Named>(name));
    return owned_.back().get();
  }
  // Makes one new item per character, so "aa" gives two different objects with equal names. Tests
  // that need the same object twice have to add its pointer twice.
  void Fill(TklCollection& collection, const std::string& names) {
    for (char name : names) collection.Add(Make(std::string(1, name)));
  }

 private:
  std::vector<std::unique_ptr<Named>> owned_;
};

TEST_F(KelCollectionTest, FindSortedAnswersWhetherAndWhere) {
  struct Case {
    std::string entries;
    std::string key;
    bool found;
    int index;
  };
  // When the key is missing, the index is the place where it would be inserted: "c" in "bd" gives
  // 1, and "e" gives 2, one past the end. When it is present more than once, the last equal entry
  // is reported, so "b" in "bb" gives 1.
  const Case cases[] = {
      {"", "a", false, 0},  {"bd", "a", false, 0}, {"bd", "c", false, 1},
      {"bd", "e", false, 2}, {"bd", "d", true, 1},  {"bb", "b", true, 1},
      {"abcdefg", "d", true, 3}, {"abcdefg", "h", false, 7}, {"Bb", "a", false, 1},  // ordinal: "B" < "a"
  };
  for (const Case& c : cases) {
    TklCollection collection;
    Fill(collection, c.entries);
    // Starts at a value that no case expects, so a search that failed to write the index would be
    // noticed even where the answer is 0.
    int index = -1;
    EXPECT_EQ(collection.FindSorted(c.key, index, KeyOf), c.found) << c.entries << " / " << c.key;
    EXPECT_EQ(index, c.index) << c.entries << " / " << c.key;

    // The untyped list must give the same answers for the same entries; only the key function
    // differs, as it receives a void pointer.
    TklList list;
    for (TklObject* item : collection.Items()) list.Add(item);
    index = -1;
    EXPECT_EQ(list.FindSorted(c.key, index, [](void* item) { return static_cast<Named*>(item)->name; }), c.found);
    EXPECT_EQ(index, c.index);
  }
}

TEST_F(KelCollectionTest, DeleteRangeDeletesFromTheUpperBoundDown) {
  // The bounds are inclusive and may come in either order. Of the items 0 to 6, both calls delete
  // 5, 4, 3, 2 and leave "016".
  for (auto bounds : {std::pair{5, 2}, std::pair{2, 5}}) {
    destroyedLog.clear();
    TklCollection collection;
    for (int i = 0; i < 7; ++i) collection.Add(new Named(std::to_string(i)));
    collection.DeleteRange(bounds.first, bounds.second);
    EXPECT_EQ(destroyedLog, (std::vector<std::string>{"5", "4", "3", "2"}));
    EXPECT_EQ(Names(collection), "016");
    // DeleteRange destroyed four of the seven heap items; the remaining three are still owned by
    // nobody else and are freed here.
    collection.FreeItems();
  }
}

TEST_F(KelCollectionTest, ChangesMadeWithSignallingOffAreAnnouncedOnceWhenItIsSwitchedOn) {
  TklCollection collection;
  Observer observer;
  observer.Watch(collection);
  Named* a = Make("a");
  collection.Add(a);
  collection.Add(Make("b"));
  collection.Remove(a);
  // Two additions and a removal have happened, yet with signalling off they leave only a pending
  // mark. Switching it on turns that mark into a single signal, however many changes lie behind
  // it.
  EXPECT_EQ(observer.count, 0);
  EXPECT_TRUE(collection.HasPendingChange());

  collection.SetSignalsChanges(true);
  EXPECT_EQ(observer.count, 1);
  EXPECT_FALSE(collection.HasPendingChange());
  collection.SetSignalsChanges(true);  // already on: nothing more
  EXPECT_EQ(observer.count, 1);
  collection.Add(a);
  EXPECT_EQ(observer.count, 2);
}

TEST_F(KelCollectionTest, AReleasedMemberLeavesEveryCollectionWatchingIt) {
  TklCollection first;
  TklCollection second;
  first.SetSignalsChanges(true);
  Observer observer;
  observer.Watch(first);
  // Created with new because the test destroys it itself; the fixture must not own it as well.
  auto* member = new Named("m");
  Fill(first, "ab");
  first.Add(member);
  second.Add(member);
  // The additions made with signalling on were counted too, so the counter restarts just before
  // the release.
  observer.count = 0;

  TklEventObject::FreeIfAssigned(member);
  EXPECT_EQ(Names(first), "ab");
  // The second collection has signalling off and nobody listening, but still loses the entry: the
  // watch on a member's destruction works independently of change signals.
  EXPECT_EQ(second.Count(), 0);
  EXPECT_EQ(observer.count, 2);  // once for the removal, once after
}

TEST_F(KelCollectionTest, AMemberPresentTwiceLeavesWithBothEntries) {
  TklCollection collection;
  auto* member = new Named("m");
  collection.Add(member);
  collection.Add(Make("a"));
  collection.Add(member);
  // The watch is shared by both entries, so the release must remove all entries of the item in one
  // go; no second notification would come for the other one.
  EXPECT_EQ(member->DependentCount(), 1);  // one connection, used twice
  TklEventObject::FreeIfAssigned(member);
  EXPECT_EQ(Names(collection), "a");
}

TEST_F(KelCollectionTest, KeepingDestroyedSlotsLeavesEmptyEntries) {
  TklCollection collection;
  collection.SetKeepsDestroyedSlots(true);
  auto* member = new Named("m");
  Fill(collection, "a");
  collection.Add(member);
  Fill(collection, "b");
  TklEventObject::FreeIfAssigned(member);
  EXPECT_EQ(collection.Count(), 3);
  EXPECT_EQ(Names(collection), "a-b");
}

// Covers both ways a collection can end, by leaving its scope and by FreeIfAssigned. In both, the
// item lives on and must have no dependent left, since a remaining watch would later notify a
// collection that no longer exists.
TEST_F(KelCollectionTest, ACollectionThatGoesFirstLeavesNoWatchOnItsItems) {
  Named* item = Make("a");
  {
    TklCollection collection;
    collection.Add(item);
    EXPECT_EQ(item->DependentCount(), 1);
  }
  EXPECT_EQ(item->DependentCount(), 0);
  auto* collection = new TklCollection;
  collection->Add(item);
  TklEventObject::FreeIfAssigned(collection);
  EXPECT_EQ(item->DependentCount(), 0);
}

TEST_F(KelCollectionTest, AddUniqueExtractItemReverseAndMove) {
  TklCollection collection;
  Fill(collection, "abc");
  Named* a = static_cast<Named*>(collection.Item(0));
  // The item is already present, so nothing is added and -1 is returned in place of an index.
  EXPECT_EQ(collection.AddUnique(a), -1);
  EXPECT_EQ(Names(collection), "abc");

  collection.Add(a);  // a b c a
  EXPECT_EQ(collection.LastIndexOf(a), 3);
  // Takes out the last matching entry, not the first: "abca" becomes "abc", where removing the
  // first would have left "bca". An item that is not in the list gives null instead of an error.
  EXPECT_EQ(collection.ExtractItem(a), a);
  EXPECT_EQ(Names(collection), "abc");
  EXPECT_EQ(collection.ExtractItem(Make("x")), nullptr);

  collection.Reverse();
  EXPECT_EQ(Names(collection), "cba");
  // The target is the position in the finished list: "cba" with its entry 0 moved to 2 becomes
  // "bac".
  collection.Move(0, 2);
  EXPECT_EQ(Names(collection), "bac");
  collection.Replace(a, Make("d"));
  EXPECT_EQ(Names(collection), "bdc");
  EXPECT_EQ(a->DependentCount(), 0);  // no longer watched
}

// The signal does not prove that the entries differ. A listener may be called although the list is
// exactly as before.
TEST_F(KelCollectionTest, RemovingAnAbsentItemRemovesNothingButCountsAsAChange) {
  TklCollection collection;
  collection.SetSignalsChanges(true);
  Fill(collection, "ab");
  Observer observer;
  observer.Watch(collection);
  collection.Remove(Make("x"));
  EXPECT_EQ(Names(collection), "ab");
  EXPECT_EQ(observer.count, 1);
}

TEST_F(KelCollectionTest, IndicesOutsideTheListRaiseTheIndexError) {
  TklCollection collection;
  Fill(collection, "ab");
  EXPECT_THROW(collection.Item(2), EklListIndexError);
  EXPECT_THROW(collection.Item(-1), EklListIndexError);
  EXPECT_THROW(collection.ExtractAt(2), EklListIndexError);
  EXPECT_THROW(collection.PutAt(2, nullptr), EklListIndexError);
  // Insertion allows one index more than access does. With two entries, 2 appends and 3 is an
  // error, while Item, ExtractAt and PutAt already reject 2.
  EXPECT_THROW(collection.InsertAt(3, nullptr), EklListIndexError);
  // Replace has to find the old item first; one that is absent is reported as an index error too.
  EXPECT_THROW(collection.Replace(Make("x"), nullptr), EklListIndexError);
  collection.InsertAt(2, Make("c"));
  EXPECT_EQ(Names(collection), "abc");
  EXPECT_EQ(collection.Last(), collection.Item(2));
  // First on an empty collection answers null, unlike Item, which raises for an index outside the
  // list.
  EXPECT_EQ(TklCollection().First(), nullptr);
}

TEST_F(KelCollectionTest, SortsByKeyAndByPredicate) {
  // The orders cover empty, single, sorted, reversed and repeated entries, plus one long reversed
  // run. The expected text comes from std::sort on the characters, independent of the code under
  // test.
  const std::string orders[] = {"", "a", "ba", "cab", "edcba", "abcde", "bbaca", "zyxwvutsrqponmlkjihgfedcba"};
  for (const std::string& order : orders) {
    std::string expected = order;
    std::sort(expected.begin(), expected.end());

    TklCollection byKey;
    Fill(byKey, order);
    byKey.SortByKey(KeyOf);
    EXPECT_EQ(Names(byKey), expected);

    TklCollection byPredicate;
    Fill(byPredicate, order);
    byPredicate.Sort([](TklObject* a, TklObject* b) { return KeyOf(a) > KeyOf(b); });
    EXPECT_EQ(Names(byPredicate), std::string(expected.rbegin(), expected.rend()));
    // The check uses >= where the sort used >, because the strict form is false for equal
    // neighbours such as the two entries b in "bbaca".
    EXPECT_TRUE(byPredicate.IsOrdered([](TklObject* a, TklObject* b) { return KeyOf(a) >= KeyOf(b); }));
  }
}

// A predicate that is true for equal items breaks the strict ordering a sort normally relies on.
// The test asks for no particular order, only that the sort ends with all seven entries still
// there; a scan relying on the predicate to stop it could run past the ends.
TEST_F(KelCollectionTest, APredicateThatHoldsForEqualItemsCannotRunTheSortOutOfRange) {
  TklCollection collection;
  Fill(collection, "aaaaaaa");
  collection.Sort([](TklObject*, TklObject*) { return true; });
  EXPECT_EQ(collection.Count(), 7);
  TklList list;
  for (TklObject* item : collection.Items()) list.Add(item);
  list.Sort([](void*, void*) { return true; });
  EXPECT_EQ(list.Count(), 7);
}

TEST_F(KelCollectionTest, SortingAnnouncesOneChangeAtTheEnd) {
  TklCollection collection;
  collection.SetSignalsChanges(true);
  Observer observer;
  Fill(collection, "a");
  observer.Watch(collection);

  // The two sorts differ for a single entry: Sort with a predicate returns without a signal, while
  // SortByKey still goes through a swap and a closing change and so gives two.
  collection.Sort([](TklObject* a, TklObject* b) { return KeyOf(a) < KeyOf(b); });
  EXPECT_EQ(observer.count, 0);  // one entry: nothing to do
  collection.SortByKey(KeyOf);
  EXPECT_EQ(observer.count, 2);  // the entry swapped with itself, then the final change

  Fill(collection, "cb");  // a c b
  // Adding "c" and "b" was announced as well, so the count restarts. The swaps of the sort are
  // then gathered into one signal, and the closing change makes two.
  observer.count = 0;
  collection.SortByKey(KeyOf);
  EXPECT_EQ(Names(collection), "abc");
  EXPECT_EQ(observer.count, 2);  // one for all pending swaps, then the final change
  EXPECT_TRUE(collection.SignalsChanges());
}

// Sorting switches signalling off for a while, so an exception from the predicate or key function
// must not leave it changed. It is tried from both states, as restoring a fixed value would pass
// one half only.
TEST_F(KelCollectionTest, AnErrorDuringASortLeavesSignallingAsItWas) {
  TklCollection collection;
  Fill(collection, "cba");
  EXPECT_THROW(collection.Sort([](TklObject*, TklObject*) -> bool { throw std::runtime_error("compare failed"); }),
               std::runtime_error);
  EXPECT_FALSE(collection.SignalsChanges());
  collection.SetSignalsChanges(true);
  EXPECT_THROW(collection.SortByKey([](TklObject*) -> std::string { throw std::runtime_error("key failed"); }),
               std::runtime_error);
  EXPECT_TRUE(collection.SignalsChanges());
}

TEST_F(KelCollectionTest, OnlyThePlainListAsksThePredicateAboutAnEntryAndItself) {
  TklCollection collection;
  Fill(collection, "cab");
  bool collectionAskedSelf = false;
  // The predicate compares addresses to detect an entry being asked about itself. The collection
  // must not do that, while the plain list further down does, so a predicate for the list has to
  // cope with two equal arguments.
  collection.Sort([&](TklObject* a, TklObject* b) {
    collectionAskedSelf |= a == b;
    return KeyOf(a) < KeyOf(b);
  });
  EXPECT_FALSE(collectionAskedSelf);

  TklList list;
  // The collection is now sorted as "abc"; taking entries 2, 0 and 1 gives the list the same
  // starting order "cab" that the collection had.
  for (TklObject* item : {collection.Item(2), collection.Item(0), collection.Item(1)}) list.Add(item);
  bool listAskedSelf = false;
  list.Sort([&](void* a, void* b) {
    listAskedSelf |= a == b;
    return static_cast<Named*>(a)->name < static_cast<Named*>(b)->name;
  });
  EXPECT_TRUE(listAskedSelf);
  EXPECT_TRUE(list.IsOrdered([](void* a, void* b) { return static_cast<Named*>(a)->name <= static_cast<Named*>(b)->name; }));
}

TEST_F(KelCollectionTest, SubscriptionsConnectEveryItemPresentAndFuture) {
  TklCollection collection;
  Fill(collection, "a");
  Observer observer;
  // The collection keeps the subscription and applies it to items added later, so b, which arrives
  // afterwards, is connected too. The returned 0 is the position of the subscription; the leading
  // 1 is an owner value that forms part of its identity.
  EXPECT_EQ(collection.Subscribe(1, TKL_OPERATION(Named, SignalPing), &observer, observer.Handler()), 0);
  Fill(collection, "b");
  auto* a = static_cast<Named*>(collection.Item(0));
  auto* b = static_cast<Named*>(collection.Item(1));
  a->SignalPing();
  b->SignalPing();
  EXPECT_EQ(observer.senders, (std::vector<TklEventObject*>{a, b}));

  // Another owner value is another subscription.
  EXPECT_EQ(collection.Unsubscribe(2, TKL_OPERATION(Named, SignalPing), &observer, observer.Handler()), -1);
  // All parts must match those given to Subscribe. With owner 1 the subscription is found at 0 and
  // taken off both items, so the next pings leave the count at 2.
  EXPECT_EQ(collection.Unsubscribe(1, TKL_OPERATION(Named, SignalPing), &observer, observer.Handler()), 0);
  EXPECT_EQ(collection.SubscriptionCount(), 0);
  a->SignalPing();
  b->SignalPing();
  EXPECT_EQ(observer.count, 2);
  EXPECT_EQ(a->DependentCount(), 1);  // only the watch is left

  // An item that leaves is no longer subscribed.
  collection.Subscribe(1, TKL_OPERATION(Named, SignalPing), &observer, observer.Handler());
  // The fixture still owns b, so it can ping after its removal; the unchanged count shows that
  // leaving the collection also cut the connection.
  collection.Remove(b);
  b->SignalPing();
  EXPECT_EQ(observer.count, 2);
}

// The clone shares the items: comparing the entry lists compares pointers, so copies of the items
// would fail here. Marking, slot keeping and the item class are taken over as well.
TEST_F(KelCollectionTest, CloneHoldsTheSameItemsAndOptions) {
  TklCollection collection(typeid(Named));
  collection.SetMarked(true);
  collection.SetKeepsDestroyedSlots(true);
  Fill(collection, "ab");
  std::unique_ptr<TklCollection> clone = collection.Clone();
  EXPECT_EQ(clone->Items(), collection.Items());
  EXPECT_EQ(clone->Options(), collection.Options());
  EXPECT_EQ(clone->ItemClass(), typeid(Named));
  EXPECT_TRUE(clone->HasSameItems(collection));
}

TEST_F(KelCollectionTest, SetOperations) {
  TklCollection left;
  TklCollection right;
  Fill(left, "abc");
  Named* a = static_cast<Named*>(left.Item(0));
  Named* c = static_cast<Named*>(left.Item(2));
  right.Add(c);
  right.Add(Make("d"));

  // The two share c, and d is what left lacks. LacksAny asks whether the argument holds something
  // this collection does not, so an empty argument gives false.
  EXPECT_TRUE(left.ContainsAny(right));
  EXPECT_TRUE(left.LacksAny(right));
  EXPECT_FALSE(TklCollection().ContainsAny(right));
  EXPECT_FALSE(left.LacksAny(TklCollection()));

  TklCollection merged;
  merged.AddAll(left);
  // Only d is added, because c is already there. From "abcd" the removal of c and d leaves "ab";
  // adding both again and retaining what left holds drops d and ends with "abc".
  merged.AddAllMissing(right);
  EXPECT_EQ(Names(merged), "abcd");
  merged.RemoveAllContained(right);
  EXPECT_EQ(Names(merged), "ab");
  merged.AddAll(right);
  merged.RetainOnly(left);
  EXPECT_EQ(Names(merged), "abc");

  TklCollection shuffled;
  // The entries c, b, a, a count as the same items as a, b, c: neither order nor repeats matter.
  // Once c is removed, the sets differ.
  for (TklObject* item : {static_cast<TklObject*>(c), left.Item(1), static_cast<TklObject*>(a), static_cast<TklObject*>(a)}) {
    shuffled.Add(item);
  }
  EXPECT_TRUE(shuffled.HasSameItems(left));
  shuffled.RemoveAll(right);
  EXPECT_FALSE(shuffled.HasSameItems(left));
}

// Logs what the collection tells about its items.
class HookLog : public TklCollection {
 public:
  // Logs before passing the call on. The base method must still be called, or the collection would
  // miss its own handling of the item.
  void ItemAdded(TklObject* item) override {
    log.emplace_back('+', item);
    TklCollection::ItemAdded(item);
  }
  void ItemRemoved(TklObject* item) override {
    log.emplace_back('-', item);
    TklCollection::ItemRemoved(item);
  }
  std::vector<std::pair<char, TklObject*>> log;
};

// A long collection with change signalling off runs a set operation in one
// pass; with signalling on every step is announced and runs on its own. Both
// must end with the same entries, having told the items the same things.
TEST_F(KelCollectionTest, SetOperationsInOnePassEndAsStepByStep) {
  // Twelve items, a to l, at indices 0 to 11; index 12 in the generator below stands for an empty
  // entry.
  std::vector<Named*> pool;
  for (char name = 'a'; name < 'm'; ++name) pool.push_back(Make(std::string(1, name)));
  // Repeats and empty entries included.
  auto entries = [&pool](int count, int step, int start) {
    std::vector<TklObject*> items;
    for (int i = 0; i < count; ++i) {
      // Steps 5 and 7 share no factor with 13, so any 13 entries in a row use each index once.
      // With step 5 and start 3 the list begins 3, 8, 0, 5, 10, that is d, i, a, f, k; repeats
      // come after 13 entries.
      const int k = (i * step + start) % 13;
      items.push_back(k == 12 ? nullptr : pool[static_cast<std::size_t>(k)]);
    }
    return items;
  };
  using Operation = void (*)(TklCollection& collection, TklCollection& other);
  const std::pair<const char*, Operation> operations[] = {
      {"RemoveAll", [](TklCollection& c, TklCollection& o) { c.RemoveAll(o); }},
      {"RemoveAllContained", [](TklCollection& c, TklCollection& o) { c.RemoveAllContained(o); }},
      {"AddAllMissing", [](TklCollection& c, TklCollection& o) { c.AddAllMissing(o); }},
      {"RetainOnly", [](TklCollection& c, TklCollection& o) { c.RetainOnly(o); }},
      {"Reverse", [](TklCollection& c, TklCollection&) { c.Reverse(); }},
      {"RemoveAll of itself", [](TklCollection& c, TklCollection&) { c.RemoveAll(c); }},
      {"RetainOnly of itself", [](TklCollection& c, TklCollection&) { c.RetainOnly(c); }},
      {"AddAllMissing into empty", [](TklCollection& c, TklCollection& o) {
         // Empties the collection first so that all entries of the other one count as missing,
         // apart from repeats within it.
         c.Clear();
         c.AddAllMissing(o);
       }},
  };
  // 5000 entries are looked up in more than one part.
  for (const int count : {5, 40, 5000}) {
    for (const auto& [name, operation] : operations) {
      SCOPED_TRACE(std::string(name) + " of " + std::to_string(count));
      HookLog stepwise;
      HookLog onePass;
      TklCollection other;
      for (TklObject* item : entries(count, 5, 3)) {
        stepwise.Add(item);
        onePass.Add(item);
      }
      for (TklObject* item : entries(count * 3 / 4, 7, 1)) other.Add(item);
      // Signalling is switched on only after filling, and both logs are cleared, so the comparison
      // covers the operation alone. The other collection keeps it off, which is what permits the
      // single pass.
      stepwise.SetSignalsChanges(true);
      stepwise.log.clear();
      onePass.log.clear();
      operation(stepwise, other);
      operation(onePass, other);
      EXPECT_EQ(onePass.Items(), stepwise.Items());
      EXPECT_EQ(onePass.log, stepwise.log);
      // Each item is watched once for all its entries.
      for (Named* item : pool) {
        const auto entryCount = std::count(onePass.Items().begin(), onePass.Items().end(), item);
        TklEventDependent* watch = item->FindConnection(&onePass, TklSignalKey(item, TKL_OPERATION(TklEventObject, SignalDestroyed)),
                                                        TklHandler(&onePass, TKL_OPERATION(TklCollection, ItemDestroyedHandler)));
        ASSERT_EQ(watch != nullptr, entryCount > 0) << item->name;
        if (watch) {
          // The use count holds the uses beyond the first: three entries of one item give 2. A
          // wrong count would drop the watch too early or leave it behind once the last entry
          // goes.
          EXPECT_EQ(watch->UseCount() + 1, entryCount) << item->name;
        }
      }
    }
  }
}

// An item present several times goes with all its entries: found once when
// nobody sees the steps, step by step when they are announced; the items hear
// the same and the same entries stay.
TEST_F(KelCollectionTest, AnItemDestroyedLeavesAsStepByStep) {
  for (const bool keepSlots : {false, true}) {
    SCOPED_TRACE(keepSlots ? "keeping slots" : "removing entries");
    HookLog stepwise;
    HookLog onePass;
    auto* member = new Named("m");
    // The member stands first, in the middle and last, so its removal touches both ends of the
    // list and a gap between others.
    const std::vector<TklObject*> entries{member, Make("a"), member, Make("b"), member};
    for (HookLog* collection : {&stepwise, &onePass}) {
      collection->SetKeepsDestroyedSlots(keepSlots);
      for (TklObject* item : entries) collection->Add(item);
      collection->log.clear();
    }
    // Switched on before the observer connects, so the pending change from filling is announced
    // without being counted.
    stepwise.SetSignalsChanges(true);
    Observer observer;
    observer.Watch(stepwise);
    TklEventObject::FreeIfAssigned(member);
    EXPECT_EQ(Names(onePass), keepSlots ? "-a-b-" : "ab");
    EXPECT_EQ(onePass.Items(), stepwise.Items());
    EXPECT_EQ(onePass.log, stepwise.log);
    EXPECT_EQ(onePass.log.size(), keepSlots ? 6u : 3u);  // with slots kept, each empty entry is also added
    EXPECT_EQ(observer.count, 4);                        // one per entry, one after
    EXPECT_TRUE(onePass.HasPendingChange());
  }
}

// Long collections find a destroyed item's entries through an index of
// positions and erase them later. Over a random run of changes and
// destructions they must hold what a plain list holds, and tell the items
// what a collection announcing every step tells them.
TEST_F(KelCollectionTest, DestroyedItemsLeaveLongCollectionsAsFromAPlainList) {
  for (const bool keepSlots : {false, true}) {
    SCOPED_TRACE(keepSlots ? "keeping slots" : "removing entries");
    // The fixed seed makes the run repeatable, so a failing step number can be reproduced.
    std::uint32_t seed = 12345;
    auto random = [&seed](int bound) {
      // Unsigned arithmetic wraps at 32 bits, which the generator relies on. The lowest bits of
      // such a generator repeat after short periods, so eight are shifted away before reducing to
      // 0 up to bound - 1; the bound must be positive.
      seed = seed * 1664525u + 1013904223u;
      return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(bound));
    };
    std::vector<Named*> pool;
    for (int i = 0; i < 40; ++i) pool.push_back(new Named("p" + std::to_string(i)));
    HookLog stepwise;
    HookLog indexed;
    // The reference: a plain vector changed by standard algorithms alongside both collections. A
    // destroyed item may stay in it only as an address until the same step takes it out.
    std::vector<TklObject*> model;
    for (HookLog* collection : {&stepwise, &indexed}) collection->SetKeepsDestroyedSlots(keepSlots);
    stepwise.SetSignalsChanges(true);
    auto both = [&](auto&& change) {
      change(stepwise);
      change(indexed);
    };
    auto count = [&] { return static_cast<int>(model.size()); };
    for (int step = 0; step < 3000; ++step) {
      // Below 80 entries only insertions are made, which keeps the lists long and makes count() a
      // valid positive bound for the other kinds. After that, three draws in ten insert and four
      // in ten destroy.
      const int kind = count() < 80 ? 0 : random(10);
      if (kind <= 2) {
        TklObject* item = pool[static_cast<std::size_t>(random(static_cast<int>(pool.size())))];
        // One more than the last index is allowed, since an insertion may append.
        const int at = random(count() + 1);
        both([&](TklCollection& c) { c.InsertAt(at, item); });
        model.insert(model.begin() + at, item);
      } else if (kind == 3) {
        const int at = random(count());
        both([&](TklCollection& c) { c.ExtractAt(at); });
        model.erase(model.begin() + at);
      } else if (kind == 4) {
        const int from = random(count());
        const int to = random(count());
        both([&](TklCollection& c) { c.Move(from, to); });
        TklObject* item = model[static_cast<std::size_t>(from)];
        // Erasing before inserting gives the meaning of Move: the target index refers to the list
        // without the moved entry, and the highest possible target is then its end.
        model.erase(model.begin() + from);
        model.insert(model.begin() + to, item);
      } else if (kind == 5 && random(8) == 0) {
        // The two rare branches of kind 5 draw separately: one case in eight reverses, seven in 64
        // sort, and the rest remove an entry.
        both([](TklCollection& c) { c.Reverse(); });
        std::reverse(model.begin(), model.end());
      } else if (kind == 5 && random(8) == 0) {
        // Repeats are the same address, so any sort leaves the same entries.
        both([](TklCollection& c) { c.Sort([](TklObject* a, TklObject* b) { return std::less<TklObject*>()(a, b); }); });
        std::sort(model.begin(), model.end(), std::less<TklObject*>());
      } else if (kind == 5) {
        const int at = random(count());
        both([&](TklCollection& c) { c.Remove(c.Item(at)); });
        // Remove takes the first entry of the item, which need not be the one at the drawn
        // position, so the model searches from the front as well.
        model.erase(std::find(model.begin(), model.end(), model[static_cast<std::size_t>(at)]));
      } else {
        // A destruction, often several in a row with nothing looking between.
        const std::size_t victim = static_cast<std::size_t>(random(static_cast<int>(pool.size())));
        Named* item = pool[victim];
        // The replacement is made while the old item still lives, so their addresses differ.
        // Created afterwards, it could receive the same address and blur which of the two an entry
        // means.
        pool[victim] = new Named("q" + std::to_string(step));
        TklEventObject::FreeIfAssigned(item);
        if (keepSlots) {
          std::replace(model.begin(), model.end(), static_cast<TklObject*>(item), static_cast<TklObject*>(nullptr));
        } else {
          model.erase(std::remove(model.begin(), model.end(), item), model.end());
        }
      }
      ASSERT_EQ(indexed.Count(), count()) << "step " << step;
      // The entries are read in about one step of five only. Reading them more often would leave
      // less chance for removals to gather, which is the situation under test; the count is
      // checked at all steps.
      if (random(5) == 0) {
        ASSERT_EQ(indexed.Items(), model) << "step " << step;
        ASSERT_EQ(stepwise.Items(), model) << "step " << step;
      }
    }
    EXPECT_EQ(indexed.Items(), model);
    EXPECT_EQ(indexed.log, stepwise.log);
    EXPECT_GT(indexed.log.size(), 3000u);
    // Destroys the whole pool at the end. With slots kept only null entries remain; otherwise the
    // lists are empty and the check for nulls holds trivially.
    for (Named* item : pool) TklEventObject::FreeIfAssigned(item);
    EXPECT_EQ(indexed.Items(), stepwise.Items());
    EXPECT_TRUE(std::all_of(indexed.Items().begin(), indexed.Items().end(), [](TklObject* item) { return item == nullptr; }));
  }
}

// Freeing one item destroys another of the same collection further on.
class Peeker : public Named {
 public:
  Peeker(std::string name, const TklCollection& seen, std::vector<std::string>& views)
      : Named(std::move(name)), seen_(seen), views_(views) {}
  // Records the collection as it looks while this item is being destroyed, such as "a:bcd3" for
  // the entries bcd and count 3. The view is taken before the victim is freed, so the victim's own
  // record follows it.
  ~Peeker() override {
    views_.push_back(name + ":" + Names(seen_) + std::to_string(seen_.Count()));
    if (victim) TklEventObject::FreeIfAssigned(victim);
  }
  Peeker* victim = nullptr;

 private:
  const TklCollection& seen_;
  std::vector<std::string>& views_;
};

// The items are freed front to back; each sees the collection without itself
// and the entries before it, and an item destroyed on the way leaves at once.
TEST_F(KelCollectionTest, FreeingItemsTakesThemFromTheFrontOneByOne) {
  struct Case {
    bool signals;
    bool keepSlots;
    std::vector<std::string> views;
    int changes;
  };
  // Item a is out of the list before its destructor runs and then destroys c, which sees "bd", or
  // "b-d" with slots kept. The signal counts add up from one for a, b and d each plus two for the
  // destroyed c, making 5; walking over the kept empty slot adds one more.
  const Case cases[] = {
      {false, false, {"a:bcd3", "c:bd2", "b:d1", "d:0"}, 0},
      {true, false, {"a:bcd3", "c:bd2", "b:d1", "d:0"}, 5},
      {false, true, {"a:bcd3", "c:b-d3", "b:-d2", "d:0"}, 0},
      {true, true, {"a:bcd3", "c:b-d3", "b:-d2", "d:0"}, 6},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::to_string(test.signals) + std::to_string(test.keepSlots));
    std::vector<std::string> views;
    TklCollection collection;
    collection.SetKeepsDestroyedSlots(test.keepSlots);
    std::vector<Peeker*> items;
    for (const char* name : {"a", "b", "c", "d"}) {
      items.push_back(new Peeker(name, collection, views));
      collection.Add(items.back());
    }
    items[0]->victim = items[2];
    // Set after filling and before observing, so only changes made by the freeing walk are
    // counted.
    collection.SetSignalsChanges(test.signals);
    Observer observer;
    observer.Watch(collection);
    collection.FreeItems();
    EXPECT_EQ(views, test.views);
    EXPECT_EQ(observer.count, test.changes);
    EXPECT_EQ(collection.Count(), 0);
    EXPECT_EQ(collection.First(), nullptr);
  }
}

// Writes what it sees of the collection whenever the collection changes.
class Looker : public TklEventObject {
 public:
  explicit Looker(TklCollection& collection) : collection_(collection) {
    collection.ConnectHandler(this, TklSignalKey(&collection, TKL_OPERATION(TklCollection, SignalCollectionChanged)),
                              TklHandler(this, TKL_OPERATION(Looker, Look)));
  }
  void Look(TklEventObject*, TklSIGArgs*) {
    TklObject* first = collection_.First();
    TklObject* last = collection_.Last();
    // Joins the entries, the first key, the last key and the index of the last entry: with b and c
    // left this is "bc", "b", "c", 1, so "bcbc1". For an empty list both ends are null and the
    // search for null gives -1.
    seen.push_back(Names(collection_) + (first ? KeyOf(first) : "") + (last ? KeyOf(last) : "") +
                   std::to_string(collection_.IndexOf(last)));
  }
  std::vector<std::string> seen;

 private:
  TklCollection& collection_;
};

// A handler of the changed signal looks at the collection after every step.
TEST_F(KelCollectionTest, AHandlerSeesEachStepOfAFreeingWalk) {
  TklCollection collection;
  for (const char* name : {"a", "b", "c"}) collection.Add(new Named(name));
  collection.SetSignalsChanges(true);
  Looker looker(collection);
  collection.FreePlainItems();
  EXPECT_EQ(looker.seen, (std::vector<std::string>{"bcbc1", "ccc0", "-1"}));
  EXPECT_EQ(destroyedLog, (std::vector<std::string>{"a", "b", "c"}));
}

// Raises from the given hook call on.
class FailingHooks : public TklCollection {
 public:
  void ItemAdded(TklObject* item) override {
    Count();
    TklCollection::ItemAdded(item);
  }
  void ItemRemoved(TklObject* item) override {
    Count();
    TklCollection::ItemRemoved(item);
  }
  // The number of hook calls to let pass before one throws. The default -1 only moves further from
  // zero, so filling a collection raises nothing; the test sets the value afterwards.
  int failAt = -1;

 private:
  void Count() {
    // Throws exactly when the counter is 0, before the base hook is reached. With 7 the eighth
    // call fails, and later calls pass again because the counter has become negative.
    if (failAt-- == 0) throw std::runtime_error("hook failed");
  }
};

TEST_F(KelCollectionTest, ASetOperationThatFailsLeavesTheEntriesOfTheStepsDone) {
  std::vector<Named*> items;
  for (int i = 0; i < 40; ++i) items.push_back(Make(std::to_string(i)));
  using Operation = void (*)(TklCollection& collection, TklCollection& other);
  const Operation operations[] = {
      [](TklCollection& c, TklCollection& o) { c.RemoveAll(o); },
      [](TklCollection& c, TklCollection& o) { c.RetainOnly(o); },
      [](TklCollection& c, TklCollection&) { c.Reverse(); },
  };
  for (const Operation operation : operations) {
    for (const int failAt : {0, 7, 12}) {
      SCOPED_TRACE(failAt);
      FailingHooks stepwise;
      FailingHooks onePass;
      TklCollection other;
      for (Named* item : items) {
        stepwise.Add(item);
        onePass.Add(item);
      }
      // Every third of the 40 items gives 14 shared ones, so RemoveAll still has enough removals
      // for the thirteenth hook call, the one that fails with failAt 12.
      for (std::size_t i = 0; i < items.size(); i += 3) other.Add(items[i]);
      stepwise.SetSignalsChanges(true);
      stepwise.failAt = failAt;
      onePass.failAt = failAt;
      EXPECT_THROW(operation(stepwise, other), std::runtime_error);
      EXPECT_THROW(operation(onePass, other), std::runtime_error);
      // After the failure both must hold the same half-finished list, so a single pass has to
      // write back the steps done before the exception leaves it.
      EXPECT_EQ(onePass.Items(), stepwise.Items());
    }
  }
}

TEST_F(KelCollectionTest, ContainsAnyAndLacksAnyOfLongCollections) {
  // 5000 items are looked up in more than one part.
  for (const int count : {50, 5000}) {
    SCOPED_TRACE(count);
    TklCollection many;
    // All these items have the name "m" but are different objects; the lookups go by address, not
    // by name.
    for (int i = 0; i < count; ++i) many.Add(Make("m"));
    TklCollection some;
    some.Add(Make("x"));
    EXPECT_FALSE(many.ContainsAny(some));
    EXPECT_TRUE(many.LacksAny(some));
    // Adds five items spread over the whole length, for 5000 at 0, 1000, 2000, 3000 and 4000.
    for (int i = 0; i < count; i += count / 5) {
      some.Add(many.Item(i));
      EXPECT_TRUE(many.ContainsAny(some));
    }
    // Takes out x, the only entry that the long collection does not hold, so nothing is lacking
    // any more.
    some.ExtractAt(0);
    EXPECT_FALSE(many.LacksAny(some));
    EXPECT_TRUE(many.HasSameItems(*many.Clone()));
    EXPECT_FALSE(many.HasSameItems(some));
  }
}

// Given up only by its own owner, as owned objects are.
class Owned : public Named {
 public:
  Owned(std::string name, TklObject* owner) : Named(std::move(name)), owner_(owner) {}
  // Asked to release itself for some owner, the item obeys only its own and otherwise stays alive.
  void ReleaseForOwner(TklObject* owner) override {
    if (owner == owner_) DeferredFree();
  }

 private:
  TklObject* owner_;
};

TEST_F(KelCollectionTest, FreeingItemsFreesNestedCollectionsReleasesEventObjectsAndDeletesTheRest) {
  // Classes alternate: a class found not to be a collection is followed by
  // collections of two classes and then by itself again.
  class Bag : public TklCollection {};
  auto* outer = new TklCollection;
  auto* inner = new TklCollection;
  auto* bag = new Bag;
  inner->Add(new Named("inner item"));
  bag->Add(new Named("bag item"));
  outer->Add(new Named("event object"));
  outer->Add(inner);
  outer->Add(new Named("second event object"));
  outer->Add(bag);
  outer->Add(nullptr);
  outer->Add(new Plain("plain object"));
  // The log shows a walk from front to back in which a nested collection frees its items at its
  // own place in the order and the null entry is passed over. The outer collection is not used
  // after this call.
  outer->FreeWithItems();
  EXPECT_EQ(destroyedLog, (std::vector<std::string>{"event object", "inner item", "second event object", "bag item",
                                                     "plain object"}));
}

TEST_F(KelCollectionTest, FreeingItemsForAnOwnerLeavesOtherOwnersItemsAlone) {
  Observer owner;
  Observer stranger;
  // Held by a unique_ptr declared before the collection, so it outlives the collection. It leaves
  // the list like the other item, but is absent from the log because its owner is another object.
  auto keptElsewhere = std::make_unique<Owned>("kept", &stranger);
  TklCollection collection;
  collection.Add(new Owned("mine", &owner));
  collection.Add(keptElsewhere.get());
  collection.FreeItemsOwnedBy(&owner);
  EXPECT_EQ(collection.Count(), 0);
  EXPECT_EQ(destroyedLog, (std::vector<std::string>{"mine"}));
}

TEST_F(KelCollectionTest, ReleasingItemsNeedsEventObjectsAndKeepsAWrongItem) {
  TklCollection collection;
  auto* plain = new Plain("plain");
  collection.Add(new Named("event"));
  collection.Add(plain);
  // The plain item is no event object and cannot be released. The error leaves both entries in
  // place, including the valid one in front, so they can still be freed by the next call.
  EXPECT_THROW(collection.ReleaseItems(), EklInvalidTypeError);
  EXPECT_EQ(collection.Count(), 2);
  collection.FreePlainItems();
  EXPECT_EQ(destroyedLog, (std::vector<std::string>{"event", "plain"}));

  auto* nested = new TklCollection;
  nested->Add(new Named("deep"));
  collection.Add(nested);
  collection.Add(new Named("shallow"));
  destroyedLog.clear();
  // Goes into the nested collection when it reaches it, so "deep" is destroyed before "shallow",
  // which stands behind it.
  collection.ReleaseItemsDeep();
  EXPECT_EQ(destroyedLog, (std::vector<std::string>{"deep", "shallow"}));
}

TEST_F(KelCollectionTest, DumpWritesTheItems) {
  // Collects the lines in memory so that the dump can be compared as a whole.
  class Lines : public TklBaseStream {
   public:
    void WriteLine(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
  } stream;
  TklCollection collection;
  auto plain = std::make_unique<Plain>("plain");
  collection.Add(plain.get());
  collection.Add(nullptr);
  collection.Dump(stream);
  // The collection's class comes first, then one line per entry with the item's class rather than
  // its own name; a null entry is written as "nil".
  EXPECT_EQ(stream.lines, (std::vector<std::string>{"TklCollection", "(anonymous namespace)::Plain", "nil"}));
}

TEST(KelList, KeepsUntypedEntriesAndSortsThemByKey) {
  int values[] = {3, 1, 2};
  TklList list;
  for (int& value : values) list.Add(&value);
  // Keys are compared as text. For single digits this equals numeric order, but "10" would come
  // before "2".
  list.SortByKey([](void* item) { return std::to_string(*static_cast<int*>(item)); });
  EXPECT_EQ(*static_cast<int*>(list.Item(0)), 1);
  EXPECT_EQ(*static_cast<int*>(list.Last()), 3);
  // The sorted list points at 1, 2, 3; this puts the address of the 3 in front as well. With two
  // equal entries, both IndexOf and Remove take the one at 0, and two entries remain.
  list.PutItem(0, &values[0]);
  EXPECT_EQ(list.IndexOf(&values[0]), 0);
  EXPECT_EQ(list.Remove(&values[0]), 0);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_THROW(list.Item(2), EklListIndexError);
}

}  // namespace
