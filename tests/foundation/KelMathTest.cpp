#include "foundation/KelMath.h"
#include "foundation/KelUtility.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace arc_test_KelMathTest {
namespace {

namespace {

constexpr double pi = std::numbers::pi;

TEST(KelMath, ComparisonsUseTheFineToleranceStrictly) {
  struct Case {
    const char* name;
    bool actual;
    bool expected;
  } cases[] = {
      {"SameFloat(0, 1e-9)", SameFloat(0, 1e-9), false},
      {"SameFloat(0, 5e-10)", SameFloat(0, 5e-10), true},
      {"FloatLess(0, 5e-10)", FloatLess(0, 5e-10), false},
      {"FloatLess(0, 2e-9)", FloatLess(0, 2e-9), true},
      {"FloatLessOrEqual(5e-10, 0)", FloatLessOrEqual(5e-10, 0), true},
      {"FloatLessOrEqual(2e-9, 0)", FloatLessOrEqual(2e-9, 0), false},
      {"FloatGreater(5e-10, 0)", FloatGreater(5e-10, 0), false},
      {"FloatGreaterOrEqual(0, 5e-10)", FloatGreaterOrEqual(0, 5e-10), true},
      {"SameFloatCoarse(0, 5e-6)", SameFloatCoarse(0, 5e-6), true},
      {"SameFloatCoarse(0, 1e-5)", SameFloatCoarse(0, 1e-5), false},
      {"IsWithinUnitRange(1 + 5e-10)", IsWithinUnitRange(1 + 5e-10), true},
      {"IsWithinUnitRange(-1 - 2e-9)", IsWithinUnitRange(-1 - 2e-9), false},
      {"TklUtility.SameValue(1, 1 + 1e-9)", TklUtility::SameValue(1, 1 + 1e-9), false},
      {"TklUtility.SameValue(1, 1 + 0.5e-9)", TklUtility::SameValue(1, 1 + 0.5e-9), true},
      {"TklUtility.IsZero(-5e-10)", TklUtility::IsZero(-5e-10), true},
      {"TklUtility.IsLess(0, 5e-10)", TklUtility::IsLess(0, 5e-10), false},
      {"TklUtility.IsGreaterOrEqual(0, 5e-10)", TklUtility::IsGreaterOrEqual(0, 5e-10), true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
  EXPECT_EQ(FloatSign(0), 1);
  EXPECT_EQ(FloatSign(-0.0), 1);
  EXPECT_EQ(FloatSign(-1e-300), -1);
  EXPECT_EQ(TklUtility::Sign(0), 1);
}

TEST(KelMath, AnglesNormaliseNearAReference) {
  struct Case {
    double reference, angle, expected;
  } cases[] = {
      {0, 3.5 * pi, -0.5 * pi}, {0, -1.5 * pi, 0.5 * pi}, {0, pi, pi},          {0, -pi, -pi},
      {0, 7, 7 - 2 * pi},       {0, 4, 4 - 2 * pi},       {0, -4, -4 + 2 * pi}, {10, 10 + 5 * pi, 10 - pi},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(NormalizeAngleNear(c.reference, c.angle), c.expected, 1e-12) << c.reference << ", " << c.angle;
    EXPECT_NEAR(TklUtility::NormalizeAngleNear(c.reference, c.angle), c.expected, 1e-12);
  }
  // Beyond any count of turns a double can tell apart the angle comes back finite.
  EXPECT_TRUE(std::isfinite(NormalizeAngleNear(0, 1e300)));
}

TEST(KelMath, IntegersWrapCyclicallyIntoARange) {
  struct Case {
    int value, low, high, expected;
  } cases[] = {
      {13, 1, 12, 1}, {0, 1, 12, 12}, {25, 1, 12, 1}, {5, 12, 1, 5}, {5, 3, 0, 1},
      {4, 0, 3, 0},   {9, 0, 3, 1},   {-1, 0, 3, 3},  {-13, 0, 3, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapIntoRange(c.value, c.low, c.high), c.expected) << c.value << " in " << c.low << ".." << c.high;
    EXPECT_EQ(TklUtility::WrapIntoRange(c.value, c.low, c.high), c.expected);
  }
  EXPECT_EQ(WrapIntoRange(2147483647, -2147483647 - 1, 2147483647), 2147483647);
}

TEST(KelMath, PolarAngleAndArcTan2DifferOnlyOnTheNegativeXAxis) {
  struct Case {
    double y, x, polar, arcTan2;
  } cases[] = {
      {0, 0, 0, 0},           {-1e-12, -1, -pi, pi}, {1e-12, -1, pi, pi},      {1, 0, pi / 2, pi / 2},
      {-1, 0, -pi / 2, -pi / 2}, {0, 5, 0, 0},       {1, -1, 0.75 * pi, 0.75 * pi}, {-1, -1, -0.75 * pi, -0.75 * pi},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(PolarAngle(c.y, c.x), c.polar, 1e-15) << c.y << ", " << c.x;
    EXPECT_NEAR(TklMath::ArcTan2(c.y, c.x), c.arcTan2, 1e-15) << c.y << ", " << c.x;
  }
}

TEST(KelMath, InverseSineAndCosineSnapAndNeverGiveNaN) {
  EXPECT_DOUBLE_EQ(SafeArcSin(-1), -pi / 2);
  EXPECT_DOUBLE_EQ(SafeArcSin(1 + 5e-10), pi / 2);
  EXPECT_DOUBLE_EQ(SafeArcCos(-1 - 5e-10), pi);
  EXPECT_DOUBLE_EQ(TklMath::ArcCos(-1 - 5e-10), pi);
  EXPECT_NEAR(SafeArcSin(0.5), pi / 6, 1e-15);
  EXPECT_NEAR(SafeArcCos(0.5), pi / 3, 1e-15);
  EXPECT_NEAR(TklMath::ArcCos(0), pi / 2, 1e-15);
  // Beyond the tolerance the argument is clamped.
  EXPECT_DOUBLE_EQ(SafeArcSin(2), pi / 2);
  EXPECT_DOUBLE_EQ(SafeArcCos(-3), pi);
  EXPECT_DOUBLE_EQ(TklMath::ArcCos(1.5), 0);
}

TEST(KelMath, SnappedFractionsAndTruncation) {
  EXPECT_EQ(FracSnapped(2.9999999999), 0);
  EXPECT_NEAR(FracSnapped(2.25), 0.25, 1e-15);
  EXPECT_EQ(TruncSnapped(2.9999999999), 3);
  EXPECT_EQ(TruncSnapped(-2.9999999999), -3);
  EXPECT_EQ(TruncSnapped(2.5), 2);
  EXPECT_EQ(TruncSnapped(-2.5), -2);
  EXPECT_EQ(TruncSnapped(std::nan("")), 0);
  EXPECT_GT(TruncSnapped(1e30), 0);
}

TEST(KelMath, QuadraticRootToleratesRoundingInTheDiscriminant) {
  double root = 99;
  EXPECT_FALSE(QuadraticRoot(1, 0, 2, 1, root));
  EXPECT_EQ(root, 0);
  // x^2 - 5x + 6 = (x - 2)(x - 3).
  EXPECT_TRUE(QuadraticRoot(1, 1, -5, 6, root));
  EXPECT_DOUBLE_EQ(root, 3);
  EXPECT_TRUE(QuadraticRoot(-1, 1, -5, 6, root));
  EXPECT_DOUBLE_EQ(root, 2);
  // D = b^2 - 4ac = 4 - 4 * (1 + 2.5e-13) = -1e-12, rounding beside the
  // terms of 4: a double root at the vertex.
  EXPECT_TRUE(QuadraticRoot(1, 1, 2, 1 + 2.5e-13, root));
  EXPECT_DOUBLE_EQ(root, -1);
  // D = -1: no root, the vertex all the same.
  EXPECT_FALSE(QuadraticRoot(1, 1, 2, 1.25, root));
  EXPECT_DOUBLE_EQ(root, -1);
  // A selector of 0 counts as +1.
  EXPECT_TRUE(QuadraticRoot(0, 1, -5, 6, root));
  EXPECT_DOUBLE_EQ(root, 3);
}

// The tangent quadratic (x - r)^2 = x^2 - 2 r x + r^2 at any size r, its
// constant term off by a fraction of r^2: within rounding it is a double
// root at r, exactly, with either selector; a real miss is none at any
// size, a real pair of roots two.
TEST(KelMath, QuadraticRootCountsTangentRootsOfAnySize) {
  struct Row {
    double Off;
    bool Found;
    bool Double;
  };
  for (const double r : {1e-6, 1.0, 1e6}) {
    for (const Row row : {Row{1e-13, true, true}, Row{-1e-13, true, true}, Row{1e-9, true, true},
                          Row{3e-9, false, false}, Row{-1e-9, true, false}}) {
      double plus = 0;
      double minus = 0;
      const double c = r * r * (1 + row.Off);
      EXPECT_EQ(QuadraticRoot(1, 1, -2 * r, c, plus), row.Found) << r << " " << row.Off;
      EXPECT_EQ(QuadraticRoot(-1, 1, -2 * r, c, minus), row.Found) << r << " " << row.Off;
      if (row.Double) {
        EXPECT_EQ(plus, r) << r << " " << row.Off;
        EXPECT_EQ(minus, r) << r << " " << row.Off;
      } else if (row.Off < 0) {
        EXPECT_GT(plus, r);
        EXPECT_LT(minus, r);
      }
    }
  }
}

// A tangent root whose vertex lies at 0: the coefficients cancel to
// nothing, and only the size of the terms C was made from tells rounding
// from a miss.
TEST(KelMath, QuadraticRootAtZeroTakesTheSizeOfItsTerms) {
  for (const double r : {1e-3, 1.0, 1e3}) {
    const double size = 2 * r * r;
    double root = 99;
    EXPECT_TRUE(QuadraticRoot(1, 1, 0, 1e-15 * size, root, size)) << r;
    EXPECT_EQ(root, 0);
    EXPECT_FALSE(QuadraticRoot(1, 1, 0, 1e-15 * size, root)) << r;
    EXPECT_FALSE(QuadraticRoot(1, 1, 0, 1e-6 * size, root, size)) << r;
  }
}

TEST(KelMath, SinCosEquationSolutionsSatisfyTheEquation) {
  double t1 = 0, t2 = 0;
  ASSERT_TRUE(SolveSinCosEquation(2, 1, -1, 0, t1, t2));
  for (double t : {t1, t2}) {
    EXPECT_NEAR(2 * std::sin(t) + std::cos(t) - 1, 0, 1e-12);
    EXPECT_LE(std::abs(t), pi);
  }
  EXPECT_GT(std::abs(t1 - t2), 0.1);
  // |C| beyond the amplitude, or no amplitude at all: no solution.
  EXPECT_FALSE(SolveSinCosEquation(1, 1, 2, 0, t1, t2));
  EXPECT_EQ(t1, 0);
  EXPECT_EQ(t2, 0);
  EXPECT_FALSE(SolveSinCosEquation(0, 0, 0, 0, t1, t2));
}

TEST(KelMath, AnglesNormaliseFromAStart) {
  EXPECT_NEAR(NormalizeAngleFrom(1, 1, 1 - 2 * pi, 1), 1, 1e-15);
  EXPECT_NEAR(NormalizeAngleFrom(1, 0, -0.5 * pi, 1), 1.5 * pi, 1e-15);
  // A scale of 0 never divides: only the plain turn is applied.
  EXPECT_NEAR(NormalizeAngleFrom(1, 0, -0.5 * pi, 0), 1.5 * pi, 1e-15);
}

TEST(KelMath, AngleInArcByMode) {
  bool onBoundary = false;
  // Arc from 0 to pi/2.
  EXPECT_TRUE(AngleInArc(0, 1, 0.5, 0, pi / 2, onBoundary));
  EXPECT_FALSE(onBoundary);
  EXPECT_TRUE(AngleInArc(0, 1, 0.5 - 2 * pi, 0, pi / 2, onBoundary));
  EXPECT_FALSE(AngleInArc(1, 1, 2, 0, pi / 2, onBoundary));
  struct Case {
    int mode;
    bool atStart;
  } cases[] = {{-1, false}, {0, false}, {1, true}, {2, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(AngleInArc(c.mode, 1, 0, 0, pi / 2, onBoundary), c.atStart) << "mode " << c.mode;
    EXPECT_TRUE(onBoundary);
  }
  // A full turn collapses onto its start: only the start is on the arc, as boundary.
  EXPECT_FALSE(AngleInArc(0, 1, 1, 0.5, 0.5 + 2 * pi, onBoundary));
  EXPECT_FALSE(AngleInArc(-1, 1, 0.5, 0.5, 0.5 + 2 * pi, onBoundary));
  EXPECT_TRUE(AngleInArc(1, 1, 0.5, 0.5, 0.5 + 2 * pi, onBoundary));
  EXPECT_TRUE(onBoundary);
}

// The one-turn shortcut of NormalizeAngleNear gives what the count of turns
// gives, to the bit: at the edges of one turn either way, at a turn and a
// half and at three, and between.
TEST(KelMath, OneTurnAwayNormalisesAsTheCountOfTurnsDoes) {
  const double references[] = {0.0, 1.0, -2.5, pi, -pi, 1e3};
  const double offsets[] = {pi,           std::nextafter(pi, 4.0), 1.5 * pi, 2 * pi,  2.5 * pi,
                            3 * pi,       std::nextafter(3 * pi, 0.0), std::nextafter(3 * pi, 10.0), 4 * pi, 1e-3 + pi};
  for (const double reference : references) {
    for (const double offset : offsets) {
      for (const double sign : {1.0, -1.0}) {
        const double angle = reference + sign * offset;
        const double byTurns = NormalizeAngleNearByTurns(reference, angle);
        const bool inRange = reference - pi <= angle && angle <= reference + pi;
        const double expected = inRange ? angle : byTurns;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(NormalizeAngleNear(reference, angle)),
                  std::bit_cast<std::uint64_t>(expected))
            << reference << " " << angle;
      }
    }
  }
}

// An arc made ready once answers every angle as AngleInArc does for it
// alone, and is made again for other numbers.
TEST(KelMath, AnArcMadeReadyAnswersAsAngleInArc) {
  struct Arc {
    double scale, start, end;
  } arcs[] = {{1, 0, pi / 2}, {10000, -3.0, 2.5}, {10000, 2.5, -3.0}, {1, 0.5, 0.5 + 2 * pi}, {0, 1, 1 - 2 * pi}};
  const double angles[] = {0.0, 0.5, 2.0, -3.0, 2.5, 2.5 + 2 * pi, -7.0, pi / 2, 0.5 - 2 * pi, 1.0};
  TklAngleArc ready;
  for (const Arc& arc : arcs) {
    const TklAngleArc& made = ReadyAngleArc(ready, arc.scale, arc.start, arc.end);
    EXPECT_EQ(made.End, NormalizeAngleFrom(1, arc.start, arc.end, arc.scale));
    for (const double angle : angles) {
      for (const int mode : {-1, 0, 1, 2}) {
        bool onBoundary = false;
        bool readyOnBoundary = true;
        const bool expected = AngleInArc(mode, arc.scale, angle, arc.start, arc.end, onBoundary);
        EXPECT_EQ(AngleInArc(mode, made, angle, readyOnBoundary), expected) << arc.start << " " << angle;
        EXPECT_EQ(readyOnBoundary, onBoundary) << arc.start << " " << angle;
      }
    }
  }
}

TEST(KelMath, ScalarHelpers) {
  EXPECT_DOUBLE_EQ(DegreesToRadians(180), pi);
  EXPECT_DOUBLE_EQ(RadiansToDegrees(pi / 2), 90);
  EXPECT_DOUBLE_EQ(TklUtility::DegToRad(90), pi / 2);
  EXPECT_DOUBLE_EQ(TklUtility::RadToDeg(pi), 180);
  EXPECT_NEAR(Tangent(pi / 4), 1, 1e-15);
  EXPECT_NEAR(Log10(1000), 3, 1e-15);
  int error = 0;
  EXPECT_NEAR(SafeLog10(7, error, 100), 2, 1e-15);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(SafeLog10(7, error, 5e-10), 0);
  EXPECT_EQ(error, 7);
  error = 0;
  EXPECT_EQ(SafeLog10(8, error, -1), 0);
  EXPECT_EQ(error, 8);
  double s = 0, c = 0;
  SinCos(pi / 6, s, c);
  EXPECT_NEAR(s, 0.5, 1e-15);
  EXPECT_NEAR(c, std::sqrt(3) / 2, 1e-15);
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelMathTest
