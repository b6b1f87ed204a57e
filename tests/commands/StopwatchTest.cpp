/*
 * Tests the stopwatch that limits how long an update may take, and the manager that frees objects
 * later. The stopwatch reads its time from a clock passed in, so the tests move time by adding
 * milliseconds to a field and check exact limits without sleeping.
 */
#include "commands/KelOperationsObject.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The returned function captures this object's address, so the clock must stay in place and
// outlive the watch. Each test declares it first for that reason.
struct InjectedClock {
  std::int64_t now = 86'399'000;  // a second before midnight: the clock is no time of day
  TklMillisecondClock Clock() {
    return [this] { return now; };
  }
};

}  // namespace

TEST(Stopwatch, NoLimitIsNeverOver) {
  InjectedClock clock;
  TklTime watch(0, clock.Clock());
  EXPECT_FALSE(watch.IsOverLimit());
  watch.Start();
  // A limit of 0 means no limit, so even 10,000 seconds are not over it, though the elapsed time
  // is still measured.
  clock.now += 10'000'000;
  EXPECT_FALSE(watch.IsOverLimit());
  watch.Stop();
  EXPECT_FALSE(watch.IsOverLimit());
  EXPECT_EQ(watch.LastElapsed(), 10'000'000);
}

TEST(Stopwatch, OverLimitUntilResetOrStart) {
  InjectedClock clock;
  TklTime watch(3000, clock.Clock());
  EXPECT_FALSE(watch.IsOverLimit());
  watch.Start();
  clock.now += 2000;
  EXPECT_FALSE(watch.IsOverLimit());
  EXPECT_EQ(watch.LastElapsed(), 2000);
  clock.now += 1500;
  watch.Stop();
  EXPECT_TRUE(watch.IsStopped());
  EXPECT_EQ(watch.ElapsedStopped(), 3500);
  // Time after Stop does not count, but the verdict stays: 2000 + 1500 = 3500 is over 3000 until
  // Reset or Start.
  clock.now += 100'000;
  EXPECT_TRUE(watch.IsOverLimit());
  watch.Reset();
  EXPECT_FALSE(watch.IsOverLimit());
  EXPECT_EQ(watch.LastElapsed(), 0);

  watch.Start();
  clock.now += 3500;
  watch.Stop();
  EXPECT_TRUE(watch.IsOverLimit());
  // Starting again without a Reset drops the earlier 3500 and measures from now.
  watch.Start();
  EXPECT_FALSE(watch.IsOverLimit());
  // Called on a running watch, this sets the new limit and also puts the watch back to its reset
  // state.
  watch.Create(5000);
  EXPECT_EQ(watch.GetState(), TklTime::Reseted);
  EXPECT_EQ(watch.Limit(), 5000);
}

TEST(Stopwatch, RunningOverLimitWhileRunning) {
  InjectedClock clock;
  TklTime watch(3000, clock.Clock());
  watch.Start();
  clock.now += 3001;
  EXPECT_TRUE(watch.IsOverLimit());
}

// The limit is the most an update may take: exactly the limit is not over
// it, running or stopped; a millisecond more is.
TEST(Stopwatch, ExactlyTheLimitIsNotOverIt) {
  struct Case {
    std::int64_t Took;
    bool Over;
  } cases[] = {{2999, false}, {3000, false}, {3001, true}};
  for (const Case& c : cases) {
    InjectedClock clock;
    TklTime watch(3000, clock.Clock());
    watch.Start();
    clock.now += c.Took;
    EXPECT_EQ(watch.IsOverLimit(), c.Over) << c.Took << " running";
    watch.Stop();
    EXPECT_EQ(watch.IsOverLimit(), c.Over) << c.Took << " stopped";
  }
}

TEST(GarbageManager, FreesInOrderAndEmptyDoesNothing) {
  TklGarbageManager* garbage = TklGarbageManager::Instance();
  ASSERT_NE(garbage, nullptr);
  // The instance is shared by the whole program, so anything left in it is freed first and the
  // count starts at 0.
  garbage->FreeGarbage();
  EXPECT_EQ(garbage->Count(), 0);
  struct Watched : TklEventObject {
    std::vector<int>* log;
    int id;
    Watched(std::vector<int>* l, int i) : log(l), id(i) {}
    ~Watched() override { log->push_back(id); }
  };
  std::vector<int> freed;
  garbage->AddGarbage(new Watched(&freed, 1));
  garbage->AddGarbage(new Watched(&freed, 2));
  EXPECT_TRUE(freed.empty());
  // The new object joins the end of the queue before everything is freed, so 3 is logged after 1
  // and 2.
  garbage->AddAndFreeGarbage(new Watched(&freed, 3));
  EXPECT_EQ(freed, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(garbage->Count(), 0);
}
