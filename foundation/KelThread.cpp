#include "foundation/KelThread.h"

#include "foundation/KelException.h"
#include "foundation/KelProcessor.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace {

struct ThreadRegistry {
  std::shared_mutex lock;
  std::vector<TklBaseThread*> threads;
  std::thread::id mainThread = std::this_thread::get_id();
};

std::unique_ptr<ThreadRegistry> registry;

}  // namespace

void TklBaseThread::StartRegistry() {
  if (!registry) registry = std::make_unique<ThreadRegistry>();
}

void TklBaseThread::StopRegistry() { registry.reset(); }

TklBaseThread::TklBaseThread() {
  if (!registry) throw EklException("Threads cannot be made before the foundation has started");
  ownProcessor_ = std::make_unique<TklThreadProcessor>();
  currentProcessor_ = ownProcessor_.get();
  std::unique_lock lock(registry->lock);
  registry->threads.push_back(this);
}

TklBaseThread::~TklBaseThread() {
  if (thread_.joinable()) {
    Terminate();
    if (thread_.get_id() == std::this_thread::get_id()) {
      thread_.detach();  // destroyed by its own work
    } else {
      thread_.join();
    }
  }
  ownProcessor_.reset();  // released as every event object is
  if (registry) {
    std::unique_lock lock(registry->lock);
    std::erase(registry->threads, this);
  }
}

void TklBaseThread::Start() {
  if (!thread_.joinable()) thread_ = std::thread(&TklBaseThread::Run, this);
}

void TklBaseThread::WaitFor() {
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void TklBaseThread::Run() {
  {
    std::unique_lock lock(registry->lock);
    id_ = std::this_thread::get_id();
  }
  Execute();
  std::unique_lock lock(registry->lock);
  id_ = std::thread::id();
}

void TklBaseThread::Stop() {
  if (stopHook_) stopHook_(this);
  Terminate();
}

TklBaseThread* TklBaseThread::FindCurrentThread() {
  if (!registry) return nullptr;
  const std::thread::id caller = std::this_thread::get_id();
  if (caller == registry->mainThread) return nullptr;
  std::shared_lock lock(registry->lock);
  auto found = std::find_if(registry->threads.begin(), registry->threads.end(),
                            [caller](const TklBaseThread* thread) { return thread->id_ == caller; });
  return found != registry->threads.end() ? *found : nullptr;
}

bool TklBaseThread::IsMainThread() { return !registry || std::this_thread::get_id() == registry->mainThread; }

bool TklBaseThread::StopCurrentThread() {
  TklBaseThread* thread = FindCurrentThread();
  if (thread) thread->Stop();
  return thread != nullptr;
}
