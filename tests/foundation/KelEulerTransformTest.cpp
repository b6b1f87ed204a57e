/*
 * These tests check a transform held as a translation and three angles, mostly by mapping points
 * whose images are known. The fitting functions are called on an empty record and return the
 * fitted one, which carries world points into the local frame. Vectors take only the turns, points
 * also the move. Free functions for coordinate pairs, triples and common normals are checked
 * alongside. The last test ties the parts together by comparing the matrix, the inverse and the
 * compositions on seeded random transforms.
 */
#include "foundation/KelEulerTransform.h"

#include "foundation/KelDistance.h"
#include "GeometryExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace arc_test_KelEulerTransformTest {
namespace {

namespace {

constexpr double pi = std::numbers::pi;

// A result of 0 means perpendicular, which is how the common normal is checked below.
double Dot(const TqmXYZArray& a, const TqmXYZArray& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The first point goes to the origin and the second onto +X at its own distance, so (1, 1, 3), 2
// away from (1, 1, 1), lands on (2, 0, 0). A third point turns into the local XY plane on the -Y
// side: (1, 5, 0) becomes (1, -5, 0).
TEST(KelEulerTransform, FittingTwoAndThreePoints) {
  const TqmEulerTransformRec two = TqmEulerTransformRec{}.MakeFromTwoPoints({1, 1, 1}, {1, 1, 3});
  EXPECT_TRUE(SameXYZ(two.TransformPoint({1, 1, 3}), 2, 0, 0));
  EXPECT_TRUE(SameXYZ(two.TransformPoint({1, 1, 1}), 0, 0, 0));
  const TqmEulerTransformRec three = TqmEulerTransformRec{}.MakeFromThreePoints({0, 0, 0}, {2, 0, 0}, {1, 5, 0});
  EXPECT_TRUE(SameXYZ(three.TransformPoint({1, 5, 0}), 1, -5, 0));
  // A third point on the line AB leaves the turn about X at 0.
  const TqmEulerTransformRec onLine = TqmEulerTransformRec{}.MakeFromThreePoints({0, 0, 0}, {2, 0, 0}, {7, 0, 0});
  EXPECT_EQ(onLine.AngleX, 0);
  const TqmEulerTransformRec general = TqmEulerTransformRec{}.MakeFromThreePoints({1, 2, 3}, {4, -2, 3}, {0, 0, 9});
  EXPECT_TRUE(SameXYZ(general.TransformPoint({1, 2, 3}), 0, 0, 0));
  // The second point lies (3, -4, 0) from the first, which is 5 long, hence (5, 0, 0).
  EXPECT_TRUE(SameXYZ(general.TransformPoint({4, -2, 3}), 5, 0, 0));
  const TqmXYZArray c = general.TransformPoint({0, 0, 9});
  EXPECT_NEAR(c[2], 0, 1e-12);
  EXPECT_LT(c[1], 0);
}

TEST(KelEulerTransform, AxisAndDirection) {
  const TqmEulerTransformRec f = TqmEulerTransformRec{}.MakeFromAxisAndDirection({0, 0, 0}, {0, 0, 4}, {0, 3, 9}, {0, 3, 2});
  EXPECT_TRUE(SameXYZ(f.TransformPoint({0, 0, 4}), 4, 0, 0));
  // The direction from D to C is along the axis; (1, 0, 0) seen along the new X turns onto +Y.
  const TqmEulerTransformRec g = TqmEulerTransformRec{}.MakeFromAxisAndDirection({0, 0, 0}, {0, 0, 4}, {1, 0, 0}, {0, 0, 0});
  TqmXYZArray v{1, 0, 0};
  // TransformVector changes its argument in place. The direction lands on +Y, the opposite side
  // from the third point of MakeFromThreePoints.
  g.TransformVector(v);
  EXPECT_TRUE(SameXYZ(v, 0, 1, 0));
}

TEST(KelEulerTransform, RotationsAndTranslations) {
  EXPECT_TRUE(SameXYZ(TqmEulerTransformRec{}.MakeRotation(2, pi / 2).TransformPoint({1, 0, 0}), 0, 1, 0));
  EXPECT_TRUE(SameXYZ(TqmEulerTransformRec{}.MakeRotation(0, pi / 2).TransformPoint({0, 1, 0}), 0, 0, 1));
  // A positive turn about Y takes +X to +Z, against the right-hand rule that the turns about X and
  // Z follow. Changing this sign would alter the meaning of stored angles.
  EXPECT_TRUE(SameXYZ(TqmEulerTransformRec{}.MakeRotation(1, pi / 2).TransformPoint({1, 0, 0}), 0, 0, 1));
  // The high bit of the axis index is ignored, so this is the turn about Z again. Index 5 on the
  // next line names no axis and leaves the point where it is.
  EXPECT_TRUE(SameXYZ(TqmEulerTransformRec{}.MakeRotation(0x80 | 2, pi / 2).TransformPoint({1, 0, 0}), 0, 1, 0));
  EXPECT_TRUE(SameXYZ(TqmEulerTransformRec{}.MakeRotation(5, pi / 2).TransformPoint({1, 0, 0}), 1, 0, 0));
  const TqmEulerTransformRec moved = TqmEulerTransformRec{}.MakeTranslation({1, 2, 3});
  EXPECT_TRUE(SameXYZ(moved.TransformPoint({1, 1, 1}), 2, 3, 4));
  TqmXYZArray v{1, 1, 1};
  moved.TransformVector(v);
  EXPECT_TRUE(SameXYZ(v, 1, 1, 1));
}

TEST(KelEulerTransform, CoordinatePairsTurnInPolarForm) {
  double u = 0, v = 0;
  // A pair at the origin has no direction to turn, and must stay exactly 0 whatever the angle.
  RotateCoordinatePair(u, v, 1.3);
  EXPECT_EQ(u, 0);
  EXPECT_EQ(v, 0);
  u = 2;
  RotateCoordinatePair(u, v, pi / 2);
  EXPECT_NEAR(u, 0, 1e-15);
  EXPECT_NEAR(v, 2, 1e-15);
  TqmXYZTriple t = MakeReferenceXYZTriple();
  RotateXYZTripleInPlane(1, t, pi / 2);
  EXPECT_TRUE(SameXYZ(t[1], 0, 0, 1));
  EXPECT_TRUE(SameXYZ(t[2], 0, -1, 1));
  // Index 3 names no plane, so the triple keeps the values of the turn before.
  RotateXYZTripleInPlane(3, t, pi / 2);
  EXPECT_TRUE(SameXYZ(t[1], 0, 0, 1));
  // The vector is multiplied by the factor before it is added, so -1 moves the triple back by (1,
  // 1, 1). The translation below undoes that, and the third point is at (0, -1, 1) again.
  OffsetXYZTriple(-1, {1, 1, 1}, t);
  EXPECT_TRUE(SameXYZ(t[0], -1, -1, -1));
  EXPECT_TRUE(SameXYZ(TranslateXYZTriple(t, {1, 1, 1})[2], 0, -1, 1));
}

TEST(KelEulerTransform, RadialPointsAndTheCommonNormal) {
  // The local X axis along world +Y: angle 0 on the transform's local +Z.
  const TqmEulerTransformRec f = TqmEulerTransformRec{}.MakeFromTwoPoints({0, 0, 0}, {0, 5, 0});
  const TqmXYZArray r = f.RadialPointAboutX({0, 0, 0}, 0, 2);
  // The point must be 2 from the centre and have no part along the axis, which is world Y here.
  EXPECT_NEAR(std::hypot(r[0], r[1], r[2]), 2, 1e-12);
  EXPECT_NEAR(r[1], 0, 1e-12);
  EXPECT_TRUE(SameXYZ(f.RadialPoint({0, 0, 0}, 0, 2), r[0], r[1], r[2]));

  double angle = 0;
  EXPECT_TRUE(AngleOfPointAboutLineXYZ({0, 0, 0}, {1, 0, 0}, {3, -2, 0}, angle));
  EXPECT_NEAR(angle, pi / 2, 1e-12);
  // A point on the line has no angle about it, and neither has any point about a line of length 0.
  // Both are told by the return value.
  EXPECT_FALSE(AngleOfPointAboutLineXYZ({0, 0, 0}, {1, 0, 0}, {3, 0, 0}, angle));
  EXPECT_FALSE(AngleOfPointAboutLineXYZ({1, 1, 1}, {1, 1, 1}, {3, 0, 0}, angle));

  struct Case {
    TqmXYZArray a, b, c, d;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {5, -1, 2}, {5, 1, 2}},
      {{1, 2, 3}, {4, -1, 2}, {0, 5, 1}, {2, 2, 7}},
      {{0, 0, 0}, {10, 0, 0}, {4, 0, 3}, {14, 0, 3}},
  };
  for (const auto& c : cases) {
    TqmXYZArray p{}, q{}, n{};
    ClosestPointsAndCommonNormalXYZ(c.a, c.b, c.c, c.d, p, q, n);
    EXPECT_NEAR(std::hypot(n[0], n[1], n[2]), 1, 1e-12);
    EXPECT_NEAR(Dot(n, VectorFromToXYZ(c.a, c.b)), 0, 1e-9);
    // The last case has parallel lines. There a normal to the first line is a normal to the second
    // as well, so the check above already covers it.
    if (LinesParallelXYZ(c.a, c.b, c.c, c.d) == 0) {
      EXPECT_NEAR(Dot(n, VectorFromToXYZ(c.c, c.d)), 0, 1e-9);
    }
  }
}

// A few hundred seeded transforms and points: the matrix form agrees with
// the turn-by-turn mapping, and a transform followed by its inverse, or
// composed with it, gives every point back.
TEST(KelEulerTransform, MatrixInverseAndCompositionAgreeOnRandomCases) {
  // The fixed seed repeats the same cases in every run, so a reported case number can be traced
  // again.
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> coordinate(-100, 100);
  std::uniform_real_distribution<double> angle(-pi, pi);
  // Braces evaluate their elements from left to right, so the random numbers go to X, Y and Z in a
  // fixed order.
  auto point = [&] { return TqmXYZArray{coordinate(random), coordinate(random), coordinate(random)}; };
  constexpr double tolerance = 1e-9;
  for (int i = 0; i < 300; ++i) {
    TqmEulerTransformRec f;
    f.Translation = point();
    f.AngleX = angle(random);
    f.AngleY = angle(random);
    f.AngleZ = angle(random);
    const TqmEulerTransformRec inverse = f.Inverse();
    const TqmEulerTransformRec identity = f.Then(inverse);
    // ThenInverseOf must agree with composing with a separately made inverse, so applying it to f
    // itself also gives the identity.
    const TqmEulerTransformRec undone = f.ThenInverseOf(f);
    const TqmMatrixRec matrix = f.ToMatrix();
    for (int j = 0; j < 3; ++j) {
      const TqmXYZArray p = point();
      const TqmXYZArray mapped = f.TransformPoint(p);
      const TqmPointRec byMatrix = matrix.TransformPoint(TqmPointRec{}.MakeFromXYZ(p));
      // ASSERT ends the test at the first disagreement, where EXPECT could report hundreds of
      // them.
      ASSERT_TRUE(SamePoint(byMatrix, mapped[0], mapped[1], mapped[2], tolerance)) << "case " << i;
      ASSERT_TRUE(SameXYZ(inverse.TransformPoint(mapped), p[0], p[1], p[2], tolerance)) << "case " << i;
      ASSERT_TRUE(SameXYZ(identity.TransformPoint(p), p[0], p[1], p[2], tolerance)) << "case " << i;
      ASSERT_TRUE(SameXYZ(undone.TransformPoint(p), p[0], p[1], p[2], tolerance)) << "case " << i;
    }
  }
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelEulerTransformTest
