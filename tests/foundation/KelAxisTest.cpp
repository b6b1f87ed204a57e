/*
 * Checks the axis record: its placement and surface points, comparison and reversal, the twist
 * between two axes, moves by matrix and by Euler transform, and the crossing of two centre lines.
 * An axis is made from a start, a point that gives its direction and an end that may lie off that
 * direction, while an angle offset settles where angle 0 lies on the surface. Geometry is mostly
 * compared within a tolerance, but results that may be kept or reached by a shorter path are
 * compared exactly with those computed the long way.
 */
#include "foundation/KelAxis.h"
#include "foundation/KelAxisTwist.h"
#include "foundation/KelMath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>
#include <vector>

namespace arc_test_KelAxisTest {
namespace {

namespace {

// The tolerance is absolute, and the fourth coordinate of the point is not compared.
void ExpectPoint(const TqmPointRec& p, double x, double y, double z) {
  EXPECT_NEAR(p.X, x, 1e-12);
  EXPECT_NEAR(p.Y, y, 1e-12);
  EXPECT_NEAR(p.Z, z, 1e-12);
}

TEST(TqmAxisRec, AStraightAxisAlongX) {
  TqmAxisRec axis{};
  axis.MakeFromTwoPoints({0, 0, 0, 1}, {10, 0, 0, 1});
  EXPECT_TRUE(axis.Placement().SameAs(IdentityMatrix));
  EXPECT_FALSE(axis.EndOffAxis());
  // The arguments are the fraction of the length, the angle and the radius. Half of 10 gives X =
  // 5; angle 0 points to +Z, hence (5, 0, 2), and a quarter turn leads to -Y, hence (5, -2, 0).
  ExpectPoint(axis.PointAtFraction(0.5, 0, 2), 5, 0, 2);
  ExpectPoint(axis.PointAtFraction(0.5, std::numbers::pi / 2, 2), 5, -2, 0);
  EXPECT_TRUE(axis.AxisVector(0).SameAs(axis.AxisVector(1)));
  const TqmMatrixRec outStart = axis.OutwardPlacementAtEnd(false);
  // Outward at the start runs against the axis, so the X direction in row 0 is -1; at the end it
  // is +1. Row 3 holds the position, here X = 10.
  EXPECT_NEAR(outStart.M[0][0], -1.0, 1e-12);
  const TqmMatrixRec outEnd = axis.OutwardPlacementAtEnd(true);
  EXPECT_NEAR(outEnd.M[0][0], 1.0, 1e-12);
  EXPECT_NEAR(outEnd.M[3][0], 10.0, 1e-12);
}

TEST(TqmAxisRec, DistancesRunAlongTheAxisTowardsAnOffsetEnd) {
  TqmAxisRec axis{};
  axis.MakeFromThreePoints({0, 0, 0, 1}, {10, 0, 0, 1}, {10, 3, 0, 1}, 0);
  EXPECT_TRUE(axis.EndOffAxis());
  // The end lies 3 beside the axis. Distance 5 is half of the axis length 10, so the centre has
  // moved sideways by half of the offset, 1.5.
  ExpectPoint(axis.PointAtDistance(5, 0, 0), 5, 1.5, 0);
}

TEST(TqmAxisRec, FlagsComparisonAndReversal) {
  TqmAxisRec a{};
  a.MakeFromThreePoints({1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}, 0);
  EXPECT_TRUE(a.IsModified());
  a.SetModified(false);
  TqmAxisRec b{};
  b.Assign(a);
  // Assign marks its target as modified although the flag of a was just cleared. SameAs ignores
  // that flag, and it takes an offset of a full turn as equal to 0.
  EXPECT_TRUE(b.IsModified());
  b.SetAngleOffset(2 * std::numbers::pi);
  EXPECT_TRUE(a.SameAs(b));
  b.SetPointFromRec(0x82, {3, 0, 1e-3, 1});
  EXPECT_FALSE(a.SameAs(b));
  // The reversed axis runs from the old end 3 to the old start 1, which becomes both axis point
  // and end; the old axis point 2 is dropped. Reversing does not set the modified flag.
  a.Reverse();
  EXPECT_EQ(a.Start, (TqmXYZArray{3, 0, 0}));
  EXPECT_EQ(a.AxisPoint, (TqmXYZArray{1, 0, 0}));
  EXPECT_EQ(a.End, (TqmXYZArray{1, 0, 0}));
  EXPECT_FALSE(a.IsModified());
}

// Placements and twists are kept for the last few axes asked for: one axis
// record changed in place, and more axes in turn than are kept, each still
// answer exactly what the frame along the axis and a fresh record give.
TEST(TqmAxisRec, PlacementsAndTwistsFollowEveryChangeOfTheAxis) {
  TqmAxisRec axis{};
  TqmAxisRec other{};
  other.MakeFromThreePoints({5, 5, 0, 1}, {5, 15, 2, 1}, {5, 15, 2, 1}, 0.7);
  std::vector<double> twists;
  for (int round = 0; round < 3; ++round) {
    for (int k = 0; k < 20; ++k) {
      // -0 and 0 are told apart: the frame may differ in the sign of a zero.
      const double x = k % 2 == 0 ? 0.0 : -0.0;
      // The record is refilled at the same address each time, so a kept result must be recognised
      // by the contents of the axis and not by its address.
      axis.MakeFromThreePoints({x, 0, 0, 1}, {10, 0.5 * k, 0, 1}, {10, 0.5 * k, 1, 1}, 0.1 * k);
      const TqmMatrixRec fresh = TqmMatrixRec{}.MakeFrameAlongRolled(axis.GetPointRec(0), axis.AxisVector(0), 0.1 * k);
      const TqmMatrixRec placement = axis.Placement();
      // Comparing bytes tells -0 from 0, which a comparison with == would treat as equal.
      EXPECT_EQ(std::memcmp(&placement, &fresh, sizeof fresh), 0) << round << " " << k;
      // The twist of the same pair comes out the same after the others.
      const double twist = AxisRecRelativeTwist(other, axis);
      // The first round records 20 twists. The two later rounds must meet the same values, whether
      // they come from a kept result or are computed again.
      if (round == 0) twists.push_back(twist);
      EXPECT_EQ(twist, twists[static_cast<std::size_t>(k)]) << round << " " << k;
    }
  }
}

// The twist read from a frame fitted already is the twist fitted afresh, to
// the bit, for axes turned every way (parallel, crossing, skew, reversed).
TEST(TqmAxisRec, TwistInAFittedFrameIsTheRelativeTwist) {
  struct Pair {
    TqmXYZTriple A, B;
    double OffsetA, OffsetB;
  };
  const std::vector<Pair> pairs{
      {{{{0, 0, 0}, {300, 0, 0}, {300, 0, 0}}}, {{{300, 0, 0}, {300, 300, 0}, {300, 300, 0}}}, 0.0, 0.0},
      {{{{300, 0, 0}, {300, 300, 0}, {300, 300, 0}}}, {{{0, 0, 0}, {300, 0, 0}, {300, 0, 0}}}, 0.3, -1.2},
      {{{{0, 0, 0}, {0, 0, 500}, {0, 0, 500}}}, {{{0, 0, 500}, {0, 0, 900}, {0, 0, 900}}}, 2.0, 0.5},
      {{{{1, 2, 3}, {40, -7, 19}, {40, -7, 25}}}, {{{-5, 30, 2}, {12, 11, -40}, {12, 11, -40}}}, -0.7, 3.0},
      {{{{600, 300, 0}, {300, 300, 0}, {300, 300, 0}}}, {{{300, 300, 0}, {300, 0, 0}, {300, 0, 0}}}, 0.0, 0.0},
  };
  for (const Pair& p : pairs) {
    TqmAxisRec a{};
    TqmAxisRec b{};
    a.MakeFromThreePoints({p.A[0][0], p.A[0][1], p.A[0][2], 1}, {p.A[1][0], p.A[1][1], p.A[1][2], 1},
                          {p.A[2][0], p.A[2][1], p.A[2][2], 1}, p.OffsetA);
    b.MakeFromThreePoints({p.B[0][0], p.B[0][1], p.B[0][2], 1}, {p.B[1][0], p.B[1][1], p.B[1][2], 1},
                          {p.B[2][0], p.B[2][1], p.B[2][2], 1}, p.OffsetB);
    TqmEulerTransformRec frame{};
    TqmXYZTriple moved{};
    // The order matters: the first fit lays the points of A on the X axis, and the second takes
    // that same frame and settles its remaining turn about X from the points of B.
    FitEulerTransformToXAxis(p.A, moved, frame);
    FitEulerTransformXAngle(p.B, moved, frame);
    const double twist = AxisRecTwistInFrame(frame, b);
    const double fitted = AxisRecRelativeTwist(a, b);
    // OffsetA never enters the frame, which is fitted from points alone. Equal bits therefore also
    // show that the relative twist does not depend on the angle offset of the first axis, for
    // instance 0.3 in the second pair.
    EXPECT_EQ(std::memcmp(&twist, &fitted, sizeof twist), 0) << twist << " " << fitted;
    TqmAxisRec turned{};
    b.TransformedBy(frame.ToMatrix(), turned);
    // The offset computed on its own must match the one stored when the whole axis is transformed,
    // so callers that need only the angle get the same bits.
    const double offset = AxisRecTransformedAngleOffset(b, frame.ToMatrix());
    EXPECT_EQ(std::memcmp(&offset, &turned.AngleOffset, sizeof offset), 0);
  }
}

TEST(TqmAxisRec, TransformsCarryTheAngleReference) {
  TqmAxisRec axis{};
  axis.MakeFromThreePoints({0, 0, 0, 1}, {10, 0, 0, 1}, {10, 0, 0, 1}, 0.4);
  TqmMatrixRec m{};
  TqmAxisRec moved{};
  axis.TransformedBy(m.MakeTranslationXYZ(1, 2, 3), moved);
  EXPECT_NEAR(moved.AngleOffset, 0.4, 1e-12);
  EXPECT_EQ(moved.Start, (TqmXYZArray{1, 2, 3}));
  axis.TransformedBy(m.MakeRotationX(0.3), moved);
  // Turning by 0.3 about the axis itself takes the offset from 0.4 to 0.1. It is normalised near
  // 0.1 first, since it may come out a whole turn away.
  EXPECT_NEAR(NormalizeAngleNear(0.1, moved.AngleOffset), 0.1, 1e-12);
  // Every surface point keeps its angle: the moved point at angle a is the
  // old point at angle a, moved.
  for (double a : {0.0, 1.0, 2.5}) {
    const TqmPointRec expected = m.MakeRotationX(0.3).TransformPoint(axis.PointAtFraction(0.5, a, 2));
    ExpectPoint(moved.PointAtFraction(0.5, a, 2), expected.X, expected.Y, expected.Z);
  }
}

TEST(TqmAxisRec, AnEulerMoveKeepsTheAngleReference) {
  TqmAxisRec axis{};
  axis.MakeFromThreePoints({0, 0, 0, 1}, {10, 0, 0, 1}, {10, 0, 0, 1}, 0.4);
  TqmEulerTransformRec shift{};
  axis.ApplyEulerTransform(shift.MakeTranslation({1, 2, 3}));
  EXPECT_EQ(axis.Start, (TqmXYZArray{1, 2, 3}));
  EXPECT_NEAR(axis.AngleOffset, 0.4, 1e-12);
}

TEST(TqmAxisRec, CrossingOfTwoCentreLines) {
  TqmAxisRec a{};
  a.MakeFromTwoPoints({0, 0, 0, 1}, {10, 0, 0, 1});
  TqmAxisRec b{};
  b.MakeFromTwoPoints({5, -5, 3, 1}, {5, 5, 3, 1});
  TqmXYZArray pa{};
  TqmXYZArray pb{};
  // The lines pass each other without meeting: a runs along X at Z = 0, b along Y at X = 5 and Z =
  // 3. The results are the nearest points, one on each line and 3 apart.
  a.CrossingWith(b, pa, pb);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(pa[static_cast<std::size_t>(k)], (TqmXYZArray{5, 0, 0})[static_cast<std::size_t>(k)], 1e-9);
    EXPECT_NEAR(pb[static_cast<std::size_t>(k)], (TqmXYZArray{5, 0, 3})[static_cast<std::size_t>(k)], 1e-9);
  }
  TqmXYZArray normal{};
  EXPECT_TRUE(a.CrossingAndNormalWith(b, pa, pb, normal));
  EXPECT_NEAR(pa[0], 5, 1e-9);
}

}  // namespace

TEST(TqmAxisRec, AnEulerMoveKeepsTheSurfacePointsOfAnAxisAwayFromTheOrigin) {
  TqmAxisRec axis{};
  axis.MakeFromThreePoints({5, 7, -2, 1}, {15, 9, -1, 1}, {15, 9, -1, 1}, 0.4);
  TqmEulerTransformRec move{};
  move.MakeFromTwoPoints({-3, 4, 1}, {2, 4, 6});
  // ApplyEulerTransform changes the axis in place, so a copy is needed to compute the old surface
  // points. Each of them, moved by the transform, must be the new point at the same angle.
  const TqmAxisRec before = axis;
  axis.ApplyEulerTransform(move);
  for (double a : {0.0, 1.0, 2.5}) {
    const TqmPointRec old = before.PointAtFraction(0.5, a, 2);
    const TqmXYZArray expected = move.TransformPoint(TqmXYZArray{old.X, old.Y, old.Z});
    ExpectPoint(axis.PointAtFraction(0.5, a, 2), expected[0], expected[1], expected[2]);
  }
}

}  // namespace
}  // namespace arc_test_KelAxisTest
