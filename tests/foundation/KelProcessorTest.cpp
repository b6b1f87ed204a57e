#include "foundation/KelException.h"
#include "foundation/KelMainThreadQueue.h"
#include "foundation/KelObject.h"
#include "foundation/KelProcessor.h"
#include "foundation/KelThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// A work item that runs a test's action.
class Work : public TklFinisher {
 public:
  explicit Work(std::function<void()> action) : TklFinisher(nullptr, {}), action_(std::move(action)) {}
  void Finish() override {
    ++runs;
    action_();
  }
  int runs = 0;

 private:
  std::function<void()> action_;
};

// An object whose signal runs a test's action in its handler.
class Trigger : public TklEventObject {
 public:
  explicit Trigger(std::function<void()> action = [] {}) : action_(std::move(action)) {
    ConnectHandler(this, Key(), TklHandler(this, TKL_OPERATION(Trigger, Handle)));
  }
  void SignalGo(TklSIGArgs* callerArgs = nullptr) { FireNoArgs(callerArgs, Key()); }
  TklSignalKey Key() { return TklSignalKey(this, TKL_OPERATION(Trigger, SignalGo)); }
  void Handle(TklEventObject*, TklSIGArgs*) { action_(); }
  void SetAction(std::function<void()> action) { action_ = std::move(action); }

 private:
  std::function<void()> action_;
};

class Counter : public TklEventObject {
 public:
  void Count(TklEventObject*, TklSIGArgs*) {
    ++count;
    if (action) action();
  }
  int count = 0;
  std::function<void()> action;
};

// An object no one listens to; it notes its destruction when given a flag.
class Silent : public TklEventObject {
 public:
  explicit Silent(bool* gone = nullptr) : gone_(gone) {}
  ~Silent() override {
    if (gone_) *gone_ = true;
  }
  void SignalPing(TklSIGArgs* callerArgs = nullptr) {
    FireOneArg(7, callerArgs, TklSignalKey(this, TKL_OPERATION(Silent, SignalPing)));
  }

 private:
  bool* gone_;
};

class KelProcessorTest : public ::testing::Test {
 protected:
  TklProcessorManager& Manager() { return *TklProcessorManager::Instance(); }
  TklProcessor* Main() { return Manager().MainProcessor(); }
  void TearDown() override {
    EXPECT_FALSE(Main()->IsBusy());
    EXPECT_EQ(Main()->QueueCount(), 0);
    // A thread that found the main processor's queue busy may have posted
    // a wake call; it finds nothing to run, and the next test starts with
    // an empty call queue.
    TklMainThreadQueue::Serve();
    EXPECT_EQ(TklMainThreadQueue::PendingCount(), 0);
  }
};

TEST_F(KelProcessorTest, WorkQueuedOutsideAFiringRunsBeforeEnqueueReturns) {
  Work work([] {});
  Manager().EnqueueOnCurrent(&work);
  EXPECT_EQ(work.runs, 1);
}

TEST_F(KelProcessorTest, WorkQueuedInsideAFiringRunsWhenTheOutermostFiringEndsBeforeAPendingRelease) {
  std::vector<std::string> log;
  bool gone = false;
  class Doomed : public Trigger {
   public:
    explicit Doomed(bool* gone) : gone_(gone) {}
    ~Doomed() override { *gone_ = true; }

   private:
    bool* gone_;
  };
  auto* doomed = new Doomed(&gone);
  Work work([&] {
    log.push_back(gone ? "work after destruction" : "work while the object lives");
    EXPECT_EQ(doomed->FiringDepth(), 1);  // before the object lowers its own depth
  });
  Trigger inner([&] { Manager().EnqueueOnCurrent(&work); });
  doomed->SetAction([&] {
    inner.SignalGo();  // nested firing: the work still waits
    log.push_back(work.runs == 0 ? "waiting" : "ran too early");
    TklEventObject::FreeIfAssigned(doomed);
  });
  doomed->SignalGo();
  EXPECT_EQ(log, (std::vector<std::string>{"waiting", "work while the object lives"}));
  EXPECT_TRUE(gone);
}

