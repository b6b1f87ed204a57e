#pragma once
// The list class of the program: an ordered list of items, usually event
// objects of one item class.
//
// A collection follows its items (watch items, on by default): an item that
// is destroyed leaves the collection by itself. It tells its observers when
// its content changed (SignalCollectionChanged, when change signalling is on;
// with it off, changes are remembered and announced once when it is switched
// on). Subscriptions connect one handler to one signal of every item, present
// and future. A collection never owns its items unless one of the freeing
// operations is used.

#include "foundation/KelAddressMap.h"
#include "foundation/KelObject.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

class TklBaseStream;

// The string key of an item, for the sorted search and the key sort.
using TklKeyGetter = std::function<std::string(TklObject* item)>;
// Whether a comes before b (sorting), or a and b are in order (checking).
using TklItemPredicate = std::function<bool(TklObject* a, TklObject* b)>;

// One item subscription: the handler of a target connected to one signal of
// every event-object item.
class TklSignalEvent {
 public:
  using SignalOperation = TklUnboundOperation<TklEventObject, void(TklSIGArgs* callerArgs)>;

  TklSignalEvent(std::int32_t ownerValue, SignalOperation signal, TklObject* target, const TklHandler& handler)
      : ownerValue_(ownerValue), signal_(signal), target_(target), handler_(handler) {}

  // The signal operation as resolved for the given item.
  TklSignalKey BoundSignal(TklEventObject* item) const { return signal_.Bind(item); }
  bool Matches(std::int32_t ownerValue, SignalOperation signal, const TklObject* target,
               const TklHandler& handler) const {
    return ownerValue_ == ownerValue && signal_.SameOperation(signal) && target_ == target && handler_.SameOperation(handler);
  }
  std::int32_t OwnerValue() const { return ownerValue_; }
  TklObject* Target() const { return target_; }
  const TklHandler& Handler() const { return handler_; }

 private:
  std::int32_t ownerValue_;
  SignalOperation signal_;
  TklObject* target_;
  TklHandler handler_;
};

class TklCollection : public TklEventObject {
 public:
  // Bit numbers of the option byte.
  enum Option : int {
    kMarked = 0,
    kTagged = 1,
    kWatchItems = 2,
    kSignalChanges = 3,
    kKeepDestroyedSlots = 4,
    kChangePending = 5,
  };

  TklCollection() : TklCollection(typeid(TklObject)) {}
  explicit TklCollection(const std::type_info& itemClass);
  ~TklCollection() override;

  void Dump(TklBaseStream& stream) const override { DumpItems(stream); }

  bool IsMarked() const { return HasOption(kMarked); }
  void SetMarked(bool value) { SetOption(kMarked, value); }
  bool WatchesItems() const { return HasOption(kWatchItems); }
  void SetWatchesItems(bool value) { SetOption(kWatchItems, value); }
  bool IsTagged() const { return HasOption(kTagged); }
  void SetTagged(bool value) { SetOption(kTagged, value); }
  bool SignalsChanges() const { return HasOption(kSignalChanges); }
  // Switching signalling on announces the changes made while it was off.
  void SetSignalsChanges(bool value);
  bool HasPendingChange() const { return HasOption(kChangePending); }
  void SetPendingChange(bool value) { SetOption(kChangePending, value); }
  bool KeepsDestroyedSlots() const { return HasOption(kKeepDestroyedSlots); }
  void SetKeepsDestroyedSlots(bool value) { SetOption(kKeepDestroyedSlots, value); }
  std::uint8_t Options() const { return options_; }

  // Entries, empty ones included.
  int Count() const { return static_cast<int>(items_.size() - taken_ - holes_); }
  const std::vector<TklObject*>& Items() const { return Entries(); }

  // Subscribes and watches an event-object item; nothing for other items.
  virtual void ItemAdded(TklObject* item);
  virtual void ItemRemoved(TklObject* item);
  // An item is going: every entry of it leaves (or, keeping destroyed
  // slots, becomes empty).
  void ItemDestroyedHandler(TklEventObject* sender, TklSIGArgs* args);

  int AddSubscription(std::unique_ptr<TklSignalEvent> subscription);
  // Disconnects the subscription from every item and hands it back.
  std::unique_ptr<TklSignalEvent> RemoveSubscription(TklSignalEvent* subscription);
  void ConnectSubscriptionToItems(const TklSignalEvent& subscription);
  void DisconnectSubscriptionFromItems(const TklSignalEvent& subscription);
  TklSignalEvent* FindSubscription(std::int32_t ownerValue, TklSignalEvent::SignalOperation signal,
                                   const TklObject* target, const TklHandler& handler) const;
  void ConnectItemSubscriptions(TklObject* item);
  void DisconnectItemSubscriptions(TklObject* item);
  void ConnectItemToSubscription(TklObject* item, const TklSignalEvent& subscription);
  void DisconnectItemFromSubscription(TklObject* item, const TklSignalEvent& subscription);

  // A new collection of the same class, item class and options holding the
  // same items (not copies).
  std::unique_ptr<TklCollection> Clone() const;

  // Freeing: each empties the collection from the front, taking every entry
  // out (unwatched, unsubscribed) before it goes.
  // Nested collections with their items; other event objects are released;
  // any other object is destroyed.
  void FreeItems();
  // As FreeItems, but an item that may belong to another owner is released
  // only when owner is its owner (TklEventObject::ReleaseForOwner).
  void FreeItemsOwnedBy(TklObject* owner);
  // Nested collections release their items first; every item is released.
  // Items must be event objects (EklInvalidTypeError, the item stays).
  void ReleaseItemsDeep();
  // Every item destroyed outright.
  void FreePlainItems();
  // Every item released; items must be event objects.
  void ReleaseItems();
  void FreeWithItems();
  void FreeWithItemsOwnedBy(TklObject* owner);

  const std::type_info& ItemClass() const { return *itemClass_; }
  void SetItemClass(const std::type_info& itemClass) { itemClass_ = &itemClass; }

  // Index errors raise EklListIndexError.
  TklObject* ExtractAt(int index);
  void DeleteAt(int index);
  // Deletes the entries between the two bounds, both included, upper first.
  void DeleteRange(int a, int b);
  bool Contains(const TklObject* item) const { return IndexOf(item) >= 0; }
  bool Includes(const TklObject* item) const { return Contains(item); }
  int IndexOf(const TklObject* item) const;
  int LastIndexOf(const TklObject* item) const;
  bool IsEmpty() const { return Count() < 1; }
  bool IsNotEmpty() const { return !IsEmpty(); }
  // Takes every entry out (items are not freed).
  void Clear();
  void AddAll(const TklCollection& other);
  void RemoveAll(const TklCollection& other);
  void AddAllMissing(const TklCollection& other);
  void RemoveAllContained(const TklCollection& other);
  void RetainOnly(const TklCollection& other);
  bool HasItem(const TklObject* item) const { return IndexOf(item) >= 0; }
  bool ContainsAny(const TklCollection& other) const;
  bool LacksAny(const TklCollection& other) const;
  // The same items, order and repeats ignored.
  bool HasSameItems(const TklCollection& other) const { return !LacksAny(other) && !other.LacksAny(*this); }
  void Reverse();
  void DoNothing() {}
  virtual int Add(TklObject* item);
  // -1, changing nothing, when the item is already there.
  int AddUnique(TklObject* item);
  // Takes the last entry of the item out; none when it is absent.
  TklObject* ExtractItem(TklObject* item);
  // Removes the item's first entry. For an absent item nothing is removed,
  // but the collection still counts it as a change.
  void Remove(TklObject* item);
  void PutAt(int index, TklObject* item);
  void InsertAt(int index, TklObject* item);
  void Replace(TklObject* oldItem, TklObject* newItem) { PutAt(IndexOf(oldItem), newItem); }
  void Move(int from, int to);

  // Binary search of a collection sorted by key; see TklSortSearch::FindSorted.
  bool FindSorted(const std::string& key, int& index, const TklKeyGetter& keyOf) const;
  // Sorting switches change signalling off, so it announces one change at
  // the end instead of one per swap.
  void QuickSortByKey(int lo, int hi, const TklKeyGetter& keyOf);
  void SortByKey(const TklKeyGetter& keyOf);
  // The predicate, except that an item never precedes itself.
  static bool CompareItems(TklObject* a, TklObject* b, const TklItemPredicate& precedes);
  void QuickSort(int lo, int hi, const TklItemPredicate& precedes);
  void Sort(const TklItemPredicate& precedes);
  bool IsOrdered(const TklItemPredicate& inOrder) const;

  TklObject* Item(int index) const;
  // The item as T; the item class must be T.
  template <class T>
  T* ItemAs(int index) const {
    return static_cast<T*>(Item(index));
  }
  TklObject* Last() const { return IsEmpty() ? nullptr : Entries().back(); }
  TklObject* First() const { return IsEmpty() ? nullptr : Entries().front(); }
  static int CountOf(const TklCollection& collection) { return collection.Count(); }
  static TklEventObject* EventItemOf(const TklCollection& collection, int index);

  void FreeSubscriptions();
  // Connects the handler of the target to a signal of every item, present
  // and future; the item is the sender. Answers the subscription's index.
  int Subscribe(std::int32_t ownerValue, const TklSignalEvent::SignalOperation& signal, TklObject* target,
                const TklHandler& handler) {
    return SubscribeOperation(ownerValue, signal, target, handler);
  }
  // -1 when there is no such subscription; else its former index.
  int Unsubscribe(std::int32_t ownerValue, const TklSignalEvent::SignalOperation& signal, const TklObject* target,
                  const TklHandler& handler) {
    return UnsubscribeOperation(ownerValue, signal, target, handler);
  }
  int SubscriptionCount() const { return subscriptions_ ? static_cast<int>(subscriptions_->size()) : 0; }
  TklSignalEvent* Subscription(int index) const;

  bool IsValidIndex(int index) const { return index >= 0 && index < Count(); }
  void DumpItems(TklBaseStream& stream) const;

  // Counts a change: fires the changed signal at once when change signalling
  // is on, else leaves it pending.
  void Modified();
  void FlushPendingChange();
  // Fires the given list under this operation's key (the firing gives it back).
  void SignalCollectionEvent(TklSIGArgs* args);
  // The collection's changed signal: an empty list.
  virtual void SignalCollectionChanged(TklSIGArgs* callerArgs = nullptr);

 protected:
  // A new, empty collection of this object's class, for Clone.
  virtual std::unique_ptr<TklCollection> NewEmpty() const { return std::make_unique<TklCollection>(); }

 private:
  bool HasOption(int bit) const { return (options_ >> bit) & 1u; }
  void SetOption(int bit, bool value);
  void CheckIndex(int index) const;
  // With change signalling off nobody sees the steps of a set operation, so
  // a long one runs in one pass: the items hear of every removal and
  // addition in the same order, and the entries change once at the end.
  bool InOnePass(const TklCollection& other) const;
  // Takes out the entries the walk names, each told to its item as ExtractAt
  // would; the entries change once at the end, also after an error.
  template <class Walk>
  void RemoveInOnePass(Walk&& walk);
  // The entries as after that many steps of Reverse.
  void ReverseSteps(std::size_t steps);
  void CheckEventItems() const;
  // The entries, once those a freeing walk has taken from the front and the
  // holes left by destroyed items are erased: whatever looks at the
  // collection sees it as the step-by-step removals leave it.
  const std::vector<TklObject*>& Entries() const {
    if (taken_ > 0 || holes_ > 0) Settle();
    return items_;
  }
  // The entries, about to be changed: the position index goes.
  std::vector<TklObject*>& Changing() {
    Entries();
    positions_.reset();
    ++layoutChanges_;
    return items_;
  }
  void Settle() const;
  // Takes out every entry of a destroyed item through the position index,
  // with change signalling off; false when the index does not serve.
  bool RemoveDestroyedIndexed(TklObject* item);
  // Where each item stands in items_, holes included; kept while the
  // entries change only by destroyed items leaving.
  struct Positions {
    TklAddressMap<std::size_t> first;
    std::vector<std::size_t> next;  // the item's next position, or none
  };
  const Positions& PositionIndex();
  // Takes out the front entry and hands its item to the body, as ExtractAt(0)
  // would, until none is left; the taken entries are erased in one go.
  template <class Body>
  void TakeEachFromFront(Body&& body);
  // Exchanges two entries; the items stay, so nothing is re-watched.
  void SwapEntries(int i, int j);
  template <class Body>
  void WithSignalsOff(Body&& body);
  int SubscribeOperation(std::int32_t ownerValue, TklSignalEvent::SignalOperation signal, TklObject* target,
                         const TklHandler& handler);
  int UnsubscribeOperation(std::int32_t ownerValue, TklSignalEvent::SignalOperation signal, const TklObject* target,
                           const TklHandler& handler);

  const std::type_info* itemClass_;
  // Changed by const members only to erase the front entries a freeing walk
  // has taken, which no caller sees any longer.
  mutable std::vector<TklObject*> items_;
  mutable std::size_t taken_ = 0;
  // Entries of destroyed items still in items_, marked as holes until
  // anything looks at the collection, so each destruction costs only its
  // own entries.
  mutable std::size_t holes_ = 0;
  mutable std::unique_ptr<Positions> positions_;
  // Counts the changes that move entries, so a walk over known positions
  // can tell whether they still hold.
  mutable std::size_t layoutChanges_ = 0;
  // The layout a destroyed item's entries were last searched in.
  std::size_t searchedLayout_ = static_cast<std::size_t>(-1);
  std::unique_ptr<std::vector<std::unique_ptr<TklSignalEvent>>> subscriptions_;
  std::uint8_t options_ = 1u << kWatchItems;
};
