/*
 * Fills a condition table and an operation table through overridable hooks, holds discarded
 * objects until one call frees them together, and times work against a limit. RebuildOperations
 * empties and refills both tables, then signals. The garbage manager is a single instance that
 * lives between StartInstance and StopInstance. TklTime goes from reset to running to stopped, and
 * its state decides which end time a limit check uses.
 */
#include "commands/KelOperationsObject.h"

#include "commands/KelOperations.h"

#include <chrono>
#include <limits>

TklOperationsObject::TklOperationsObject()
    : conditions_(std::make_unique<TklConditions>()), operations_(std::make_unique<TklOperations>()) {}

TklOperationsObject::~TklOperationsObject() {
  // Operations listen to conditions: they go first.
  operations_->FreeItems();
  conditions_->FreeItems();
}

void TklOperationsObject::RebuildOperations() {
  operations_->FreeItems();
  conditions_->FreeItems();
  // Declaring runs in the opposite order to freeing: an operation is built with a pointer to its
  // condition, which must exist by then.
  DeclareConditions();
  DeclareOperations();
  SignalOperationsRebuilt();
}

void TklOperationsObject::NotifyOperationsChanged() { SignalOperationsChanged(); }

void TklOperationsObject::SignalOperationsRebuilt(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklOperationsObject, SignalOperationsRebuilt)));
}

void TklOperationsObject::SignalOperationsChanged(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklOperationsObject, SignalOperationsChanged)));
}

void TklOperationsObject::HandleOperationsChanged(TklEventObject*, TklSIGArgs*) { NotifyOperationsChanged(); }

namespace {

std::unique_ptr<TklGarbageManager>& GarbageManagerInstance() {
  static std::unique_ptr<TklGarbageManager> instance;
  return instance;
}

}  // namespace

TklGarbageManager::TklGarbageManager() : waiting_(std::make_unique<TklCollection>(typeid(TklEventObject))) {}

TklGarbageManager::~TklGarbageManager() { waiting_->FreeItems(); }

void TklGarbageManager::AddGarbage(TklEventObject* object) { waiting_->Add(object); }

void TklGarbageManager::FreeGarbage() {
  if (waiting_->IsEmpty()) return;
  waiting_->FreeItems();
}

void TklGarbageManager::AddAndFreeGarbage(TklEventObject* object) {
  AddGarbage(object);
  FreeGarbage();
}

TklGarbageManager* TklGarbageManager::Instance() { return GarbageManagerInstance().get(); }

void TklGarbageManager::StartInstance() {
  // A second start keeps the existing instance and the objects waiting in it.
  if (!GarbageManagerInstance()) GarbageManagerInstance() = std::make_unique<TklGarbageManager>();
}

// Destroying the instance also frees whatever still waits in it.
void TklGarbageManager::StopInstance() { GarbageManagerInstance().reset(); }

TklTime::TklTime(std::int32_t limit, TklMillisecondClock clock)
    : clock_(clock ? std::move(clock) : TklMillisecondClock(&TklTime::SteadyMilliseconds)) {
  Create(limit);
}

std::int64_t TklTime::SteadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void TklTime::Create(std::int32_t limit) {
  limit_ = limit;
  Reset();
}

// Clamps to 0 through 2147483647 so that the narrowing cast cannot wrap: anything longer, about
// 24.8 days, stays at the maximum.
std::int32_t TklTime::Span(std::int64_t from, std::int64_t to) {
  std::int64_t span = to - from;
  if (span < 0) return 0;
  if (span > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(span);
}

// Strictly over: with a limit of 500, 500 ms is still within it and 501 is not. While running, the
// check also updates the last elapsed time through Elapsed.
bool TklTime::IsOverLimit() {
  if (limit_ == 0 || state_ == Reseted) return false;
  if (state_ == Running) return Elapsed() > limit_;
  return ElapsedStopped() > limit_;
}

std::int32_t TklTime::Elapsed() {
  lastElapsed_ = Span(startTime_, clock_());
  return lastElapsed_;
}

std::int32_t TklTime::ElapsedStopped() const { return Span(startTime_, stopTime_); }

void TklTime::Reset() {
  state_ = Reseted;
  lastElapsed_ = 0;
}

void TklTime::Start() {
  Reset();
  state_ = Running;
  startTime_ = clock_();
}

void TklTime::Stop() {
  stopTime_ = clock_();
  state_ = Stopped;
  lastElapsed_ = ElapsedStopped();
}
