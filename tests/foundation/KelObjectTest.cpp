/*
 * Checks event objects that connect signals to handlers, the order and lifetime rules of firing,
 * and the pooled argument lists that carry values to handlers. A source keeps one dependent record
 * per target, signal and operation, and the target counts that source once as a supporter, however
 * many records join them. While an object fires, its list positions stay put and its destruction
 * waits; both are settled when the outermost firing returns. The processor and the pool are shared
 * between tests, so most tests compare pool counts with a value taken beforehand, while the pool
 * fixture restarts the pool.
 */
#include "foundation/KelBaseStream.h"
#include "foundation/KelException.h"
#include "foundation/KelMainThreadQueue.h"
#include "foundation/KelObject.h"
#include "foundation/KelProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <set>
#include <thread>
#include <vector>

namespace arc_test_KelObjectTest {

namespace {

// A source with a signal of its own.
class Source : public TklEventObject {
 public:
  // The key names this very method, so connections made under PingKey are the ones this firing
  // reaches. Handlers find 7 as the first value; a list passed by the caller goes on to the
  // firing.
  void SignalPing(TklSIGArgs* callerArgs = nullptr) { FireOneArg(7, callerArgs, PingKey()); }
  TklSignalKey PingKey() { return TklSignalKey(this, TKL_OPERATION(Source, SignalPing)); }
};

// Records what reaches it; an optional action runs inside the handler.
class Listener : public TklEventObject {
 public:
  explicit Listener(std::vector<std::string>* log = nullptr, std::string name = "") : log_(log), name_(std::move(name)) {}

  // Everything is recorded before the action runs, so the counts hold even when the action throws
  // or releases the sender. The null check on args matters because one test calls a handler
  // without a list.
  void Handle(TklEventObject* sender, TklSIGArgs* args) {
    ++calls;
    lastSender = sender;
    if (args && args->Count() > 0) lastValue = args->Item(0).Integer();
    if (log_) log_->push_back(name_);
    if (action) action();
  }
  void Other(TklEventObject*, TklSIGArgs*) { ++otherCalls; }
  // Only the address is kept. The object may be gone by the time a test looks, so entries are for
  // comparing and must not be followed.
  void ObjectDestroyed(TklEventObject* object) override { destroyed.push_back(object); }

  TklHandler Handler() { return TklHandler(this, TKL_OPERATION(Listener, Handle)); }

  int calls = 0;
  int otherCalls = 0;
  TklEventObject* lastSender = nullptr;
  std::intptr_t lastValue = 0;
  std::vector<TklEventObject*> destroyed;
  std::function<void()> action;

 private:
  // Borrowed from the test, which has to keep the log alive as long as the listener may still be
  // called; null means no logging.
  std::vector<std::string>* log_;
  std::string name_;
};

// Notes its own destruction in a flag owned by the test.
class Tracked : public Source {
 public:
  explicit Tracked(bool* gone) : gone_(gone) {}
  // The flag lies outside the object, so a test can ask whether the destructor ran without
  // touching freed memory.
  ~Tracked() override { *gone_ = true; }

 private:
  bool* gone_;
};

class RecordingStream : public TklBaseStream {
 public:
  void WriteLine(const std::string& text) override { lines.push_back(text); }
  std::vector<std::string> lines;
};

TEST(KelObject, ConnectingTwiceTakesTwoDisconnectsAndFiresOnce) {
  Source source;
  Listener listener;
  source.ConnectHandler(&listener, source.PingKey(), listener.Handler());
  source.ConnectHandler(&listener, source.PingKey(), listener.Handler());
  // The second connection adds a use to the existing record and no second record, so one ping
  // calls the listener once.
  EXPECT_EQ(source.DependentCount(), 1);

  source.SignalPing();
  EXPECT_EQ(listener.calls, 1);
  EXPECT_EQ(listener.lastSender, &source);
  EXPECT_EQ(listener.lastValue, 7);

  // This takes back one of the two uses, so the record stays and still fires. Only the second
  // disconnect removes it, together with the listener's supporter entry.
  source.Disconnect(&listener, source.PingKey(), listener.Handler());
  EXPECT_TRUE(source.IsConnected(&listener, source.PingKey(), listener.Handler()));
  source.SignalPing();
  EXPECT_EQ(listener.calls, 2);

  source.Disconnect(&listener, source.PingKey(), listener.Handler());
  EXPECT_FALSE(source.IsConnected(&listener, source.PingKey(), listener.Handler()));
  EXPECT_EQ(listener.SupporterCount(), 0);
  source.SignalPing();
  EXPECT_EQ(listener.calls, 2);
}

TEST(KelObject, ConnectionsAreToldApartByTargetSignalAndOperation) {
  Source source;
  Listener a;
  Listener b;
  source.ConnectHandler(&a, source.PingKey(), a.Handler());
  source.ConnectHandler(&b, source.PingKey(), b.Handler());
  source.ConnectHandler(&a, source.PingKey(), TklHandler(&a, TKL_OPERATION(Listener, Other)));
  // The fourth record differs from the first only in its signal. That leaves three records of a,
  // three of the ping signal, and two that are both, which the counts below tell apart.
  source.ConnectHandler(&a, TklSignalKey(&source, TKL_OPERATION(TklEventObject, SignalChanged)), a.Handler());
  EXPECT_EQ(source.DependentCount(), 4);
  EXPECT_EQ(source.CountTargetConnections(&a), 3);
  EXPECT_EQ(source.CountSignalConnections(source.PingKey()), 3);
  EXPECT_EQ(source.CountTargetSignalConnections(&a, source.PingKey()), 2);

  // A handler names its operation, not its object: a's handler bound to b
  // still finds a's connection because the target is given separately.
  EXPECT_TRUE(source.IsConnected(&a, source.PingKey(), b.Handler()));

  source.SignalPing();
  // The record of a under the changed signal is not reached by a ping, so Handle runs once here.
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(a.otherCalls, 1);
  EXPECT_EQ(b.calls, 1);
}

TEST(KelObject, HandlersRunInTheOrderTheirConnectionsWereMade) {
  std::vector<std::string> log;
  Source source;
  Listener first(&log, "first");
  Listener second(&log, "second");
  Listener third(&log, "third");
  for (Listener* listener : {&first, &second, &third}) {
    source.ConnectHandler(listener, source.PingKey(), listener->Handler());
  }
  // Connecting again keeps the old place.
  source.ConnectHandler(&first, source.PingKey(), first.Handler());
  source.SignalPing();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(KelObject, AHandlerConnectedDuringAFiringWaitsForTheNextOne) {
  Source source;
  Listener connector;
  Listener late;
  connector.action = [&] { source.ConnectHandler(&late, source.PingKey(), late.Handler()); };
  source.ConnectHandler(&connector, source.PingKey(), connector.Handler());

  source.SignalPing();
  EXPECT_EQ(late.calls, 0);
  // The connector's action runs again and connects late a second time. That only adds a use to its
  // record, so late is still called once.
  source.SignalPing();
  EXPECT_EQ(late.calls, 1);
}

TEST(KelObject, AHandlerDisconnectedDuringAFiringIsSkippedAndItsPlaceCompactedAfterwards) {
  Source source;
  Listener remover;
  Listener removed;
  // These start with values the test does not expect, so it fails if the action never runs.
  int countInside = -1;
  bool hasConnectionInside = true;
  remover.action = [&] {
    // The record goes at once, but its position stays as an empty one, so the running loop neither
    // skips nor repeats a neighbour. The list shrinks from 2 to 1 only after the firing ends.
    source.Disconnect(&removed, source.PingKey(), removed.Handler());
    countInside = source.DependentCount();
    hasConnectionInside = source.IsConnected(&removed, source.PingKey(), removed.Handler());
  };
  source.ConnectHandler(&remover, source.PingKey(), remover.Handler());
  source.ConnectHandler(&removed, source.PingKey(), removed.Handler());

  source.SignalPing();
  EXPECT_EQ(removed.calls, 0);
  EXPECT_EQ(countInside, 2);  // an empty position while firing
  EXPECT_FALSE(hasConnectionInside);
  EXPECT_EQ(source.DependentCount(), 1);
  EXPECT_EQ(source.Dependent(0)->Target(), &remover);
}

TEST(KelObject, HasSignalConnectionSkipsPositionsEmptiedDuringAFiring) {
  Source source;
  Listener self;
  bool inside = true;
  self.action = [&] {
    source.Disconnect(&self, source.PingKey(), self.Handler());
    // The emptied position is still in the list here, so the answer has to come from looking at
    // the records and not from the length of the list.
    inside = source.HasSignalConnection(source.PingKey());
  };
  source.ConnectHandler(&self, source.PingKey(), self.Handler());
  source.SignalPing();
  EXPECT_FALSE(inside);
  EXPECT_FALSE(source.HasDependents());
}

TEST(KelObject, AnObjectReleasedInItsOwnHandlerIsDestroyedWhenTheOutermostFiringReturns) {
  bool gone = false;
  auto* source = new Tracked(&gone);
  Listener observer;
  Listener releaser;
  source->AddDestroyObserver(&observer);
  int destroyedSignalsAtRelease = -1;
  bool goneAtRelease = true;
  releaser.action = [&] {
    // Nested: the release happens two firings deep.
    source->CallProtected([&] { TklEventObject::FreeIfAssigned(source); });
    // The release tells observers at once, while the destructor waits. Leaving CallProtected is
    // not enough, because the surrounding SignalPing is still running on the object.
    destroyedSignalsAtRelease = static_cast<int>(observer.destroyed.size());
    goneAtRelease = gone;
  };
  source->ConnectHandler(&releaser, source->PingKey(), releaser.Handler());

  source->SignalPing();
  EXPECT_EQ(destroyedSignalsAtRelease, 1);
  EXPECT_FALSE(goneAtRelease);
  EXPECT_TRUE(gone);
  ASSERT_EQ(observer.destroyed.size(), 1u);
  // By now source points to a destroyed object; only its address is compared.
  EXPECT_EQ(observer.destroyed[0], source);
  EXPECT_EQ(observer.SupporterCount(), 0);
  EXPECT_EQ(releaser.SupporterCount(), 0);
}

TEST(KelObject, DeletingAnObjectThatFiresIsDeferredLikeARelease) {
  bool gone = false;
  auto owner = std::make_unique<Tracked>(&gone);
  // The firing needs a pointer of its own, because owner is emptied while SignalPing is still
  // running.
  Tracked* source = owner.get();
  Listener resetter;
  bool goneInside = true;
  resetter.action = [&] {
    // The unique_ptr issues an ordinary delete. Even that must leave the object whole until the
    // firing returns, since the firing still uses it after the handler.
    owner.reset();
    goneInside = gone;
  };
  source->ConnectHandler(&resetter, source->PingKey(), resetter.Handler());
  source->SignalPing();
  EXPECT_FALSE(goneInside);
  EXPECT_TRUE(gone);
}

TEST(KelObject, DestroyingAnObjectTellsItsObserversAndDropsEveryConnection) {
  Listener observer;
  Listener changes;
  auto* source = new Source;
  source->AddDestroyObserver(&observer);
  source->AddChangeObserver(&changes);
  source->ConnectHandler(&observer, source->PingKey(), observer.Handler());
  // The destroy observation and the ping connection are two records at the source, but one
  // supporter at the observer.
  EXPECT_EQ(observer.SupporterCount(), 1);

  TklEventObject::FreeIfAssigned(source);
  EXPECT_EQ(observer.destroyed, (std::vector<TklEventObject*>{source}));
  EXPECT_EQ(observer.SupporterCount(), 0);
  EXPECT_EQ(changes.SupporterCount(), 0);
  TklEventObject::FreeIfAssigned(nullptr);
}

TEST(KelObject, AnObserverOfManySourcesKeepsExactlyTheConnectedOnes) {
  // Enough sources to take the observer's supporter list past its hash index
  // threshold; they are disconnected in a scattered order.
  Listener observer;
  std::vector<std::unique_ptr<Source>> sources;
  for (int i = 0; i < 200; ++i) {
    sources.push_back(std::make_unique<Source>());
    sources.back()->ConnectHandler(&observer, sources.back()->PingKey(), observer.Handler());
    sources.back()->AddDestroyObserver(&observer);  // a second connection, one supporter
  }
  EXPECT_EQ(observer.SupporterCount(), 200);
  std::set<TklEventObject*> remaining;
  for (int i = 0; i < 200; ++i) {
    // Multiples of 3 destroy their source, 67 of the 200, which leaves 133. The destruction itself
    // has to take the entry out of the observer's list.
    if (i % 3 == 0) {
      sources[i].reset();
    } else {
      remaining.insert(sources[i].get());
    }
  }
  ASSERT_EQ(observer.SupporterCount(), static_cast<int>(remaining.size()));
  // Comparing sets leaves the order of the supporter list open. Together with the count checked
  // above, it also rules out duplicates.
  std::set<TklEventObject*> supporters;
  for (int i = 0; i < observer.SupporterCount(); ++i) supporters.insert(observer.Supporter(i));
  EXPECT_EQ(supporters, remaining);

  for (auto& source : sources) source.reset();
  EXPECT_EQ(observer.SupporterCount(), 0);
}

// A source with many dependents keeps an index of its list; a short list and
// a long one must answer alike: positions, firing order, uses and indexes.
TEST(KelObject, ManyDependentsKeepTheirOrderPositionsAndUses) {
  // 10 listeners exercise the short list and 300 the indexed one; the same steps must give the
  // same answers for both.
  for (const int count : {10, 300}) {
    SCOPED_TRACE(count);
    std::vector<std::string> log;
    Source source;
    std::vector<std::unique_ptr<Listener>> listeners;
    for (int i = 0; i < count; ++i) listeners.push_back(std::make_unique<Listener>(&log, std::to_string(i)));
    auto connect = [&](int i) { source.ConnectHandler(listeners[i].get(), source.PingKey(), listeners[i]->Handler()); };
    auto disconnect = [&](int i) { source.Disconnect(listeners[i].get(), source.PingKey(), listeners[i]->Handler()); };
    std::vector<int> model;  // the connected listeners, in the order they were first connected
    // A failing ASSERT inside this lambda leaves only the lambda, not the test. The check fires
    // the source itself, so it clears the log first and calls each connected listener once more.
    auto expectLikeModel = [&] {
      ASSERT_EQ(source.DependentCount(), static_cast<int>(model.size()));
      for (std::size_t i = 0; i < model.size(); ++i) {
        ASSERT_EQ(source.Dependent(static_cast<int>(i))->Target(), listeners[model[i]].get());
      }
      log.clear();
      source.SignalPing();
      std::vector<std::string> expected;
      for (int i : model) expected.push_back(std::to_string(i));
      ASSERT_EQ(log, expected);
    };

    // Every third listener connects twice: one record, two uses.
    for (int i = 0; i < count; ++i) {
      connect(i);
      // With 10 listeners, 0, 3, 6 and 9 get a second use and so survive the round of single
      // disconnects below.
      if (i % 3 == 0) connect(i);
      model.push_back(i);
    }
    expectLikeModel();
    // One disconnect each, in a scattered order: the twice-connected stay.
    for (int k = 0; k < count; ++k) {
      // 7 has no common factor with 10 or 300, so each index comes up exactly once. For 10 the
      // order is 0, 7, 4, 1, 8, 5, 2, 9, 6, 3.
      const int i = (k * 7) % count;
      disconnect(i);
      if (i % 3 != 0) model.erase(std::find(model.begin(), model.end(), i));
      if (k % 37 == 0) expectLikeModel();
    }
    expectLikeModel();
    // Listener 1 had one use and has lost its record; listener 3 had two and keeps the record with
    // one use left.
    EXPECT_EQ(listeners[1]->SupporterCount(), 0);
    EXPECT_EQ(listeners[3]->SupporterCount(), 1);
    // Connected again, the others go to the end in the new order.
    for (int i = count - 1; i >= 0; --i) {
      if (i % 3 != 0) {
        connect(i);
        // For 10 listeners the order is now 0, 3, 6, 9, 8, 7, 5, 4, 2, 1: the survivors in their
        // old places, then the others as they came back.
        model.push_back(i);
      }
    }
    expectLikeModel();
    EXPECT_EQ(source.CountTargetConnections(listeners[4].get()), 1);
    EXPECT_TRUE(source.IsConnected(listeners[4].get(), source.PingKey(), listeners[4]->Handler()));

    // A removal answers the index the record had.
    const int middle = static_cast<int>(model.size()) / 2;
    // For 10 listeners the middle is index 5, listener 7. Removing it and then index 0, listener
    // 0, leaves 3, 6, 9, 8, 5, 4, 2, 1, and the later records must have moved up.
    EXPECT_EQ(source.RemoveDependent(source.Dependent(middle)), middle);
    model.erase(model.begin() + middle);
    EXPECT_EQ(source.RemoveDependent(source.Dependent(0)), 0);
    model.erase(model.begin());
    expectLikeModel();

    // Removed during a firing: the positions stay until the firing ends, and
    // a removed handler not yet reached is not called.
    int countInside = -1;
    // The first listener called disconnects those at odd positions. In the case of 10 these are 6,
    // 8, 4 and 1, so the log must show 3, 9, 5, 2, while the count inside still says 8. The model
    // is left alone until the firing is over because the action reads it.
    listeners[model.front()]->action = [&] {
      for (std::size_t k = 1; k < model.size(); k += 2) disconnect(model[k]);
      countInside = source.DependentCount();
    };
    const std::size_t before = model.size();
    log.clear();
    source.SignalPing();
    // If the action stayed, the next check's firing would disconnect further listeners.
    listeners[model.front()]->action = nullptr;
    EXPECT_EQ(countInside, static_cast<int>(before));
    std::vector<int> kept;
    for (std::size_t k = 0; k < model.size(); k += 2) kept.push_back(model[k]);
    std::vector<std::string> called;
    for (int i : kept) called.push_back(std::to_string(i));
    EXPECT_EQ(log, called);
    model = kept;
    expectLikeModel();

    // One call has to clear both sides: the source's records and the supporter entry of each
    // listener still connected.
    source.DisconnectAll();
    EXPECT_EQ(source.DependentCount(), 0);
    EXPECT_FALSE(source.HasDependents());
    for (const auto& listener : listeners) EXPECT_EQ(listener->SupporterCount(), 0);
  }
}

// Connection records are made on the thread that connects and freed on the
// one that frees the source: objects made on workers and handed to this
// thread come apart here, while the workers go on connecting their own.
TEST(KelObject, ConnectionsMadeOnWorkersComeApartOnTheThreadTheirObjectsWereHandedTo) {
  constexpr int kThreads = 4;
  constexpr int kListeners = 300;
  struct Made {
    std::unique_ptr<Source> source;
    std::vector<std::unique_ptr<Listener>> listeners;
    std::vector<std::string> log;
  };
  // The vector gets its full size before the threads start, so the references and log pointers
  // they take stay valid.
  std::vector<Made> made(kThreads);
  // Each worker writes only its own element, so no lock is needed; the results are read after the
  // joins.
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &made, &wrong] {
      Made& mine = made[static_cast<std::size_t>(t)];
      mine.source = std::make_unique<Source>();
      for (int i = 0; i < kListeners; ++i) {
        mine.listeners.push_back(std::make_unique<Listener>(&mine.log, std::to_string(i)));
        mine.source->ConnectHandler(mine.listeners.back().get(), mine.source->PingKey(), mine.listeners.back()->Handler());
      }
      // Every second one goes and comes back at the end, on this thread.
      for (int i = 0; i < kListeners; i += 2) {
        Listener* listener = mine.listeners[static_cast<std::size_t>(i)].get();
        mine.source->Disconnect(listener, mine.source->PingKey(), listener->Handler());
      }
      for (int i = 0; i < kListeners; i += 2) {
        Listener* listener = mine.listeners[static_cast<std::size_t>(i)].get();
        mine.source->ConnectHandler(listener, mine.source->PingKey(), listener->Handler());
      }
      // The 150 listeners taken off are back, so the count has to be 300 again.
      if (mine.source->DependentCount() != kListeners) ++wrong[static_cast<std::size_t>(t)];
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(kThreads, 0));
  std::vector<std::string> expected;
  // The odd listeners never left and keep their order; the even ones were connected again and
  // follow them: 1, 3, ... 299, 0, 2, ... 298.
  for (int i = 1; i < kListeners; i += 2) expected.push_back(std::to_string(i));
  for (int i = 0; i < kListeners; i += 2) expected.push_back(std::to_string(i));
  for (Made& mine : made) {
    mine.source->SignalPing();
    EXPECT_EQ(mine.log, expected);
    // Freed here: the source's records go, and each listener's supporter entry.
    mine.source.reset();
    for (const auto& listener : mine.listeners) EXPECT_EQ(listener->SupporterCount(), 0);
  }
}

// Several records of one target, in a short list and a long (indexed) one:
// whichever of them goes, first, middle or last, the others keep their
// places, counts and lookups.
TEST(KelObject, ATargetsSeveralRecordsKeepTheirPlacesWhicheverGoes) {
  // The short count already covers most patterns below, but the one for l % 12 == 6 occurs only
  // with 150 listeners.
  for (const int count : {6, 150}) {
    SCOPED_TRACE(count);
    Source source;
    const TklSignalKey ping = source.PingKey();
    const TklSignalKey changed(&source, TKL_OPERATION(TklEventObject, SignalChanged));
    std::vector<std::unique_ptr<Listener>> listeners;
    for (int i = 0; i < count; ++i) listeners.push_back(std::make_unique<Listener>());
    // A record: listener, signal (0 ping, 1 changed), handler (0 Handle, 1 Other).
    struct Record {
      int listener;
      int signal;
      int handler;
      bool operator==(const Record&) const = default;
    };
    auto keyOf = [&](int signal) { return signal == 0 ? ping : changed; };
    auto handlerOf = [&](const Record& r) {
      Listener* l = listeners[r.listener].get();
      return r.handler == 0 ? l->Handler() : TklHandler(l, TKL_OPERATION(Listener, Other));
    };
    std::vector<Record> model;
    auto connect = [&](Record r) {
      source.ConnectHandler(listeners[r.listener].get(), keyOf(r.signal), handlerOf(r));
      // No record is connected twice in this test, so one call stands for one entry in the model
      // and one disconnect removes it.
      model.push_back(r);
    };
    auto disconnect = [&](Record r) {
      source.Disconnect(listeners[r.listener].get(), keyOf(r.signal), handlerOf(r));
      model.erase(std::find(model.begin(), model.end(), r));
    };
    // Unlike a check by firing, this one only reads the list, so the call counters of the
    // listeners stay at zero until the single ping further down.
    auto expectLikeModel = [&] {
      ASSERT_EQ(source.DependentCount(), static_cast<int>(model.size()));
      for (std::size_t i = 0; i < model.size(); ++i) {
        const TklEventDependent* record = source.Dependent(static_cast<int>(i));
        ASSERT_EQ(record->Target(), listeners[model[i].listener].get());
        ASSERT_TRUE(record->MatchesSignal(keyOf(model[i].signal)));
        ASSERT_TRUE(record->Handler().SameOperation(handlerOf(model[i])));
      }
      for (int l = 0; l < count; ++l) {
        const auto expected = std::count_if(model.begin(), model.end(), [l](const Record& r) { return r.listener == l; });
        ASSERT_EQ(source.CountTargetConnections(listeners[l].get()), expected);
        // A listener counts the source once while at least one record joins them, and not at all
        // after the last one goes.
        ASSERT_EQ(listeners[l]->SupporterCount(), expected > 0 ? 1 : 0);
        for (int signal : {0, 1}) {
          for (int handler : {0, 1}) {
            const Record r{l, signal, handler};
            // All four pairs of signal and handler are asked, so a lookup that finds a removed
            // record fails as surely as one that misses a kept record.
            ASSERT_EQ(source.IsConnected(listeners[l].get(), keyOf(signal), handlerOf(r)),
                      std::find(model.begin(), model.end(), r) != model.end());
          }
        }
      }
    };

    // Interleaved: each listener's records lie apart in the list.
    for (int round = 0; round < 3; ++round) {
      // Multiples of 6 end up with three records, other even numbers and other multiples of 3 with
      // two, the rest with one. With 6 listeners that makes 6 + 3 + 2 = 11 records.
      for (int l = 0; l < count; ++l) {
        if (round == 0) connect({l, 0, 0});
        if (round == 1 && l % 2 == 0) connect({l, 1, 0});
        if (round == 2 && l % 3 == 0) connect({l, 0, 1});
      }
    }
    expectLikeModel();
    for (int l = 0; l < count; ++l) {
      if (l % 12 == 0) disconnect({l, 1, 0});  // the middle one of three
      if (l % 12 == 6) disconnect({l, 0, 0});  // the first of three
      if (l % 6 == 2) disconnect({l, 0, 0});  // the first of two
      if (l % 6 == 3) disconnect({l, 0, 1});  // the last of two
    }
    expectLikeModel();
    for (int l = 0; l < count; l += 4) {
      // This drops a listener's ping records for both handlers and leaves its changed record. With
      // 6 listeners, 0 loses the last two it had, while 4 keeps one.
      source.DisconnectTargetSignal(listeners[l].get(), ping);
      std::erase_if(model, [l](const Record& r) { return r.listener == l && r.signal == 0; });
    }
    expectLikeModel();
    // One firing reaches each ping record once, in order.
    source.SignalPing();
    for (int l = 0; l < count; ++l) {
      const auto pings = std::count_if(model.begin(), model.end(), [l](const Record& r) { return r.listener == l && r.signal == 0; });
      // Nothing fired before this ping, so the two counters together equal the number of ping
      // records the listener still has.
      EXPECT_EQ(listeners[l]->calls + listeners[l]->otherCalls, pings);
    }
    // Both counts are even, so starting at the last listener and stepping by two removes the odd
    // ones entirely.
    for (int l = count - 1; l >= 0; l -= 2) {
      source.DisconnectTarget(listeners[l].get());
      std::erase_if(model, [l](const Record& r) { return r.listener == l; });
    }
    expectLikeModel();
  }
}

TEST(KelObject, AnObserverThatGoesFirstLeavesNoConnectionBehind) {
  Source source;
  auto* observer = new Listener;
  source.AddDestroyObserver(observer);
  source.ConnectHandler(observer, source.PingKey(), observer->Handler());
  EXPECT_EQ(source.DependentCount(), 2);
  // The target goes before its source here. Its destruction must take out both records, or the
  // ping below would call a destroyed object.
  TklEventObject::FreeIfAssigned(observer);
  EXPECT_EQ(source.DependentCount(), 0);
  source.SignalPing();  // nothing left to call
}

TEST(KelObject, AnErrorOfAHandlerPassesOnAfterTheFiringIsCleanedUp) {
  Source source;
  Listener thrower;
  Listener later;
  thrower.action = [] { throw std::runtime_error("handler failed"); };
  source.ConnectHandler(&thrower, source.PingKey(), thrower.Handler());
  source.ConnectHandler(&later, source.PingKey(), later.Handler());
  const int usedBefore = TklSIGArgs::PoolUsedCount();

  // The error ends the firing, so the handler after it is not called. The depth must still return
  // to 0, because destruction of a released object waits for that, and the argument list must go
  // back to the pool.
  EXPECT_THROW(source.SignalPing(), std::runtime_error);
  EXPECT_EQ(later.calls, 0);
  EXPECT_EQ(source.FiringDepth(), 0);
  EXPECT_FALSE(TklProcessorManager::Instance()->MainProcessor()->IsBusy());
  EXPECT_EQ(TklSIGArgs::PoolUsedCount(), usedBefore);
}

// FreeIfAssigned passes the error of a destroyed handler on; a plain delete
// may not throw, so the error reaches the main thread's call queue instead.
TEST(KelObject, AnErrorOfADestroyedHandlerPassesOnHoweverTheObjectIsFreed) {
  enum class Way { FreeIfAssigned, Delete, UniquePtr };
  for (Way way : {Way::FreeIfAssigned, Way::Delete, Way::UniquePtr}) {
    SCOPED_TRACE(static_cast<int>(way));
    bool gone = false;
    auto* tracked = new Tracked(&gone);
    Listener thrower;
    thrower.action = [] { throw std::runtime_error("destroyed handler failed"); };
    // The thrower listens to the destroyed signal, so its error arises while the object is being
    // taken apart.
    tracked->ConnectDestroyed(&thrower, thrower.Handler());
    switch (way) {
      case Way::FreeIfAssigned:
        EXPECT_THROW(TklEventObject::FreeIfAssigned(tracked), std::runtime_error);
        // The error went straight to the caller, so it must not be waiting in the queue as well.
        EXPECT_EQ(TklMainThreadQueue::PendingCount(), 0);
        break;
      case Way::Delete:
        delete tracked;
        // Serving the queue raises the stored error here and not at the delete.
        EXPECT_THROW(TklMainThreadQueue::Serve(), std::runtime_error);
        break;
      case Way::UniquePtr:
        std::unique_ptr<Tracked>{tracked}.reset();
        EXPECT_THROW(TklMainThreadQueue::Serve(), std::runtime_error);
        break;
    }
    // Whichever way the object was freed, the error must not stop its destruction or leave a
    // connection behind.
    EXPECT_TRUE(gone);
    EXPECT_EQ(thrower.calls, 1);
    EXPECT_EQ(thrower.SupporterCount(), 0);
  }
}

TEST(KelObject, FiringWithoutConnectionsStillPassesThroughTheProcessor) {
  TklProcessor* processor = TklProcessorManager::Instance()->MainProcessor();
  Listener idle;
  processor->ConnectHandler(&idle, TklSignalKey(processor, TKL_OPERATION(TklProcessor, SignalIdle)), idle.Handler());
  Source source;
  const int usedBefore = TklSIGArgs::PoolUsedCount();
  source.SignalPing();
  // The ping has no listener, yet the processor has to come to rest once and report idle.
  EXPECT_EQ(idle.calls, 1);
  EXPECT_EQ(TklSIGArgs::PoolUsedCount(), usedBefore);
  // The main processor is shared and lives on after this test, so its record of idle is removed
  // before idle goes.
  processor->DisconnectTarget(&idle);
}

// Whether anyone hears a firing is decided by the enabled records of its
// signal alone: a disabled record or one of another signal hears nothing, and
// a record enabled again hears every value of the list, however many.
TEST(KelObject, OnlyEnabledRecordsOfTheSignalHearItAndThenEveryValue) {
  class Values : public TklEventObject {
   public:
    void SignalValues(TklSIGArgs* callerArgs = nullptr) {
      const TklSignalKey key = Key();
      // Each count goes through a different firing call. The fourth value is the source itself, so
      // an object among integers is covered too.
      switch (count) {
        case 0: FireNoArgs(callerArgs, key); break;
        case 1: FireOneArg(11, callerArgs, key); break;
        case 2: FireTwoArgs(11, 12, callerArgs, key); break;
        case 3: FireThreeArgs(11, 12, 13, callerArgs, key); break;
        default: FireFourArgs(11, 12, 13, this, callerArgs, key); break;
      }
    }
    TklSignalKey Key() { return TklSignalKey(this, TKL_OPERATION(Values, SignalValues)); }
    int count = 0;
  };
  class Hearer : public TklEventObject {
   public:
    void Hear(TklEventObject* sender, TklSIGArgs* args) {
      // One inner list per call, so being called without values shows as one empty entry and
      // differs from not being called.
      heard.emplace_back();
      for (int i = 0; i < args->Count(); ++i) heard.back().push_back(args->Item(i).Integer());
      senders.push_back(sender);
    }
    TklHandler Handler() { return TklHandler(this, TKL_OPERATION(Hearer, Hear)); }
    std::vector<std::vector<std::intptr_t>> heard;
    std::vector<TklEventObject*> senders;
  };
  TklProcessor* processor = TklProcessorManager::Instance()->MainProcessor();
  Listener idle;
  processor->ConnectHandler(&idle, TklSignalKey(processor, TKL_OPERATION(TklProcessor, SignalIdle)), idle.Handler());
  for (int count = 0; count <= 4; ++count) {
    SCOPED_TRACE(count);
    Values source;
    source.count = count;
    Hearer muted;
    Hearer elsewhere;
    source.ConnectHandler(&muted, source.Key(), muted.Handler());
    source.ConnectHandler(&elsewhere, TklSignalKey(&source, TKL_OPERATION(TklEventObject, SignalChanged)),
                          elsewhere.Handler());
    // The record stays in the list but must count as no listener. With elsewhere bound to another
    // signal, nobody hears the firing that follows.
    ASSERT_EQ(source.DisableConnections(&muted, muted.Handler()), 1);
    const int idleBefore = idle.calls;
    const int usedBefore = TklSIGArgs::PoolUsedCount();

    // The list with 99 comes from the pool and belongs to the firing once passed on. The used
    // count returning to its earlier value shows that it was given back although nobody heard it.
    source.SignalValues(TklSIGArgs::TakeOne(99));  // a list handed down goes back too
    EXPECT_TRUE(muted.heard.empty());
    EXPECT_TRUE(elsewhere.heard.empty());
    EXPECT_EQ(idle.calls, idleBefore + 1);
    EXPECT_EQ(TklSIGArgs::PoolUsedCount(), usedBefore);

    source.EnableConnections(&muted, muted.Handler());
    source.SignalValues();
    // An object travels as the address of its TklObject part, so the expected number is formed by
    // the same cast. The first count entries of this list are what the handler should have
    // received.
    const std::vector<std::intptr_t> all{11, 12, 13, reinterpret_cast<std::intptr_t>(static_cast<TklObject*>(&source))};
    EXPECT_EQ(muted.heard, (std::vector<std::vector<std::intptr_t>>{{all.begin(), all.begin() + count}}));
    EXPECT_EQ(muted.senders, (std::vector<TklEventObject*>{&source}));
    EXPECT_TRUE(elsewhere.heard.empty());
    EXPECT_EQ(idle.calls, idleBefore + 2);
    EXPECT_EQ(TklSIGArgs::PoolUsedCount(), usedBefore);
  }
  processor->DisconnectTarget(&idle);
}

TEST(KelObject, ChangedFiresOnceUntilCleared) {
  Source source;
  Listener observer;
  source.AddChangeObserver(&observer);  // the observer's Changed marks it changed
  Listener counter;
  source.ConnectHandler(&counter, TklSignalKey(&source, TKL_OPERATION(TklEventObject, SignalChanged)), counter.Handler());

  source.Changed();
  // The flag set by the first call is still up, so this call fires nothing. Changed signals again
  // only after ClearChanged.
  source.Changed();
  EXPECT_EQ(counter.calls, 1);
  EXPECT_TRUE(source.TestStateFlag(TklEventObject::kChanged));
  source.ClearChanged();
  source.Changed();
  EXPECT_EQ(counter.calls, 2);
}

TEST(KelObject, LinkedObjectsMarkEachOtherChangedWithOneSignalEach) {
  Source a;
  Source b;
  a.LinkChanges(&b);
  Listener onA;
  Listener onB;
  a.ConnectHandler(&onA, TklSignalKey(&a, TKL_OPERATION(TklEventObject, SignalChanged)), onA.Handler());
  b.ConnectHandler(&onB, TklSignalKey(&b, TKL_OPERATION(TklEventObject, SignalChanged)), onB.Handler());

  // The link runs both ways, so b's signal comes back to a. The flag already set on a ends the
  // circle there, which is why each side signals once.
  a.Changed();
  EXPECT_TRUE(a.TestStateFlag(TklEventObject::kChanged));
  EXPECT_TRUE(b.TestStateFlag(TklEventObject::kChanged));
  EXPECT_EQ(onA.calls, 1);
  EXPECT_EQ(onB.calls, 1);

  // Undoing the link from one side has to remove both directions, so neither object counts the
  // other as a supporter.
  a.UnlinkChanges(&b);
  EXPECT_EQ(a.SupporterCount(), 0);
  EXPECT_EQ(b.SupporterCount(), 0);
}

TEST(KelObject, StateFlagsAreBitsZeroToSeven) {
  Source source;
  EXPECT_TRUE(source.TestStateFlag(TklEventObject::kInitialised));
  source.SetStateFlag(7, true);
  EXPECT_TRUE(source.TestStateFlag(7));
  // A position above 7 is ignored when set and reads as false, as does a negative one; neither is
  // an error.
  source.SetStateFlag(8, true);
  EXPECT_FALSE(source.TestStateFlag(8));
  EXPECT_FALSE(source.TestStateFlag(-1));
}

// Replaces the changed signal: its firings and connections use the new operation.
class LoudSource : public Source {
 public:
  void SignalChanged(TklSIGArgs* callerArgs = nullptr) override {
    // The object comes first and 99 second, so a listener's lastValue tells this firing from one
    // that passes other values.
    FireTwoArgs(this, 99, callerArgs, TklSignalKey(this, TKL_OPERATION(LoudSource, SignalChanged)));
  }
};

TEST(KelObject, AReplacedSignalOperationIsTheKeyHoweverItIsNamed) {
  LoudSource loud;
  Listener listener;
  // Named through the base class, resolved for the object's class.
  const TklSignalKey viaBase(&loud, TKL_OPERATION(TklEventObject, SignalChanged));
  EXPECT_TRUE(viaBase.SameOperation(TklSignalKey(&loud, TKL_OPERATION(LoudSource, SignalChanged))));
  EXPECT_FALSE(viaBase.SameOperation(TklSignalKey(&loud, TKL_OPERATION(TklEventObject, SignalDestroyed))));

  loud.ConnectHandler(&listener, viaBase, listener.Handler());
  loud.Changed();
  EXPECT_EQ(listener.calls, 1);
  EXPECT_EQ(listener.lastValue, reinterpret_cast<std::intptr_t>(static_cast<TklObject*>(&loud)));
  // Calling the key runs the signal directly and bypasses the changed flag, which is still set
  // from the call to Changed. The listener is therefore reached a second time.
  viaBase(nullptr);  // the call runs the replacing operation
  EXPECT_EQ(listener.calls, 2);
}

// A class whose event-object part is not its first base, with a const
// operation: the bound object is the part the operation belongs to.
class Mixed : public std::string, public Listener {
 public:
  // The text length plus the calls received needs both bases, so a call through a wrongly shifted
  // object gives a wrong number.
  int Size() const { return static_cast<int>(size()) + calls; }
};

TEST(KelObject, ABoundOperationCallsThroughThePartItBelongsTo) {
  Mixed mixed;
  mixed.assign("abc");
  const TklHandler handler(&mixed, TKL_OPERATION(Listener, Handle));
  // The string part comes first, so the Listener part does not have to lie at the start of mixed.
  // The handler must hold the address of the part that Handle expects.
  EXPECT_EQ(handler.Object(), static_cast<void*>(static_cast<Listener*>(&mixed)));
  handler(nullptr, nullptr);
  const TklBoundOperation<int()> size(&mixed, TKL_OPERATION(Mixed, Size));
  // 3 characters plus the one call made through the handler above give 4.
  EXPECT_EQ(size(), 4);
  // Handle named through Mixed is still the operation inherited from Listener, so both handlers
  // count as the same.
  EXPECT_TRUE(handler.SameOperation(TklHandler(&mixed, TKL_OPERATION(Mixed, Handle))));
  EXPECT_FALSE(handler.SameOperation(TklHandler(&mixed, TKL_OPERATION(Listener, Other))));
  // A null object has to stay null when converted to its Listener part, or the handler would look
  // assigned.
  EXPECT_FALSE(TklHandler(static_cast<Mixed*>(nullptr), TKL_OPERATION(Listener, Handle)).IsAssigned());
}

TEST(KelObject, DisabledHandlersKeepTheirPlaceButAreSkipped) {
  Source one;
  Source two;
  Listener listener;
  one.ConnectHandler(&listener, one.PingKey(), listener.Handler());
  two.ConnectHandler(&listener, two.PingKey(), listener.Handler());
  two.ConnectHandler(&listener, two.PingKey(), TklHandler(&listener, TKL_OPERATION(Listener, Other)));

  // Asked of the target, this reaches across its sources: one record at each of them. The second
  // record at two names Other and stays enabled, which is why otherCalls still rises.
  EXPECT_EQ(listener.DisableHandler(listener.Handler()), 2);
  one.SignalPing();
  two.SignalPing();
  EXPECT_EQ(listener.calls, 0);
  EXPECT_EQ(listener.otherCalls, 1);
  EXPECT_EQ(one.DependentCount(), 1);

  EXPECT_EQ(listener.EnableHandler(listener.Handler()), 2);
  one.SignalPing();
  EXPECT_EQ(listener.calls, 1);
}

TEST(KelObject, CallProtectedDefersAReleaseAndRestoresTheDepthOnError) {
  bool gone = false;
  auto* source = new Tracked(&gone);
  source->CallProtected([&] {
    TklEventObject::FreeIfAssigned(source);
    EXPECT_FALSE(gone);
  });
  // The deferred destruction happens as CallProtected returns, so source must not be used after
  // that call.
  EXPECT_TRUE(gone);

  Source other;
  // If the error left the depth raised, a later release of the object would wait for a firing that
  // never ends.
  EXPECT_THROW(other.CallProtected([] { throw std::runtime_error("call failed"); }), std::runtime_error);
  EXPECT_EQ(other.FiringDepth(), 0);
}

TEST(KelObject, CompareToOrdersNothingByDefault) {
  Source a;
  Source b;
  EXPECT_EQ(a.CompareTo(nullptr), -1);
  // Two different objects compare as equal unless a class defines an order, so equality here says
  // nothing about identity.
  EXPECT_TRUE(a.IsEqualTo(&b));
  EXPECT_FALSE(a.IsGreaterThan(&b));
}

TEST(KelObject, DumpListsTheClassConnectionsAndSupporters) {
  // Static, so that the hook's lambda can reach it without a capture.
  static RecordingStream* trace = nullptr;
  RecordingStream traceStream;
  trace = &traceStream;
  const TklTraceHook previous = TklEventObject::SetTraceHook([]() -> TklBaseStream* { return trace; });

  Source source;
  Listener listener;
  source.ConnectHandler(&listener, source.PingKey(), listener.Handler());
  // The objects listen to each other. The listener therefore has both a supporter to list and a
  // dependent record of its own, and the dump shows the two in different places.
  listener.ConnectHandler(&source, TklSignalKey(&listener, TKL_OPERATION(TklEventObject, SignalChanged)),
                          TklHandler(&source, TKL_OPERATION(TklEventObject, ChangedHandler)));
  RecordingStream stream;
  listener.Dump(stream);
  // The classes' names as the compiler spells them, with their namespaces.
  const std::string listenerName = "arc_test_KelObjectTest::(anonymous namespace)::Listener";
  const std::string sourceName = "arc_test_KelObjectTest::(anonymous namespace)::Source";
  EXPECT_EQ(stream.lines, (std::vector<std::string>{listenerName, "", "Listing: " + listenerName,
                                                      "  Supporter:" + sourceName, ""}));
  // The dependent record is written to the trace stream, not to the stream given to Dump.
  EXPECT_EQ(traceStream.lines,
            (std::vector<std::string>{"  Event - Source:" + listenerName + " Target:" + sourceName}));
  EXPECT_TRUE(ReportIntegrityTestingOff());
  EXPECT_EQ(traceStream.lines.back(), "Integrity testing is switched off.");
  // The hook hands out a stream that lives on this test's stack, so the previous hook has to be
  // back before the test ends.
  TklEventObject::SetTraceHook(previous);
}

// ---------------------------------------------------------------------------
// Argument lists and the pool

class KelSignalPool : public ::testing::Test {
 protected:
  // A fresh pool, as at start-up.
  void SetUp() override {
    // The pool is shared by the whole program. Restarting it lets these tests check absolute
    // counts, such as 20 lists in total, whatever ran before.
    TklSIGArgs::StopPool();
    TklSIGArgs::StartPool();
  }
};

TEST_F(KelSignalPool, StartsWithTwentyListsAndGrowsByTwenty) {
  EXPECT_EQ(TklSIGArgs::PoolTotalCount(), 20);
  std::vector<TklSIGArgs*> taken;
  // The first 20 takes use up the starting stock, and the twenty-first adds another 20.
  for (int i = 0; i < 21; ++i) taken.push_back(TklSIGArgs::Take());
  EXPECT_EQ(TklSIGArgs::PoolTotalCount(), 40);
  EXPECT_EQ(TklSIGArgs::PoolUsedCount(), 21);
  EXPECT_EQ(TklSIGArgs::PoolUsedItem(20), taken[20]);
  // With 21 lists out, 20 is the last valid index. Lists given back later stay in the pool, so the
  // total remains 40.
  EXPECT_THROW(TklSIGArgs::PoolUsedItem(21), EklListIndexError);
  for (TklSIGArgs* list : taken) ReleaseSignalArgs(list);
  EXPECT_EQ(TklSIGArgs::PoolFreeCount(), 40);
  EXPECT_EQ(TklSIGArgs::PoolTotalCount(), 40);
}

// A firing that no one hears needs no list, but with every list out it
// grows the pool as a firing that takes one does, and gives a list handed
// down to it back.
TEST_F(KelSignalPool, AFiringNoOneHearsGrowsAnEmptiedPoolAsAnyFiring) {
  std::vector<TklSIGArgs*> taken;
  for (int i = 0; i < 18; ++i) taken.push_back(TklSIGArgs::Take());
  Source source;
  // One list is still free at this point, so nothing grows, and the one handed down returns: 19
  // out becomes 18.
  source.SignalPing(TklSIGArgs::TakeOne(3));  // the nineteenth list, handed down
  EXPECT_EQ(TklSIGArgs::PoolTotalCount(), 20);
  EXPECT_EQ(TklSIGArgs::PoolUsedCount(), 18);
  // These two bring the lists out to 20 of 20, which leaves the firing below with an empty pool.
  for (int i = 0; i < 2; ++i) taken.push_back(TklSIGArgs::Take());
  EXPECT_EQ(TklSIGArgs::PoolFreeCount(), 0);
  source.SignalPing();
  EXPECT_EQ(TklSIGArgs::PoolTotalCount(), 40);
  EXPECT_EQ(TklSIGArgs::PoolUsedCount(), 20);
  // The growth must not disturb the lists in use: the last one taken is still the last.
  EXPECT_EQ(TklSIGArgs::PoolUsedItem(19), taken.back());
  for (TklSIGArgs* list : taken) ReleaseSignalArgs(list);
  EXPECT_EQ(TklSIGArgs::PoolFreeCount(), 40);
}

TEST_F(KelSignalPool, HandsOutTheMostRecentlyReturnedListCleared) {
  TklSIGArgs* list = TklSIGArgs::TakeTwo(1, 2);
  ReleaseSignalArgs(list);
  TklSIGArgs* again = TklSIGArgs::TakeEmpty();
  // The pool works as a stack, so the list just returned comes out first, and without its two old
  // values.
  EXPECT_EQ(again, list);
  EXPECT_EQ(again->Count(), 0);
  ReleaseSignalArgs(again);
  // A second give-back of the same list changes nothing.
  ReleaseSignalArgs(again);
  EXPECT_EQ(TklSIGArgs::PoolTotalCount(), 20);
  ReleaseSignalArgs(nullptr);
}

TEST_F(KelSignalPool, ListsTakenOnManyThreadsAtOnceKeepTheirValuesAndAllComeBack) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 2000;
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < kRounds; ++i) {
        // Two held at once, given back in the order they were taken and in reverse.
        TklSIGArgs* first = TklSIGArgs::TakeTwo(t, i);
        // The thread number and the round sit at different positions in the two lists, so a list
        // shared by mistake between threads or mixed up with its partner shows wrong values.
        TklSIGArgs* second = TklSIGArgs::TakeThree(i, t, 7);
        if (first->Count() != 2 || first->Item(0).Integer() != t || first->Item(1).Integer() != i) ++wrong[t];
        if (second->Count() != 3 || second->Item(1).Integer() != t || second->Item(2).Integer() != 7) ++wrong[t];
        // After the swap the list taken first goes back first; without it the order is reversed.
        // Alternating covers both.
        if (i % 2 == 0) std::swap(first, second);
        ReleaseSignalArgs(second);
        ReleaseSignalArgs(first);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(kThreads, 0));
  EXPECT_EQ(TklSIGArgs::PoolUsedCount(), 0);
  EXPECT_EQ(TklSIGArgs::PoolFreeCount(), TklSIGArgs::PoolTotalCount());
  // Never more than two lists a thread were out, fewer than the pool starts with.
  EXPECT_EQ(TklSIGArgs::PoolTotalCount(), 20);
  TklSIGArgs* again = TklSIGArgs::TakeEmpty();
  EXPECT_EQ(again->Count(), 0);
  ReleaseSignalArgs(again);
}

