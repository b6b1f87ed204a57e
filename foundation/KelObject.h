#pragma once
// Observable objects: the base of almost every non-visual class.
//
// An event object keeps the connections of its signals (its dependents) and
// the objects it listens to (its supporters). A signal is named by the
// signal operation that fires it, bound to the source (TklSignalKey); a
// handler is a bound operation taking (sender, args) (TklHandler). Both
// compare by operation alone; a connection keeps its target separately.
//
//   source->ConnectHandler(this, TklSignalKey(source, TKL_OPERATION(TklEventObject, SignalChanged)),
//                          TklHandler(this, TKL_OPERATION(Observer, SourceChanged)));
//
// Firing calls the enabled connections of one signal in the order they were
// first made, inside the calling thread's processor, so work queued during a
// firing runs when the thread's outermost firing ends. Connections made while
// an object fires are not called by that firing; connections removed while it
// fires leave an empty position until its outermost firing ends.
//
// Disposal: FreeIfAssigned, Release, DeferredFree and a plain `delete` (also
// through std::unique_ptr) all end in DeferredFree. An object released while
// it fires sends its destroyed signal at once, drops every connection and is
// destroyed when its outermost firing returns. An object destroyed at once
// sends its destroyed signal while it is still whole. An event object that is
// a member or lives on the stack sends its destroyed signal from its base
// destructor, when only its identity may still be used. An error raised by a
// destroyed handler passes on from FreeIfAssigned, Release and DeferredFree;
// a plain delete cannot throw (a deallocation function must not, and
// std::unique_ptr's destructor is noexcept), so it posts the error to the
// main thread's call queue, and TklMainThreadQueue::Serve passes it on.
//
// Threads: an event object belongs to the thread that made it, and only that
// thread connects, fires, disconnects and frees it; so do designs and
// settings, which are event objects. Work crosses threads only as a work item
// handed to a processor (TklProcessorManager::EnqueueOnMain). The header of
// each class that threads share says what may be called from where.

#include "foundation/KelArguments.h"
#include "foundation/KelBoundOperation.h"
#include "foundation/KelPointerSlots.h"
#include "foundation/KelRootObject.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <typeinfo>
#include <vector>

class TklBaseStream;
class TklEventObject;
class TklObjectBlock;
class TklProcessor;

using TklHandler = TklBoundOperation<void(TklEventObject* sender, TklSIGArgs* args)>;
using TklSignalKey = TklBoundOperation<void(TklSIGArgs* callerArgs)>;

// Returns the stream that connection traces are written to, or none.
using TklTraceHook = TklBaseStream* (*)();

class TklEventDependent;

// The positions of an event object's dependents list, empty ones none.
using TklDependentSlots = TklPointerSlots<TklEventDependent>;

// One connection: a handler of a target listening to one signal of a source.
// A record is no larger than a cache line: a source watched by a hundred
// thousand objects reads little of each.
class TklEventDependent final {
 public:
  TklEventDependent(TklEventObject* source, const TklSignalKey& signal, TklObject* target,
                    const TklHandler& handler, std::uint8_t kind);
  TklEventDependent(const TklEventDependent&) = delete;
  TklEventDependent& operator=(const TklEventDependent&) = delete;

