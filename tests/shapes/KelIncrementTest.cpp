#include "shapes/KelIncrement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

struct IncrementReport {
  int Level;
  double Value;
  int Kind;
};

// Every report of a run, and the user value each came with.
class IncrementRecorder {
 public:
  IncrementRecorder()
      : increment_([this](void* user, int level, double value, std::uint8_t kind) {
          Users.push_back(user);
          Reports.push_back({level, value, kind});
        }) {}
  TklIncrement& Increment() { return increment_; }
  std::vector<IncrementReport> Reports;
  std::vector<void*> Users;

 private:
  TklIncrement increment_;
};

void ExpectIncrementReports(const std::vector<IncrementReport>& actual, const std::vector<IncrementReport>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].Level, expected[i].Level) << i;
    EXPECT_NEAR(actual[i].Value, expected[i].Value, 1e-12) << i;
    EXPECT_EQ(actual[i].Kind, expected[i].Kind) << i;
  }
}

TEST(Increment, TenInStepsNearThreeIsThreeEqualSteps) {
  IncrementRecorder recorder;
  int user = 0;
  recorder.Increment().Run(&user, 0, 10, 3, 0, 0, 0);
  ExpectIncrementReports(recorder.Reports, {{0, 0, 1}, {0, 10.0 / 3, 0}, {0, 20.0 / 3, 0}, {0, 10, 2}});
  for (void* each : recorder.Users) EXPECT_EQ(each, &user);
}

// Each coarse step's end comes at its level and again as the first value of
// the next finer run; the range's end comes twice at level 0.
TEST(Increment, FinerStepsSubdivideEachCoarseStep) {
  IncrementRecorder recorder;
  recorder.Increment().Run(nullptr, 0, 10, 5, 1, 0, 0);
  ExpectIncrementReports(recorder.Reports,
                         {{1, 0, 1}, {1, 1, 0}, {1, 2, 0}, {1, 3, 0}, {1, 4, 0}, {0, 5, 2}, {1, 5, 1}, {1, 6, 0},
                          {1, 7, 0}, {1, 8, 0}, {1, 9, 0}, {0, 10, 2}, {0, 10, 2}});
}

TEST(Increment, ThreeLevelsOfFinerSteps) {
  IncrementRecorder recorder;
  recorder.Increment().Run(nullptr, 0, 8, 4, 2, 1, 0.5);
  int deepest = 0;
  for (const IncrementReport& report : recorder.Reports) deepest = std::max(deepest, report.Level);
  EXPECT_EQ(deepest, 3);
  // 16 half steps at level 3, the ends of 8, 4 and 2 steps above them, and
  // the range's end.
  EXPECT_EQ(recorder.Reports.size(), 16u + 8 + 4 + 2 + 1);
}

TEST(Increment, TheStepCountIsTheSpanOverTheTargetRounded) {
  struct Case {
    double Span;
    double Target;
    std::int64_t Count;
  };
  // A span under half the target still gives one step; a falling one -1.
  for (const Case& c : {Case{10, 3, 3}, Case{10, 4, 3}, Case{10, 4.1, 2}, Case{1, 5, 1}, Case{2.4, 5, 1},
                        Case{-1, 5, -1}, Case{-10, 3, -3}, Case{0, 5, -1}}) {
    double increment = 0;
    std::int64_t count = 0;
    TklIncrement(nullptr).Divide(c.Span, c.Target, increment, count);
    EXPECT_EQ(count, c.Count) << c.Span << " / " << c.Target;
    EXPECT_DOUBLE_EQ(increment, c.Span / static_cast<double>(c.Count));
  }
}

TEST(Increment, ASpanUnderHalfTheTargetIsOneStep) {
  IncrementRecorder recorder;
  recorder.Increment().Run(nullptr, 0, 2, 5, 0, 0, 0);
  ExpectIncrementReports(recorder.Reports, {{0, 0, 1}, {0, 2, 2}});
}

// A target of 0 divides nothing: the range is one step, never a division by
// zero; neither is a target too small for a count.
TEST(Increment, ATargetOfZeroIsNoSubdivision) {
  for (double target : {0.0, 1e-300, 5e-324}) {
    IncrementRecorder recorder;
    recorder.Increment().Run(nullptr, 2, 7, target, 0, 0, 0);
    ExpectIncrementReports(recorder.Reports, {{0, 2, 1}, {0, 7, 2}});
  }
}

TEST(Increment, ANegativeTargetOrAFallingRangeStepsNothing) {
  IncrementRecorder negative;
  negative.Increment().Run(nullptr, 0, 10, -1, 0, 0, 0);
  ExpectIncrementReports(negative.Reports, {{0, 10, 2}});
  IncrementRecorder falling;
  falling.Increment().Run(nullptr, 10, 0, 3, 0, 0, 0);
  ExpectIncrementReports(falling.Reports, {{0, 0, 2}});
  // Without a callback nothing is heard and nothing fails.
  TklIncrement(nullptr).Run(nullptr, 0, 10, 3, 1, 0, 0);
}

}  // namespace
