/*
 * Checks circles and arcs against points and tangents worked out by hand. A shape is built from a
 * centre, an axis and a start direction or point, then evaluated at angles, offsets or lengths.
 * Positive angles turn right-handed about the axis, and an arc whose end angle is below its start
 * angle runs the other way. The tests share no state, and most use simple axes so that the
 * expected coordinates can be read off directly.
 */
#include "foundation/KelArc.h"

#include "GeometryExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace arc_test_KelArcTest {
namespace {

namespace {

constexpr double pi = std::numbers::pi;

TqmVectorRec V(double x, double y, double z) { return TqmVectorRec{}.Make(x, y, z); }
TqmPointRec P(double x, double y, double z) { return TqmPointRec{}.Make(x, y, z); }

TEST(KelArc, DefaultCircle) {
  const TqmCircleRec circle = TqmCircleRec{}.MakeDefault();
  EXPECT_TRUE(SamePoint(circle.Centre(), 0, 0, 0));
  EXPECT_TRUE(SameVector(circle.Axis(), 0, 0, 1));
  EXPECT_TRUE(SamePoint(circle.PointAtAngle(pi / 2), 0, 1, 0));
  EXPECT_EQ(circle.Diameter(), 2);
  const TqmDirectedLineRec tangent = circle.TangentLine(0);
  EXPECT_TRUE(SamePoint(tangent.Point, 1, 0, 0));
  EXPECT_TRUE(SameVector(tangent.Direction, 0, 1, 0));
  // The second argument replaces the circle's own radius of 1, so the point moves out to (0, 2, 0)
  // while the direction keeps unit length.
  const TqmDirectedLineRec later = circle.TangentLineRadius(pi / 2, 2);
  EXPECT_TRUE(SamePoint(later.Point, 0, 2, 0));
  EXPECT_TRUE(SameVector(later.Direction, -1, 0, 0));
}

TEST(KelArc, CirclesPlacedByFrameOrByArbitraryAxis) {
  // The first vector points to angle 0 and the second to a quarter turn. The first has length 2,
  // yet the point lies 2 from the centre and not 4, so its length does not scale the radius.
  const TqmCircleRec framed = TqmCircleRec{}.MakeFromFrame(P(1, 2, 3), V(0, 0, 2), V(1, 0, 0), 2);
  EXPECT_TRUE(SamePoint(framed.PointAtAngle(0), 1, 2, 5));
  EXPECT_TRUE(SamePoint(framed.PointAtAngle(pi / 2), 3, 2, 3));
  // Facing down, the object X axis is world -X, and the centre is read in object coordinates.
  const TqmCircleRec down = TqmCircleRec{}.MakeFromCentreAndAxis(P(3, 4, 0), V(0, 0, -1), 1);
  EXPECT_TRUE(SamePoint(down.Centre(), -3, 4, 0));
  EXPECT_TRUE(SameVector(down.Axis(), 0, 0, -1));
  // Angle 0 lies along the object X axis, so the radius of 1 is taken from the centre's X: -3 - 1
  // = -4.
  EXPECT_TRUE(SamePoint(down.PointAtAngle(0), -4, 4, 0));
}

TEST(KelArc, ArcFromCentreStartAndEnd) {
  const TqmArcRec arc = TqmArcRec{}.MakeFromCentreStartEnd(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0));
  EXPECT_DOUBLE_EQ(arc.Radius, 1);
  EXPECT_EQ(arc.StartAngle, 0);
  EXPECT_NEAR(arc.EndAngle, pi / 2, 1e-12);
  EXPECT_NEAR(arc.Sweep(), pi / 2, 1e-12);
  // An arc's local X axis is the normal of its plane: turning from +X to +Y goes about +Z.
  EXPECT_TRUE(SameVector(arc.Placement.TransformVector(XAxisVector), 0, 0, 1));
  EXPECT_TRUE(SamePoint(arc.PointAtAngle(pi / 4), std::sqrt(0.5), std::sqrt(0.5), 0));
  EXPECT_TRUE(SamePoint(arc.PointAtAngle(arc.EndAngle), 0, 1, 0));
  EXPECT_NEAR(arc.Length(), pi / 2, 1e-12);
  // The short way round: clockwise seen from +Z when the end lies below.
  const TqmArcRec other = TqmArcRec{}.MakeFromCentreStartEnd(P(1, 1, 0), P(3, 1, 0), P(1, -1, 0));
  // The size of the sweep is tested without its sign, which depends on which way the normal faces;
  // the end point below settles where the arc finishes.
  EXPECT_NEAR(other.AbsSweep(), pi / 2, 1e-12);
  EXPECT_TRUE(SamePoint(other.PointAtAngle(other.EndAngle), 1, -1, 0));
  EXPECT_TRUE(SamePoint(other.Centre(), 1, 1, 0));
}

TEST(KelArc, DefaultArcHasNoLengthAndNoDivision) {
  const TqmArcRec arc = TqmArcRec{}.MakeDefault();
  EXPECT_EQ(arc.Radius, 0);
  EXPECT_DOUBLE_EQ(arc.EndAngle, 2 * pi);
  EXPECT_EQ(arc.Length(), 0);
  // With radius 0 an angle cannot be found as length / radius, so the answer is 0 and the point at
  // any length stays at the centre.
  EXPECT_EQ(arc.AngleForLength(5), 0);
  EXPECT_TRUE(SamePoint(arc.PointAtLength(5), 0, 0, 0));
}

TEST(KelArc, PointsMeasuredFromTheStart) {
  // The sweep runs backwards, from 1 to 0.5. PointAlongSweep follows that direction, 1 - 0.25 =
  // 0.75, whereas PointAtOffset adds to the angle regardless, 1 + 0.25 = 1.25. PointAtLength adds
  // too: 0.5 / 2 = 0.25.
  const TqmArcRec arc = TqmArcRec{}.MakeFromDirection(P(0, 0, 0), V(1, 0, 0), V(0, 0, 1), 1, 0.5, 2);
  EXPECT_TRUE(arc.PointAlongSweep(0.25).SameAs(arc.PointAtAngle(0.75)));
  EXPECT_TRUE(arc.PointAtOffset(0.25).SameAs(arc.PointAtAngle(1.25)));
  EXPECT_TRUE(arc.PointAtLength(0.5).SameAs(arc.PointAtAngle(1.25)));
  EXPECT_NEAR(arc.AngleForLength(3), 1.5, 1e-15);
  EXPECT_TRUE(SamePoint(arc.PointAtAngle(0), 0, 0, 2));
  EXPECT_TRUE(SamePoint(arc.PointAtAngle(pi / 2), 0, -2, 0));
}

TEST(KelArc, TangentsFollowOrOpposeTheSweep) {
  const double a = 0.7, h = 1e-6;
  for (double end : {2.0, -2.0}) {
    // The given start point lies 3√2 from the centre but the radius is 3, so the point supplies a
    // direction and not a distance. With the end at -2, angle 0.7 is outside the sweep and is
    // still evaluated on the full circle.
    const TqmArcRec arc = TqmArcRec{}.MakeFromStartPoint(P(1, 2, 3), V(1, 1, 1), P(4, 2, 0), 0, end, 3);
    // The derivative of the point along the sweep's direction, by central differences.
    const double sign = end > 0 ? 1 : -1;
    const TqmVectorRec derivative =
        arc.PointAtAngle(a - sign * h).VectorTo(arc.PointAtAngle(a + sign * h)).Scaled(1 / (2 * h));
    // The tolerance is wider than the default because dividing by 2h = 2e-6 magnifies rounding
    // error in the difference.
    EXPECT_TRUE(SameVector(arc.TangentAtAngle(1, a), derivative.X, derivative.Y, derivative.Z, 1e-8)) << end;
    const TqmVectorRec back = arc.TangentAtAngle(0, a);
    EXPECT_TRUE(SameVector(back, -derivative.X, -derivative.Y, -derivative.Z, 1e-8)) << end;
    // A tangent is the derivative by angle, so its length is the radius and not 1.
    EXPECT_NEAR(back.Length(), 3, 1e-12);
    EXPECT_TRUE(arc.TangentAlongSweep(1, 0.2).SameAs(arc.TangentAtAngle(1, sign * 0.2)));
  }
}

TEST(KelArc, OtherConstructorsPlaceTheStart) {
  const TqmArcRec swept = TqmArcRec{}.MakeFromStartPointAndSweep(P(0, 0, 0), V(0, 0, 1), P(2, 0, 0), pi, 2);
  EXPECT_EQ(swept.StartAngle, 0);
  EXPECT_TRUE(SamePoint(swept.PointAtAngle(0), 2, 0, 0));
  EXPECT_TRUE(SamePoint(swept.PointAtAngle(pi / 2), 0, 2, 0));
  const TqmArcRec rolled = TqmArcRec{}.MakeFromRolledAxis(P(0, 0, 0), V(1, 0, 0), pi / 2, 0, pi, 1);
  // Rolled a quarter turn, the unrolled +Z (angle 0) has turned onto world +Y.
  EXPECT_TRUE(SamePoint(rolled.PointAtAngle(0), 0, 1, 0));
  const TqmArcRec moved = swept.Transformed(TqmMatrixRec{}.MakeTranslationXYZ(0, 0, 5));
  EXPECT_TRUE(SamePoint(moved.PointAtAngle(0), 2, 0, 5));
  // Transformed returns a moved copy, so the source arc must still start at its old place.
  EXPECT_TRUE(SamePoint(swept.PointAtAngle(0), 2, 0, 0));
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelArcTest
