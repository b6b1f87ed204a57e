#include "foundation/KelObject.h"

#include "foundation/KelAddressMap.h"
#include "foundation/KelBaseStream.h"
#include "foundation/KelException.h"
#include "foundation/KelLivePositions.h"
#include "foundation/KelMainThreadQueue.h"
#include "foundation/KelObjectArena.h"
#include "foundation/KelObjectBlock.h"
#include "foundation/KelProcessor.h"
#include "foundation/KelSlotPool.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Installed by the debug module; none until then.
TklTraceHook traceHook = nullptr;

// Keeps the first of several errors while a clean-up goes on.
void KeepFirst(std::exception_ptr& error) {
  if (!error) error = std::current_exception();
}

}  // namespace

// ---------------------------------------------------------------------------
// The index of a long dependents list

// A source watched by thousands (a layer, a design, a group) would otherwise
// search its whole list for every connection made or removed. The index finds
// a target's records and a record's position at once. A removal outside any
// firing empties the position instead of closing the gap; the list is
// compacted once half of it is empty, and the live positions turn positions
// into the indexes callers see until then (outside a firing empty positions
// are never visible).
struct TklEventObject::DependentIndex {
  static constexpr std::size_t IndexedFrom = 32;
  // Below this many records the list goes back to plain searches.
  static constexpr std::size_t UnindexedBelow = IndexedFrom / 2;

  using MoreRecords = std::vector<TklEventDependent*>;

  // Each target's first record in list order; most targets have only one,
  // so the table is just addresses. The records after the first, for the
  // targets with more (their first record says so), are kept apart in list
  // order. A record knows its position.
  TklAddressMap<TklEventDependent*> ByTarget;
  TklAddressMap<std::unique_ptr<MoreRecords>> More;
  TklLivePositions Live;
  std::size_t Empty = 0;
  std::size_t Count = 0;

  // The target's records after its first one; none.
  const MoreRecords* MoreOf(const TklEventDependent* first) const {
    if (!first->hasMore_) return nullptr;
    const std::unique_ptr<MoreRecords>* more = More.Find(first->Target());
    return more ? more->get() : nullptr;
  }

  std::size_t CountOf(const TklObject* target) const {
    TklEventDependent* const* first = ByTarget.Find(target);
    if (!first) return 0;
    const MoreRecords* more = MoreOf(*first);
    return more ? 1 + more->size() : 1;
  }
  // Calls the function with each of the target's records, in list order.
  template <class Function>
  void EachOf(const TklObject* target, Function&& function) const {
    TklEventDependent* const* first = ByTarget.Find(target);
    if (!first) return;
    TklEventDependent* record = *first;
    const MoreRecords* more = MoreOf(record);
    function(record);
    if (more) {
      for (TklEventDependent* next : *more) function(next);
    }
  }
  // The target's first (or last) record that matches; none.
  template <class Match>
  TklEventDependent* FindOf(const TklObject* target, bool last, Match&& match) const {
    TklEventDependent* const* first = ByTarget.Find(target);
    if (!first) return nullptr;
    const MoreRecords* more = MoreOf(*first);
    const std::size_t count = more ? 1 + more->size() : 1;
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t i = last ? count - 1 - k : k;
      TklEventDependent* record = i == 0 ? *first : (*more)[i - 1];
      if (match(*record)) return record;
    }
    return nullptr;
  }

  // The position of a record of this list; none for any other record.
  static std::optional<std::size_t> SlotOf(const TklDependentSlots& list, const TklEventDependent* record) {
    const std::size_t at = record->slot_;
    if (at < list.Size() && list[at] == record) return at;
    return std::nullopt;
  }

  // A record appended at the end of the list.
  void Add(TklEventDependent* record, std::size_t at) {
    record->slot_ = static_cast<std::uint32_t>(at);
    record->hasMore_ = false;
    auto [first, added] = ByTarget.Insert(record->Target(), record);
    if (!added) {
      (*first)->hasMore_ = true;
      std::unique_ptr<MoreRecords>& more = More[record->Target()];
      if (!more) more = std::make_unique<MoreRecords>();
      more->push_back(record);
    }
    ++Count;
    Live.Append(true);
  }

  void Forget(TklEventDependent* record, std::size_t at) {
    const TklObject* target = record->Target();
    if (TklEventDependent** first = ByTarget.Find(target)) {
      std::unique_ptr<MoreRecords>* more = (*first)->hasMore_ ? More.Find(target) : nullptr;
      if (*first == record) {
        if (more && !(*more)->empty()) {
          // The next record becomes the first.
          *first = (*more)->front();
          (*more)->erase((*more)->begin());
          (*first)->hasMore_ = !(*more)->empty();
          if (!(*first)->hasMore_) More.Erase(target);
        } else {
          ByTarget.Erase(target);
        }
      } else if (more) {
        auto found = std::find((*more)->begin(), (*more)->end(), record);
        if (found != (*more)->end()) (*more)->erase(found);
        if ((*more)->empty()) {
          (*first)->hasMore_ = false;
          More.Erase(target);
        }
      }
    }
    record->hasMore_ = false;
    --Count;
    Live.Kill(at);
    ++Empty;
  }

  // Indexes the list as it stands.
  void Build(const TklDependentSlots& list) {
    ByTarget.Clear();
    More.Clear();
    ByTarget.Reserve(list.Size());
    Live.Clear();
    Empty = 0;
    Count = 0;
    for (std::size_t i = 0; i < list.Size(); ++i) {
      if (TklEventDependent* record = list[i]) {
        Add(record, i);
      } else {
        Live.Append(false);
        ++Empty;
      }
    }
  }

  // Positions and counts anew after the list was compacted.
  void Reslot(const TklDependentSlots& list) {
    Live.AssignLive(list.Size());
    for (std::size_t i = 0; i < list.Size(); ++i) list[i]->slot_ = static_cast<std::uint32_t>(i);
    Empty = 0;
  }
};

