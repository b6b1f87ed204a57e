#include "foundation/KelCollection.h"

#include "foundation/KelAddressMap.h"
#include "foundation/KelBaseStream.h"
#include "foundation/KelException.h"
#include "foundation/KelSortSearch.h"

#include <algorithm>
#include <exception>
#include <span>
#include <typeinfo>
#include <utility>

namespace {

// The items freed together are mostly of one class, and not collections; a
// cross-cast that fails searches the whole class tree, so the last class
// found not to be a collection is kept (per thread, as objects are).
TklCollection* AsCollection(TklObject* item) {
  thread_local const std::type_info* notCollection = nullptr;
  const std::type_info& type = typeid(*item);
  if (&type == notCollection) return nullptr;
  auto* collection = dynamic_cast<TklCollection*>(item);
  if (!collection) notCollection = &type;
  return collection;
}

// From this many entries on, the set operations look items up in a hash
// index instead of searching the entries for each one.
constexpr int kIndexedFrom = 16;
// From this many entries on, a destroyed item finds its entries through an
// index of positions instead of searching the entries each time.
constexpr int kPositionsFrom = 32;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The mark of an entry whose destroyed item has left; never an item.
TklObject* Hole() {
  static char mark;
  return reinterpret_cast<TklObject*>(&mark);
}

using ItemSet = TklAddressMap<bool>;

// An item with its position in the list it came from.
struct TaggedItem {
  const TklObject* Item;
  std::size_t Index;
};

// The items of one part at most, so that a part's lookup set stays in the
// core's own cache.
constexpr std::size_t kPartItems = 4096;

// Two lists split alike into parts by their items' addresses: an item of
// one list can only be in the same part of the other. A set operation on
// long lists then looks items up part by part, each time in a small set,
// instead of all over one set too large for the cache, and costs per item
// what it costs on short lists. Each part keeps its items in list order.
class ItemParts {
 public:
  // Parts sized by the first list, the one looked in.
  ItemParts(const std::vector<TklObject*>& first, const std::vector<TklObject*>& second) {
    while (first.size() > (std::size_t{1} << bits_) * kPartItems) ++bits_;
    Split(first, first_, firstStart_);
    Split(second, second_, secondStart_);
  }

  std::size_t Count() const { return std::size_t{1} << bits_; }
  std::span<const TaggedItem> First(std::size_t part) const {
    return {first_.data() + firstStart_[part], first_.data() + firstStart_[part + 1]};
  }
  std::span<const TaggedItem> Second(std::size_t part) const {
    return {second_.data() + secondStart_[part], second_.data() + secondStart_[part + 1]};
  }

 private:
  std::size_t PartOf(const TklObject* item) const {
    return bits_ == 0 ? 0 : static_cast<std::size_t>(ItemSet::Mix(item) >> (64 - bits_));
  }

  void Split(const std::vector<TklObject*>& list, std::vector<TaggedItem>& items, std::vector<std::size_t>& start) const {
    start.assign(Count() + 1, 0);
    for (const TklObject* item : list) ++start[PartOf(item) + 1];
    for (std::size_t part = 0; part < Count(); ++part) start[part + 1] += start[part];
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    items.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) items[next[PartOf(list[i])]++] = TaggedItem{list[i], i};
  }

  int bits_ = 0;
  std::vector<TaggedItem> first_;
  std::vector<TaggedItem> second_;
  std::vector<std::size_t> firstStart_;
  std::vector<std::size_t> secondStart_;
};

// Whether an item of the second list is (or, with present false, is not)
// in the first.
bool AnyFound(const std::vector<TklObject*>& first, const std::vector<TklObject*>& second, bool present) {
  const ItemParts parts(first, second);
  ItemSet set;
  for (std::size_t part = 0; part < parts.Count(); ++part) {
    set.Reset(parts.First(part).size());
    for (const TaggedItem& entry : parts.First(part)) set.Insert(entry.Item, true);
    for (const TaggedItem& entry : parts.Second(part)) {
      if (set.Contains(entry.Item) == present) return true;
    }
  }
  return false;
}

}  // namespace

TklCollection::TklCollection(const std::type_info& itemClass) : itemClass_(&itemClass) {}

TklCollection::~TklCollection() {
  FreeSubscriptions();
  // Unwatched now, while the collection is whole: nothing may reach it later.
  TellSupportersGone();
  items_.clear();
  taken_ = 0;
  holes_ = 0;
  positions_.reset();
}

void TklCollection::SetOption(int bit, bool value) {
  const auto mask = static_cast<std::uint8_t>(1u << bit);
  options_ = value ? static_cast<std::uint8_t>(options_ | mask) : static_cast<std::uint8_t>(options_ & ~mask);
}

void TklCollection::SetSignalsChanges(bool value) {
  const bool was = SignalsChanges();
  SetOption(kSignalChanges, value);
  if (value && !was) FlushPendingChange();
}

void TklCollection::CheckIndex(int index) const {
  if (!IsValidIndex(index)) throw EklListIndexError(index);
}

// ---------------------------------------------------------------------------
// Following items

void TklCollection::ItemAdded(TklObject* item) {
  TklEventObject* eventItem = item ? item->AsEventObject() : nullptr;
  if (!eventItem) return;
  ConnectItemSubscriptions(eventItem);
  if (WatchesItems()) eventItem->ConnectDestroyed(this, TklHandler(this, TKL_OPERATION(TklCollection, ItemDestroyedHandler)));
}

void TklCollection::ItemRemoved(TklObject* item) {
  TklEventObject* eventItem = item ? item->AsEventObject() : nullptr;
  if (!eventItem) return;
  DisconnectItemSubscriptions(eventItem);
  if (WatchesItems()) eventItem->DisconnectDestroyed(this, TklHandler(this, TKL_OPERATION(TklCollection, ItemDestroyedHandler)));
}

void TklCollection::ItemDestroyedHandler(TklEventObject* sender, TklSIGArgs* args) {
  TklObject* item = args && args->Count() > 0 ? args->Item(0).Object() : sender;
  // Every entry of the item goes, so none is left referring to it.
  if (SignalsChanges()) {
    // Each step is announced and its handlers may change the entries, so
    // each search starts afresh.
    for (int index = IndexOf(item); index >= 0; index = IndexOf(item)) {
      if (KeepsDestroyedSlots()) {
        PutAt(index, nullptr);
      } else {
        Remove(item);
      }
    }
  } else if (!RemoveDestroyedIndexed(item)) {
    // Nobody sees the steps: each entry of the item, from the first on, is
    // told as step by step, and the entries are searched once.
    const int first = IndexOf(item);
    if (first >= 0 && KeepsDestroyedSlots()) {
      for (int index = first; index < Count(); ++index) {
        if (Entries()[static_cast<std::size_t>(index)] == item) PutAt(index, nullptr);
      }
    } else if (first >= 0) {
      RemoveInOnePass([&](auto&& take) {
        for (std::size_t index = static_cast<std::size_t>(first); index < Entries().size(); ++index) {
          if (Entries()[index] == item) take(index);
        }
      });
    }
    searchedLayout_ = layoutChanges_;
  }
  Modified();
}

const TklCollection::Positions& TklCollection::PositionIndex() {
  if (!positions_) {
    auto built = std::make_unique<Positions>();
    built->first.Reserve(items_.size());
    built->next.assign(items_.size(), kNone);
    for (std::size_t i = items_.size(); i-- > 0;) {
      TklObject* entry = items_[i];
      if (!entry || entry == Hole()) continue;
      auto [first, added] = built->first.Insert(entry, i);
      if (!added) {
        built->next[i] = *first;
        *first = i;
      }
    }
    positions_ = std::move(built);
  }
  return *positions_;
}

bool TklCollection::RemoveDestroyedIndexed(TklObject* item) {
  if (SignalsChanges() || taken_ > 0 || !item || Count() < kPositionsFrom) return false;
  // A lone destruction searches the entries as before; the index is built
  // for the second one in a row, when nothing else changed in between.
  if (!positions_ && layoutChanges_ != searchedLayout_) return false;
  const Positions& index = PositionIndex();
  const std::size_t* first = index.first.Find(item);
  if (!first) return true;
  std::vector<std::size_t> positions;
  for (std::size_t at = *first; at != kNone; at = index.next[at]) positions.push_back(at);
  // The positions hold while nothing moves the entries; with change
  // signalling off only an override of ItemAdded or ItemRemoved could, and
  // then the item's entries are searched instead.
  const std::size_t layout = layoutChanges_;
  auto stillPlaced = [&] { return layoutChanges_ == layout; };
  auto firstEntryOf = [&]() -> TklObject** {
    std::vector<TklObject*>& entries = Changing();
    auto found = std::find(entries.begin(), entries.end(), item);
    return found == entries.end() ? nullptr : &*found;
  };
  std::size_t done = 0;
  if (KeepsDestroyedSlots()) {
    // Each step as PutAt(index, nullptr).
    // The index forgets the item once every entry of it is empty; after an
    // error it goes.
    struct Forget {
      TklCollection& collection;
      TklObject* item;
      std::size_t layout;
      bool whole = false;
      ~Forget() {
        if (collection.layoutChanges_ != layout || !collection.positions_) return;
        if (whole) {
          collection.positions_->first.Erase(item);
        } else {
          collection.positions_.reset();
        }
      }
    } forget{*this, item, layout};
    for (const std::size_t at : positions) {
      ItemRemoved(item);
      if (stillPlaced()) {
        items_[at] = nullptr;
      } else if (TklObject** entry = firstEntryOf()) {
        *entry = nullptr;
      }
      ItemAdded(nullptr);
      Modified();
    }
    forget.whole = true;
    return true;
  }
  // As step by step: the item hears of each entry leaving, in order, and
  // the entries change after the walk, also after an error.
  auto settle = [&] {
    if (!stillPlaced()) {
      for (; done > 0; --done) {
        if (TklObject** entry = firstEntryOf()) items_.erase(items_.begin() + (entry - items_.data()));
      }
      return;
    }
    for (std::size_t i = 0; i < done; ++i) items_[positions[i]] = Hole();
    holes_ += done;
    if (done == positions.size() && positions_) {
      positions_->first.Erase(item);
    } else {
      positions_.reset();
    }
    // Holes are erased once they are half the entries, so a long run of
    // destructions keeps to its own entries' cost on the whole.
    if (holes_ * 2 > items_.size()) Settle();
  };
  try {
    for (; done < positions.size(); ++done) {
      ItemRemoved(item);
      Modified();
    }
  } catch (...) {
    settle();
    throw;
  }
  settle();
  return true;
}

// ---------------------------------------------------------------------------
// Subscriptions

int TklCollection::AddSubscription(std::unique_ptr<TklSignalEvent> subscription) {
  if (!subscriptions_) subscriptions_ = std::make_unique<std::vector<std::unique_ptr<TklSignalEvent>>>();
  ConnectSubscriptionToItems(*subscription);
  subscriptions_->push_back(std::move(subscription));
  return static_cast<int>(subscriptions_->size()) - 1;
}

std::unique_ptr<TklSignalEvent> TklCollection::RemoveSubscription(TklSignalEvent* subscription) {
  if (!subscriptions_) return nullptr;
  auto found = std::find_if(subscriptions_->begin(), subscriptions_->end(),
                            [subscription](const auto& entry) { return entry.get() == subscription; });
  if (found == subscriptions_->end()) return nullptr;
  DisconnectSubscriptionFromItems(*subscription);
  std::unique_ptr<TklSignalEvent> removed = std::move(*found);
  subscriptions_->erase(found);
  return removed;
}

void TklCollection::ConnectSubscriptionToItems(const TklSignalEvent& subscription) {
  for (TklObject* item : std::vector<TklObject*>(Entries())) ConnectItemToSubscription(item, subscription);
}

void TklCollection::DisconnectSubscriptionFromItems(const TklSignalEvent& subscription) {
  for (TklObject* item : std::vector<TklObject*>(Entries())) DisconnectItemFromSubscription(item, subscription);
}

TklSignalEvent* TklCollection::FindSubscription(std::int32_t ownerValue, TklSignalEvent::SignalOperation signal,
                                                const TklObject* target, const TklHandler& handler) const {
  if (!subscriptions_) return nullptr;
  for (const auto& subscription : *subscriptions_) {
    if (subscription->Matches(ownerValue, signal, target, handler)) return subscription.get();
  }
  return nullptr;
}

void TklCollection::ConnectItemSubscriptions(TklObject* item) {
  for (int i = 0; i < SubscriptionCount(); ++i) ConnectItemToSubscription(item, *Subscription(i));
}

void TklCollection::DisconnectItemSubscriptions(TklObject* item) {
  for (int i = 0; i < SubscriptionCount(); ++i) DisconnectItemFromSubscription(item, *Subscription(i));
}

void TklCollection::ConnectItemToSubscription(TklObject* item, const TklSignalEvent& subscription) {
  if (TklEventObject* eventItem = item ? item->AsEventObject() : nullptr) {
    eventItem->ConnectKind0(subscription.Target(), subscription.BoundSignal(eventItem), subscription.Handler());
  }
}

void TklCollection::DisconnectItemFromSubscription(TklObject* item, const TklSignalEvent& subscription) {
  if (TklEventObject* eventItem = item ? item->AsEventObject() : nullptr) {
    eventItem->Disconnect(subscription.Target(), subscription.BoundSignal(eventItem), subscription.Handler());
  }
}

void TklCollection::FreeSubscriptions() {
  while (SubscriptionCount() > 0) RemoveSubscription(Subscription(SubscriptionCount() - 1));
  subscriptions_.reset();
}

int TklCollection::SubscribeOperation(std::int32_t ownerValue, TklSignalEvent::SignalOperation signal,
                                      TklObject* target, const TklHandler& handler) {
  return AddSubscription(std::make_unique<TklSignalEvent>(ownerValue, signal, target, handler));
}

int TklCollection::UnsubscribeOperation(std::int32_t ownerValue, TklSignalEvent::SignalOperation signal,
                                        const TklObject* target, const TklHandler& handler) {
  TklSignalEvent* subscription = FindSubscription(ownerValue, signal, target, handler);
  if (!subscription) return -1;
  int index = 0;
  while (Subscription(index) != subscription) ++index;
  RemoveSubscription(subscription);
  return index;
}

TklSignalEvent* TklCollection::Subscription(int index) const {
  if (index < 0 || index >= SubscriptionCount()) throw EklListIndexError(index);
  return (*subscriptions_)[static_cast<std::size_t>(index)].get();
}

// ---------------------------------------------------------------------------
// Copying and freeing

std::unique_ptr<TklCollection> TklCollection::Clone() const {
  std::unique_ptr<TklCollection> copy = NewEmpty();
  copy->itemClass_ = itemClass_;
  copy->options_ = options_;
  for (TklObject* item : Entries()) copy->Add(item);
  return copy;
}

template <class Body>
void TklCollection::TakeEachFromFront(Body&& body) {
  // Each step is ExtractAt(0) followed by the body, but the entry taken stays
  // in the vector, counted by taken_, until anything looks at the collection
  // (Entries) or the walk ends: a long walk does not shift the rest once per
  // entry, and what a handler or a destructor sees is as step by step.
  struct SettleAtEnd {
    const TklCollection& collection;
    ~SettleAtEnd() { collection.Settle(); }
  } settleAtEnd{*this};
  Entries();
  while (true) {
    // A destroyed item may have left holes during the walk.
    if (holes_ > 0) Settle();
    if (items_.size() <= taken_) break;
    TklObject* item = items_[taken_];
    ItemRemoved(item);
    // The front entry now, whatever ItemRemoved looked at: ExtractAt erases
    // the entry at the index it was given.
    ++taken_;
    Modified();
    body(item);
  }
}

void TklCollection::Settle() const {
  items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(taken_));
  taken_ = 0;
  if (holes_ > 0) {
    items_.erase(std::remove(items_.begin(), items_.end(), Hole()), items_.end());
    holes_ = 0;
  }
  positions_.reset();
  ++layoutChanges_;
}

void TklCollection::FreeItems() {
  TakeEachFromFront([](TklObject* item) {
    if (!item) return;
    if (auto* collection = AsCollection(item)) {
      collection->FreeWithItems();
    } else if (TklEventObject* eventItem = item->AsEventObject()) {
      TklEventObject::FreeIfAssigned(eventItem);
    } else {
      delete item;
    }
  });
}

void TklCollection::FreeItemsOwnedBy(TklObject* owner) {
  TakeEachFromFront([owner](TklObject* item) {
    if (!item) return;
    if (auto* collection = AsCollection(item)) {
      collection->FreeWithItems();
    } else if (TklEventObject* eventItem = item->AsEventObject()) {
      eventItem->ReleaseForOwner(owner);
    } else {
      delete item;
    }
  });
}

void TklCollection::CheckEventItems() const {
  // Checked before anything is taken out, so a wrong item is not lost.
  for (TklObject* item : Entries()) {
    if (item && !item->AsEventObject()) throw EklInvalidTypeError(item->ClassName());
  }
}

void TklCollection::ReleaseItemsDeep() {
  CheckEventItems();
  TakeEachFromFront([](TklObject* item) {
    if (!item) return;
    if (auto* collection = AsCollection(item)) collection->ReleaseItemsDeep();
    item->AsEventObject()->DeferredFree();
  });
}

void TklCollection::FreePlainItems() {
  TakeEachFromFront([](TklObject* item) { delete item; });
}

void TklCollection::ReleaseItems() {
  CheckEventItems();
  TakeEachFromFront([](TklObject* item) {
    if (item) item->AsEventObject()->DeferredFree();
  });
}

void TklCollection::FreeWithItems() {
  FreeItems();
  TklEventObject::FreeIfAssigned(this);
}

void TklCollection::FreeWithItemsOwnedBy(TklObject* owner) {
  FreeItemsOwnedBy(owner);
  TklEventObject::FreeIfAssigned(this);
}

// ---------------------------------------------------------------------------
// Changing the entries

TklObject* TklCollection::ExtractAt(int index) {
  CheckIndex(index);
  TklObject* item = Entries()[static_cast<std::size_t>(index)];
  ItemRemoved(item);
  Changing().erase(items_.begin() + index);
  Modified();
  return item;
}

void TklCollection::DeleteAt(int index) { delete ExtractAt(index); }

void TklCollection::DeleteRange(int a, int b) {
  const int lower = std::min(a, b);
  for (int index = std::max(a, b); index >= lower; --index) DeleteAt(index);
}

int TklCollection::IndexOf(const TklObject* item) const {
  auto found = std::find(Entries().begin(), Entries().end(), item);
  return found == Entries().end() ? -1 : static_cast<int>(found - Entries().begin());
}

int TklCollection::LastIndexOf(const TklObject* item) const {
  auto found = std::find(Entries().rbegin(), Entries().rend(), item);
  return found == Entries().rend() ? -1 : static_cast<int>(Entries().rend() - found) - 1;
}

void TklCollection::Clear() {
  if (!Entries().empty()) {
    for (std::size_t i = Entries().size(); i-- > 0;) ItemRemoved(Entries()[i]);
    Changing().clear();
  }
  Modified();
}

void TklCollection::AddAll(const TklCollection& other) {
  for (TklObject* item : std::vector<TklObject*>(other.Entries())) Add(item);
}

bool TklCollection::InOnePass(const TklCollection& other) const {
  return !SignalsChanges() && Count() + other.Count() >= kIndexedFrom;
}

template <class Walk>
void TklCollection::RemoveInOnePass(Walk&& walk) {
  std::vector<bool> gone(Entries().size(), false);
  auto erase = [&] {
    std::vector<TklObject*>& entries = Changing();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (!gone[i]) entries[kept++] = entries[i];
    }
    entries.resize(kept);
  };
  try {
    walk([&](std::size_t index) {
      ItemRemoved(Entries()[index]);
      gone[index] = true;
      Modified();
    });
  } catch (...) {
    erase();
    throw;
  }
  erase();
}

void TklCollection::RemoveAll(const TklCollection& other) {
  const std::vector<TklObject*> removals(other.Entries());
  if (!InOnePass(other)) {
    for (TklObject* item : removals) {
      if (HasItem(item)) Remove(item);
    }
    return;
  }
  // Each item takes out its first entry still there: the entries of an item
  // are chained from its first one on. The entry each removal takes is
  // found part by part first, then the removals are made in order.
  std::vector<std::size_t> takes(removals.size(), kNone);
  {
    const ItemParts parts(Entries(), removals);
    TklAddressMap<std::size_t> first;
    std::vector<std::size_t> next;
    for (std::size_t part = 0; part < parts.Count(); ++part) {
      const std::span<const TaggedItem> entries = parts.First(part);
      first.Reset(entries.size());
      next.assign(entries.size(), kNone);
      for (std::size_t i = entries.size(); i-- > 0;) {
        auto [entry, added] = first.Insert(entries[i].Item, i);
        if (!added) {
          next[i] = *entry;
          *entry = i;
        }
      }
      for (const TaggedItem& removal : parts.Second(part)) {
        std::size_t* entry = first.Find(removal.Item);
        if (!entry || *entry == kNone) continue;
        takes[removal.Index] = entries[*entry].Index;
        *entry = next[*entry];
      }
    }
  }
  RemoveInOnePass([&](auto&& take) {
    for (const std::size_t at : takes) {
      if (at != kNone) take(at);
    }
  });
}

void TklCollection::AddAllMissing(const TklCollection& other) {
  const std::vector<TklObject*> additions(other.Entries());
  if (!InOnePass(other)) {
    for (TklObject* item : additions) {
      if (!Contains(item)) Add(item);
    }
    return;
  }
  // Sized for every addition, so neither the lookup set, the entries nor the
  // index of watched items grows on the way.
  // The additions to make are found part by part first.
  std::vector<TklObject*>& entries = Changing();
  std::vector<bool> missing(additions.size(), false);
  {
    const ItemParts parts(entries, additions);
    ItemSet present;
    for (std::size_t part = 0; part < parts.Count(); ++part) {
      present.Reset(parts.First(part).size() + parts.Second(part).size());
      for (const TaggedItem& entry : parts.First(part)) present.Insert(entry.Item, true);
      for (const TaggedItem& addition : parts.Second(part)) {
        if (present.Insert(addition.Item, true).second) missing[addition.Index] = true;
      }
    }
  }
  entries.reserve(entries.size() + additions.size());
  if (WatchesItems()) ReserveSupporters(static_cast<std::size_t>(SupporterCount()) + additions.size());
  for (std::size_t i = 0; i < additions.size(); ++i) {
    if (missing[i]) Add(additions[i]);
  }
}

void TklCollection::RemoveAllContained(const TklCollection& other) { RemoveAll(other); }

void TklCollection::RetainOnly(const TklCollection& other) {
  if (!InOnePass(other)) {
    for (int index = Count() - 1; index >= 0; --index) {
      if (index < Count() && !other.Contains(Entries()[static_cast<std::size_t>(index)])) ExtractAt(index);
    }
    return;
  }
  // Which entries stay is found part by part first.
  std::vector<bool> kept(Entries().size(), false);
  {
    const ItemParts parts(other.Entries(), Entries());
    ItemSet set;
    for (std::size_t part = 0; part < parts.Count(); ++part) {
      set.Reset(parts.First(part).size());
      for (const TaggedItem& item : parts.First(part)) set.Insert(item.Item, true);
      for (const TaggedItem& entry : parts.Second(part)) kept[entry.Index] = set.Contains(entry.Item);
    }
  }
  RemoveInOnePass([&](auto&& take) {
    for (std::size_t index = kept.size(); index-- > 0;) {
      if (!kept[index]) take(index);
    }
  });
}

