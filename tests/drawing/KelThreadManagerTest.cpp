/*
 * Runs thread managers through starting, restarting, terminating, freeing and sequencing, and
 * counts the signals that come out. A gate flag decides when the work may finish, which lets a
 * test act while a job is certainly still running. Results are read after ServeUntil has seen its
 * condition met, since signals and posted calls arrive while the main thread's queue is served.
 * Every test also waits there until its threads are freed, so the shared thread count is back at
 * zero for the next one.
 */
#include "ThreadTestSupport.h"
#include "drawing/KelThreadManager.h"
#include "foundation/KelMainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

std::atomic<int> liveWorkThreads{0};

// Counts its own life, so tests see that every thread is freed.
class CountedThread : public TkxThread {
 public:
  // The count goes up on construction, before the thread is started, so a thread that has been
  // created but has not yet run already counts as live.
  CountedThread(TklThreadManager* manager, int priority) : TkxThread(manager, priority) { ++liveWorkThreads; }
  ~CountedThread() override { --liveWorkThreads; }
};

// Work that waits at a gate until it opens or its thread is told to stop.
class GatedManager : public TklThreadManager {
 public:
  explicit GatedManager(std::atomic<bool>& gate) : gate_(gate) {}
  // Jobs must end here, while gate_, workRuns and the DoWork override still exist. By the time the
  // base destructor runs, the derived part is gone and a running thread would be using dead
  // members.
  ~GatedManager() override { EndJobs(); }

  void DoWork() override {
    while (!gate_.load() && !WorkTerminated()) std::this_thread::yield();
    // This counts runs that were told to stop as well as those that saw the gate open, so a value
    // of 0 means that the work never got past its wait.
    ++workRuns;
  }
  // The count shows whether the hook is reached at all; the base call must stay, as the override
  // replaces the base's own handling.
  void Completed(TkxThread* thread) override {
    ++completedHooks;
    TklThreadManager::Completed(thread);
  }
  std::unique_ptr<TkxThread> CreateThread() override { return std::make_unique<CountedThread>(this, Priority()); }

  std::atomic<int> workRuns{0};
  int completedHooks = 0;

 private:
  std::atomic<bool>& gate_;
};

class SignalCounter : public TklEventObject {
 public:
  void Watch(TklThreadManager* manager) {
    manager->ConnectHandler(this, TklSignalKey(manager, TKL_OPERATION(TklThreadManager, SignalCompleted)),
                            TklHandler(this, TKL_OPERATION(SignalCounter, OnCompleted)));
    manager->ConnectHandler(this, TklSignalKey(manager, TKL_OPERATION(TklThreadManager, SignalCancelled)),
                            TklHandler(this, TKL_OPERATION(SignalCounter, OnCancelled)));
  }
  // A runner's SignalManagerCompleted goes to the same handler as a single manager's
  // SignalCompleted, so completed counts finished managers here.
  void WatchRunner(TklSequentialThreadManager* runner) {
    runner->ConnectHandler(
        this, TklSignalKey(runner, TKL_OPERATION(TklSequentialThreadManager, SignalManagerCompleted)),
        TklHandler(this, TKL_OPERATION(SignalCounter, OnCompleted)));
    runner->ConnectHandler(this,
                           TklSignalKey(runner, TKL_OPERATION(TklSequentialThreadManager, SignalAllCompleted)),
                           TklHandler(this, TKL_OPERATION(SignalCounter, OnAllCompleted)));
  }
  void OnCompleted(TklEventObject*, TklSIGArgs*) { ++completed; }
  void OnCancelled(TklEventObject*, TklSIGArgs*) { ++cancelled; }
  void OnAllCompleted(TklEventObject*, TklSIGArgs*) { ++allCompleted; }

  int completed = 0;
  int cancelled = 0;
  int allCompleted = 0;
};


bool AllThreadsFreed() { return liveWorkThreads.load() == 0; }

}  // namespace

TEST(KelThreadManager, StartingTwiceCancelsTheFirstJobAndCompletesTheSecond) {
  std::atomic<bool> gate{false};
  GatedManager manager(gate);
  SignalCounter counter;
  counter.Watch(&manager);
  manager.Start();
  TkxThread* first = manager.Thread();
  manager.Start();
  EXPECT_NE(manager.Thread(), first);
  // The gate opens after the second start, so the first job cannot have finished by itself and has
  // to end as cancelled.
  gate = true;
  // Waiting for the sum lets the two signals come in either order, and the checks below then tell
  // them apart.
  ASSERT_TRUE(ServeUntil([&] { return counter.completed + counter.cancelled == 2 && AllThreadsFreed(); }));
  EXPECT_EQ(counter.completed, 1);
  EXPECT_EQ(counter.cancelled, 1);
  EXPECT_EQ(manager.completedHooks, 1);
  EXPECT_EQ(manager.Thread(), nullptr);
  EXPECT_EQ(manager.ThreadCount(), 0);
}

TEST(KelThreadManager, ATerminatedJobIsCancelledAndNeverCompleted) {
  std::atomic<bool> gate{false};
  // This gate is never opened, so termination is the one way out of the work loop.
  GatedManager manager(gate);
  SignalCounter counter;
  counter.Watch(&manager);
  int threadEnds = 0;
  manager.SetOnThreadEnd([&](TklThreadManager*) { ++threadEnds; });
  manager.Start();
  EXPECT_FALSE(manager.IsTerminated());
  manager.Terminate();
  EXPECT_TRUE(manager.IsTerminated());
  ASSERT_TRUE(ServeUntil([&] { return counter.cancelled == 1 && AllThreadsFreed(); }));
  EXPECT_EQ(counter.completed, 0);
  EXPECT_EQ(manager.completedHooks, 0);
  // The thread-end callback fires for a cancelled job too, unlike the completed hook.
  EXPECT_EQ(threadEnds, 1);
}

TEST(KelThreadManager, FreeingTheManagerMidJobSignalsNothingAndTheThreadEnds) {
  std::atomic<bool> gate{false};
  // The counter is declared outside the block so that it outlives the manager and would still
  // catch a late signal.
  SignalCounter counter;
  int synchronized = 0;
  {
    GatedManager manager(gate);
    counter.Watch(&manager);
    manager.Start();
    manager.Synchronize([&] { ++synchronized; });
  }
  // The queue must be empty as well: otherwise a count of 0 could just mean that the posted call
  // had not had its turn yet.
  ASSERT_TRUE(ServeUntil([] { return AllThreadsFreed() && TklMainThreadQueue::PendingCount() == 0; }));
  EXPECT_EQ(counter.completed + counter.cancelled, 0);
  // The call posted by Synchronize finds the manager gone.
  EXPECT_EQ(synchronized, 0);
}

TEST(KelThreadManager, SynchronizeRunsOnTheMainThreadAndWaitForWithoutAJobIsZero) {
  std::atomic<bool> gate{true};
  GatedManager manager(gate);
  EXPECT_EQ(manager.WaitFor(), 0);
  // Without a running job the call is dropped, not run at once; running it would fail the test.
  manager.Synchronize([] { FAIL() << "no current thread"; });
  std::atomic<bool> ranOnMain{false};
  manager.SetOnExecute([&](TklThreadManager* sender) {
    sender->Synchronize([&] { ranOnMain = TklBaseThread::IsMainThread(); });
  });
  manager.Start();
  EXPECT_EQ(manager.WaitFor(), 0);
  // WaitFor returning does not show that the synchronized call has run, so the queue is served
  // until the flag is set.
  ASSERT_TRUE(ServeUntil([&] { return ranOnMain.load() && AllThreadsFreed(); }));
}

TEST(KelSequentialThreadManager, RunsItsManagersInTurnAndSignalsTheEnd) {
  std::atomic<bool> gate{true};
  TklSequentialThreadManager runner;
  for (int i = 0; i < 3; ++i) runner.AddManager(std::make_unique<GatedManager>(gate));
  SignalCounter counter;
  counter.WatchRunner(&runner);
  runner.StartFirst();
  ASSERT_TRUE(ServeUntil([&] { return counter.allCompleted == 1 && AllThreadsFreed(); }));
  EXPECT_EQ(counter.completed, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(static_cast<GatedManager*>(runner.Manager(i))->workRuns.load(), 1);
  EXPECT_EQ(runner.Current(), nullptr);
}

TEST(KelSequentialThreadManager, StoppingDuringTheSecondManagerEndsTheSequence) {
  std::atomic<bool> open{true};
  // The shut gate holds the second manager in its work, so Stop is sure to come in the middle of
  // the sequence.
  std::atomic<bool> closed{false};
  TklSequentialThreadManager runner;
  runner.AddManager(std::make_unique<GatedManager>(open));
  auto* second = static_cast<GatedManager*>(runner.AddManager(std::make_unique<GatedManager>(closed)));
  // The third manager's gate is open: had it been started, its work would have run and been
  // counted.
  auto* third = static_cast<GatedManager*>(runner.AddManager(std::make_unique<GatedManager>(open)));
  SignalCounter counter;
  counter.WatchRunner(&runner);
  runner.StartFirst();
  ASSERT_TRUE(ServeUntil([&] { return runner.Current() == second; }));
  runner.Stop();
  EXPECT_TRUE(runner.IsStopped());
  ASSERT_TRUE(ServeUntil([&] { return AllThreadsFreed() && second->ThreadCount() == 0; }));
  // The one completion is the first manager's; the stopped second one adds none.
  EXPECT_EQ(counter.completed, 1);
  EXPECT_EQ(counter.allCompleted, 0);
  EXPECT_EQ(third->workRuns.load(), 0);
}
