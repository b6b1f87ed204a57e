#pragma once
// Worker threads registered process-wide, each with its own processor.
//
// A thread is made suspended and runs Execute once Start is called. The list
// of live threads is guarded by a multi-reader, single-writer lock and changed
// when a thread is made and destroyed; a running thread finds itself through
// a thread-local pointer, without the lock.
//
// Threads: make, Start, Terminate, WaitFor and destroy a thread object on one
// thread (its owner). Terminate, IsTerminated and the static functions may be
// called from any thread. A thread object may be freed by its own work
// (inside Execute): nothing of it is used afterwards, and its processor lives
// until Execute has returned.
//
// Destroying a thread asks it to terminate and waits for it; a class whose
// Execute uses its own members waits in its own destructor (WaitFor).

#include "foundation/KelBoundOperation.h"
#include "foundation/KelRootObject.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

class TklProcessor;
class TklThreadProcessor;

class TklBaseThread : public TklObject {
 public:
  using StopHook = TklBoundOperation<void(TklBaseThread* thread)>;

  // Registers the thread; it starts running with Start. Raises EklException
  // before the foundation has started.
  TklBaseThread();
  ~TklBaseThread() override;
  TklBaseThread(const TklBaseThread&) = delete;
  TklBaseThread& operator=(const TklBaseThread&) = delete;

  // Starts the suspended thread (once).
  void Start();
  // Waits until Execute has returned; nothing when the thread never started.
  void WaitFor();
  // Sets the terminate request that the thread's work polls.
  void Terminate() { terminated_.store(true, std::memory_order_release); }
  bool IsTerminated() const { return terminated_.load(std::memory_order_acquire); }

  // Called on the thread itself.
  virtual void SetProcessor(TklProcessor* processor) { currentProcessor_ = processor; }
  TklProcessor* CurrentProcessor() const { return currentProcessor_; }
  TklThreadProcessor* OwnProcessor() const { return ownProcessor_.get(); }
  void SetStopHook(const StopHook& hook) { stopHook_ = hook; }
  // Calls the stop hook with the thread, then requests termination.
  virtual void Stop();

  // The registered thread the caller runs on; none on the main thread and on
  // threads that are not registered.
  static TklBaseThread* FindCurrentThread();
  static bool IsMainThread();
  // Stop on the caller's registered thread; false when there is none.
  static bool StopCurrentThread();

  // Module start-up and shut-down: the registry, its lock, and the main
  // thread (the one that starts the foundation).
  static void StartRegistry();
  static void StopRegistry();

 protected:
  // The thread's work.
  virtual void Execute() = 0;

 private:
  // What the running thread keeps on its own stack, so that it outlives an
  // object freed by its own work.
  struct RunState;
  void Run();

  // Held by Start while it writes thread_; the new thread takes it once
  // before anything else, so it never reads thread_ half written.
  std::mutex startLock_;
  bool started_ = false;
  std::thread thread_;
  // Set while Execute runs; only the running thread writes it.
  RunState* run_ = nullptr;
  std::atomic<bool> terminated_{false};
  std::unique_ptr<TklThreadProcessor> ownProcessor_;
  TklProcessor* currentProcessor_;
  StopHook stopHook_;
};
