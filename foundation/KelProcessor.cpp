#include "foundation/KelProcessor.h"

#include "foundation/KelException.h"
#include "foundation/KelMainThreadQueue.h"
#include "foundation/KelThread.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace {

// Made by the module start-up and freed by its shut-down only: never at
// exit, where objects destroyed late may still fire.
TklProcessorManager* manager = nullptr;

// The processor of a thread that is neither the main thread nor registered.
struct PlainThreadProcessor {
  std::unique_ptr<TklThreadProcessor> own;
  TklProcessor* current = nullptr;
};
thread_local PlainThreadProcessor plainThread;

}  // namespace

// ---------------------------------------------------------------------------
// TklFinisher

TklFinisher::TklFinisher(TklEventObject* subject, const Completion& completion)
    : subject_(subject), completion_(completion), madeOnMain_(TklBaseThread::IsMainThread()) {}

TklFinisher::~TklFinisher() {
  if (TklProcessor* processor = waitingOn_.load()) processor->Withdraw(this);
}

void TklFinisher::Finish() {
  if (completion_) completion_(this);
}

// ---------------------------------------------------------------------------
// TklProcessor

TklProcessor::TklProcessor() = default;

TklProcessor::~TklProcessor() {
  if (TklProcessorManager* current = TklProcessorManager::Instance()) current->WakeMainProcessor();
  std::vector<TklFinisher*> owned;
  {
    std::lock_guard lock(lock_);
    for (TklFinisher* item : queue_) item->waitingOn_.store(nullptr);
    for (std::size_t i = runningHead_; i < running_.size(); ++i) running_[i]->waitingOn_.store(nullptr);
    for (TklFinisher* item : queue_) {
      if (item->ownedByProcessor_) owned.push_back(item);
    }
    for (std::size_t i = runningHead_; i < running_.size(); ++i) {
      if (running_[i]->ownedByProcessor_) owned.push_back(running_[i]);
    }
  }
  // Handed-over items that never ran go with the processor.
  for (TklFinisher* item : owned) {
    try {
      TklEventObject::FreeIfAssigned(item);
    } catch (...) {
    }
  }
  // Destroyed outright, the base class would still announce the end.
  SetStateFlag(kReleasePending, true);
}

void TklProcessor::RunItem(TklFinisher* item) {
  if (!item->ownedByProcessor_) {
    item->Finish();
    return;
  }
  std::unique_ptr<TklFinisher> owned(item);
  item->Finish();
}

void TklProcessor::SignalDestroyed(TklSIGArgs* callerArgs) { ReleaseSignalArgs(callerArgs); }

int TklProcessor::QueueCount() const {
  std::lock_guard lock(lock_);
  return static_cast<int>(queue_.size());
}

TklFinisher* TklProcessor::FirstQueued() const {
  std::lock_guard lock(lock_);
  return queue_.empty() ? nullptr : queue_.front();
}

bool TklProcessor::IsQueuedLocked(const TklFinisher* item) const {
  if (item == current_) return true;
  if (std::find(queue_.begin(), queue_.end(), item) != queue_.end()) return true;
  return std::find(running_.begin() + static_cast<std::ptrdiff_t>(runningHead_), running_.end(), item) !=
         running_.end();
}

bool TklProcessor::IsQueued(const TklFinisher* item) const {
  std::lock_guard lock(lock_);
  return IsQueuedLocked(item);
}

void TklProcessor::MoveQueuedToRunningLocked() {
  if (queue_.empty()) return;
  running_.insert(running_.end(), queue_.begin(), queue_.end());
  queue_.clear();
  queuedCount_.store(0, std::memory_order_release);
}

void TklProcessor::MoveQueuedToRunning() {
  std::lock_guard lock(lock_);
  MoveQueuedToRunningLocked();
}

void TklProcessor::Withdraw(TklFinisher* item) {
  std::lock_guard lock(lock_);
  std::erase(queue_, item);
  queuedCount_.store(static_cast<int>(queue_.size()), std::memory_order_release);
  auto first = running_.begin() + static_cast<std::ptrdiff_t>(runningHead_);
  running_.erase(std::remove(first, running_.end(), item), running_.end());
}

void TklProcessor::Enqueue(TklFinisher* item) {
  if (!IsBusy()) {
    TklProcessorManager* current = TklProcessorManager::Instance();
    if (current && current->CurrentProcessor() == this) {
      RunItem(item);
      return;
    }
  }
  std::lock_guard lock(lock_);
  if (IsQueuedLocked(item)) return;
  queue_.push_back(item);
  item->waitingOn_.store(this);
  queuedCount_.store(static_cast<int>(queue_.size()), std::memory_order_release);
}