TEST_F(KelProcessorTest, AnItemQueuedTwiceWhileBusyRunsOnce) {
  Work work([] {});
  Trigger trigger([&] {
    Manager().EnqueueOnCurrent(&work);
    Manager().EnqueueOnCurrent(&work);
    EXPECT_TRUE(Main()->IsQueued(&work));
    EXPECT_EQ(Main()->QueueCount(), 1);
    EXPECT_EQ(Main()->FirstQueued(), &work);
  });
  trigger.SignalGo();
  EXPECT_EQ(work.runs, 1);
  EXPECT_FALSE(Main()->IsQueued(&work));
}

TEST_F(KelProcessorTest, WorkQueuedByARunningItemRunsAfterTheItemsAlreadyWaiting) {
  std::vector<std::string> log;
  Work third([&] { log.push_back("third"); });
  Work second([&] { log.push_back("second"); });
  Work first([&] {
    log.push_back("first");
    Manager().EnqueueOnCurrent(&third);
    Manager().EnqueueOnCurrent(&first);  // itself, still current: not queued again
  });
  Trigger trigger([&] {
    Manager().EnqueueOnCurrent(&first);
    Manager().EnqueueOnCurrent(&second);
  });
  trigger.SignalGo();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(KelProcessorTest, AFiringInsideARunningItemJoinsTheRunInsteadOfStartingOne) {
  // A processor that is not busy while its queue runs: a modal one, run directly.
  auto modal = std::make_unique<TklProcessor>();
  TklProcessor* saved = Main();
  std::vector<std::string> log;
  Work late([&] { log.push_back("late"); });
  Trigger trigger([&] { Manager().EnqueueOnCurrent(&late); });
  Work first([&] {
    log.push_back("first");
    trigger.SignalGo();
  });
  Work second([&] { log.push_back("second"); });
  modal->Enqueue(&first);  // not the current processor yet: queued
  modal->Enqueue(&second);
  Manager().SetCurrentProcessor(modal.get());
  modal->RunQueue();
  Manager().SetCurrentProcessor(saved);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "late"}));
}

TEST_F(KelProcessorTest, TheIdleSignalFollowsEachOutermostFiringOnce) {
  Counter idle;
  Main()->ConnectHandler(&idle, TklSignalKey(Main(), TKL_OPERATION(TklProcessor, SignalIdle)), TklHandler(&idle, TKL_OPERATION(Counter, Count)));
  Trigger inner;
  Trigger outer([&] { inner.SignalGo(); });
  outer.SignalGo();
  EXPECT_EQ(idle.count, 1);
  inner.SignalGo();
  EXPECT_EQ(idle.count, 2);
  Main()->DisconnectTarget(&idle);
}

TEST_F(KelProcessorTest, WorkQueuedFromTheIdleSignalRunsInTheSameIdleFiring) {
  Counter idle;
  Work work([] {});
  idle.action = [&] { Manager().EnqueueOnCurrent(&work); };
  Main()->ConnectHandler(&idle, TklSignalKey(Main(), TKL_OPERATION(TklProcessor, SignalIdle)), TklHandler(&idle, TKL_OPERATION(Counter, Count)));
  Trigger trigger;
  trigger.SignalGo();
  EXPECT_EQ(idle.count, 1);
  EXPECT_EQ(work.runs, 1);
  Main()->DisconnectTarget(&idle);
}

TEST_F(KelProcessorTest, AnItemThatRaisesDoesNotStallTheQueue) {
  std::vector<std::string> log;
  Work failing([&] {
    log.push_back("failing");
    throw std::runtime_error("first");
  });
  Work alsoFailing([&] {
    log.push_back("also failing");
    throw std::logic_error("second");
  });
  Work after([&] { log.push_back("after"); });
  Trigger trigger([&] {
    Manager().EnqueueOnCurrent(&failing);
    Manager().EnqueueOnCurrent(&alsoFailing);
    Manager().EnqueueOnCurrent(&after);
  });
  try {
    trigger.SignalGo();
    ADD_FAILURE() << "the error of the work item was lost";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "first");
  }
  EXPECT_EQ(log, (std::vector<std::string>{"failing", "also failing", "after"}));
  EXPECT_EQ(trigger.FiringDepth(), 0);

  // The next run works as usual.
  log.clear();
  trigger.SetAction([&] { Manager().EnqueueOnCurrent(&after); });
  trigger.SignalGo();
  EXPECT_EQ(log, (std::vector<std::string>{"after"}));
}

