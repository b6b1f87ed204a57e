#pragma once
// Worker threads run by managers on the main thread.
//
// A manager owns the current job: every Start makes a fresh thread (the one
// running before is told to terminate, not waited for). The work polls the
// thread's terminate flag; results stay in the thread until the end of the
// thread is handled on the main thread, where the manager takes them over
// in Completed and fires its completed signal, or fires its cancelled
// signal for a terminated or replaced job.
//
// Threads: the worker runs only the thread's Run (by default the manager's
// Execute: DoWork, then the on-execute method). The end of a thread reaches
// the main thread through TklMainThreadQueue; the thread is freed there
// once its end is handled. Everything else, including every signal, runs on
// the main thread. Synchronize, from the work, posts a call that the main
// thread runs later unless the manager has gone by then; it never waits, so
// a manager that waits for its worker cannot deadlock with it.
//
// Priority: kept for each new thread and offered by Priority; the standard
// thread library has no portable priorities, so every worker runs at the
// scheduler's default (0, the lowest, maps to it as well).
//
// A manager freed during a job stops and detaches its threads and waits for
// the one running its Execute, so no work runs on a freed manager; nothing
// is signalled for them. A subclass whose DoWork uses its own members calls
// EndJobs in its own destructor.

#include "foundation/KelMessenger.h"
#include "foundation/KelObject.h"
#include "foundation/KelThread.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class TklThreadManager;

class TkxThread : public TklBaseThread {
 public:
  // Created suspended; Start runs it.
  TkxThread(TklThreadManager* manager, int priority);
  // Tells the manager, when still set; waits for the work to return.
  ~TkxThread() override;

  // Any thread.
  bool IsThreadTerminated() const { return IsTerminated(); }
  TklThreadManager* Manager() const { return manager_.load(std::memory_order_acquire); }
  // Main thread: leaves the thread without a manager and stops it.
  virtual void Detach();
  int Priority() const { return priority_; }
  bool IsCompleted() const { return completed_; }
  void SetCompleted(bool completed) { completed_ = completed; }
  TklMessenger& Messenger() { return *messenger_; }

  // Main thread: the end of the thread, posted by the worker: the manager
  // (when still set) handles it, then the thread is freed.
  static void ThreadEnded(TkxThread* thread);

 protected:
  // The work, on the worker: the manager's Execute when a manager is set.
  virtual void Run();

 private:
  void Execute() final;

  std::unique_ptr<TklMessenger> messenger_;
  std::atomic<TklThreadManager*> manager_;
  int priority_;
  bool completed_ = false;
};

class TklThreadManager : public TklEventObject {
 public:
  using Method = std::function<void(TklThreadManager* sender)>;

  TklThreadManager();
  ~TklThreadManager() override;

  void SetOnThreadEnd(Method method) { onThreadEnd_ = std::move(method); }
  void SetOnExecute(Method method) { onExecute_ = std::move(method); }
  void SetOnComplete(Method method) { onComplete_ = std::move(method); }
  int Priority() const { return priority_; }
  void SetPriority(int priority) { priority_ = priority; }

  TkxThread* Thread() const { return thread_.load(std::memory_order_acquire); }
  virtual void SetThread(TkxThread* thread);
  // No current thread, or it is terminated.
  virtual bool IsTerminated() const;
  // No current thread, or it has not started.
  virtual bool IsSuspended() const;
  virtual void ThreadDestroyed(TkxThread* thread);
  virtual void StopThread();
  // On the worker: DoWork, then the on-execute method.
  virtual void Execute();
  virtual void DoWork() {}
  // On the worker: whether the thread running the caller was told to stop.
  static bool WorkTerminated();
  // Main thread: the end of one of this manager's threads.
  virtual void HandleThreadEnd(TkxThread* thread);
  virtual void Cancelled(TkxThread* thread) { (void)thread; }
  // Takes the results; the on-complete method in the base.
  virtual void Completed(TkxThread* thread);
  virtual std::unique_ptr<TkxThread> CreateThread();
  // Terminates the running job (not waiting) and starts a fresh one.
  virtual void Start();
  virtual void Terminate();
  // Threads start at once; there is nothing to resume or suspend.
  virtual void Resume() {}
  virtual void Suspend() {}
  // From the work: Method runs later on the main thread, unless the manager
  // has gone by then; nothing without a current thread.
  virtual void Synchronize(std::function<void()> method);
  // Main thread: waits until the current thread's work has returned; 0.
  virtual int WaitFor();

  virtual void SignalCompleted(TklSIGArgs* args);
  virtual void SignalCancelled(TklSIGArgs* args);
  // Stops every thread this manager made.
  virtual void SignalStopThread(TklSIGArgs* callerArgs);
  virtual void SignalThreadDestroyed(TklSIGArgs* args);

  int ThreadCount() const { return static_cast<int>(threads_.size()); }

 protected:
  // Stops and detaches every thread of the manager and waits for their work.
  void EndJobs();

 private:
  friend class TkxThread;
  void AddThread(TkxThread* thread) { threads_.push_back(thread); }

  std::atomic<TkxThread*> thread_{nullptr};
  Method onThreadEnd_;
  int priority_ = 0;
  Method onExecute_;
  Method onComplete_;
  // The threads made and not yet freed; main thread only.
  std::vector<TkxThread*> threads_;
  // Lets calls posted by Synchronize find out whether the manager is alive.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Runs its managers one after another, each when the one before completed.
class TklSequentialThreadManager : public TklEventObject {
 public:
  TklSequentialThreadManager();
  ~TklSequentialThreadManager() override;

  void ObjectDestroyed(TklEventObject* object) override;
  virtual void SetCurrent(TklThreadManager* manager);
  virtual void RunManager(TklThreadManager* manager);
  virtual void CreateManagers() {}
  virtual void FreeManagers();
  // The runner owns it from then on.
  virtual TklThreadManager* AddManager(std::unique_ptr<TklThreadManager> manager);
  int ManagerCount() const { return static_cast<int>(managers_.size()); }
  TklThreadManager* Manager(int index) const { return managers_.at(static_cast<std::size_t>(index)).get(); }
  int IndexOfManager(const TklThreadManager* manager) const;
  TklThreadManager* NextManager(const TklThreadManager* manager) const;
  bool IsLastManager(const TklThreadManager* manager) const;
  TklThreadManager* Current() const { return current_; }
  bool IsStopped() const { return stopped_; }
  virtual void Rebuild();
  virtual void StartFirst();
  virtual void Restart();
  virtual void Stop();
  virtual void SignalManagerCompleted(TklSIGArgs* args);
  virtual void SignalAllCompleted(TklSIGArgs* callerArgs);
  // Connected to the current manager's completed signal.
  virtual void ManagerCompleted(TklEventObject* sender, TklSIGArgs* args);

 protected:
  // Stops the run and hands every manager to the caller; the list is empty.
  std::vector<std::unique_ptr<TklThreadManager>> TakeManagers();

 private:
  std::vector<std::unique_ptr<TklThreadManager>> managers_;
  TklThreadManager* current_ = nullptr;
  bool stopped_ = false;
};