TEST(KelArguments, AFifthValueIsRefusedAndNothingIsOverwritten) {
  TklSIGArgs* list = TklSIGArgs::TakeFour(1, 2, 3, 4);
  // Four values fill a list. The refused fifth must leave the count and the last value as they
  // were.
  EXPECT_THROW(list->Add(5), EklListIndexError);
  EXPECT_EQ(list->Count(), 4);
  EXPECT_EQ(list->Item(3).Integer(), 4);
  EXPECT_THROW(list->Item(4), EklListIndexError);
  EXPECT_THROW(list->Item(-1), EklListIndexError);
  ReleaseSignalArgs(list);
}

TEST(KelArguments, ValuesAreIntegersOrObjects) {
  Source source;
  auto list = TklArguments::NewWithTwo(&source, 42);
  EXPECT_EQ(list->Item(0).Object(), &source);
  EXPECT_EQ(list->Item(0).As<Source>(), &source);
  // A request for a class the object does not have gives null and does not throw.
  EXPECT_EQ(list->Item(0).As<TklProcessor>(), nullptr);
  EXPECT_EQ(list->Item(1).Integer(), 42);
  auto copy = TklArguments::NewCopy(*list);
  EXPECT_EQ(copy->Count(), 2);
  EXPECT_EQ(copy->Item(1), TklArgValue(42));
}