  // Records are kept side by side in a pool of their own, one cache line
  // each (see KelSlotPool.h); under AddressSanitizer each is a heap block
  // of its own, so misuse of a freed record is still caught.
  static void* operator new(std::size_t size);
  static void operator delete(void* memory) noexcept;
  // Gives the pool's empty blocks back to the system, as malloc_trim does
  // for the heap.
  static void TrimPool() noexcept;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }
  bool MatchesSignal(const TklSignalKey& signal) const { return signal_ == signal.Identity(); }
  bool MatchesTarget(const TklObject* target) const { return target_ == target; }
  bool Matches(const TklObject* target, const TklSignalKey& signal, const TklHandler& handler) const {
    return target_ == target && MatchesSignal(signal) && handler_.SameOperation(handler);
  }
  bool MatchesTargetSignal(const TklObject* target, const TklSignalKey& signal) const {
    return target_ == target && MatchesSignal(signal);
  }
  bool MatchesTargetHandler(const TklObject* target, const TklHandler& handler) const {
    return target_ == target && handler_.SameOperation(handler);
  }
  bool IsSource(const TklObject* object) const;
  void Deliver(TklSIGArgs* args) const;
  // "Source:" and the source's class name, " Target:" and the target's.
  std::string Describe() const;
  // Writes the description as a line to the trace transcript, when there is one.
  void Trace() const;
  int AddUse() { return ++useCount_; }
  int DropUse() { return --useCount_; }

  TklEventObject* Source() const { return source_; }
  TklObject* Target() const { return target_; }
  const TklHandler& Handler() const { return handler_; }
  std::uint8_t Kind() const { return kind_; }
  int UseCount() const { return useCount_; }

 private:
  friend class TklEventObject;

  TklEventObject* source_;
  TklObject* target_;
  TklHandler handler_;
  // The signal is always the source's own: only its identity is compared.
  const char* signal_;
  std::int32_t useCount_ = 0;
  // The target's supporter entry of the source stands for the source's
  // records of that target through one of them, which knows the entry's
  // position: -1 on every other record. Only an event object target has
  // supporter entries.
  std::int32_t supporterAt_ = -1;
  // The position in the source's list, kept while the list is indexed.
  std::uint32_t slot_ = 0;
  std::uint8_t kind_;
  bool enabled_ = true;
  // On a target's first record in an indexed list: the target has more.
  bool hasMore_ = false;
  // False only while this is the source's one record of its target, so the
  // supporter entry it holds goes without a search for another record.
  bool sharesTarget_ = false;
};

class TklEventObject : public TklObject {
 public:
  // Bit numbers of the state flags.
  enum StateFlag : int { kInitialised = 0, kReleasePending = 1, kChanged = 2 };

  TklEventObject() noexcept;
  ~TklEventObject() override;
  TklEventObject(const TklEventObject&) = delete;
  TklEventObject& operator=(const TklEventObject&) = delete;

  // A plain delete of an event object is a DeferredFree (see the top of this
  // file); the plain operator delete only frees a failed construction.
  static void* operator new(std::size_t size);
  static void operator delete(void* memory) noexcept;
  static void operator delete(TklEventObject* object, std::destroying_delete_t) noexcept;

  TklEventObject* AsEventObject() override { return this; }

  // The way to dispose of an event object: nothing for none.
  static void FreeIfAssigned(TklEventObject* object) {
    if (object) object->DeferredFree();
  }

  bool TestStateFlag(int bit) const { return bit >= 0 && bit <= 7 && (flags_ >> bit) & 1u; }
  void SetStateFlag(int bit, bool on);

  virtual void FreeConnectionLists();
  virtual void DisconnectAll();
  const std::type_info& ObjectClass() const { return typeid(*this); }

  int SupporterCount() const { return static_cast<int>(supporters_.Size()); }
  // Room for the given number of supporters in all, so that adding them
  // does not grow the list on the way.
  void ReserveSupporters(std::size_t count) { supporters_.Reserve(count); }
  TklEventObject* Supporter(int index) const;

  // Positions of the dependents list, empty ones included.
  int DependentCount() const;
  int AddDependent(std::unique_ptr<TklEventDependent> record);
  // Takes a record out of the dependents list and destroys it (this is how
  // every record ends); while this object fires its position is left empty.
  // Answers the record's former index, -1 when it was not here.
  virtual int RemoveDependent(TklEventDependent* record);
  // The record at a position; none for an empty position.
  TklEventDependent* Dependent(int index) const;
  bool IsConnectedTo(const TklObject* target) const;
  bool HasDependents() const;
  void TellSupportersGone();
  void DisconnectTarget(const TklObject* target);
  void DisconnectTargetSignal(const TklObject* target, const TklSignalKey& signal);
  bool HasSignalConnection(const TklSignalKey& signal) const;
  TklEventDependent* FindConnection(const TklObject* target, const TklSignalKey& signal,
                                    const TklHandler& handler) const;

  // Connects a handler; connecting an equal (target, signal, handler) again
  // only counts one more use, and takes one more Disconnect to remove.
  TklEventDependent* Connect(TklObject* target, std::uint8_t kind, const TklSignalKey& signal,
                             const TklHandler& handler);
  TklEventDependent* ConnectKind0(TklObject* target, const TklSignalKey& signal, const TklHandler& handler) {
    return Connect(target, 0, signal, handler);
  }
  TklEventDependent* ConnectKind1(TklObject* target, const TklSignalKey& signal, const TklHandler& handler) {
    return Connect(target, 1, signal, handler);
  }
  TklEventDependent* ConnectKind2(TklObject* target, const TklSignalKey& signal, const TklHandler& handler) {
    return Connect(target, 2, signal, handler);
  }
  TklEventDependent* ConnectKind3(TklObject* target, const TklSignalKey& signal, const TklHandler& handler) {
    return Connect(target, 3, signal, handler);
  }
  TklEventDependent* ConnectKind4(TklObject* target, const TklSignalKey& signal, const TklHandler& handler) {
    return Connect(target, 4, signal, handler);
  }
  void Disconnect(const TklObject* target, const TklSignalKey& signal, const TklHandler& handler);
  bool IsConnected(const TklObject* target, const TklSignalKey& signal, const TklHandler& handler) const {
    return FindConnection(target, signal, handler) != nullptr;
  }