TEST_F(KelProcessorTest, AnErrorOfAnIdleHandlerPassesOnAndTheNextFiringSignalsAgain) {
  Counter idle;
  idle.action = [] { throw std::runtime_error("idle failed"); };
  Main()->ConnectHandler(&idle, TklSignalKey(Main(), TKL_OPERATION(TklProcessor, SignalIdle)), TklHandler(&idle, TKL_OPERATION(Counter, Count)));
  Trigger trigger;
  EXPECT_THROW(trigger.SignalGo(), std::runtime_error);
  EXPECT_THROW(trigger.SignalGo(), std::runtime_error);
  EXPECT_EQ(idle.count, 2);
  Main()->DisconnectTarget(&idle);
}

TEST_F(KelProcessorTest, AnItemReleasedWhileWaitingIsTakenOutOfTheQueue) {
  Work kept([] {});
  auto* dropped = new Work([] { ADD_FAILURE() << "a released item ran"; });
  Trigger trigger([&] {
    Manager().EnqueueOnCurrent(dropped);
    Manager().EnqueueOnCurrent(&kept);
    TklEventObject::FreeIfAssigned(dropped);
    EXPECT_EQ(Main()->QueueCount(), 1);
  });
  trigger.SignalGo();
  EXPECT_EQ(kept.runs, 1);
}

TEST_F(KelProcessorTest, AFinisherCallsItsCompletionWithItselfAsSender) {
  Counter subject;
  TklEventObject* sender = nullptr;
  class Completer : public TklEventObject {
   public:
    explicit Completer(TklEventObject** sender) : sender_(sender) {}
    void Complete(TklEventObject* sender) { *sender_ = sender; }

   private:
    TklEventObject** sender_;
  } completer(&sender);
  TklFinisher finisher(&subject, TklFinisher::Completion(&completer, TKL_OPERATION(Completer, Complete)));
  EXPECT_EQ(finisher.Subject(), &subject);
  Manager().EnqueueOnCurrent(&finisher);
  EXPECT_EQ(sender, &finisher);
}

TEST_F(KelProcessorTest, AModalProcessorTakesTheFiringsAndSignalsItsOwnIdle) {
  TklProcessor* saved = Main();
  auto modal = std::make_unique<TklProcessor>();
  Counter modalIdle;
  modal->ConnectHandler(&modalIdle, TklSignalKey(modal.get(), TKL_OPERATION(TklProcessor, SignalIdle)),
                        TklHandler(&modalIdle, TKL_OPERATION(Counter, Count)));
  Manager().SetCurrentProcessor(modal.get());
  EXPECT_EQ(Manager().CurrentProcessor(), modal.get());
  Trigger trigger([&] { EXPECT_TRUE(modal->IsBusy()); });
  trigger.SignalGo();
  Manager().SetCurrentProcessor(saved);
  EXPECT_EQ(modalIdle.count, 1);
  EXPECT_FALSE(saved->IsBusy());
}

// ---------------------------------------------------------------------------
// Threads

class WorkerThread : public TklBaseThread {
 public:
  explicit WorkerThread(std::function<void(WorkerThread&)> work) : work_(std::move(work)) {}
  ~WorkerThread() override { WaitFor(); }

 protected:
  void Execute() override { work_(*this); }

 private:
  std::function<void(WorkerThread&)> work_;
};