// ---------------------------------------------------------------------------
// TklEventDependent

TklEventDependent::TklEventDependent(TklEventObject* source, const TklSignalKey& signal, TklObject* target,
                                     const TklHandler& handler, std::uint8_t kind)
    : source_(source), target_(target), handler_(handler), signal_(signal.Identity()), kind_(kind) {}

// One cache line, and one slot of the record pool, aligned to a line.
static_assert(sizeof(TklEventDependent) <= 64, "a connection record fits one cache line");

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool PooledRecords = false;
#else
constexpr bool PooledRecords = true;
#endif

// Never destroyed: the records of objects freed at exit may come back after
// every other static has gone.
TklSlotPool& RecordPool() {
  // Blocks of 2 MiB, each a huge page where the system has them: a load of
  // a large design makes hundreds of thousands of records.
  static TklSlotPool& pool = *new TklSlotPool(64, std::size_t{2} << 20);
  return pool;
}

}  // namespace

// The class is final and fits a slot (asserted above): every size asked is
// its own.
void* TklEventDependent::operator new(std::size_t size) {
  if (!PooledRecords) return ::operator new(size);
  return RecordPool().Take();
}

void TklEventDependent::operator delete(void* memory) noexcept {
  if (!PooledRecords) {
    ::operator delete(memory);
    return;
  }
  RecordPool().Give(memory);
}

void TklEventDependent::TrimPool() noexcept {
  if (PooledRecords) RecordPool().Trim();
}

bool TklEventDependent::IsSource(const TklObject* object) const { return source_ == object; }

void TklEventDependent::Deliver(TklSIGArgs* args) const { handler_(source_, args); }

std::string TklEventDependent::Describe() const {
  return "Source:" + (source_ ? source_->ClassName() : std::string()) +
         " Target:" + (target_ ? target_->ClassName() : std::string());
}

void TklEventDependent::Trace() const {
  if (TklBaseStream* stream = TklEventObject::TraceTranscript()) stream->WriteLine("  Event - " + Describe());
}

// ---------------------------------------------------------------------------
// Life and death

TklEventObject::TklEventObject() noexcept : inArena_(TklObjectArena::IsInOpenChunk(this)) {
  SetStateFlag(kInitialised, true);
}