  // Calls every enabled connection of the signal with this object as sender.
  // The firing owns args: they are back in the pool when it returns, also
  // when a handler raised (the error passes on; later handlers are skipped).
  void Fire(TklSIGArgs* args, const TklSignalKey& signal);
  // Caller args are lists handed down for disposal; handlers never see them.
  // The FireNoArgs..FireFourArgs firings take their list from the pool only
  // when a record can hear it (see NeedsArguments).
  void FireAndRelease(TklSIGArgs* args, TklSIGArgs* callerArgs, const TklSignalKey& signal);
  void FireNoArgs(TklSIGArgs* callerArgs, const TklSignalKey& signal);
  void FireOneArg(TklArgValue a, TklSIGArgs* callerArgs, const TklSignalKey& signal);
  void FireTwoArgs(TklArgValue a, TklArgValue b, TklSIGArgs* callerArgs, const TklSignalKey& signal);
  void FireThreeArgs(TklArgValue a, TklArgValue b, TklArgValue c, TklSIGArgs* callerArgs,
                     const TklSignalKey& signal);
  void FireFourArgs(TklArgValue a, TklArgValue b, TklArgValue c, TklArgValue d, TklSIGArgs* callerArgs,
                    const TklSignalKey& signal);
  // At depth 0: drops the empty positions, then destroys a released object.
  void CompactAfterFiring();

  TklEventDependent* AddDestroyObserver(TklEventObject* observer);
  void RemoveDestroyObserver(TklEventObject* observer);
  TklEventDependent* ConnectDestroyed(TklObject* target, const TklHandler& handler);
  void DisconnectDestroyed(const TklObject* target, const TklHandler& handler);
  TklEventDependent* ConnectHandler(TklObject* target, const TklSignalKey& signal, const TklHandler& handler) {
    return Connect(target, 1, signal, handler);
  }
  void DisconnectHandler(const TklObject* target, const TklSignalKey& signal, const TklHandler& handler) {
    Disconnect(target, signal, handler);
  }

  // Order for sorting: -1 when other is none, else 0; replaced by classes that sort.
  virtual int CompareTo(const TklEventObject* other) const;
  bool IsGreaterThan(const TklEventObject* other) const { return CompareTo(other) == 1; }
  bool IsEqualTo(const TklEventObject* other) const { return CompareTo(other) == 0; }

  // Signal [this object]: the object is going.
  virtual void SignalDestroyed(TklSIGArgs* callerArgs = nullptr);
  // Handler of destroy observers: ObjectDestroyed with the sender.
  void DestroyedHandler(TklEventObject* sender, TklSIGArgs* args);
  // An observed object is going; classes holding references drop them here.
  virtual void ObjectDestroyed(TklEventObject* object);
  void Release() { DeferredFree(); }

  // Mutes (or unmutes) this object's own handler in every object it listens to.
  int DisableHandler(const TklHandler& handler);
  int EnableHandler(const TklHandler& handler);
  int DisableConnections(const TklObject* target, const TklHandler& handler);
  int EnableConnections(const TklObject* target, const TklHandler& handler);

  TklEventDependent* AddChangeObserver(TklEventObject* observer);
  void RemoveChangeObserver(TklEventObject* observer);
  // Change observers both ways: a change of either marks both changed.
  void LinkChanges(TklEventObject* other);
  void UnlinkChanges(TklEventObject* other);
  // Signal [this object]: the object changed.
  virtual void SignalChanged(TklSIGArgs* callerArgs = nullptr);
  void ChangedHandler(TklEventObject* sender, TklSIGArgs* args);
  // Fires the changed signal once, then stays quiet until ClearChanged.
  virtual void Changed();
  void ClearChanged() { SetStateFlag(kChanged, false); }

  int CountTargetConnections(const TklObject* target) const;
  int CountTargetSignalConnections(const TklObject* target, const TklSignalKey& signal) const;
  int CountSignalConnections(const TklSignalKey& signal) const;
  template <class Signature>
  static bool SameMethod(const TklBoundOperation<Signature>& a, const TklBoundOperation<Signature>& b) {
    return a.SameOperation(b);
  }

  // Destroys the object now, or, while it fires, announces its end, drops
  // every connection and leaves the destruction to its outermost firing.
  void DeferredFree();
  // Runs a call as if this object fired, so a release of it is deferred and
  // queued work waits until the call has returned (also on error).
  template <class Call>
  void CallProtected(Call&& call);
  TklProcessor* BeginFiring(const TklSignalKey& signal);
  void EndFiring(TklProcessor* processor, const TklSignalKey& signal);
  int FiringDepth() const { return depth_; }

  // The block of objects this one was made in (foundation/KelObjectBlock.h);
  // none for an object of its own on the heap. Its memory goes back to the
  // block when it is destroyed.
  virtual TklObjectBlock* MadeInBlock() const { return nullptr; }

  // Gives this object up on behalf of the owner of a collection that frees
  // its items: an event object is released. An object that may belong to
  // another owner replaces this and releases itself only for its own owner.
  virtual void ReleaseForOwner(TklObject* owner);

  virtual void ListConnections(TklBaseStream& stream) const;
  virtual void Dump(TklBaseStream& stream) const;
  virtual bool CheckIntegrity() const { return true; }

  // Answers the hook it replaces, so a caller can put it back.
  static TklTraceHook SetTraceHook(TklTraceHook hook);
  static TklBaseStream* TraceTranscript();

 private:
  void DestroyNow();
  void DeliverToDependents(TklSIGArgs* args, const TklSignalKey& signal);
  // Some enabled record of the signal would be called by a firing now.
  bool MayBeHeard(const TklSignalKey& signal) const;
  // A firing of the signal now takes an argument list: a record hears it,
  // or taking one would grow the pool.
  bool NeedsArguments(const TklSignalKey& signal) const;
  void EndFiringAfterError(TklProcessor* processor, const TklSignalKey& signal) noexcept;
  int SetConnectionsEnabled(const TklObject* target, const TklHandler& handler, bool enabled);

  // Keeps the dependents list in order and, from a list of a few dozen
  // records on, its index (records by target, positions, live counts).
  struct DependentIndex;
  void IndexDependents();
  void CompactDependents();
  void TrimDependents();
  bool HasHiddenSlots() const;
  template <class Match>
  void DisconnectIndexed(const TklObject* target, Match&& match);

  // The source's first record of this target becomes its supporter entry,
  // or, when it has one, the entry stays.
  void AddSupporterRecord(TklEventDependent* record);
  // The source's record of an entry goes: another of its records of this
  // target takes the entry over, or with none left the entry goes.
  void ReplaceSupporterRecord(TklEventDependent* record, TklEventDependent* successor);
  // This object's first record of the target; none.
  TklEventDependent* AnyRecordOf(const TklObject* target) const;

  TklDependentSlots dependents_;
  std::unique_ptr<DependentIndex> dependentIndex_;
  // The objects with connections to this one, each through one of its
  // records of this object, which holds its position here: adding and
  // removing a supporter (a group watching thousands of entities) stays
  // constant-time without an index. Their order carries no meaning, but it
  // stays as it always was: a short list closes the gap a supporter leaves,
  // a list that reached SupportersSwappedFrom moves its last entry into the
  // gap until it is empty again.
  TklPointerSlots<TklEventDependent> supporters_;
  static constexpr std::size_t SupportersSwappedFrom = 32;
  bool supportersSwapped_ = false;
  std::int32_t depth_ = 0;
  std::uint8_t flags_ = 0;
  bool hasEmptySlots_ = false;
  bool destroying_ = false;
  // Made in a chunk of an object arena (foundation/KelObjectArena.h), whose
  // room it gives back there when it is destroyed.
  bool inArena_ = false;
};

template <class Call>
void TklEventObject::CallProtected(Call&& call) {
  const TklSignalKey none;
  TklProcessor* processor = BeginFiring(none);
  try {
    call();
  } catch (...) {
    EndFiringAfterError(processor, none);
    throw;
  }
  EndFiring(processor, none);
}

// Writes "Integrity testing is switched off." to the trace transcript; true.
bool ReportIntegrityTestingOff();
