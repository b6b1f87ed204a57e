#include "foundation/KelMath.h"
#include "foundation/KelRecentTrig.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

namespace {

std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// Arguments a table could mix up: both zeros (the empty slot holds +0),
// neighbours one bit apart, a NaN, infinities, and more than the table has
// slots, so that slots are taken over and asked again.
std::vector<double> Arguments() {
  const double pi = std::numbers::pi;
  std::vector<double> xs{0.0,
                         -0.0,
                         pi / 2,
                         std::nextafter(pi / 2, 4.0),
                         -pi,
                         1e-300,
                         1e300,
                         std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity()};
  for (int k = 0; k < 3000; ++k) xs.push_back(-7.0 + 0.0047 * k);
  return xs;
}

TEST(TklRecentSinCos, AnswersEachAngleAsMadeAfresh) {
  TklRecentSinCos recent;
  const std::vector<double> xs = Arguments();
  for (int round = 0; round < 2; ++round) {
    for (const double x : xs) {
      double s = 1.5;
      double c = 1.5;
      recent.Get(x, s, c);
      EXPECT_EQ(Bits(s), Bits(std::sin(x))) << x;
      EXPECT_EQ(Bits(c), Bits(std::cos(x))) << x;
    }
  }
  // -0 keeps its sign although the empty slots hold +0.
  double s = 1.0;
  double c = 0.0;
  recent.Get(-0.0, s, c);
  EXPECT_TRUE(std::signbit(s));
  EXPECT_EQ(c, 1.0);
}

TEST(TklRecentArcTangents, AnswersEachQuotientAsMadeAfresh) {
  TklRecentArcTangents recent;
  const std::vector<double> xs = Arguments();
  for (int round = 0; round < 2; ++round)
    for (const double x : xs) EXPECT_EQ(Bits(recent.Of(x)), Bits(std::atan(x))) << x;
}

// Every branch of the polar angle: on either axis within the tolerance, in
// every quadrant, and at the tolerance itself.
TEST(TklRecentArcTangents, PolarAngleTakesEveryBranchAsWithout) {
  TklRecentArcTangents recent;
  const double t = FineTolerance;
  const std::vector<double> values{0.0, -0.0, t, -t, t / 2, -t / 2, 1.0, -1.0, 3.5, -0.25, 1e9, -1e9};
  for (int round = 0; round < 2; ++round)
    for (const double y : values)
      for (const double x : values)
        EXPECT_EQ(Bits(PolarAngle(y, x, recent)), Bits(PolarAngle(y, x))) << y << " " << x;
  EXPECT_EQ(PolarAngle(0.0, -1.0, recent), std::numbers::pi);
  EXPECT_EQ(PolarAngle(1.0, 0.0, recent), std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(PolarAngle(-1.0, -1.0, recent), -3 * std::numbers::pi / 4);
}

}  // namespace