TklEventObject::~TklEventObject() {
  if (destroying_) return;
  // Destroyed outright (a member, a stack object): announce with what is left.
  destroying_ = true;
  if (!TestStateFlag(kReleasePending)) SignalDestroyed();
  TklEventObject::DisconnectAll();
  TklEventObject::FreeConnectionLists();
}

// Out of line, so that the compiler pairs the class's own allocation and
// deallocation functions and not the global ones they call.
void* TklEventObject::operator new(std::size_t size) { return TklObjectArena::TakeOrNew(size); }

// Only an object whose construction failed comes here.
void TklEventObject::operator delete(void* memory) noexcept { TklObjectArena::ReleaseFailed(memory); }

void TklEventObject::operator delete(TklEventObject* object, std::destroying_delete_t) noexcept {
  // A deallocation function must not end by throwing: the error reaches the
  // main thread's call queue, whose Serve passes it on.
  try {
    object->DeferredFree();
  } catch (...) {
    TklMainThreadQueue::Post([error = std::current_exception()] { std::rethrow_exception(error); });
  }
}

void TklEventObject::DeferredFree() {
  if (destroying_) return;
  if (depth_ <= 0) {
    DestroyNow();
    return;
  }
  if (TestStateFlag(kReleasePending)) return;  // released twice while firing
  SetStateFlag(kReleasePending, true);
  std::exception_ptr error;
  try {
    SignalDestroyed();
  } catch (...) {
    KeepFirst(error);
  }
  DisconnectAll();
  if (error) std::rethrow_exception(error);
}

void TklEventObject::DestroyNow() {
  destroying_ = true;
  std::exception_ptr error;
  if (!TestStateFlag(kReleasePending)) {
    try {
      SignalDestroyed();
    } catch (...) {
      KeepFirst(error);
    }
  }
  try {
    DisconnectAll();
  } catch (...) {
    KeepFirst(error);
  }
  FreeConnectionLists();
  TklObjectBlock* block = MadeInBlock();
  void* memory = dynamic_cast<void*>(this);
  const bool inArena = inArena_;
  this->~TklEventObject();
  TklObjectArena::ReleaseMade(memory, block, inArena);
  if (error) std::rethrow_exception(error);
}

void TklEventObject::SetStateFlag(int bit, bool on) {
  if (bit < 0 || bit > 7) return;
  const auto mask = static_cast<std::uint8_t>(1u << bit);
  flags_ = on ? static_cast<std::uint8_t>(flags_ | mask) : static_cast<std::uint8_t>(flags_ & ~mask);
}

void TklEventObject::FreeConnectionLists() {
  supporters_.Clear();
  supportersSwapped_ = false;
  dependentIndex_.reset();
  // Each record is taken out before it is destroyed.
  while (!dependents_.IsEmpty()) {
    TklEventDependent* record = dependents_.Back();
    dependents_.PopBack();
    delete record;
  }
  dependents_.Clear();
  hasEmptySlots_ = false;
}

void TklEventObject::DisconnectAll() {
  TellSupportersGone();
  // Last first; a destroyed record may set off further removals, so the
  // position is checked again each time.
  for (std::size_t i = dependents_.Size(); i-- > 0;) {
    if (i >= dependents_.Size()) continue;
    if (TklEventDependent* record = dependents_[i]) RemoveDependent(record);
  }
}

void TklEventObject::ReleaseForOwner(TklObject*) { DeferredFree(); }

// ---------------------------------------------------------------------------
// Supporters and dependents

void TklEventObject::AddSupporterRecord(TklEventDependent* record) {
  record->supporterAt_ = static_cast<std::int32_t>(supporters_.Size());
  supporters_.PushBack(record);
  if (supporters_.Size() >= SupportersSwappedFrom) supportersSwapped_ = true;
}

