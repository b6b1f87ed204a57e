#include "foundation/KelObject.h"

#include "foundation/KelBaseStream.h"
#include "foundation/KelException.h"
#include "foundation/KelMainThreadQueue.h"
#include "foundation/KelProcessor.h"

#include <algorithm>

namespace {

// Installed by the debug module; none until then.
TklTraceHook traceHook = nullptr;

// Keeps the first of several errors while a clean-up goes on.
void KeepFirst(std::exception_ptr& error) {
  if (!error) error = std::current_exception();
}

}  // namespace

// ---------------------------------------------------------------------------
// TklEventDependent

TklEventDependent::TklEventDependent(TklEventObject* source, const TklSignalKey& signal, TklObject* target,
                                     const TklHandler& handler, std::uint8_t kind)
    : source_(source),
      signal_(signal),
      target_(target),
      eventTarget_(target ? target->AsEventObject() : nullptr),
      handler_(handler),
      kind_(kind) {}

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

TklEventObject::TklEventObject() noexcept { SetStateFlag(kInitialised, true); }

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
void* TklEventObject::operator new(std::size_t size) { return ::operator new(size); }

void TklEventObject::operator delete(void* memory) noexcept { ::operator delete(memory); }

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
  void* memory = dynamic_cast<void*>(this);
  this->~TklEventObject();
  ::operator delete(memory);
  if (error) std::rethrow_exception(error);
}

void TklEventObject::SetStateFlag(int bit, bool on) {
  if (bit < 0 || bit > 7) return;
  const auto mask = static_cast<std::uint8_t>(1u << bit);
  flags_ = on ? static_cast<std::uint8_t>(flags_ | mask) : static_cast<std::uint8_t>(flags_ & ~mask);
}

void TklEventObject::FreeConnectionLists() {
  supporters_.reset();
  dependents_.reset();
  hasEmptySlots_ = false;
}

void TklEventObject::DisconnectAll() {
  TellSupportersGone();
  // Last first; a destroyed record may set off further removals, so the
  // position is checked again each time.
  for (std::size_t i = dependents_ ? dependents_->size() : 0; i-- > 0;) {
    if (!dependents_) break;
    if (i >= dependents_->size()) continue;
    if (TklEventDependent* record = (*dependents_)[i].get()) RemoveDependent(record);
  }
}

void TklEventObject::ReleaseForOwner(TklObject*) { DeferredFree(); }

// ---------------------------------------------------------------------------
// Supporters and dependents

int TklEventObject::AddSupporter(TklEventObject* source) {
  if (!supporters_) supporters_ = std::make_unique<SupporterList>();
  auto& items = supporters_->Items;
  auto& index = supporters_->Index;
  if (!index.empty()) {
    auto [entry, added] = index.try_emplace(source, items.size());
    if (added) items.push_back(source);
    return static_cast<int>(entry->second);
  }
  auto found = std::find(items.begin(), items.end(), source);
  if (found != items.end()) return static_cast<int>(found - items.begin());
  items.push_back(source);
  if (items.size() >= SupporterList::IndexedFrom) {
    for (std::size_t i = 0; i < items.size(); ++i) index.emplace(items[i], i);
  }
  return static_cast<int>(items.size()) - 1;
}

void TklEventObject::RemoveSupporter(TklEventObject* source) {
  if (!supporters_) return;
  auto& items = supporters_->Items;
  auto& index = supporters_->Index;
  if (index.empty()) {
    auto found = std::find(items.begin(), items.end(), source);
    if (found != items.end()) items.erase(found);
    return;
  }
  auto entry = index.find(source);
  if (entry == index.end()) return;
  const std::size_t at = entry->second;
  index.erase(entry);
  if (at + 1 != items.size()) {
    items[at] = items.back();
    index[items[at]] = at;
  }
  items.pop_back();
}

TklEventObject* TklEventObject::Supporter(int index) const {
  if (index < 0 || index >= SupporterCount()) throw EklListIndexError(index);
  return supporters_->Items[static_cast<std::size_t>(index)];
}

int TklEventObject::AddDependent(std::unique_ptr<TklEventDependent> record) {
  if (!dependents_) dependents_ = std::make_unique<DependentList>();
  dependents_->push_back(std::move(record));
  return static_cast<int>(dependents_->size()) - 1;
}

int TklEventObject::RemoveDependent(TklEventDependent* record) {
  if (!dependents_ || !record) return -1;
  auto found = std::find_if(dependents_->begin(), dependents_->end(),
                            [record](const std::unique_ptr<TklEventDependent>& entry) { return entry.get() == record; });
  if (found == dependents_->end()) return -1;
  const int index = static_cast<int>(found - dependents_->begin());
  std::unique_ptr<TklEventDependent> owned = std::move(*found);
  if (depth_ <= 0) {
    dependents_->erase(found);
  } else {
    hasEmptySlots_ = true;  // running firings index this list
  }
  TklEventObject* target = owned->EventTarget();
  if (target && !IsConnectedTo(owned->Target())) target->RemoveSupporter(this);
  return index;
}

TklEventDependent* TklEventObject::Dependent(int index) const {
  if (index < 0 || index >= DependentCount()) throw EklListIndexError(index);
  return (*dependents_)[static_cast<std::size_t>(index)].get();
}

bool TklEventObject::IsConnectedTo(const TklObject* target) const {
  if (!dependents_) return false;
  return std::any_of(dependents_->begin(), dependents_->end(),
                     [target](const auto& record) { return record && record->MatchesTarget(target); });
}

bool TklEventObject::HasDependents() const {
  if (!dependents_) return false;
  if (!hasEmptySlots_) return !dependents_->empty();
  return std::any_of(dependents_->begin(), dependents_->end(), [](const auto& record) { return record != nullptr; });
}

void TklEventObject::TellSupportersGone() {
  while (supporters_ && !supporters_->Items.empty()) {
    TklEventObject* supporter = supporters_->Items.back();
    supporter->DisconnectTarget(this);
    RemoveSupporter(supporter);  // normally gone already with its last record
  }
}

void TklEventObject::DisconnectTarget(const TklObject* target) {
  for (std::size_t i = dependents_ ? dependents_->size() : 0; i-- > 0;) {
    if (!dependents_) break;
    if (i >= dependents_->size()) continue;
    TklEventDependent* record = (*dependents_)[i].get();
    if (record && record->MatchesTarget(target)) RemoveDependent(record);
  }
}

void TklEventObject::DisconnectTargetSignal(const TklObject* target, const TklSignalKey& signal) {
  for (std::size_t i = dependents_ ? dependents_->size() : 0; i-- > 0;) {
    if (!dependents_) break;
    if (i >= dependents_->size()) continue;
    TklEventDependent* record = (*dependents_)[i].get();
    if (record && record->MatchesTargetSignal(target, signal)) RemoveDependent(record);
  }
}

bool TklEventObject::HasSignalConnection(const TklSignalKey& signal) const {
  if (!dependents_) return false;
  return std::any_of(dependents_->begin(), dependents_->end(),
                     [&signal](const auto& record) { return record && record->MatchesSignal(signal); });
}

