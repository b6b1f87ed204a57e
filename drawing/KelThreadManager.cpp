/*
 * Runs jobs on worker threads and brings their results back to the main thread, singly or as a
 * chain. Start makes a thread that runs the manager's Execute; the worker then posts ThreadEnded,
 * which lets HandleThreadEnd decide between completed and cancelled, from thread_ (the current
 * job) and the terminate flag, before the thread is freed. The sequential runner listens to the
 * completed signal of its current manager and starts the next one from there, so it disconnects
 * before it stops or frees a manager.
 */
#include "drawing/KelThreadManager.h"

#include "foundation/KelMainThreadQueue.h"

#include <algorithm>
#include <utility>

// ---- TkxThread

TkxThread::TkxThread(TklThreadManager* manager, int priority)
    : messenger_(std::make_unique<TklMessenger>(this)), manager_(manager), priority_(priority) {
  // Registering here puts the thread in threads_ before it can run, so EndJobs and
  // SignalStopThread reach it even after a newer job has replaced it.
  if (manager) manager->AddThread(this);
}

// The worker calls virtual methods of this object, so it must have returned before the members go.
// The messenger outlives the ThreadDestroyed call, whose signal still passes this thread to
// listeners.
TkxThread::~TkxThread() {
  Terminate();
  WaitFor();
  if (TklThreadManager* manager = Manager()) manager->ThreadDestroyed(this);
  messenger_.reset();
}

// The manager is cleared before the stop, so a worker that has not yet read it in Run does no
// work. A worker past that read still uses the manager, which is why EndJobs waits.
void TkxThread::Detach() {
  manager_.store(nullptr, std::memory_order_release);
  if (!IsTerminated()) Stop();
}

void TkxThread::Run() {
  if (TklThreadManager* manager = Manager()) manager->Execute();
}

void TkxThread::Execute() {
  Run();
  // The last thing the worker does with this object.
  TklMainThreadQueue::Post([this] { ThreadEnded(this); });
}

void TkxThread::ThreadEnded(TkxThread* thread) {
  std::unique_ptr<TkxThread> owned(thread);
  if (TklThreadManager* manager = thread->Manager()) manager->HandleThreadEnd(thread);
}

// ---- TklThreadManager

TklThreadManager::TklThreadManager() = default;

TklThreadManager::~TklThreadManager() { EndJobs(); }

void TklThreadManager::EndJobs() {
  // Detached threads no longer report here; their ends free them.
  const std::vector<TkxThread*> threads = std::exchange(threads_, {});
  thread_.store(nullptr, std::memory_order_release);
  // Two passes: the whole list is told to stop before the first wait, so the waits overlap instead
  // of adding up.
  for (TkxThread* thread : threads) thread->Detach();
  for (TkxThread* thread : threads) thread->WaitFor();
}

void TklThreadManager::SetThread(TkxThread* thread) { thread_.store(thread, std::memory_order_release); }

bool TklThreadManager::IsTerminated() const {
  const TkxThread* thread = Thread();
  return !thread || thread->IsTerminated();
}

bool TklThreadManager::IsSuspended() const { return Thread() == nullptr; }

void TklThreadManager::ThreadDestroyed(TkxThread* thread) {
  std::erase(threads_, thread);
  if (Thread() == thread) SetThread(nullptr);
  SignalThreadDestroyed(TklSIGArgs::TakeTwo(this, thread));
}

void TklThreadManager::StopThread() {
  TkxThread* thread = Thread();
  if (thread && !thread->IsTerminated()) thread->Terminate();
}

void TklThreadManager::Execute() {
  DoWork();
  if (onExecute_) onExecute_(this);
}

// Asks the calling thread rather than thread_, so a replaced job sees its own flag, not that of
// its successor. When no current thread object is found, the answer is false.
bool TklThreadManager::WorkTerminated() {
  const TklBaseThread* thread = TklBaseThread::FindCurrentThread();
  return thread && thread->IsTerminated();
}

void TklThreadManager::HandleThreadEnd(TkxThread* thread) {
  // A replaced job ends here: after Start makes A and then B, the end of A finds B in thread_ and
  // is cancelled without the on-thread-end method.
  if (thread != Thread()) {
    Cancelled(thread);
    SignalCancelled(TklSIGArgs::TakeTwo(this, thread));
    return;
  }
  // Cleared before the callbacks, so that a Start made from one of them is not overwritten.
  SetThread(nullptr);
  if (onThreadEnd_) onThreadEnd_(this);
  if (thread->IsTerminated()) {
    Cancelled(thread);
    SignalCancelled(TklSIGArgs::TakeTwo(this, thread));
    return;
  }
  Completed(thread);
  // Set before the signal, because ManagerCompleted tests IsCompleted before it moves on.
  thread->SetCompleted(true);
  SignalCompleted(TklSIGArgs::TakeTwo(this, thread));
}

void TklThreadManager::Completed(TkxThread*) {
  if (onComplete_) onComplete_(this);
}

std::unique_ptr<TkxThread> TklThreadManager::CreateThread() { return std::make_unique<TkxThread>(this, priority_); }

void TklThreadManager::Start() {
  StopThread();
  TkxThread* thread = CreateThread().release();  // freed when its end is handled
  // Must come before the start: Synchronize drops calls while no thread is current.
  SetThread(thread);
  thread->Start();
}

void TklThreadManager::Terminate() {
  TkxThread* thread = Thread();
  if (thread && !thread->IsTerminated()) thread->Stop();
}

void TklThreadManager::Synchronize(std::function<void()> method) {
  if (!Thread()) return;
  // The posted call checks this on the main thread, where the manager is also destroyed, so the
  // manager cannot go between the check and the call.
  std::weak_ptr<int> alive = alive_;
  TklMainThreadQueue::Post([alive, method = std::move(method)] {
    if (!alive.expired()) method();
  });
}

int TklThreadManager::WaitFor() {
  if (TkxThread* thread = Thread()) thread->WaitFor();
  return 0;
}

void TklThreadManager::SignalCompleted(TklSIGArgs* args) {
  Fire(args, TklSignalKey(this, TKL_OPERATION(TklThreadManager, SignalCompleted)));
}

void TklThreadManager::SignalCancelled(TklSIGArgs* args) {
  Fire(args, TklSignalKey(this, TKL_OPERATION(TklThreadManager, SignalCancelled)));
}

void TklThreadManager::SignalStopThread(TklSIGArgs* callerArgs) {
  for (TkxThread* thread : threads_) thread->Stop();
  FireNoArgs(callerArgs, TklSignalKey(this, TKL_OPERATION(TklThreadManager, SignalStopThread)));
}

void TklThreadManager::SignalThreadDestroyed(TklSIGArgs* args) {
  Fire(args, TklSignalKey(this, TKL_OPERATION(TklThreadManager, SignalThreadDestroyed)));
}

// ---- TklSequentialThreadManager

TklSequentialThreadManager::TklSequentialThreadManager() = default;

TklSequentialThreadManager::~TklSequentialThreadManager() {
  Stop();
  managers_.clear();
}

void TklSequentialThreadManager::ObjectDestroyed(TklEventObject* object) {
  TklEventObject::ObjectDestroyed(object);
  if (object == current_) current_ = nullptr;
}

void TklSequentialThreadManager::SetCurrent(TklThreadManager* manager) {
  const TklHandler handler(this, TKL_OPERATION(TklSequentialThreadManager, ManagerCompleted));
  // Both links to the old manager go before new ones are made, so no more than one manager can
  // advance the chain.
  if (current_) {
    current_->RemoveDestroyObserver(this);
    current_->DisconnectHandler(this, TklSignalKey(current_, TKL_OPERATION(TklThreadManager, SignalCompleted)),
                                handler);
  }
  current_ = manager;
  if (current_) {
    current_->AddDestroyObserver(this);
    current_->ConnectKind2(this, TklSignalKey(current_, TKL_OPERATION(TklThreadManager, SignalCompleted)), handler);
  }
}

void TklSequentialThreadManager::RunManager(TklThreadManager* manager) {
  SetCurrent(manager);
  manager->Start();
}

void TklSequentialThreadManager::FreeManagers() {
  Stop();
  managers_.clear();
}

TklThreadManager* TklSequentialThreadManager::AddManager(std::unique_ptr<TklThreadManager> manager) {
  Stop();
  managers_.push_back(std::move(manager));
  return managers_.back().get();
}

int TklSequentialThreadManager::IndexOfManager(const TklThreadManager* manager) const {
  for (std::size_t i = 0; i < managers_.size(); ++i) {
    if (managers_[i].get() == manager) return static_cast<int>(i);
  }
  return -1;
}

// An unknown manager has index -1 and must be caught first, or index + 1 would give manager 0.
// With three managers, index 2 gives 3 >= 3 and so null.
TklThreadManager* TklSequentialThreadManager::NextManager(const TklThreadManager* manager) const {
  const int index = IndexOfManager(manager);
  return index < 0 || index + 1 >= ManagerCount() ? nullptr : Manager(index + 1);
}

bool TklSequentialThreadManager::IsLastManager(const TklThreadManager* manager) const {
  return !managers_.empty() && managers_.back().get() == manager;
}

std::vector<std::unique_ptr<TklThreadManager>> TklSequentialThreadManager::TakeManagers() {
  Stop();
  return std::exchange(managers_, {});
}

void TklSequentialThreadManager::Rebuild() {
  Stop();
  FreeManagers();
  CreateManagers();
}

void TklSequentialThreadManager::StartFirst() {
  stopped_ = false;
  if (!managers_.empty()) RunManager(managers_.front().get());
}

void TklSequentialThreadManager::Restart() {
  Rebuild();
  StartFirst();
}

// The pointer is saved first because SetCurrent clears current_. Disconnecting before Terminate
// keeps a late completion from starting the next manager.
void TklSequentialThreadManager::Stop() {
  stopped_ = true;
  TklThreadManager* running = current_;
  SetCurrent(nullptr);
  if (running) running->Terminate();
}

void TklSequentialThreadManager::SignalManagerCompleted(TklSIGArgs* args) {
  Fire(args, TklSignalKey(this, TKL_OPERATION(TklSequentialThreadManager, SignalManagerCompleted)));
}

void TklSequentialThreadManager::SignalAllCompleted(TklSIGArgs* callerArgs) {
  FireNoArgs(callerArgs, TklSignalKey(this, TKL_OPERATION(TklSequentialThreadManager, SignalAllCompleted)));
}

void TklSequentialThreadManager::ManagerCompleted(TklEventObject*, TklSIGArgs* args) {
  auto* manager = args->Item(0).As<TklThreadManager>();
  auto* thread = args->Item(1).As<TkxThread>();
  SetCurrent(nullptr);
  if (stopped_ || !thread || !thread->IsCompleted()) return;
  SignalManagerCompleted(TklSIGArgs::TakeTwo(this, manager));
  // With managers A, B and C, the end of A starts B and the end of C fires all-completed. A
  // manager no longer in the list does neither, and the run ends there.
  if (IsLastManager(manager)) {
    SignalAllCompleted(nullptr);
  } else if (TklThreadManager* next = NextManager(manager)) {
    RunManager(next);
  }
}