void TklEventObject::ReplaceSupporterRecord(TklEventDependent* record, TklEventDependent* successor) {
  const auto at = static_cast<std::size_t>(record->supporterAt_);
  record->supporterAt_ = -1;
  if (at >= supporters_.Size() || supporters_[at] != record) return;
  if (successor) {
    successor->supporterAt_ = static_cast<std::int32_t>(at);
    supporters_[at] = successor;
    return;
  }
  if (!supportersSwapped_) {
    supporters_.Erase(at);
    for (std::size_t i = at; i < supporters_.Size(); ++i) supporters_[i]->supporterAt_ = static_cast<std::int32_t>(i);
    return;
  }
  if (at + 1 != supporters_.Size()) {
    supporters_[at] = supporters_.Back();
    supporters_[at]->supporterAt_ = static_cast<std::int32_t>(at);
  }
  supporters_.PopBack();
  if (supporters_.IsEmpty()) supportersSwapped_ = false;
}

TklEventObject* TklEventObject::Supporter(int index) const {
  if (index < 0 || index >= SupporterCount()) throw EklListIndexError(index);
  return supporters_[static_cast<std::size_t>(index)]->Source();
}

int TklEventObject::DependentCount() const {
  const std::size_t hidden = HasHiddenSlots() ? dependentIndex_->Empty : 0;
  return static_cast<int>(dependents_.Size() - hidden);
}

// Outside a firing the empty positions of an indexed list are not shown.
bool TklEventObject::HasHiddenSlots() const { return dependentIndex_ && depth_ <= 0 && dependentIndex_->Empty > 0; }

int TklEventObject::AddDependent(std::unique_ptr<TklEventDependent> record) {
  TklEventDependent* added = record.get();
  dependents_.PushBack(added);
  record.release();
  if (dependentIndex_) {
    dependentIndex_->Add(added, dependents_.Size() - 1);
  } else if (dependents_.Size() >= DependentIndex::IndexedFrom) {
    IndexDependents();
  }
  return DependentCount() - 1;
}

void TklEventObject::IndexDependents() {
  dependentIndex_ = std::make_unique<DependentIndex>();
  dependentIndex_->Build(dependents_);
}

void TklEventObject::CompactDependents() {
  dependents_.EraseEmpty();
  hasEmptySlots_ = false;
  if (!dependentIndex_) return;
  if (dependents_.Size() < DependentIndex::UnindexedBelow) {
    dependentIndex_.reset();
  } else {
    dependentIndex_->Reslot(dependents_);
  }
}

// Outside a firing: drops the empty positions at the end, and compacts the
// list once half of it is empty, so removals cost constant time on average.
void TklEventObject::TrimDependents() {
  DependentIndex& index = *dependentIndex_;
  while (!dependents_.IsEmpty() && !dependents_.Back()) {
    dependents_.PopBack();
    index.Live.PopBack();
    --index.Empty;
  }
  if (index.Empty * 2 > dependents_.Size() || index.Count < DependentIndex::UnindexedBelow) {
    CompactDependents();
  }
}

int TklEventObject::RemoveDependent(TklEventDependent* record) {
  if (!record) return -1;
  std::size_t at = 0;
  int index = 0;
  if (dependentIndex_) {
    const std::optional<std::size_t> slot = DependentIndex::SlotOf(dependents_, record);
    if (!slot) return -1;
    at = *slot;
    index = static_cast<int>(depth_ > 0 ? at : dependentIndex_->Live.LiveBefore(at));
  } else {
    auto found = std::find(dependents_.begin(), dependents_.end(), record);
    if (found == dependents_.end()) return -1;
    at = static_cast<std::size_t>(found - dependents_.begin());
    index = static_cast<int>(at);
  }
  std::unique_ptr<TklEventDependent> owned(std::exchange(dependents_[at], nullptr));
  if (dependentIndex_) dependentIndex_->Forget(owned.get(), at);
  if (depth_ > 0) {
    hasEmptySlots_ = true;  // running firings index this list
  } else if (dependentIndex_) {
    TrimDependents();
  } else {
    dependents_.Erase(at);
  }
  // Only an event object target has supporter entries; it outlives its records.
  if (owned->supporterAt_ >= 0) {
    TklEventObject* target = owned->Target()->AsEventObject();
    target->ReplaceSupporterRecord(owned.get(), owned->sharesTarget_ ? AnyRecordOf(target) : nullptr);
  }
  return index;
}

TklEventDependent* TklEventObject::Dependent(int index) const {
  if (index < 0 || index >= DependentCount()) throw EklListIndexError(index);
  const auto at = static_cast<std::size_t>(index);
  return dependents_[HasHiddenSlots() ? dependentIndex_->Live.PositionOf(at) : at];
}

