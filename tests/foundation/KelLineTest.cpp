/*
 * Checks lines stored as a start point, a direction and a length, together with infinite directed
 * lines: building, moving, projecting, crossing, connecting and merging. Many tests use small
 * cases whose answers can be worked out by hand. Others run seeded random lines through a shortcut
 * and through the full calculation and demand the same bits from both, so a change to the
 * arithmetic of one must be matched in the other. Counters in the looped tests make sure that the
 * interesting cases really came up.
 */
#include "foundation/KelLine.h"

#include "foundation/KelLineConnector.h"
#include "foundation/KelMath.h"

#include "GeometryExpect.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>
#include <numbers>

namespace arc_test_KelLineTest {
namespace {

namespace {

constexpr double pi = std::numbers::pi;

TqmVectorRec V(double x, double y, double z) { return TqmVectorRec{}.Make(x, y, z); }
TqmPointRec P(double x, double y, double z) { return TqmPointRec{}.Make(x, y, z); }

// Comparing bit patterns is stricter than ==: it tells 0 from -0, and it lets two NaNs of the same
// pattern count as equal. W is included.
std::array<std::uint64_t, 4> BitsOf(const TqmPointRec& p) {
  return {std::bit_cast<std::uint64_t>(p.X), std::bit_cast<std::uint64_t>(p.Y), std::bit_cast<std::uint64_t>(p.Z),
          std::bit_cast<std::uint64_t>(p.W)};
}
TqmLineRec Segment(double x1, double y1, double z1, double x2, double y2, double z2) {
  return TqmLineRec{}.MakeFromCoordinates(x1, y1, z1, x2, y2, z2);
}

::testing::AssertionResult SegmentIs(const TqmLineRec& l, const TqmPointRec& start, const TqmPointRec& end) {
  // Compares the end points and not the stored fields, so a line with a negative length passes as
  // long as its ends are right.
  if (l.StartPoint().SameAs(start) && l.EndPoint().SameAs(end)) return ::testing::AssertionSuccess();
  const TqmPointRec s = l.StartPoint(), e = l.EndPoint();
  return ::testing::AssertionFailure() << "segment (" << s.X << ", " << s.Y << ", " << s.Z << ")-(" << e.X << ", "
                                       << e.Y << ", " << e.Z << ")";
}

TEST(KelLine, Construction) {
  // Two equal points give a zero direction, not an arbitrary one. Later tests rely on this to get
  // a line without direction.
  const TqmLineRec point = TqmLineRec{}.MakeFromPoints(P(1, 2, 3), P(1, 2, 3));
  EXPECT_TRUE(SameVector(point.Direction, 0, 0, 0));
  EXPECT_EQ(point.Length, 0);
  EXPECT_TRUE(SamePoint(point.EndPoint(), 1, 2, 3));
  // A negative length is turned into a positive one by reversing the direction: (1, 0, 0) with -2
  // ends at (-2, 0, 0) and has length 2.
  const TqmLineRec back = TqmLineRec{}.MakeFromDirection(OriginPoint, V(1, 0, 0), -2);
  EXPECT_EQ(back.Length, 2);
  EXPECT_TRUE(SamePoint(back.EndPoint(), -2, 0, 0));
  EXPECT_TRUE(SegmentIs(TqmLineRec{}.MakeFromVector(P(1, 1, 0), V(0, 3, 4)), P(1, 1, 0), P(1, 4, 4)));
  EXPECT_TRUE(SegmentIs(TqmLineRec{}.MakeFrom2DPoints({1, 2}, {4, 6}), P(1, 2, 0), P(4, 6, 0)));
  EXPECT_TRUE(SegmentIs(TqmLineRec{}.SetDefault(), OriginPoint, P(1, 0, 0)));
  EXPECT_TRUE(SegmentIs(Segment(0, 0, 0, 4, 0, 0).Reversed(), P(4, 0, 0), OriginPoint));
  EXPECT_TRUE(SegmentIs(Segment(0, 0, 0, 4, 0, 0).WithLength(-1), OriginPoint, P(-1, 0, 0)));
  EXPECT_TRUE(SamePoint(Segment(0, 0, 0, 4, 0, 0).PointAtDistance(-1), -1, 0, 0));
  EXPECT_TRUE(SamePoint(Segment(0, 0, 0, 4, 0, 0).MidPoint(), 2, 0, 0));
}

TEST(KelLine, MovingAnEndOntoTheOtherKeepsTheDirection) {
  TqmLineRec l = Segment(0, 0, 0, 4, 0, 0);
  // Building a new line from two equal points would lose the direction. Moving an end keeps the
  // old one, (1, 0, 0), so the line can still be projected onto or lengthened.
  l.SetStartPoint(P(4, 0, 0));
  EXPECT_EQ(l.Length, 0);
  EXPECT_TRUE(SamePoint(l.StartPoint(), 4, 0, 0));
  EXPECT_TRUE(SameVector(l.Direction, 1, 0, 0));
  l = Segment(0, 0, 0, 4, 0, 0);
  l.SetEndPoint(OriginPoint);
  EXPECT_EQ(l.Length, 0);
  EXPECT_TRUE(SameVector(l.Direction, 1, 0, 0));
  // True moves the end point and false the start point. The line begins here with length 0 at the
  // origin, and each call leaves the other end where it was.
  l.SetEndpointAt(true, P(0, 3, 0));
  EXPECT_TRUE(SegmentIs(l, OriginPoint, P(0, 3, 0)));
  l.SetEndpointAt(false, P(0, 0, 4));
  EXPECT_TRUE(SegmentIs(l, P(0, 0, 4), P(0, 3, 0)));
}

TEST(KelLine, TransformationsKeepOrScaleTheLength) {
  TqmMatrixRec doubling = IdentityMatrix;
  doubling.M[0][0] = doubling.M[1][1] = doubling.M[2][2] = 2;
  // The matrix moves the start from 1 to 2 but leaves the length at 3, not 6, and the direction
  // stays a unit vector. Use ScaledAbout when the length has to follow.
  const TqmLineRec l = Segment(1, 0, 0, 4, 0, 0).Transformed(doubling);
  EXPECT_EQ(l.Length, 3);
  EXPECT_TRUE(SameVector(l.Direction, 1, 0, 0));
  EXPECT_TRUE(SamePoint(l.StartPoint(), 2, 0, 0));
  const TqmLineRec scaled = Segment(1, 0, 0, 4, 0, 0).ScaledAbout(OriginPoint, -2);
  // The factor goes into the length with its sign: 3 times -2 is -6. The start moves to -2 and the
  // direction stays (1, 0, 0), so the end lies at -2 - 6 = -8.
  EXPECT_EQ(scaled.Length, -6);
  EXPECT_TRUE(SamePoint(scaled.EndPoint(), -8, 0, 0));
  EXPECT_TRUE(SegmentIs(Segment(0, 0, 0, 1, 0, 0).Translated(V(0, 0, 2)), P(0, 0, 2), P(1, 0, 2)));
  // A quarter turn counterclockwise about the segment (0,1,0)-(1,1,0).
  const TqmMatrixRec turn = Segment(0, 1, 0, 1, 1, 0).RotationAbout(pi / 2);
  // The axis runs along x at y = 1, z = 0. Seen from it, +z turns to -y and +y turns to +z, while
  // x stays 5.
  EXPECT_TRUE(SamePoint(turn.TransformPoint(P(5, 1, 1)), 5, 0, 0));
  EXPECT_TRUE(SamePoint(turn.TransformPoint(P(5, 2, 0)), 5, 1, 1));
}

TEST(KelLine, ProjectionsOntoALineAndItsSegment) {
  // Length 0 but with a direction: projecting onto the infinite line still works and gives x = 3,
  // while the nearest point on the segment can only be its single point.
  const TqmLineRec point = TqmLineRec{}.MakeFromDirection(OriginPoint, V(1, 0, 0), 0);
  EXPECT_TRUE(SamePoint(point.ProjectPoint(P(3, 4, 0)), 3, 0, 0));
  EXPECT_TRUE(SamePoint(point.NearestPointOnSegment(P(3, 4, 0)), 0, 0, 0));
  const TqmLineRec l = Segment(0, 0, 0, 10, 0, 0);
  EXPECT_TRUE(SamePoint(l.NearestPointOnSegment(P(15, 3, 0)), 10, 0, 0));
  // The first flag lets the result run past the end, the second lets it run before the start.
  // Without them the point is held to the segment, as in the check above.
  EXPECT_TRUE(SamePoint(l.NearestPoint(P(15, 3, 0), true, false), 15, 0, 0));
  EXPECT_TRUE(SamePoint(l.NearestPoint(P(-5, 3, 0), false, true), -5, 0, 0));
  EXPECT_NEAR(l.DistanceAlong(P(-4, 2, 0)), -4, 1e-12);
  EXPECT_NEAR(l.FractionAlong(P(5, 2, 0)), 0.5, 1e-12);
  // A segment of length 0 answers 0 here, where a plain division by the length would not give a
  // usable number.
  EXPECT_EQ(point.FractionAlong(P(5, 2, 0)), 0);
  EXPECT_NEAR(l.DistanceToLine(P(5, 3, 4)), 5, 1e-12);
  // The direction (0, 2, 0) is no unit vector, and the distance must not depend on that. The
  // offset across the line is 3 in x and 4 in z, so the distance is 5.
  EXPECT_NEAR(TqmDirectedLineRec{}.Make(P(0, 0, 1), V(0, 2, 0)).DistanceTo(P(3, 7, 5)), 5, 1e-12);
}

TEST(KelLine, ContainsWithTheToleranceAtTheEnds) {
  const TqmLineRec l = Segment(0, 0, 0, 10, 0, 0);
  // The points lie on both sides of a tolerance of 1e-9, along the line at each end and across it:
  // 5e-10 is still inside, 2e-9 is outside.
  struct Case {
    TqmPointRec p;
    bool contained;
  } cases[] = {
      {P(-5e-10, 0, 0), true}, {P(-2e-9, 0, 0), false}, {P(10 + 5e-10, 0, 0), true}, {P(10 + 2e-9, 0, 0), false},
      {P(5, 5e-10, 0), true},  {P(5, 2e-9, 0), false},  {P(0, 0, 0), true},
  };
  for (const auto& c : cases) EXPECT_EQ(l.Contains(c.p), c.contained) << c.p.X << ", " << c.p.Y;
}

TEST(KelLine, SidesAndAnglesAroundTheAxis) {
  const TqmLineRec l = Segment(0, 0, 0, 1, 0, 0);
  // The side is judged in the XY plane: 1 to the left, 2 to the right, and 0 for a point straight
  // above the line, whatever its height.
  EXPECT_EQ(l.SideOf(P(0, 1, 0)), 1);
  EXPECT_EQ(l.SideOf(P(0, -1, 0)), 2);
  EXPECT_EQ(l.SideOf(P(0, 0, 7)), 0);
  // The angle starts at +z and grows towards -y, so -y is a quarter turn and -z a half turn. The
  // position along the axis, x = 3, plays no part.
  EXPECT_NEAR(l.AngleAround(P(3, 0, 2)), 0, 1e-15);
  EXPECT_NEAR(l.AngleAround(P(3, -2, 0)), pi / 2, 1e-15);
  EXPECT_NEAR(l.AngleAround(P(3, 0, -2)), pi, 1e-15);
}

TEST(KelLine, ClosestApproachOfInfiniteLines) {
  const TqmDirectedLineRec x = TqmDirectedLineRec{}.Make(OriginPoint, V(1, 0, 0));
  TqmLineRec c;
  ASSERT_TRUE(x.ClosestApproach(TqmDirectedLineRec{}.Make(P(3, -1, 0), V(0, 2, 0)), c));
  // Lines that meet give a connector of length 0, yet its direction is still the common
  // perpendicular. Two equal points alone could not supply that.
  EXPECT_EQ(c.Length, 0);
  EXPECT_TRUE(SamePoint(c.StartPoint(), 3, 0, 0));
  EXPECT_TRUE(SameVector(c.Direction, 0, 0, 1));
  ASSERT_TRUE(x.ClosestApproach(TqmDirectedLineRec{}.Make(P(3, -1, 2), V(0, 1, 0)), c));
  EXPECT_TRUE(SegmentIs(c, P(3, 0, 0), P(3, 0, 2)));
  // Opposite directions count as parallel, and a zero direction is refused too. Neither pair has
  // one closest approach.
  EXPECT_FALSE(x.ClosestApproach(TqmDirectedLineRec{}.Make(P(0, 1, 0), V(-1, 0, 0)), c));
  EXPECT_FALSE(x.ClosestApproach(TqmDirectedLineRec{}.Make(P(0, 1, 0), ZeroVector), c));

  TqmPointRec p;
  // With false, the lines may miss each other, here by 2 in z, and the answer is the closest point
  // on the first line. With true, they have to meet.
  EXPECT_TRUE(x.IntersectionWith(TqmDirectedLineRec{}.Make(P(3, -1, 2), V(0, 1, 0)), false, p));
  EXPECT_TRUE(SamePoint(p, 3, 0, 0));
  EXPECT_FALSE(x.IntersectionWith(TqmDirectedLineRec{}.Make(P(3, -1, 2), V(0, 1, 0)), true, p));
  EXPECT_TRUE(x.IntersectionWith(TqmDirectedLineRec{}.Make(P(3, -1, 0), V(0, 1, 0)), true, p));
}

TEST(KelLine, NearestPointOfASegmentToALine) {
  const TqmDirectedLineRec x = TqmDirectedLineRec{}.Make(OriginPoint, V(1, 0, 0));
  TqmPointRec p;
  // The segment runs from y = 2 to y = 6 at z = 3, so its start is nearest to the x axis and the
  // distance is the root of 4 + 9.
  EXPECT_NEAR(x.NearestSegmentPoint(Segment(4, 2, 3, 4, 6, 3), p), std::sqrt(4 + 9), 1e-12);
  EXPECT_TRUE(SamePoint(p, 4, 2, 3));
  // All points of a parallel segment are equally near, so the middle is chosen: x = 3 of 0 to 6.
  x.NearestSegmentPointOnly(Segment(0, 1, 0, 6, 1, 0), p);
  EXPECT_TRUE(SamePoint(p, 3, 1, 0));
}

TEST(KelLine, ConnectorsBetweenSegments) {
  const TqmLineRec own = Segment(0, 0, 0, 10, 0, 0);
  struct Case {
    const char* name;
    TqmLineRec other;
    TqmPointRec start, end;
  } cases[] = {
      {"parallel beyond the end", Segment(12, 0, 3, 15, 0, 3), P(11, 0, 0), P(11, 0, 3)},
      {"parallel before the start", Segment(-8, 0, 3, -2, 0, 3), P(-1, 0, 0), P(-1, 0, 3)},
      {"parallel ending inside", Segment(-5, 0, 3, 5, 0, 3), P(0, 0, 0), P(0, 0, 3)},
      {"parallel covering", Segment(-5, 0, 3, 15, 0, 3), P(5, 0, 0), P(5, 0, 3)},
      {"parallel covering, reversed", Segment(15, 0, 3, -5, 0, 3), P(5, 0, 0), P(5, 0, 3)},
      {"parallel past the end only", Segment(4, 0, 3, 14, 0, 3), P(7, 0, 0), P(7, 0, 3)},
      {"parallel at the end exactly", Segment(4, 0, 3, 10, 0, 3), P(2, 0, 0), P(2, 0, 3)},
      {"skew", Segment(3, -1, 2, 3, 1, 2), P(3, 0, 0), P(3, 0, 2)},
      {"skew below", Segment(3, -1, -2, 3, 1, -2), P(3, 0, 0), P(3, 0, -2)},
      {"other of length 0 with a direction", TqmLineRec{}.MakeFromDirection(P(3, -1, 2), V(0, 1, 0), 0), P(3, 0, 0),
       P(3, 0, 2)},
  };
  for (const auto& c : cases) {
    // Only the ends are compared, so the sign of the connector's own length is left open. The
    // separate length function has to give the plain distance.
    EXPECT_TRUE(SegmentIs(own.ConnectorTo(c.other), c.start, c.end)) << c.name;
    EXPECT_NEAR(own.ConnectorLengthTo(c.other), c.start.DistanceTo(c.end), 1e-12) << c.name;
  }
}

// Lines crossing at angles from steep to a tenth of a degree, one lifted off
// the other by gaps on both sides of the tolerance, near the origin and far
// out: wherever the direct measure says they pass clear, the connector is
// longer than the tolerance; and well apart for their size, it says so.
TEST(KelLine, LinesPassingClearHaveALongConnector) {
  constexpr double tolerance = 1e-9;
  int clear = 0;
  // The offset is added to all three coordinates to use up digits. Near 7e7 neighbouring doubles
  // are about 1.5e-8 apart, so gaps as small as the tolerance vanish when they are added.
  for (const double far : {0.0, 1234.5, -3e5, 7e7}) {
    for (const double degrees : {90.0, 37.0, 3.0, 0.2, 0.1, 0.05}) {
      const double a = degrees * std::numbers::pi / 180;
      for (const double gap : {0.0, 5e-10, 9.9e-10, 1e-9, 1.2e-9, 3e-9, 1e-8, 1e-6, 1e-3, 1.0}) {
        // Both lines are 20 long and centred over the same point in the plane. The second is
        // turned by a and lifted by the gap, so the true distance between them is the gap, apart
        // from rounding.
        const TqmLineRec own = TqmLineRec{}.MakeFromCoordinates(far - 10, far + 3, far, far + 10, far + 3, far);
        const TqmLineRec other = TqmLineRec{}.MakeFromCoordinates(far - 10 * std::cos(a), far + 3 - 10 * std::sin(a),
                                                                  far + gap, far + 10 * std::cos(a),
                                                                  far + 3 + 10 * std::sin(a), far + gap);
        for (const auto& [x, y] : {std::pair{own, other}, std::pair{other, own}}) {
          const bool passes = x.PassesClearOf(y, tolerance);
          // The promise runs one way: true guarantees a connector at least as long as the
          // tolerance, while false only means that the connector has to be worked out.
          if (passes) {
            EXPECT_GE(std::fabs(x.ConnectorTo(y).Length), tolerance) << far << " " << degrees << " " << gap;
            ++clear;
          }
          // The lines must be recognised as clear for a gap of 1 at every offset, and for gaps
          // from 1e-6 only near the origin. At 0.05 degrees nothing is demanded, as the lines are
          // almost parallel.
          if (degrees >= 0.1 && (gap == 1.0 || (gap >= 1e-6 && std::fabs(far) < 1e4))) {
            EXPECT_TRUE(passes) << far << " " << degrees << " " << gap;
          }
          // A gap of exactly the tolerance is not clear either.
          if (gap <= 1e-9) {
            EXPECT_FALSE(passes) << far << " " << degrees << " " << gap;
          }
        }
      }
    }
  }
  // The required cases alone make 80: five angles and two orders for a gap of 1 at four offsets,
  // and for two smaller gaps at two offsets.
  EXPECT_GT(clear, 60);
  // Parallel lines, and a line without direction, are left to the connector.
  const TqmLineRec own = TqmLineRec{}.MakeFromCoordinates(0, 0, 0, 10, 0, 0);
  EXPECT_FALSE(own.PassesClearOf(TqmLineRec{}.MakeFromCoordinates(0, 5, 5, 10, 5, 5), tolerance));
  EXPECT_FALSE(own.PassesClearOf(TqmLineRec{}.MakeFromCoordinates(0, 5, 5, 0, 5, 5), tolerance));
}

TEST(KelLine, CommonPerpendicularOfDegenerateLinesFallsBack) {
  const TqmLineRec own = Segment(0, 0, 0, 10, 0, 0);
  TqmMatrixRec m;
  TqmLineRec c;
  // A zero-length segment has no direction, hence no common perpendicular.
  const TqmLineRec point = Segment(3, -1, 2, 3, -1, 2);
  EXPECT_FALSE(own.CommonPerpendicular(point, m, c));
  EXPECT_FALSE(point.CommonPerpendicular(own, m, c));
  EXPECT_FALSE(own.CommonPerpendicular(Segment(0, 1, 0, 5, 1, 0), m, c));
  // The connector then comes from the parallel rules: from the point's foot to the point.
  const TqmLineRec connector = own.ConnectorTo(point);
  EXPECT_TRUE(SamePoint(connector.StartPoint(), 3, 0, 0));
  EXPECT_TRUE(SamePoint(connector.EndPoint(), 3, -1, 2));
  // With a zero direction on one or both sides only a finite result is asked for; a division by
  // zero inside would show up here.
  EXPECT_TRUE(std::isfinite(point.ConnectorTo(own).EndPoint().X));
  EXPECT_TRUE(std::isfinite(point.ConnectorTo(point).EndPoint().X));
}

TEST(KelLine, IntersectionWithAFramePlane) {
  TqmPointRec p;
  // The line is taken as infinite: the segment spans z from 5 to 10 and never reaches the plane,
  // yet the crossing at z = 0 is found.
  EXPECT_TRUE(Segment(0, 0, 5, 0, 0, 10).IntersectFramePlane(IdentityMatrix, p));
  EXPECT_TRUE(SamePoint(p, 0, 0, 0));
  EXPECT_TRUE(Segment(1, 1, -2, 3, 3, 2).IntersectFramePlane(IdentityMatrix, p));
  EXPECT_TRUE(SamePoint(p, 2, 2, 0));
  EXPECT_TRUE(Segment(1, 1, 0, 3, 3, 2).IntersectFramePlane(IdentityMatrix, p));
  EXPECT_TRUE(SamePoint(p, 1, 1, 0));
  // Neither a line parallel to the plane nor one without direction has a crossing.
  EXPECT_FALSE(Segment(0, 0, 1, 5, 0, 1).IntersectFramePlane(IdentityMatrix, p));
  EXPECT_FALSE(Segment(0, 0, 1, 0, 0, 1).IntersectFramePlane(IdentityMatrix, p));
  // The plane x = 4 as the XY plane of a frame.
  const TqmMatrixRec frame = TqmMatrixRec{}.MakeFrameNormalTo(P(4, 0, 0), V(1, 0, 0));
  // The segment stops at x = 2 and is extended to 4. The point comes back in world coordinates,
  // not in those of the frame.
  EXPECT_TRUE(Segment(0, 1, 1, 2, 1, 1).IntersectFramePlane(frame, p));
  EXPECT_TRUE(SamePoint(p, 4, 1, 1));
}

TEST(KelLine, MergingCollinearSegments) {
  const TqmLineRec own = Segment(0, 0, 0, 10, 0, 0);
  TqmLineRec merged;
  // Touching at one end is enough to merge. A gap, as from 10 to 11 below, is not bridged, and the
  // output is then the line itself and not a leftover from the call before.
  EXPECT_TRUE(own.MergeWith(Segment(10, 0, 0, 12, 0, 0), merged));
  EXPECT_TRUE(SegmentIs(merged, OriginPoint, P(12, 0, 0)));
  EXPECT_FALSE(own.MergeWith(Segment(11, 0, 0, 12, 0, 0), merged));
  EXPECT_TRUE(merged.SameAs(own));
  // The other segment runs backwards from 3 to -4. The result covers both, from -4 to 10, and
  // keeps this line's direction.
  EXPECT_TRUE(own.MergeWith(Segment(3, 0, 0, -4, 0, 0), merged));
  EXPECT_TRUE(SegmentIs(merged, P(-4, 0, 0), P(10, 0, 0)));
  EXPECT_FALSE(own.MergeWith(Segment(3, 1, 0, 5, 1, 0), merged));
  // Collinearity ignores gaps and the direction of travel, so it is a weaker condition than being
  // able to merge.
  EXPECT_TRUE(own.IsCollinearWith(Segment(30, 0, 0, 20, 0, 0)));
}

// The connector's start alone, as a face's crossings take it, has the bits
// of the whole connector's start: lines crossing in a plane as the hidden
// lines' projections do, skew lines, parallel ones and lines of length 0.
TEST(KelLine, ConnectorStartHasTheBitsOfTheConnector) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> unit(-1, 1);
  auto point = [&](double size, double height) {
    return P(size * unit(random), size * unit(random), height * unit(random));
  };
  for (int k = 0; k < 600; ++k) {
    const double size = k % 3 == 0 ? 1000 : 10;
    // Every fourth pair is almost flat, with heights up to 1e-12, so its lines practically cross
    // in a plane. The others are skew in general.
    const double height = k % 4 == 0 ? 1e-12 : size;
    const TqmLineRec own = TqmLineRec{}.MakeFromPoints(point(size, height), point(size, height));
    TqmLineRec other = TqmLineRec{}.MakeFromPoints(point(size, height), point(size, height));
    if (k % 7 == 0) other = TqmLineRec{}.MakeFromDirection(point(size, height), own.Direction, 5);
    // This comes after the parallel case and wins when k is divisible by both 7 and 11. The line
    // shrinks to the other's start point and has no direction.
    if (k % 11 == 0) other = TqmLineRec{}.MakeFromPoints(own.Point, own.Point);
    EXPECT_EQ(BitsOf(own.ConnectorStartTo(other)), BitsOf(own.ConnectorTo(other).StartPoint())) << k;
  }
}

// The connector's start and length together, as the centre-line graph's
// crossing test takes them, have the bits of the whole connector's: skew
// and parallel lines, lines of length 0, and a street grid's crossings far
// from the origin, where the connector has length 0.
TEST(KelLine, ConnectorStartAndLengthHaveTheBitsOfTheConnector) {
  std::mt19937 random(9);
  std::uniform_real_distribution<double> unit(-1, 1);
  auto point = [&](double size, double height) {
    return P(size * unit(random), size * unit(random), height * unit(random));
  };
  std::vector<std::pair<TqmLineRec, TqmLineRec>> pairs;
  for (int k = 0; k < 600; ++k) {
    const double size = k % 3 == 0 ? 1e5 : 10;
    const double height = k % 4 == 0 ? 0 : size;
    const TqmLineRec own = TqmLineRec{}.MakeFromPoints(point(size, height), point(size, height));
    TqmLineRec other = TqmLineRec{}.MakeFromPoints(point(size, height), point(size, height));
    if (k % 7 == 0) other = TqmLineRec{}.MakeFromDirection(point(size, height), own.Direction, 5);
    if (k % 11 == 0) other = TqmLineRec{}.MakeFromPoints(own.Point, own.Point);
    pairs.emplace_back(own, other);
  }
  for (int i = 0; i < 40; ++i) {
    // Both segments of a pair are 1000 long and cross at their common middle (x, y). Each crossing
    // goes in twice with the roles swapped, so 40 crossings give 80 pairs.
    const double x = 1000.0 * i + 500, y = 1000.0 * (i % 7) + 500;
    pairs.emplace_back(Segment(x - 500, y, 0, x + 500, y, 0), Segment(x, y - 500, 0, x, y + 500, 0));
    pairs.emplace_back(Segment(x, y - 500, 0, x, y + 500, 0), Segment(x - 500, y, 0, x + 500, y, 0));
  }
  int crossings = 0;
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    const auto& [own, other] = pairs[k];
    TqmPointRec start;
    double length = -1;
    TqmConnectorStartAndLength(own, other, start, length);
    const TqmLineRec connector = own.ConnectorTo(other);
    EXPECT_EQ(BitsOf(start), BitsOf(connector.StartPoint())) << k;
    // Comparing bits also pins the sign of the length, which a comparison of distances would miss.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(length), std::bit_cast<std::uint64_t>(connector.Length)) << k;
    crossings += SameFloat(length, 0) ? 1 : 0;
  }
  // Each of the grid's 80 pairs crosses.
  EXPECT_GE(crossings, 80);
}

// A segment's hold on a point answers as Contains does, and gives the
// point's distance along as DistanceAlong does, to the bit: points on the
// segment, at and beyond its ends, beside it, and on a segment of length 0.
TEST(KelLine, SegmentHoldGivesTheDistanceAlongToTheBit) {
  std::mt19937 random(12);
  std::uniform_real_distribution<double> unit(-1, 1);
  int held = 0, missed = 0;
  for (int k = 0; k < 600; ++k) {
    const double size = k % 3 == 0 ? 1e5 : 3;
    const TqmPointRec start = P(size * unit(random), size * unit(random), size * unit(random));
    const TqmLineRec line = k % 17 == 0 ? TqmLineRec{}.MakeFromPoints(start, start)
                                        : TqmLineRec{}.MakeFromPoints(start, P(size * unit(random), size * unit(random),
                                                                                 size * unit(random)));
    // Along the segment from before its start to beyond its end, the ends
    // exactly, and off to one side.
    const double t = k % 5 == 0 ? 0 : k % 5 == 1 ? 1 : 1.4 * unit(random) + 0.2;
    // The fraction is exactly 0 or 1 in two of five rounds and otherwise lies between -1.2 and
    // 1.6, so points fall before, on and beyond the segment.
    TqmPointRec p = line.PointAtFraction(t);
    if (k % 4 == 3) p = p.Plus(TqmVectorRec{}.Make(0, 0, 1e-3));
    double along = -1;
    const bool holds = TqmSegmentContains(line, p, along);
    EXPECT_EQ(holds, line.Contains(p)) << k;
    // The distance is compared only when the point is held. Callers must not use it after a false
    // answer.
    if (holds) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(along), std::bit_cast<std::uint64_t>(line.DistanceAlong(p))) << k;
      ++held;
    } else {
      ++missed;
    }
  }
  // Both counts must be high, or the comparison would have run on one kind of answer only.
  EXPECT_GT(held, 100);
  EXPECT_GT(missed, 100);
}

// The distance along a line keeps the sign its unit vectors give: points
// ahead, behind, across and on the start, lines long and short, far out.
TEST(KelLine, DistanceAlongKeepsTheSignOfTheUnitVectors) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> unit(-1, 1);
  int behind = 0;
  for (int k = 0; k < 1000; ++k) {
    const double size = k % 3 == 0 ? 5e3 : 2;
    const TqmPointRec start = P(size * unit(random), size * unit(random), size * unit(random));
    const TqmLineRec line =
        TqmLineRec{}.MakeFromDirection(start, V(unit(random), unit(random), unit(random)), 10 * unit(random));
    // Every fifth point starts within 1e-10 of the line's start, where the sign of the distance is
    // easiest to get wrong.
    const double along = k % 5 == 0 ? 1e-10 * unit(random) : 20 * unit(random);
    // The push in x and z moves the point off the line and also shifts its foot, so the expected
    // distance is worked out again from the projection and not taken from the value above.
    const TqmPointRec p = k % 7 == 0 ? start : line.PointAtDistance(along).Plus(V(unit(random), 0, unit(random)));
    const TqmVectorRec toFoot = line.StartPoint().VectorTo(line.ProjectPoint(p));
    // This is the long way round: the length of the vector from the start to the foot, negated
    // unless it points along the line. With the foot on the start the bits also tell 0 from -0.
    const double expected = line.Direction.SameDirection(toFoot) ? toFoot.Length() : -toFoot.Length();
    EXPECT_EQ(std::bit_cast<std::uint64_t>(line.DistanceAlong(p)), std::bit_cast<std::uint64_t>(expected)) << k;
    behind += expected < 0 ? 1 : 0;
  }
  EXPECT_GT(behind, 100);
}

}  // namespace

// A segment between two points has the direction and the length of the
// vector between them, to the bit, measured once: points at random near and
// far from the origin, close together, the same point, coordinates whose
// squares leave the range of a double, and infinities.
TEST(KelLine, ASegmentBetweenPointsHasTheirVectorsDirectionAndLengthToTheBit) {
  std::mt19937_64 random(2718);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::vector<std::pair<TqmPointRec, TqmPointRec>> cases;
  auto point = [](double x, double y, double z) { return TqmPointRec().Make(x, y, z); };
  for (int k = 0; k < 2000; ++k) {
    const double scale = k % 5 == 0 ? 1e4 : (k % 5 == 1 ? 1e-3 : 10);
    const TqmPointRec a = point(scale * unit(random), scale * unit(random), scale * unit(random));
    // Every third pair is at most 1e-10 apart in each coordinate, which tests very short vectors
    // at coordinates of up to 1e4.
    const double gap = k % 3 == 0 ? 1e-10 : scale;
    cases.emplace_back(a, point(a.X + gap * unit(random), a.Y + gap * unit(random), a.Z + gap * unit(random)));
  }
  // The square of 1e200 would be 1e400, beyond the largest double. The square of 1e-170 used below
  // would be 1e-340, which becomes 0.
  const double huge = 1e200;
  const double inf = std::numeric_limits<double>::infinity();
  cases.emplace_back(point(1, 2, 3), point(1, 2, 3));
  cases.emplace_back(point(0, 0, 0), point(huge, -huge, 1));
  cases.emplace_back(point(0, 0, 0), point(1e-170, 2e-170, 0));
  cases.emplace_back(point(0, 0, 0), point(inf, 1, 0));
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const auto& [a, b] = cases[k];
    // The direction and the length are worked out separately here, while MakeFromPoints has to
    // reach the same bits in one go.
    const TqmLineRec expected{TqmPointRec{}.Assign(a), a.VectorTo(b).Normalized(), a.DistanceTo(b)};
    const TqmLineRec segment = TqmLineRec().MakeFromPoints(a, b);
    // memcmp also compares padding bytes, whose content is not defined. Requiring exactly nine
    // doubles makes sure there are none.
    static_assert(sizeof(TqmLineRec) == 9 * sizeof(double));
    // Comparing memory also works for the infinite case, where a NaN in the direction would fail
    // an ordinary comparison with itself.
    EXPECT_EQ(std::memcmp(&segment, &expected, sizeof(TqmLineRec)), 0) << k;
  }
}

}  // namespace
}  // namespace arc_test_KelLineTest