TEST(KelArguments, FillBlanksFromFillsZerosInOrder) {
  struct Case {
    std::vector<int> values;
    std::vector<int> other;  // empty: no other list
    bool hasOther;
    std::vector<int> expected;
  };
  // A zero counts as a blank. {1, 0, 3, 0} takes 7 and 8 in turn and becomes {1, 7, 3, 8}. Once
  // the other list runs out, the remaining zeros stay; with no other list at all they are dropped,
  // so {0, 5, 0} becomes {5}.
  const Case cases[] = {
      {{1, 0, 3, 0}, {7, 8}, true, {1, 7, 3, 8}},
      {{0, 0, 0}, {7}, true, {7, 0, 0}},
      {{0, 5, 0}, {}, false, {5}},
      {{}, {1, 2}, true, {}},
  };
  for (const Case& c : cases) {
    auto list = TklArguments::NewList();
    for (int v : c.values) list->Add(v);
    auto other = TklArguments::NewList();
    for (int v : c.other) other->Add(v);
    // The flag is needed because having no other list and having an empty one are different inputs
    // here.
    auto filled = list->FillBlanksFrom(c.hasOther ? other.get() : nullptr);
    std::vector<int> got;
    for (int i = 0; i < filled->Count(); ++i) got.push_back(static_cast<int>(filled->Item(i).Integer()));
    EXPECT_EQ(got, c.expected);
  }
}

TEST(KelArguments, ClonesKeepTheClassButAreNotPooled) {
  TklSIGArgs* pooled = TklSIGArgs::TakeOne(3);
  const int usedBefore = TklSIGArgs::PoolUsedCount();
  std::unique_ptr<TklArguments> clone = pooled->Clone();
  EXPECT_EQ(clone->ListClass(), typeid(TklSIGArgs));
  EXPECT_EQ(clone->Item(0).Integer(), 3);
  // The clone has the pooled class but belongs to its unique_ptr. Only the original is given back
  // to the pool.
  EXPECT_EQ(TklSIGArgs::PoolUsedCount(), usedBefore);
  ReleaseSignalArgs(pooled);
}

}  // namespace
}  // namespace arc_test_KelObjectTest