bool TklEventObject::IsConnectedTo(const TklObject* target) const { return AnyRecordOf(target) != nullptr; }

TklEventDependent* TklEventObject::AnyRecordOf(const TklObject* target) const {
  if (dependentIndex_) return dependentIndex_->FindOf(target, false, [](const TklEventDependent&) { return true; });
  for (TklEventDependent* record : dependents_) {
    if (record && record->MatchesTarget(target)) return record;
  }
  return nullptr;
}

bool TklEventObject::HasDependents() const {
  if (dependentIndex_) return dependentIndex_->Count > 0;
  if (!hasEmptySlots_) return !dependents_.IsEmpty();
  return std::any_of(dependents_.begin(), dependents_.end(), [](const TklEventDependent* record) { return record != nullptr; });
}

void TklEventObject::TellSupportersGone() {
  while (!supporters_.IsEmpty()) {
    TklEventDependent* record = supporters_.Back();
    record->Source()->DisconnectTarget(this);
    // Normally gone already with the source's last record.
    if (!supporters_.IsEmpty() && supporters_.Back() == record) ReplaceSupporterRecord(record, nullptr);
  }
}

void TklEventObject::DisconnectTarget(const TklObject* target) {
  if (dependentIndex_) {
    DisconnectIndexed(target, [](const TklEventDependent&) { return true; });
    return;
  }
  for (std::size_t i = dependents_.Size(); i-- > 0;) {
    if (i >= dependents_.Size()) continue;
    TklEventDependent* record = dependents_[i];
    if (record && record->MatchesTarget(target)) RemoveDependent(record);
  }
}

void TklEventObject::DisconnectTargetSignal(const TklObject* target, const TklSignalKey& signal) {
  if (dependentIndex_) {
    DisconnectIndexed(target, [&signal](const TklEventDependent& record) { return record.MatchesSignal(signal); });
    return;
  }
  for (std::size_t i = dependents_.Size(); i-- > 0;) {
    if (i >= dependents_.Size()) continue;
    TklEventDependent* record = dependents_[i];
    if (record && record->MatchesTargetSignal(target, signal)) RemoveDependent(record);
  }
}

// Removes the target's matching records, last first like the plain walk.
template <class Match>
void TklEventObject::DisconnectIndexed(const TklObject* target, Match&& match) {
  std::vector<TklEventDependent*> matching;
  dependentIndex_->EachOf(target, [&](TklEventDependent* record) {
    if (match(*record)) matching.push_back(record);
  });
  for (auto record = matching.rbegin(); record != matching.rend(); ++record) RemoveDependent(*record);
}

bool TklEventObject::HasSignalConnection(const TklSignalKey& signal) const {
  return std::any_of(dependents_.begin(), dependents_.end(),
                     [&signal](const TklEventDependent* record) { return record && record->MatchesSignal(signal); });
}