bool TklCollection::ContainsAny(const TklCollection& other) const {
  if (IsEmpty()) return false;
  if (Count() < kIndexedFrom) {
    return std::any_of(other.Entries().begin(), other.Entries().end(), [this](const TklObject* item) { return Contains(item); });
  }
  return AnyFound(Entries(), other.Entries(), true);
}

bool TklCollection::LacksAny(const TklCollection& other) const {
  if (Count() < kIndexedFrom) {
    return std::any_of(other.Entries().begin(), other.Entries().end(),
                       [this](const TklObject* item) { return !Contains(item); });
  }
  return AnyFound(Entries(), other.Entries(), false);
}

void TklCollection::Reverse() {
  const int count = Count();
  if (SignalsChanges() || count < kIndexedFrom) {
    for (int position = 0; position < count; ++position) InsertAt(position, ExtractAt(count - 1));
    return;
  }
  // Step by step the last entry moves to the next place from the front; the
  // items hear the same removals and additions, and the entries are turned
  // round once. After an error they stand as after the steps done.
  const auto size = static_cast<std::size_t>(count);
  std::size_t done = 0;  // steps whose entry is in its new place
  try {
    while (done < size) {
      TklObject* item = Entries()[size - 1 - done];
      ItemRemoved(item);
      Modified();
      ++done;
      ItemAdded(item);
      Modified();
    }
  } catch (...) {
    ReverseSteps(done);
    throw;
  }
  ReverseSteps(size);
}

void TklCollection::ReverseSteps(std::size_t steps) {
  // The last `steps` entries, reversed, in front of the others.
  const auto moved = static_cast<std::ptrdiff_t>(steps);
  std::vector<TklObject*>& entries = Changing();
  std::rotate(entries.begin(), entries.end() - moved, entries.end());
  std::reverse(entries.begin(), entries.begin() + moved);
}

int TklCollection::Add(TklObject* item) {
  Changing().push_back(item);
  const int index = Count() - 1;
  ItemAdded(item);
  Modified();
  return index;
}

int TklCollection::AddUnique(TklObject* item) { return Contains(item) ? -1 : Add(item); }

TklObject* TklCollection::ExtractItem(TklObject* item) {
  const int index = LastIndexOf(item);
  return index < 0 ? nullptr : ExtractAt(index);
}

void TklCollection::Remove(TklObject* item) {
  ItemRemoved(item);
  std::vector<TklObject*>& entries = Changing();
  auto found = std::find(entries.begin(), entries.end(), item);
  if (found != entries.end()) entries.erase(found);
  Modified();
}

void TklCollection::PutAt(int index, TklObject* item) {
  CheckIndex(index);
  ItemRemoved(Entries()[static_cast<std::size_t>(index)]);
  Changing()[static_cast<std::size_t>(index)] = item;
  ItemAdded(item);
  Modified();
}

void TklCollection::InsertAt(int index, TklObject* item) {
  if (index < 0 || index > Count()) throw EklListIndexError(index);
  Changing().insert(items_.begin() + index, item);
  ItemAdded(item);
  Modified();
}

void TklCollection::Move(int from, int to) { InsertAt(to, ExtractAt(from)); }

// ---------------------------------------------------------------------------
// Searching and sorting

bool TklCollection::FindSorted(const std::string& key, int& index, const TklKeyGetter& keyOf) const {
  return TklSortSearch::FindSorted(Count(), key, index,
                                   [&](int i) { return keyOf(Entries()[static_cast<std::size_t>(i)]); });
}