TklEventDependent* TklEventObject::FindConnection(const TklObject* target, const TklSignalKey& signal,
                                                  const TklHandler& handler) const {
  if (!dependents_) return nullptr;
  for (const auto& record : *dependents_) {
    if (record && record->Matches(target, signal, handler)) return record.get();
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
  AddDependent(std::move(record));
  if (TklEventObject* eventTarget = made->EventTarget()) eventTarget->AddSupporter(this);
  return made;
}

void TklEventObject::Disconnect(const TklObject* target, const TklSignalKey& signal, const TklHandler& handler) {
  for (std::size_t i = dependents_ ? dependents_->size() : 0; i-- > 0;) {
    TklEventDependent* record = (*dependents_)[i].get();
    if (!record || !record->Matches(target, signal, handler)) continue;
    if (record->UseCount() > 0) {
      record->DropUse();
    } else {
      RemoveDependent(record);
    }
    return;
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
  if (!dependents_) return;
  // Records appended by a handler lie beyond count and wait for the next firing.
  const std::size_t count = dependents_->size();
  for (std::size_t i = 0; i < count; ++i) {
    const TklEventDependent* record = (*dependents_)[i].get();
    if (!record || !record->Enabled() || !record->MatchesSignal(signal)) continue;
    // The handler may remove its own record, so it is called from a copy.
    const TklHandler handler = record->Handler();
    handler(this, args);
    if (!dependents_) break;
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

void TklEventObject::FireNoArgs(TklSIGArgs* callerArgs, const TklSignalKey& signal) {
  FireAndRelease(TklSIGArgs::TakeEmpty(), callerArgs, signal);
}

void TklEventObject::FireOneArg(TklArgValue a, TklSIGArgs* callerArgs, const TklSignalKey& signal) {
  FireAndRelease(TklSIGArgs::TakeOne(a), callerArgs, signal);
}

void TklEventObject::FireTwoArgs(TklArgValue a, TklArgValue b, TklSIGArgs* callerArgs, const TklSignalKey& signal) {
  FireAndRelease(TklSIGArgs::TakeTwo(a, b), callerArgs, signal);
}

void TklEventObject::FireThreeArgs(TklArgValue a, TklArgValue b, TklArgValue c, TklSIGArgs* callerArgs,
                                   const TklSignalKey& signal) {
  FireAndRelease(TklSIGArgs::TakeThree(a, b, c), callerArgs, signal);
}

void TklEventObject::FireFourArgs(TklArgValue a, TklArgValue b, TklArgValue c, TklArgValue d,
                                  TklSIGArgs* callerArgs, const TklSignalKey& signal) {
  FireAndRelease(TklSIGArgs::TakeFour(a, b, c, d), callerArgs, signal);
}

void TklEventObject::CompactAfterFiring() {
  if (depth_ > 0) return;
  if (hasEmptySlots_ && dependents_) {
    std::erase_if(*dependents_, [](const auto& record) { return record == nullptr; });
    hasEmptySlots_ = false;
  }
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
  if (!dependents_) return 0;
  for (const auto& record : *dependents_) {
    if (record && record->MatchesTargetHandler(target, handler)) {
      record->SetEnabled(enabled);
      ++count;
    }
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
  if (!dependents_) return 0;
  return static_cast<int>(std::count_if(dependents_->begin(), dependents_->end(),
                                        [target](const auto& record) { return record && record->MatchesTarget(target); }));
}

int TklEventObject::CountTargetSignalConnections(const TklObject* target, const TklSignalKey& signal) const {
  if (!dependents_) return 0;
  return static_cast<int>(std::count_if(dependents_->begin(), dependents_->end(), [&](const auto& record) {
    return record && record->MatchesTargetSignal(target, signal);
  }));
}

int TklEventObject::CountSignalConnections(const TklSignalKey& signal) const {
  if (!dependents_) return 0;
  return static_cast<int>(std::count_if(dependents_->begin(), dependents_->end(),
                                        [&](const auto& record) { return record && record->MatchesSignal(signal); }));
}

// ---------------------------------------------------------------------------
// Diagnostics

void TklEventObject::ListConnections(TklBaseStream& stream) const {
  stream.WriteLine("");
  stream.WriteLine("Listing: " + ClassName());
  for (std::size_t i = dependents_ ? dependents_->size() : 0; i-- > 0;) {
    if (const TklEventDependent* record = (*dependents_)[i].get()) {
      record->Trace();
    } else {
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

void TklEventObject::SetTraceHook(TklTraceHook hook) { traceHook = hook; }

TklBaseStream* TklEventObject::TraceTranscript() { return traceHook ? traceHook() : nullptr; }

bool ReportIntegrityTestingOff() {
  if (TklBaseStream* stream = TklEventObject::TraceTranscript()) stream->WriteLine("Integrity testing is switched off.");
  return true;
}
