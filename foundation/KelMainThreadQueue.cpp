/*
 * Collects calls under a lock and runs them outside it, in the order posted. Serve takes the whole
 * batch at once, so a call may itself post; what it posts waits for the next Serve.
 */
#include "foundation/KelMainThreadQueue.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

namespace {

constinit std::mutex queueLock;
constinit std::vector<TklMainThreadQueue::Call> posted;
constinit std::atomic<void (*)()> wakeHook{nullptr};

}  // namespace

void TklMainThreadQueue::Post(Call call) {
  {
    std::lock_guard lock(queueLock);
    posted.push_back(std::move(call));
  }
  // Runs after the lock is released, so the hook may use the queue itself.
  if (auto hook = wakeHook.load()) hook();
}

int TklMainThreadQueue::Serve() {
  std::vector<Call> calls;
  {
    std::lock_guard lock(queueLock);
    calls.swap(posted);
  }
  std::exception_ptr error;
  for (Call& call : calls) {
    try {
      call();
    } catch (...) {
      if (!error) error = std::current_exception();
    }
  }
  if (error) std::rethrow_exception(error);
  return static_cast<int>(calls.size());
}

int TklMainThreadQueue::PendingCount() {
  std::lock_guard lock(queueLock);
  return static_cast<int>(posted.size());
}

void TklMainThreadQueue::Discard() {
  // Declared before the lock, so the calls are destroyed after it is released.
  std::vector<Call> dropped;
  std::lock_guard lock(queueLock);
  dropped.swap(posted);
}

void TklMainThreadQueue::SetWakeHook(void (*hook)()) { wakeHook.store(hook); }