void TklCollection::SwapEntries(int i, int j) {
  std::vector<TklObject*>& entries = Changing();
  std::swap(entries[static_cast<std::size_t>(i)], entries[static_cast<std::size_t>(j)]);
  Modified();
}

template <class Body>
void TklCollection::WithSignalsOff(Body&& body) {
  const bool signalled = SignalsChanges();
  SetOption(kSignalChanges, false);
  try {
    body();
  } catch (...) {
    // Signalling goes back as it was; the sort's error is the one passed on.
    try {
      SetSignalsChanges(signalled);
    } catch (...) {
    }
    throw;
  }
  SetSignalsChanges(signalled);
  Modified();
}

void TklCollection::QuickSortByKey(int lo, int hi, const TklKeyGetter& keyOf) {
  CheckIndex(lo);
  CheckIndex(hi);
  WithSignalsOff([&] {
    TklSortSearch::QuickSort(
        lo, hi, [this](int i) { return Entries()[static_cast<std::size_t>(i)]; },
        [&keyOf](TklObject* a, TklObject* b) { return keyOf(a) < keyOf(b); },
        [this](int i, int j) { SwapEntries(i, j); });
  });
}

void TklCollection::SortByKey(const TklKeyGetter& keyOf) {
  if (Count() > 0) QuickSortByKey(0, Count() - 1, keyOf);
}

bool TklCollection::CompareItems(TklObject* a, TklObject* b, const TklItemPredicate& precedes) {
  return a != b && precedes(a, b);
}

void TklCollection::QuickSort(int lo, int hi, const TklItemPredicate& precedes) {
  CheckIndex(lo);
  CheckIndex(hi);
  WithSignalsOff([&] {
    TklSortSearch::QuickSort(
        lo, hi, [this](int i) { return Entries()[static_cast<std::size_t>(i)]; },
        [&precedes](TklObject* a, TklObject* b) { return CompareItems(a, b, precedes); },
        [this](int i, int j) { SwapEntries(i, j); });
  });
}

void TklCollection::Sort(const TklItemPredicate& precedes) {
  if (Count() >= 2) QuickSort(0, Count() - 1, precedes);
}

bool TklCollection::IsOrdered(const TklItemPredicate& inOrder) const {
  return TklSortSearch::IsOrdered(
      Count(), [this](int i) { return Entries()[static_cast<std::size_t>(i)]; }, inOrder);
}

TklObject* TklCollection::Item(int index) const {
  CheckIndex(index);
  return Entries()[static_cast<std::size_t>(index)];
}

TklEventObject* TklCollection::EventItemOf(const TklCollection& collection, int index) {
  TklObject* item = collection.Item(index);
  return item ? item->AsEventObject() : nullptr;
}

// ---------------------------------------------------------------------------
// Change signalling and diagnostics

void TklCollection::Modified() {
  SetPendingChange(true);
  if (!SignalsChanges()) return;
  SignalCollectionChanged();
  SetPendingChange(false);
}

void TklCollection::FlushPendingChange() {
  if (!SignalsChanges() || !HasPendingChange()) return;
  SignalCollectionChanged();
  SetPendingChange(false);
}

void TklCollection::SignalCollectionEvent(TklSIGArgs* args) {
  Fire(args, TklSignalKey(this, TKL_OPERATION(TklCollection, SignalCollectionEvent)));
}

void TklCollection::SignalCollectionChanged(TklSIGArgs* callerArgs) {
  FireNoArgs(callerArgs, TklSignalKey(this, TKL_OPERATION(TklCollection, SignalCollectionChanged)));
}

void TklCollection::DumpItems(TklBaseStream& stream) const {
  stream.WriteLine(ClassName());
  for (TklObject* item : Entries()) {
    if (!item) {
      stream.WriteLine("nil");
    } else if (const TklEventObject* eventItem = item->AsEventObject()) {
      eventItem->Dump(stream);
    } else {
      stream.WriteLine(item->ClassName());
    }
  }
}
