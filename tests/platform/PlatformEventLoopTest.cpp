#include "EventRecorder.h"
#include "PlatformEnvironment.h"
#include "foundation/KelMainThreadQueue.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformForm.h"

#include <QCoreApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <array>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Re-posts itself behind whatever is queued, and gives up after a number of
// turns of the loop: the wait is bounded by events, not by the clock. The
// chain ends with the wait (StopGivingUp), so that it never quits a later
// test's loop.
int giveUpRound = 0;

void GiveUpAfter(int turns, int round) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [turns, round] {
        if (round != giveUpRound) return;
        if (turns <= 0) QCoreApplication::exit(1);
        else GiveUpAfter(turns - 1, round);
      },
      Qt::QueuedConnection);
}

void GiveUpAfter(int turns) { GiveUpAfter(turns, giveUpRound); }
void StopGivingUp() { ++giveUpRound; }

}  // namespace

TEST(PlatformEventLoop, WorkQueuedByAThreadRunsOnceOnTheMainThreadInsideTheLoop) {
  ASSERT_EQ(TklMainThreadQueue::PendingCount(), 0);
  const std::thread::id mainThread = std::this_thread::get_id();
  int runs = 0;
  std::thread::id ranOn;
  int loopLevel = 0;
  std::thread worker([&] {
    TklMainThreadQueue::Post([&] {
      ++runs;
      ranOn = std::this_thread::get_id();
      loopLevel = QThread::currentThread()->loopLevel();
      QCoreApplication::exit(0);
    });
  });
  worker.join();
  EXPECT_EQ(runs, 0);  // nothing runs before the loop does
  GiveUpAfter(100);
  const int exitCode = QCoreApplication::exec();
  StopGivingUp();
  EXPECT_EQ(exitCode, 0) << "the queued work never ran";
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ranOn, mainThread);
  EXPECT_GE(loopLevel, 1);
  // Later turns of the loop do not run it again.
  RunEventLoopOnce();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(TklMainThreadQueue::PendingCount(), 0);
}

TEST(PlatformEventLoop, ManyPostsFromSeveralThreadsAllRunInTheirThreadsOrder) {
  std::vector<int> seen;
  std::vector<std::thread> workers;
  for (int thread = 0; thread < 4; ++thread)
    workers.emplace_back([&seen, thread] {
      for (int i = 0; i < 50; ++i) TklMainThreadQueue::Post([&seen, thread, i] { seen.push_back(thread * 1000 + i); });
    });
  for (auto& worker : workers) worker.join();
  RunEventLoopOnce();
  ASSERT_EQ(seen.size(), 200u);
  std::array<int, 4> next{};
  for (int value : seen) {
    const int thread = value / 1000;
    EXPECT_EQ(value % 1000, next[thread]++);
  }
}


TEST(PlatformEventLoop, AFailingCallGoesToTheApplicationAndTheOthersStillRun) {
  ReportedExceptions::Messages().clear();
  TklPlatformApplication::SetExceptionHandler(&ReportedExceptions::Report);
  int later = 0;
  std::thread worker([&] {
    TklMainThreadQueue::Post([] { throw std::runtime_error("queued call failed"); });
    TklMainThreadQueue::Post([&] { ++later; });
  });
  worker.join();
  RunEventLoopOnce();
  TklPlatformApplication::ResetExceptionHandler();
  EXPECT_EQ(ReportedExceptions::Messages(), std::vector<std::string>{"queued call failed"});
  EXPECT_EQ(later, 1);
}

// A call for when a form is on the screen waits for it: not while the form
// is hidden, not inside Show, but from the loop once its window is exposed;
// asked of a form on the screen, it runs from the loop, not at once.
TEST(PlatformEventLoop, ACallForWhenAFormIsOnTheScreenRunsFromTheLoopOnceItIs) {
  TklPlatformForm form(nullptr);
  int runs = 0;
  bool exposedWhenRun = false;
  form.WhenOnScreen([&] {
    ++runs;
    const QWindow* window = form.Widget()->windowHandle();
    exposedWhenRun = form.Widget()->isVisible() && window && window->isExposed();
    QCoreApplication::exit(0);
  });
  TklPlatformApplication::ProcessMessages();
  EXPECT_EQ(runs, 0);
  form.Show();
  EXPECT_EQ(runs, 0);
  GiveUpAfter(100);
  EXPECT_EQ(QCoreApplication::exec(), 0) << "the call never ran";
  StopGivingUp();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(exposedWhenRun);

  form.WhenOnScreen([&] {
    ++runs;
    QCoreApplication::exit(0);
  });
  EXPECT_EQ(runs, 1);
  GiveUpAfter(100);
  EXPECT_EQ(QCoreApplication::exec(), 0) << "the call never ran";
  StopGivingUp();
  EXPECT_EQ(runs, 2);
}
