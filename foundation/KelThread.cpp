#include "foundation/KelThread.h"

#include "foundation/KelException.h"
#include "foundation/KelProcessor.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <utility>
#include <vector>

namespace {

struct ThreadRegistry {
  std::shared_mutex lock;
  std::vector<TklBaseThread*> threads;
  std::thread::id mainThread = std::this_thread::get_id();
};

// Made by the module start-up and freed by its shut-down only.
ThreadRegistry* registry = nullptr;

// The registered thread running on this thread, while its Execute runs.
thread_local TklBaseThread* runningThread = nullptr;

}  // namespace

struct TklBaseThread::RunState {
  bool freed = false;
  // The processor of a thread freed by its own work, kept until Execute returns.
  std::unique_ptr<TklThreadProcessor> processor;
};

void TklBaseThread::StartRegistry() {
  if (!registry) registry = new ThreadRegistry;
}

void TklBaseThread::StopRegistry() { delete std::exchange(registry, nullptr); }

TklBaseThread::TklBaseThread() {
  if (!registry) throw EklException("Threads cannot be made before the foundation has started");
  ownProcessor_ = std::make_unique<TklThreadProcessor>();
  currentProcessor_ = ownProcessor_.get();
  std::unique_lock lock(registry->lock);
  registry->threads.push_back(this);
}

TklBaseThread::~TklBaseThread() {
  if (runningThread == this) {
    // Freed by its own work: the thread goes on to the end of Run, which
    // touches nothing of this object.
    run_->freed = true;
    run_->processor = std::move(ownProcessor_);
    runningThread = nullptr;
    Terminate();
    thread_.detach();
  } else if (thread_.joinable()) {
    Terminate();
    thread_.join();
  }
  ownProcessor_.reset();  // released as every event object is
  if (registry) {
    std::unique_lock lock(registry->lock);
    std::erase(registry->threads, this);
  }
}

void TklBaseThread::Start() {
  std::lock_guard lock(startLock_);
  if (started_) return;
  thread_ = std::thread(&TklBaseThread::Run, this);
  started_ = true;
}

void TklBaseThread::WaitFor() {
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void TklBaseThread::Run() {
  { std::lock_guard wait(startLock_); }
  RunState state;
  run_ = &state;
  runningThread = this;
  Execute();
  if (state.freed) return;  // state.processor goes with this frame
  runningThread = nullptr;
  run_ = nullptr;
}

void TklBaseThread::Stop() {
  if (stopHook_) stopHook_(this);
  Terminate();
}

TklBaseThread* TklBaseThread::FindCurrentThread() { return runningThread; }

bool TklBaseThread::IsMainThread() { return !registry || std::this_thread::get_id() == registry->mainThread; }

bool TklBaseThread::StopCurrentThread() {
  TklBaseThread* thread = FindCurrentThread();
  if (thread) thread->Stop();
  return thread != nullptr;
}
