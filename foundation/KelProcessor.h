#pragma once
// Deferred work: every firing runs inside the calling thread's processor,
// which counts how deep the thread is in firings, keeps the work items that
// must not run in the middle of one, runs them when the outermost firing
// ends, and then fires its idle signal.
//
// Every thread has a processor of its own: the main thread the main
// processor, a registered TklBaseThread its own, and any other thread (a
// plain std::thread, a pool's worker) one made on its first firing and freed
// when it ends. Work that another thread puts on the main processor runs on
// the main thread when the main thread next serves its call queue
// (TklMainThreadQueue::Serve: the event loop does, tests do it explicitly)
// or ends an outermost firing.
//
// Threads: a processor is used by the thread it belongs to. Any thread may
// call EnqueueOnMain, WakeMainProcessor, MainProcessor, IsBusy, Depth and
// HasQueuedWork; everything else is called on the processor's own thread.

#include "foundation/KelObject.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

class TklProcessor;

// A work item: runs its completion with itself as sender.
//
// An item belongs to the thread that made it, which frees it; freed while it
// waits, it is taken out of its queue. An item that a worker hands to the
// main thread goes with its ownership (EnqueueOnMain with a unique_ptr): the
// main processor frees it after it has run, or when the processor goes, and
// the worker never touches it again.
class TklFinisher : public TklEventObject {
 public:
  using Completion = TklBoundOperation<void(TklEventObject* sender)>;

  TklFinisher(TklEventObject* subject, const Completion& completion);
  // An item released while it waits is taken out of its processor's queue.
  ~TklFinisher() override;

  virtual void Finish();
  TklEventObject* Subject() const { return subject_; }

 private:
  friend class TklProcessor;
  friend class TklProcessorManager;
  TklEventObject* subject_;
  Completion completion_;
  const bool madeOnMain_;
  // Handed to a processor, which frees it after running it.
  bool ownedByProcessor_ = false;
  // The processor whose queue or running list holds the item.
  std::atomic<TklProcessor*> waitingOn_{nullptr};
};

class TklProcessor : public TklEventObject {
 public:
  TklProcessor();
  ~TklProcessor() override;

  // A processor never fires a destroyed signal.
  void SignalDestroyed(TklSIGArgs* callerArgs = nullptr) override;

  int QueueCount() const;
  // The first queued item; none when the queue is empty.
  TklFinisher* FirstQueued() const;
  // Runs the queued items, and those they queue, in order. When a run is
  // already in progress further up the stack, the items join it instead.
  // An item that raises does not stop the run: the rest still run and the
  // first error is passed on afterwards.
  void RunQueue();
  // The item is running, queued or waiting in the run in progress.
  bool IsQueued(const TklFinisher* item) const;
  void MoveQueuedToRunning();
  // On the calling thread's current processor outside any firing the item
  // runs at once; otherwise it is queued, once.
  void Enqueue(TklFinisher* item);
  int Enter(TklEventObject* object, const TklSignalKey& signal);
  // Ends a firing; the end of the outermost one runs the queue, wakes the
  // main processor and fires the idle signal. Answers the new depth.
  int Leave(TklEventObject* object, const TklSignalKey& signal);
  bool IsBusy() const { return Depth() > 0; }
  int Depth() const { return depth_.load(std::memory_order_relaxed); }
  // Signal [this processor]: the thread's outermost firing has ended.
  virtual void SignalIdle(TklSIGArgs* callerArgs = nullptr);

  // Work waits in the queue (any thread may ask).
  bool HasQueuedWork() const { return queuedCount_.load(std::memory_order_acquire) > 0; }

 private:
  friend class TklFinisher;
  bool IsQueuedLocked(const TklFinisher* item) const;
  // Runs the item and frees it when it was handed over.
  static void RunItem(TklFinisher* item);
  void MoveQueuedToRunningLocked();
  void Withdraw(TklFinisher* item);
  bool signallingIdle_ = false;
  // Only the thread that runs the queue reads and writes this.
  bool runInProgress_ = false;
  // Other threads append to the main processor's queue: everything below is
  // guarded by the lock.
  mutable std::mutex lock_;
  std::vector<TklFinisher*> queue_;
  std::vector<TklFinisher*> running_;
  std::size_t runningHead_ = 0;
  TklFinisher* current_ = nullptr;
  std::atomic<int> queuedCount_{0};
  // Changed only by the owning thread, each change one atomic step; read by
  // others to see whether it is busy.
  std::atomic<int> depth_{0};
};

// The processor of one registered thread.
class TklThreadProcessor : public TklProcessor {};

// Chooses the processor for the calling thread; one for the process.
class TklProcessorManager : public TklEventObject {
 public:
  TklProcessorManager();
  ~TklProcessorManager() override;

  // The calling thread's current processor: the main processor on the main
  // thread, a registered thread's current one, else the calling thread's own
  // (made on first use, freed when the thread ends).
  TklProcessor* CurrentProcessor() const;
  // Replaces the calling thread's current processor; on the main thread the
  // main processor (a modal loop installs its own this way). The manager
  // does not free a processor it did not make.
  void SetCurrentProcessor(TklProcessor* processor);
  TklProcessor* MainProcessor() const { return main_.load(std::memory_order_acquire); }
  void EnqueueOnCurrent(TklFinisher* item);
  // Queues on the main processor from any thread and wakes it; off the main
  // thread the item always waits for the main thread. An item made off the
  // main thread raises EklException here: it is handed over instead.
  void EnqueueOnMain(TklFinisher* item);
  // Hands the item over: the main processor frees it after it has run.
  void EnqueueOnMain(std::unique_ptr<TklFinisher> item);
  // On the main thread: runs the main processor's queue unless it is busy
  // (it then runs it when its own outermost firing ends). On another thread:
  // asks the main thread, through its call queue, to do the same.
  void WakeMainProcessor();

  // The process's manager; none before start-up and after shut-down.
  static TklProcessorManager* Instance();
  // Module start-up and shut-down: the thread registry, the main thread's
  // call queue and the manager with its main processor.
  static void StartModule();
  static void StopModule();

 private:
  static void WakeOnMainThread();

  std::unique_ptr<TklProcessor> own_;
  std::atomic<TklProcessor*> main_;
  std::atomic<bool> wakePosted_{false};
};