void TklProcessor::RunQueue() {
  // Every outermost firing comes here: leave at once when there is no work.
  if (!runInProgress_ && !HasQueuedWork()) return;
  {
    std::lock_guard lock(lock_);
    MoveQueuedToRunningLocked();
    if (runInProgress_) return;  // the run further up the stack takes them
    runInProgress_ = true;
  }
  std::exception_ptr firstError;
  for (;;) {
    TklFinisher* item;
    {
      std::lock_guard lock(lock_);
      if (runningHead_ >= running_.size()) {
        running_.clear();
        runningHead_ = 0;
        runInProgress_ = false;
        break;
      }
      item = running_[runningHead_++];
      current_ = item;
      item->waitingOn_.store(nullptr);
    }
    try {
      RunItem(item);
    } catch (...) {
      // The remaining items still run; the caller of Leave gets the first error.
      if (!firstError) firstError = std::current_exception();
    }
    std::lock_guard lock(lock_);
    current_ = nullptr;
    MoveQueuedToRunningLocked();
  }
  if (firstError) std::rethrow_exception(firstError);
}

// Only the owning thread changes the depth, so a load and a store are one
// step to every other thread, without a locked read-modify-write per firing.
int TklProcessor::Enter(TklEventObject*, const TklSignalKey&) {
  const int depth = Depth() + 1;
  depth_.store(depth, std::memory_order_release);
  return depth;
}

int TklProcessor::Leave(TklEventObject* object, const TklSignalKey&) {
  if (Depth() == 1) {
    // Still busy while the queue runs.
    try {
      RunQueue();
      if (TklProcessorManager* current = TklProcessorManager::Instance()) current->WakeMainProcessor();
    } catch (...) {
      depth_.store(Depth() - 1, std::memory_order_release);
      throw;
    }
  }
  const int depth = Depth() - 1;
  depth_.store(depth, std::memory_order_release);
  // Nobody listening means nothing to tell: the idle firing is skipped.
  if (depth == 0 && object != this && !signallingIdle_ && HasDependents()) {
    signallingIdle_ = true;
    try {
      SignalIdle();
    } catch (...) {
      signallingIdle_ = false;
      throw;
    }
    signallingIdle_ = false;
  }
  return depth;
}

void TklProcessor::SignalIdle(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklProcessor, SignalIdle)));
}

// ---------------------------------------------------------------------------
// TklProcessorManager

TklProcessorManager::TklProcessorManager() : own_(std::make_unique<TklProcessor>()), main_(own_.get()) {}

TklProcessorManager::~TklProcessorManager() = default;

TklProcessorManager* TklProcessorManager::Instance() { return manager; }

TklProcessor* TklProcessorManager::CurrentProcessor() const {
  if (TklBaseThread* thread = TklBaseThread::FindCurrentThread()) return thread->CurrentProcessor();
  if (TklBaseThread::IsMainThread()) return MainProcessor();
  if (!plainThread.current) {
    plainThread.own = std::make_unique<TklThreadProcessor>();
    plainThread.current = plainThread.own.get();
  }
  return plainThread.current;
}

void TklProcessorManager::SetCurrentProcessor(TklProcessor* processor) {
  if (TklBaseThread* thread = TklBaseThread::FindCurrentThread()) {
    thread->SetProcessor(processor);
  } else if (TklBaseThread::IsMainThread()) {
    main_.store(processor, std::memory_order_release);
  } else {
    CurrentProcessor();  // makes the thread's own first
    plainThread.current = processor ? processor : plainThread.own.get();
  }
}

void TklProcessorManager::EnqueueOnCurrent(TklFinisher* item) { CurrentProcessor()->Enqueue(item); }

void TklProcessorManager::EnqueueOnMain(TklFinisher* item) {
  if (!item->madeOnMain_ && !item->ownedByProcessor_ && !TklBaseThread::IsMainThread()) {
    throw EklException("A work item made off the main thread is handed to it with its ownership");
  }
  MainProcessor()->Enqueue(item);
  // From another thread nothing else would tell the main thread.
  if (!TklBaseThread::IsMainThread()) WakeMainProcessor();
}

void TklProcessorManager::EnqueueOnMain(std::unique_ptr<TklFinisher> item) {
  item->ownedByProcessor_ = true;
  EnqueueOnMain(item.release());
}

void TklProcessorManager::WakeMainProcessor() {
  TklProcessor* main = MainProcessor();
  // Nearly every firing ends here. A busy main processor with nothing queued
  // leaves nothing to do on any thread (on its own it runs nothing while
  // busy, elsewhere only queued work is posted): no thread test for it.
  if (main->IsBusy() && !main->HasQueuedWork()) return;
  if (TklBaseThread::IsMainThread()) {
    if (!main->IsBusy()) main->RunQueue();
    return;
  }
  // Only worth a call when work waits, and one waiting call is enough.
  if (main->HasQueuedWork() && !wakePosted_.exchange(true)) TklMainThreadQueue::Post(&WakeOnMainThread);
}

void TklProcessorManager::WakeOnMainThread() {
  if (TklProcessorManager* current = Instance()) {
    current->wakePosted_.store(false);
    current->WakeMainProcessor();
  }
}

void TklProcessorManager::StartModule() {
  TklBaseThread::StartRegistry();
  if (!manager) manager = new TklProcessorManager;
}

void TklProcessorManager::StopModule() {
  // Unpublished first, so nothing reaches it while it goes.
  TklEventObject::FreeIfAssigned(std::exchange(manager, nullptr));
  TklMainThreadQueue::Discard();
  TklBaseThread::StopRegistry();
}