TklEventDependent* TklEventObject::FindConnection(const TklObject* target, const TklSignalKey& signal,
                                                  const TklHandler& handler) const {
  if (dependentIndex_) {
    return dependentIndex_->FindOf(target, false, [&](const TklEventDependent& record) {
      return record.Matches(target, signal, handler);
    });
  }
  for (TklEventDependent* record : dependents_) {
    if (record && record->Matches(target, signal, handler)) return record;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Connecting

TklEventDependent* TklEventObject::Connect(TklObject* target, std::uint8_t kind, const TklSignalKey& signal,
                                           const TklHandler& handler) {
  if (TklEventDependent* existing = FindConnection(target, signal, handler)) {
    existing->AddUse();
    return existing;
  }
  auto record = std::make_unique<TklEventDependent>(this, signal, target, handler, kind);
  TklEventDependent* made = record.get();
  TklEventObject* eventTarget = target ? target->AsEventObject() : nullptr;
  // A target's first record in the list holds its supporter entry (a
  // successor is always the first left), so it is the one told of another.
  TklEventDependent* entry = eventTarget ? AnyRecordOf(target) : nullptr;
  AddDependent(std::move(record));
  if (entry) {
    entry->sharesTarget_ = true;
    made->sharesTarget_ = true;
  } else if (eventTarget) {
    eventTarget->AddSupporterRecord(made);
  }
  return made;
}

void TklEventObject::Disconnect(const TklObject* target, const TklSignalKey& signal, const TklHandler& handler) {
  // The last matching record.
  TklEventDependent* record = nullptr;
  if (dependentIndex_) {
    record = dependentIndex_->FindOf(target, true, [&](const TklEventDependent& entry) {
      return entry.Matches(target, signal, handler);
    });
  } else {
    for (std::size_t i = dependents_.Size(); i-- > 0 && !record;) {
      TklEventDependent* entry = dependents_[i];
      if (entry && entry->Matches(target, signal, handler)) record = entry;
    }
  }
  if (!record) return;
  if (record->UseCount() > 0) {
    record->DropUse();
  } else {
    RemoveDependent(record);
  }
}

TklEventDependent* TklEventObject::AddDestroyObserver(TklEventObject* observer) {
  return Connect(observer, 1, TklSignalKey(this, TKL_OPERATION(TklEventObject, SignalDestroyed)),
                 TklHandler(observer, TKL_OPERATION(TklEventObject, DestroyedHandler)));
}

void TklEventObject::RemoveDestroyObserver(TklEventObject* observer) {
  Disconnect(observer, TklSignalKey(this, TKL_OPERATION(TklEventObject, SignalDestroyed)),
             TklHandler(observer, TKL_OPERATION(TklEventObject, DestroyedHandler)));
}

TklEventDependent* TklEventObject::ConnectDestroyed(TklObject* target, const TklHandler& handler) {
  return Connect(target, 1, TklSignalKey(this, TKL_OPERATION(TklEventObject, SignalDestroyed)), handler);
}

void TklEventObject::DisconnectDestroyed(const TklObject* target, const TklHandler& handler) {
  Disconnect(target, TklSignalKey(this, TKL_OPERATION(TklEventObject, SignalDestroyed)), handler);
}

TklEventDependent* TklEventObject::AddChangeObserver(TklEventObject* observer) {
  return Connect(observer, 1, TklSignalKey(this, TKL_OPERATION(TklEventObject, SignalChanged)),
                 TklHandler(observer, TKL_OPERATION(TklEventObject, ChangedHandler)));
}

void TklEventObject::RemoveChangeObserver(TklEventObject* observer) {
  Disconnect(observer, TklSignalKey(this, TKL_OPERATION(TklEventObject, SignalChanged)),
             TklHandler(observer, TKL_OPERATION(TklEventObject, ChangedHandler)));
}

void TklEventObject::LinkChanges(TklEventObject* other) {
  AddChangeObserver(other);
  other->AddChangeObserver(this);
}

void TklEventObject::UnlinkChanges(TklEventObject* other) {
  RemoveChangeObserver(other);
  other->RemoveChangeObserver(this);
}

// ---------------------------------------------------------------------------
// Firing

TklProcessor* TklEventObject::BeginFiring(const TklSignalKey& signal) {
  TklProcessorManager* manager = TklProcessorManager::Instance();
  TklProcessor* processor = manager ? manager->CurrentProcessor() : nullptr;
  // Inside a firing every empty position is one the firing made.
  if (HasHiddenSlots()) CompactDependents();
  ++depth_;
  if (processor) processor->Enter(this, signal);
  return processor;
}

void TklEventObject::EndFiring(TklProcessor* processor, const TklSignalKey& signal) {
  std::exception_ptr error;
  if (processor) {
    try {
      processor->Leave(this, signal);
    } catch (...) {
      KeepFirst(error);
    }
  }
  --depth_;
  CompactAfterFiring();  // may destroy this object: nothing of it is used after
  if (error) std::rethrow_exception(error);
}

void TklEventObject::EndFiringAfterError(TklProcessor* processor, const TklSignalKey& signal) noexcept {
  // The error already on its way is the one passed on.
  try {
    EndFiring(processor, signal);
  } catch (...) {
  }
}

void TklEventObject::DeliverToDependents(TklSIGArgs* args, const TklSignalKey& signal) {
  // Records appended by a handler lie beyond count and wait for the next firing.
  const std::size_t count = dependents_.Size();
  for (std::size_t i = 0; i < count && i < dependents_.Size(); ++i) {
    const TklEventDependent* record = dependents_[i];
    if (!record || !record->Enabled() || !record->MatchesSignal(signal)) continue;
    // The handler may remove its own record, so it is called from a copy.
    const TklHandler handler = record->Handler();
    handler(this, args);
  }
}

void TklEventObject::Fire(TklSIGArgs* args, const TklSignalKey& signal) {
  TklProcessor* processor = BeginFiring(signal);
  try {
    DeliverToDependents(args, signal);
  } catch (...) {
    ReleaseSignalArgs(args);
    EndFiringAfterError(processor, signal);
    throw;
  }
  ReleaseSignalArgs(args);
  EndFiring(processor, signal);
}

void TklEventObject::FireAndRelease(TklSIGArgs* args, TklSIGArgs* callerArgs, const TklSignalKey& signal) {
  try {
    Fire(args, signal);
  } catch (...) {
    ReleaseSignalArgs(callerArgs);
    throw;
  }
  ReleaseSignalArgs(callerArgs);
}

bool TklEventObject::MayBeHeard(const TklSignalKey& signal) const {
  if (dependents_.IsEmpty()) return false;
  // A long list is not searched here: the firing walks it anyway.
  if (dependentIndex_) return true;
  for (const TklEventDependent* record : dependents_) {
    if (record && record->Enabled() && record->MatchesSignal(signal)) return true;
  }
  return false;
}

// A firing that no record hears passes through the processor as every firing
// does, so queued work, the idle signal and a release deferred to its end
// come at the same point; but it takes no argument list. No handler would
// see one, and the list would be back in the pool before the processor is
// left, where queued work or an idle listener could first look at the pool.
// Only when taking a list would grow the pool is one taken, so the pool
// grows as it did.
bool TklEventObject::NeedsArguments(const TklSignalKey& signal) const {
  return MayBeHeard(signal) || TklSIGArgs::TakingWouldGrowPool();
}

void TklEventObject::FireNoArgs(TklSIGArgs* callerArgs, const TklSignalKey& signal) {
  FireAndRelease(NeedsArguments(signal) ? TklSIGArgs::TakeEmpty() : nullptr, callerArgs, signal);
}

void TklEventObject::FireOneArg(TklArgValue a, TklSIGArgs* callerArgs, const TklSignalKey& signal) {
  FireAndRelease(NeedsArguments(signal) ? TklSIGArgs::TakeOne(a) : nullptr, callerArgs, signal);
}

void TklEventObject::FireTwoArgs(TklArgValue a, TklArgValue b, TklSIGArgs* callerArgs, const TklSignalKey& signal) {
  FireAndRelease(NeedsArguments(signal) ? TklSIGArgs::TakeTwo(a, b) : nullptr, callerArgs, signal);
}

void TklEventObject::FireThreeArgs(TklArgValue a, TklArgValue b, TklArgValue c, TklSIGArgs* callerArgs,
                                   const TklSignalKey& signal) {
  FireAndRelease(NeedsArguments(signal) ? TklSIGArgs::TakeThree(a, b, c) : nullptr, callerArgs, signal);
}

void TklEventObject::FireFourArgs(TklArgValue a, TklArgValue b, TklArgValue c, TklArgValue d,
                                  TklSIGArgs* callerArgs, const TklSignalKey& signal) {
  FireAndRelease(NeedsArguments(signal) ? TklSIGArgs::TakeFour(a, b, c, d) : nullptr, callerArgs, signal);
}

void TklEventObject::CompactAfterFiring() {
  if (depth_ > 0) return;
  if (hasEmptySlots_) CompactDependents();
  if (TestStateFlag(kReleasePending) && !destroying_) DestroyNow();
}

// ---------------------------------------------------------------------------
// Standard signals and handlers

int TklEventObject::CompareTo(const TklEventObject* other) const { return other ? 0 : -1; }

void TklEventObject::SignalDestroyed(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklEventObject, SignalDestroyed)));
}

