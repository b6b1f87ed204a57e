/*
 * Pins the numeric rules of TqmVectorRec and TqmPointRec: lengths and normalising, angles,
 * parallel tests, quadrants, point arithmetic, indexed coordinates and the tolerance of SameAs.
 * The tests share no state; they build their values through V and P and compare them with helpers
 * such as SameVector and SamePoint or with gtest's own checks. Where one rule has several cases,
 * they stand in a local table whose loop streams the input, so a failure names its row.
 */
#include "foundation/KelVector.h"

#include "GeometryExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace arc_test_KelVectorTest {
namespace {

namespace {

constexpr double pi = std::numbers::pi;

TqmVectorRec V(double x, double y, double z) { return TqmVectorRec{}.Make(x, y, z); }
TqmPointRec P(double x, double y, double z) { return TqmPointRec{}.Make(x, y, z); }

TEST(KelVector, ShortVectorsNormaliseToZero) {
  EXPECT_TRUE(SameVector(V(0, 0, 0).Normalized(), 0, 0, 0));
  // A length of 1e-10 counts as zero, so the vector is not blown up to length 1.
  EXPECT_TRUE(SameVector(V(1e-10, 0, 0).Normalized(), 0, 0, 0));
  EXPECT_TRUE(SameVector(V(0, 3, 4).Normalized(), 0, 0.6, 0.8));
  // A negative length turns the vector round: (0, 3, 4) has length 5, so -10 scales it by -2.
  EXPECT_TRUE(SameVector(V(0, 3, 4).WithLength(-10), 0, -6, -8));
  EXPECT_TRUE(SameVector(V(0, 0, 0).WithLength(5), 0, 0, 0));
  // The limit for zero lies between 5e-10 and 2e-9.
  EXPECT_TRUE(V(5e-10, 0, 0).IsZero());
  EXPECT_FALSE(V(2e-9, 0, 0).IsZero());
}

// Components whose squares leave the range of a double still give their
// length, and a vector that is not zero never normalises to zero.
TEST(KelVector, LengthsBeyondTheSquaresRange) {
  struct Case {
    TqmVectorRec v;
    double length;
  } cases[] = {
      {V(1e155, 0, 0), 1e155},
      {V(3e200, -4e200, 0), 5e200},
      {V(0, 0, -1.7976931348623157e308), 1.7976931348623157e308},
      {V(3e-170, 4e-170, 0), 5e-170},
      {V(3, 4, 12), 13},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(c.v.Length(), c.length) << c.length;
    // The row of length 5e-170 has an exact length and yet counts as zero, so it must skip these
    // two checks.
    if (c.length > 1) {
      EXPECT_FALSE(c.v.IsZero()) << c.length;
      EXPECT_NEAR(c.v.Normalized().Length(), 1, 1e-15) << c.length;
    }
  }
  EXPECT_TRUE(SameVector(V(1e200, 0, 0).Normalized(), 1, 0, 0));
  EXPECT_TRUE(SameVector(V(0, -1e300, 1e300).Normalized(), 0, -std::sqrt(0.5), std::sqrt(0.5)));
  // Below the range a vector is zero, as any short one is.
  EXPECT_TRUE(V(1e-170, 0, 0).IsZero());
  EXPECT_TRUE(SameVector(V(1e-170, 0, 0).Normalized(), 0, 0, 0));
}

TEST(KelVector, AnglesBetweenVectors) {
  // A zero vector has no direction; its row fixes the angle at 0. Lengths play no part: (2, 0, 0)
  // and (3, 0, 0) also give 0.
  struct Case {
    TqmVectorRec a, b;
    double angle;
  } cases[] = {
      {V(1, 0, 0), V(-1, 0, 0), pi},       {V(1, 0, 0), V(0, 0, 0), 0},     {V(1, 0, 0), V(0, 5, 0), pi / 2},
      {V(2, 0, 0), V(3, 0, 0), 0},         {V(1, 1, 0), V(1, 0, 0), pi / 4},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.a.AngleTo(c.b), c.angle, 1e-9) << c.a.X << c.a.Y << c.a.Z;
  // The right angle itself still counts as within.
  EXPECT_TRUE(V(1, 0, 0).IsWithinRightAngleOf(V(0, 1, 0)));
  EXPECT_FALSE(V(1, 0, 0).IsWithinRightAngleOf(V(-1, 1, 0)));
}

TEST(KelVector, DirectionsAndParallels) {
  EXPECT_TRUE(V(2, 0, 0).SameDirection(V(1, 0, 0)));
  EXPECT_FALSE(V(-2, 0, 0).SameDirection(V(1, 0, 0)));
  EXPECT_TRUE(V(1, 0, 0).IsParallelTo(V(-3, 0, 0)));
  // Two zero vectors share a direction, but a zero vector is not parallel to one that has a
  // length.
  EXPECT_TRUE(V(0, 0, 0).SameDirection(V(0, 0, 0)));
  EXPECT_FALSE(V(1, 0, 0).IsParallelTo(V(0, 0, 0)));
  TqmVectorRec n = V(0, 0, 0);
  EXPECT_TRUE(V(1, 0, 0).TryCross(V(0, 1, 0), n));
  EXPECT_TRUE(SameVector(n, 0, 0, 1));
  // Opposite vectors span no plane, so TryCross reports false.
  EXPECT_FALSE(V(1, 0, 0).TryCross(V(-2, 0, 0), n));
  // Cross leaves the result's W as it was.
  TqmVectorRec kept{0, 0, 0, 7};
  V(0, 1, 0).Cross(V(0, 0, 1), kept);
  EXPECT_EQ(kept.X, 1);
  EXPECT_EQ(kept.W, 7);
}

TEST(KelVector, QuadrantsIncludeTheirUpperBound) {
  // A direction on a border belongs to the lower quadrant: (0, 1) at pi / 2 is still 0. Y = -1e-12
  // lies just past pi and still gives 1, so the border has a tolerance.
  struct Case {
    TqmVectorRec v;
    int quadrant;
  } cases[] = {
      {V(1, 0, 0), 0}, {V(0, 1, 0), 0}, {V(-1, 1, 0), 1}, {V(-1, -1e-12, 0), 1}, {V(-1, -1, 0), 2}, {V(1, -1, 0), 3},
  };
  for (const auto& c : cases) EXPECT_EQ(c.v.QuadrantXY(), c.quadrant) << c.v.X << ", " << c.v.Y;
  EXPECT_NEAR(V(0, -1, 0).AngleAboutX(), pi / 2, 1e-15);
  EXPECT_NEAR(V(-1, 0, 5).AngleXY(), pi, 1e-15);
}

TEST(KelVector, PointsCarryWOne) {
  const TqmPointRec a = P(1, 2, 3);
  EXPECT_TRUE(SamePoint(a.Plus(V(1, 1, 1)), 2, 3, 4));
  EXPECT_TRUE(SameVector(a.VectorTo(P(4, 6, 3)), 3, 4, 0));
  // The argument as seen from a: (4 - 1, 6 - 2, 3 - 3).
  EXPECT_TRUE(SamePoint(a.RelativeOf(P(4, 6, 3)), 3, 4, 0));
  EXPECT_DOUBLE_EQ(a.DistanceTo(P(4, 6, 3)), 5);
  // The offset from the centre, (0, 2, 3), doubles to (0, 4, 6) and is added to (1, 0, 0) again.
  EXPECT_TRUE(SamePoint(a.ScaledAbout(P(1, 0, 0), 2), 1, 4, 6));
  EXPECT_TRUE(SamePoint(a.Lerp(P(3, 2, 3), 0.25), 1.5, 2, 3));
  EXPECT_TRUE(SamePoint(P(1, 0, 0).RotatedAboutZ(pi / 2), 0, 1, 0));
  EXPECT_TRUE(SamePoint(TqmPointRec{}.MakeFrom2D(Tqm2DPoint::Make(5, 6)), 5, 6, 0));
  EXPECT_TRUE(SameVector(a.AsVector(), 1, 2, 3));
  // Only W differs here, 1 against 0, and that is enough.
  EXPECT_FALSE(P(0, 0, 0).SameAs(TqmPointRec{0, 0, 0, 0}));
}

TEST(KelVector, CoordinatesByIndex) {
  TqmPointRec p = P(1, 2, 3);
  EXPECT_EQ(p.Coordinate(XAxisIndex), 1);
  EXPECT_EQ(p.Coordinate(ZAxisIndex), 3);
  // Index 3 does not reach W, which is 1 here; an index outside the axes reads 0, and writing to
  // one changes nothing.
  EXPECT_EQ(p.Coordinate(3), 0);
  p.SetCoordinate(YAxisIndex, 9);
  p.SetCoordinate(-1, 9);
  p.SetCoordinate(3, 9);
  EXPECT_TRUE(SamePoint(p, 1, 9, 3));
  TqmXYZArray a{};
  p.ToArray(a);
  EXPECT_TRUE(SameXYZ(a, 1, 9, 3));
  EXPECT_TRUE(SameVector(TqmVectorRec{}.MakeFromArray(a), 1, 9, 3));
  EXPECT_TRUE(SameVector(TqmVectorRec{}.MakeFromAngle(pi / 2), 0, 1, 0));
}

// Many expectations elsewhere rest on SameAs: each of the four components on
// its own decides, and the tolerance 1e-9 is absolute and strict.
TEST(KelVector, PointsAreTheSameWithinOneBillionthInEachComponentStrictly) {
  struct Case {
    double Offset;
    bool Same;
  } cases[] = {{0, true}, {0.5e-9, true}, {-0.5e-9, true}, {0.999e-9, true}, {1e-9, false}, {-1e-9, false}, {2e-9, false}};
  for (int index = 0; index < 4; ++index) {
    for (const Case& c : cases) {
      // All four components start at 0 so that the difference is the offset itself; next to 1,
      // rounding could move it across the strict limit.
      const TqmPointRec base{0, 0, 0, 0};
      TqmPointRec moved = base;
      (index == 0 ? moved.X : index == 1 ? moved.Y : index == 2 ? moved.Z : moved.W) = c.Offset;
      EXPECT_EQ(moved.SameAs(base), c.Same) << index << " " << c.Offset;
      EXPECT_EQ(base.SameAs(moved), c.Same) << index << " " << c.Offset;
    }
  }
  // Away from zero the tolerance stays absolute.
  EXPECT_TRUE(P(1000, -2000, 3000).SameAs(P(1000 + 4e-10, -2000 - 4e-10, 3000 + 4e-10)));
  EXPECT_FALSE(P(1000, -2000, 3000).SameAs(P(1000, -2000, 3000 + 2e-9)));
}

// Directions at a thousandth of a radian apart and more are told apart
// without their unit vectors; every answer stays the one the unit vectors
// give, near parallel (down to the tolerance), far apart and at any size.
TEST(KelVector, ParallelTestAgreesWithTheUnitVectors) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(-1, 1);
  int parallel = 0;
  for (int k = 0; k < 2000; ++k) {
    const TqmVectorRec a = V(unit(random), unit(random), unit(random));
    // The tilt runs through the thirteen powers of ten from 1e-12 to 1, from pairs well inside the
    // tolerance to pairs far apart.
    const double tilt = std::pow(10.0, -12 + k % 13);
    const double size = k % 5 == 0 ? 1e-4 : (k % 5 == 1 ? 3.0 : 1.0);
    // The unit vector of a, pushed aside by at most the tilt in each component, then brought to
    // one of three sizes.
    TqmVectorRec b = a.Normalized().Plus(V(unit(random), unit(random), unit(random)).Scaled(tilt)).Scaled(size);
    if (k % 2 == 1) b = b.Negated();
    // Parallel includes opposite, hence the second try with b turned round; odd k produce such
    // pairs.
    const bool expected = a.SameDirection(b) || a.SameDirection(b.Negated());
    EXPECT_EQ(a.IsParallelTo(b), expected) << k;
    parallel += expected ? 1 : 0;
  }
  // Without enough parallel pairs, an IsParallelTo that answered false throughout could pass
  // almost unnoticed.
  EXPECT_GT(parallel, 100);
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelVectorTest
