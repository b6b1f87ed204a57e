#pragma once
// Worker threads registered process-wide, each with its own processor.
//
// A thread is made suspended and runs Execute once Start is called. The list
// of live threads is guarded by a multi-reader, single-writer lock: changed
// when a thread is made and destroyed, read by every firing on a thread that
// is not the main thread (to find that thread's processor).
//
// Destroying a thread asks it to terminate and waits for it; a class whose
// Execute uses its own members waits in its own destructor (WaitFor).

#include "foundation/KelBoundOperation.h"
#include "foundation/KelRootObject.h"

#include <atomic>
#include <memory>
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
  void Run();

  std::thread thread_;
  // Set by the running thread, under the registry's write lock, for as long
  // as Execute runs (a finished thread's identifier may be given to another).
  std::thread::id id_;
  std::atomic<bool> terminated_{false};
  std::unique_ptr<TklThreadProcessor> ownProcessor_;
  TklProcessor* currentProcessor_;
  StopHook stopHook_;
};