void TklEventObject::DestroyedHandler(TklEventObject* sender, TklSIGArgs*) { ObjectDestroyed(sender); }

void TklEventObject::ObjectDestroyed(TklEventObject*) {}

void TklEventObject::SignalChanged(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklEventObject, SignalChanged)));
}

void TklEventObject::ChangedHandler(TklEventObject*, TklSIGArgs*) { Changed(); }

void TklEventObject::Changed() {
  if (TestStateFlag(kChanged)) return;
  SetStateFlag(kChanged, true);
  SignalChanged();
}

// ---------------------------------------------------------------------------
// Enabling, counting

int TklEventObject::SetConnectionsEnabled(const TklObject* target, const TklHandler& handler, bool enabled) {
  int count = 0;
  auto set = [&](TklEventDependent* record) {
    if (record && record->MatchesTargetHandler(target, handler)) {
      record->SetEnabled(enabled);
      ++count;
    }
  };
  if (dependentIndex_) {
    dependentIndex_->EachOf(target, set);
  } else {
    for (TklEventDependent* record : dependents_) set(record);
  }
  return count;
}

int TklEventObject::DisableConnections(const TklObject* target, const TklHandler& handler) {
  return SetConnectionsEnabled(target, handler, false);
}

int TklEventObject::EnableConnections(const TklObject* target, const TklHandler& handler) {
  return SetConnectionsEnabled(target, handler, true);
}

int TklEventObject::DisableHandler(const TklHandler& handler) {
  int count = 0;
  for (int i = 0; i < SupporterCount(); ++i) count += Supporter(i)->DisableConnections(this, handler);
  return count;
}

int TklEventObject::EnableHandler(const TklHandler& handler) {
  int count = 0;
  for (int i = 0; i < SupporterCount(); ++i) count += Supporter(i)->EnableConnections(this, handler);
  return count;
}

int TklEventObject::CountTargetConnections(const TklObject* target) const {
  if (dependentIndex_) return static_cast<int>(dependentIndex_->CountOf(target));
  return static_cast<int>(std::count_if(dependents_.begin(), dependents_.end(),
                                        [target](const TklEventDependent* record) { return record && record->MatchesTarget(target); }));
}

int TklEventObject::CountTargetSignalConnections(const TklObject* target, const TklSignalKey& signal) const {
  if (dependentIndex_) {
    int count = 0;
    dependentIndex_->EachOf(target, [&](const TklEventDependent* record) { count += record->MatchesSignal(signal); });
    return count;
  }
  return static_cast<int>(std::count_if(dependents_.begin(), dependents_.end(), [&](const TklEventDependent* record) {
    return record && record->MatchesTargetSignal(target, signal);
  }));
}

int TklEventObject::CountSignalConnections(const TklSignalKey& signal) const {
  return static_cast<int>(std::count_if(dependents_.begin(), dependents_.end(),
                                        [&](const TklEventDependent* record) { return record && record->MatchesSignal(signal); }));
}

// ---------------------------------------------------------------------------
// Diagnostics

void TklEventObject::ListConnections(TklBaseStream& stream) const {
  stream.WriteLine("");
  stream.WriteLine("Listing: " + ClassName());
  for (std::size_t i = dependents_.Size(); i-- > 0;) {
    if (const TklEventDependent* record = dependents_[i]) {
      record->Trace();
    } else if (!HasHiddenSlots()) {
      stream.WriteLine("nil");
    }
  }
  for (int i = 0; i < SupporterCount(); ++i) stream.WriteLine("  Supporter:" + Supporter(i)->ClassName());
  stream.WriteLine("");
}

void TklEventObject::Dump(TklBaseStream& stream) const {
  stream.WriteLine(ClassName());
  ListConnections(stream);
}

TklTraceHook TklEventObject::SetTraceHook(TklTraceHook hook) { return std::exchange(traceHook, hook); }

TklBaseStream* TklEventObject::TraceTranscript() { return traceHook ? traceHook() : nullptr; }

bool ReportIntegrityTestingOff() {
  if (TklBaseStream* stream = TklEventObject::TraceTranscript()) stream->WriteLine("Integrity testing is switched off.");
  return true;
}