TEST_F(KelProcessorTest, WorkThatAWorkerPutsOnTheMainProcessorRunsOnTheMainThread) {
  std::thread::id ranOn;
  Work work([&] { ranOn = std::this_thread::get_id(); });
  bool ownProcessor = false;
  bool foundItself = false;
  WorkerThread worker([&](WorkerThread& self) {
    ownProcessor = TklProcessorManager::Instance()->CurrentProcessor() == self.OwnProcessor();
    foundItself = TklBaseThread::FindCurrentThread() == &self;
    TklProcessorManager::Instance()->EnqueueOnMain(&work);
    Trigger local;  // a firing on the worker uses the worker's processor
    local.SignalGo();
  });
  worker.Start();
  worker.WaitFor();
  EXPECT_TRUE(ownProcessor);
  EXPECT_TRUE(foundItself);
  EXPECT_EQ(work.runs, 0);
  EXPECT_EQ(TklMainThreadQueue::PendingCount(), 1);  // one wake, however many firings

  EXPECT_EQ(TklMainThreadQueue::Serve(), 1);
  EXPECT_EQ(work.runs, 1);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(KelProcessorTest, WorkersAppendingWhileTheMainThreadRunsTheQueueLoseNothing) {
  constexpr int kWorkers = 4;
  constexpr int kItemsEach = 200;
  const std::thread::id mainThread = std::this_thread::get_id();
  std::atomic<int> offMain{0};
  std::vector<std::unique_ptr<Work>> items;
  for (int i = 0; i < kWorkers * kItemsEach; ++i) {
    items.push_back(std::make_unique<Work>([&] {
      if (std::this_thread::get_id() != mainThread) ++offMain;
    }));
  }
  std::atomic<int> finished{0};
  std::vector<std::unique_ptr<WorkerThread>> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.push_back(std::make_unique<WorkerThread>([&, w](WorkerThread&) {
      for (int i = 0; i < kItemsEach; ++i) TklProcessorManager::Instance()->EnqueueOnMain(items[w * kItemsEach + i].get());
      ++finished;
    }));
  }
  for (auto& worker : workers) worker->Start();
  Trigger trigger;
  while (finished < kWorkers) {
    trigger.SignalGo();  // the end of each firing runs the queue too
    TklMainThreadQueue::Serve();
  }
  for (auto& worker : workers) worker->WaitFor();
  TklMainThreadQueue::Serve();
  for (const auto& item : items) EXPECT_EQ(item->runs, 1);
  EXPECT_EQ(offMain, 0);
}

TEST_F(KelProcessorTest, APlainThreadFiresInAProcessorOfItsOwn) {
  TklProcessor* seen = nullptr;
  bool busyInside = false;
  bool isMain = true;
  std::thread plain([&] {
    seen = Manager().CurrentProcessor();
    isMain = TklBaseThread::IsMainThread();
    Trigger local([&] { busyInside = Manager().CurrentProcessor()->IsBusy(); });
    local.SignalGo();
  });
  plain.join();
  EXPECT_NE(seen, nullptr);
  EXPECT_NE(seen, Main());
  EXPECT_TRUE(busyInside);
  EXPECT_FALSE(isMain);
  EXPECT_TRUE(TklBaseThread::IsMainThread());
  EXPECT_EQ(TklBaseThread::FindCurrentThread(), nullptr);
}

// The main thread and a plain thread fire at once, each its own object; the
// main thread's handler queues work each time.
TEST_F(KelProcessorTest, APlainThreadFiringAtOnceWithTheMainThreadLeavesTheMainProcessorAlone) {
  constexpr int kFirings = 20000;
  const std::thread::id mainThread = std::this_thread::get_id();
  std::atomic<int> offMain{0};
  Work work([&] {
    if (std::this_thread::get_id() != mainThread) ++offMain;
  });
  Trigger onMain([&] { Manager().EnqueueOnCurrent(&work); });
  std::atomic<bool> go{false};
  std::thread plain([&] {
    Trigger local;
    while (!go.load()) std::this_thread::yield();
    for (int i = 0; i < kFirings; ++i) local.SignalGo();
  });
  go.store(true);
  for (int i = 0; i < kFirings; ++i) onMain.SignalGo();
  plain.join();
  EXPECT_EQ(Main()->Depth(), 0);
  EXPECT_EQ(work.runs, kFirings);
  EXPECT_EQ(offMain.load(), 0);
  // The plain thread may have seen the main thread's work waiting and posted
  // a wake; the main thread ran that work itself, so the wake finds none,
  // and it is served here rather than left to the next test.
  TklMainThreadQueue::Serve();
  EXPECT_EQ(work.runs, kFirings);
}

TEST_F(KelProcessorTest, EnqueueOnMainFromAnotherThreadWaitsForTheMainThreadEvenWhenItIsIdle) {
  const std::thread::id mainThread = std::this_thread::get_id();
  std::thread::id ranOn;
  Work work([&] { ranOn = std::this_thread::get_id(); });
  int runsBeforeReturn = -1;
  std::thread plain([&] {
    Manager().EnqueueOnMain(&work);
    runsBeforeReturn = work.runs;
  });
  plain.join();
  EXPECT_EQ(runsBeforeReturn, 0);
  EXPECT_EQ(work.runs, 0);
  EXPECT_EQ(Main()->QueueCount(), 1);
  TklMainThreadQueue::Serve();
  EXPECT_EQ(work.runs, 1);
  EXPECT_EQ(ranOn, mainThread);
}

// A firing no one hears still ends in the processor like any other: work
// that a worker left waiting on the main processor runs inside it, while the
// object is whole and still firing, then the idle signal comes, and only then
// does a release made meanwhile take effect. The argument list of the firing
// is back in the pool by then, as it always was.
TEST_F(KelProcessorTest, AFiringNoOneHearsRunsWaitingWorkAndTheIdleSignalBeforeItsObjectGoes) {
  enum class Way { DestroyedAtOnce, ReleasedByTheWork };
  for (Way way : {Way::DestroyedAtOnce, Way::ReleasedByTheWork}) {
    SCOPED_TRACE(static_cast<int>(way));
    bool gone = false;
    auto* silent = new Silent(&gone);
    const int usedBefore = TklSIGArgs::PoolUsedCount();
    std::vector<std::string> log;
    Work work([&] {
      log.push_back(gone ? "work after destruction" : "work");
      EXPECT_EQ(silent->FiringDepth(), 1);
      EXPECT_EQ(TklSIGArgs::PoolUsedCount(), usedBefore);
      if (way == Way::ReleasedByTheWork) TklEventObject::FreeIfAssigned(silent);
      if (gone) log.push_back("released at once");
    });
    Counter idle;
    idle.action = [&] {
      log.push_back(gone ? "idle after destruction" : "idle");
      EXPECT_EQ(TklSIGArgs::PoolUsedCount(), usedBefore + 1);  // the idle signal's own list
    };
    Main()->ConnectHandler(&idle, TklSignalKey(Main(), TKL_OPERATION(TklProcessor, SignalIdle)),
                           TklHandler(&idle, TKL_OPERATION(Counter, Count)));
    std::thread plain([&] { Manager().EnqueueOnMain(&work); });
    plain.join();
    ASSERT_EQ(Main()->QueueCount(), 1);

    if (way == Way::DestroyedAtOnce) {
      TklEventObject::FreeIfAssigned(silent);
    } else {
      silent->SignalPing();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"work", "idle"}));
    EXPECT_EQ(idle.count, 1);
    EXPECT_TRUE(gone);
    EXPECT_EQ(TklSIGArgs::PoolUsedCount(), usedBefore);
    Main()->DisconnectTarget(&idle);
    TklMainThreadQueue::Serve();  // the worker's wake finds nothing left to run
  }
}

// The end of a worker's outermost firing asks the main thread to run work
// still waiting on its busy main processor, also when no one hears the firing.
TEST_F(KelProcessorTest, AWorkersFiringThatNoOneHearsWakesTheMainThreadForWorkStillWaiting) {
  Work work([] {});
  std::unique_ptr<WorkerThread> worker;
  Trigger busy([&] {
    std::thread plain([&] { Manager().EnqueueOnMain(&work); });
    plain.join();
    EXPECT_EQ(TklMainThreadQueue::Serve(), 1);  // its wake finds the main processor busy
    ASSERT_EQ(Main()->QueueCount(), 1);
    worker = std::make_unique<WorkerThread>([](WorkerThread&) {
      Silent silent;
      silent.SignalPing();
    });
    worker->Start();
    worker->WaitFor();
    EXPECT_EQ(TklMainThreadQueue::PendingCount(), 1);
    EXPECT_EQ(work.runs, 0);
  });
  busy.SignalGo();
  EXPECT_EQ(work.runs, 1);  // at the end of the main thread's own firing
  EXPECT_EQ(TklMainThreadQueue::Serve(), 1);  // the worker's wake finds nothing left
  worker.reset();
}

// A work item that counts its destruction.
class CountedWork : public Work {
 public:
  CountedWork(std::atomic<int>* freed, std::function<void()> action) : Work(std::move(action)), freed_(freed) {}
  ~CountedWork() override { ++*freed_; }

 private:
  std::atomic<int>* freed_;
};

TEST_F(KelProcessorTest, AnItemAWorkerHandsToTheMainThreadIsFreedByTheMainProcessorAfterItRan) {
  const std::thread::id mainThread = std::this_thread::get_id();
  std::atomic<int> freed{0};
  std::thread::id ranOn;
  std::thread plain([&] {
    Manager().EnqueueOnMain(std::make_unique<CountedWork>(&freed, [&] { ranOn = std::this_thread::get_id(); }));
  });
  plain.join();
  EXPECT_EQ(freed.load(), 0);
  TklMainThreadQueue::Serve();
  EXPECT_EQ(ranOn, mainThread);
  EXPECT_EQ(freed.load(), 1);
}

TEST_F(KelProcessorTest, AnItemMadeOffTheMainThreadIsHandedOverNotLent) {
  std::atomic<int> freed{0};
  bool raised = false;
  std::thread plain([&] {
    CountedWork lent(&freed, [] { ADD_FAILURE() << "a lent item ran"; });
    try {
      Manager().EnqueueOnMain(&lent);
    } catch (const EklException&) {
      raised = true;
    }
  });
  plain.join();
  EXPECT_TRUE(raised);
  EXPECT_EQ(freed.load(), 1);
  EXPECT_EQ(Main()->QueueCount(), 0);
}

// Frees itself at the end of its work; a thread-local object tells the test
// when the thread has really ended, after everything Run does.
class SelfFreeingThread : public TklBaseThread {
 public:
  explicit SelfFreeingThread(std::promise<void>* ended) : ended_(ended) {}

 protected:
  void Execute() override {
    thread_local struct EndSignal {
      std::promise<void>* ended = nullptr;
      ~EndSignal() {
        if (ended) ended->set_value();
      }
    } end;
    end.ended = ended_;
    Trigger local;
    local.SignalGo();  // the thread's own processor is in use
    delete this;
  }

 private:
  std::promise<void>* ended_;
};

TEST_F(KelProcessorTest, AThreadFreedByItsOwnWorkIsNotTouchedAfterwards) {
  std::promise<void> ended;
  auto* thread = new SelfFreeingThread(&ended);
  thread->Start();
  // Under the sanitizers a use of the freed object, or of the thread member
  // while Start writes it, fails the run.
  ended.get_future().wait();
}

TEST_F(KelProcessorTest, StoppingAThreadCallsItsHookAndRequestsTermination) {
  class Hook : public TklEventObject {
   public:
    void Stopped(TklBaseThread* thread) { stopped = thread; }
    TklBaseThread* stopped = nullptr;
  } hook;
  bool stoppedItself = false;
  WorkerThread worker([&](WorkerThread&) { stoppedItself = TklBaseThread::StopCurrentThread(); });
  worker.SetStopHook(TklBaseThread::StopHook(&hook, TKL_OPERATION(Hook, Stopped)));
  worker.Start();
  worker.WaitFor();
  EXPECT_TRUE(stoppedItself);
  EXPECT_EQ(hook.stopped, &worker);
  EXPECT_TRUE(worker.IsTerminated());
  EXPECT_FALSE(TklBaseThread::StopCurrentThread());
}

TEST(KelMainThreadQueue, ServesEveryCallAndPassesTheFirstErrorOn) {
  std::vector<int> ran;
  TklMainThreadQueue::Post([&] { ran.push_back(1); });
  TklMainThreadQueue::Post([] { throw std::runtime_error("posted call failed"); });
  TklMainThreadQueue::Post([&] { ran.push_back(3); });
  EXPECT_THROW(TklMainThreadQueue::Serve(), std::runtime_error);
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  EXPECT_EQ(TklMainThreadQueue::Serve(), 0);
}

}  // namespace
