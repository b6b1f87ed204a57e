/*
 * These tests hold the point, line and angle helpers for TqmXYZArray to results worked out by
 * hand. Each test builds its own coordinates, calls a helper and compares the returned or
 * filled-in values, so no order between tests matters. Degenerate input, such as two equal points
 * given as a line, is tested beside the ordinary cases because the helpers promise definite
 * fallbacks for it. The overlap and closest-point tests run tables whose failure messages identify
 * the row.
 */
#include "foundation/KelDistance.h"

#include "GeometryExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace arc_test_KelDistanceTest {
namespace {

namespace {

constexpr double pi = std::numbers::pi;

// The offsets are about 8.5e-10 and 1.13e-9 long. With a limit of 1e-9 a check of each coordinate
// alone would accept the second pair too, as 8e-10 is below it.
TEST(KelDistance, SamePointComparesTheDistance) {
  EXPECT_TRUE(SamePointXYZ({0, 0, 0}, {6e-10, 6e-10, 0}));
  EXPECT_FALSE(SamePointXYZ({0, 0, 0}, {8e-10, 8e-10, 0}));
  EXPECT_TRUE(TwoCoordinatesEqualXYZ({1, 2, 3}, {1, 2, 4}));
  EXPECT_FALSE(TwoCoordinatesEqualXYZ({1, 2, 3}, {1, 5, 4}));
}

TEST(KelDistance, CoincidingPointsGiveTheDefinedFallbacks) {
  const TqmXYZArray a{1, 2, 3};
  EXPECT_TRUE(SameXYZ(UnitDirectionXYZ(a, a), 0, 0, 0));
  // Points 5e-10 apart count as coinciding, so the distance of 7 is not laid off along their tiny
  // difference.
  EXPECT_TRUE(SameXYZ(PointAtDistanceXYZ(a, {1, 2, 3 + 5e-10}, 7), 1, 2, 3 + 5e-10));
  EXPECT_EQ(AngleAtVertexXYZ(a, a, {5, 5, 5}), 0);
  EXPECT_EQ(AngleBetweenLinesXYZ(a, a, {0, 0, 0}, {1, 0, 0}), 0);
  // With no direction to measure from, the distance to the point itself is given: 8 - 3 = 5.
  EXPECT_DOUBLE_EQ(DistanceFromLineXYZ(a, a, {1, 2, 8}), 5);
  EXPECT_TRUE(SameXYZ(ProjectPointOnLineXYZ(a, a, {9, 9, 9}, false), 1, 2, 3));
  EXPECT_EQ(SignedProjectionDistanceXYZ(a, a, {9, 9, 9}), 0);
  EXPECT_EQ(ProjectionParameterXYZ(a, a, {9, 9, 9}), 0);
  // One line of length 0 is not parallel to a real line, but two lines of length 0 are parallel to
  // each other.
  EXPECT_EQ(LinesParallelXYZ(a, a, {0, 0, 0}, {1, 0, 0}), 0);
  EXPECT_EQ(LinesParallelXYZ(a, a, {0, 0, 0}, {0, 0, 0}), 1);
}

TEST(KelDistance, PointsAlongALine) {
  EXPECT_TRUE(SameXYZ(UnitDirectionXYZ({1, 1, 1}, {1, 4, 5}), 0, 0.6, 0.8));
  EXPECT_TRUE(SameXYZ(PointAtDistanceXYZ({1, 1, 1}, {1, 4, 5}, 10), 1, 7, 9));
  EXPECT_TRUE(SameXYZ(OffsetPointXYZ({0, 0, 0}, {1, 2, 3}, {10, 10, 10}), 11, 12, 13));
  EXPECT_TRUE(SameXYZ(OffsetPointBackXYZ({0, 0, 0}, {1, 2, 3}, {10, 10, 10}), 9, 8, 7));
  EXPECT_TRUE(SameXYZ(InterpolateXYZ({0, 0, 0}, {10, 0, 0}, 0.3), 3, 0, 0));
  EXPECT_NEAR(AngleAtVertexXYZ({0, 0, 0}, {1, 0, 0}, {1, 1, 0}), pi / 4, 1e-12);
  // The second line runs towards -X, so the angle is pi and not 0: the order of a line's points
  // counts here, while LinesParallelXYZ below ignores it.
  EXPECT_NEAR(AngleBetweenLinesXYZ({0, 0, 0}, {1, 0, 0}, {5, 5, 5}, {4, 5, 5}), pi, 1e-12);
  EXPECT_EQ(LinesParallelXYZ({0, 0, 0}, {2, 0, 0}, {1, 1, 1}, {-3, 1, 1}), 1);
  EXPECT_EQ(LinesParallelXYZ({0, 0, 0}, {2, 0, 0}, {1, 1, 1}, {-3, 1, 2}), 0);
  // The foot of the point is at x = -5, before the line's start. The line is taken as endless,
  // which gives sqrt(9 + 16) = 5.
  EXPECT_NEAR(DistanceFromLineXYZ({0, 0, 0}, {10, 0, 0}, {-5, 3, 4}), 5, 1e-12);
}

TEST(KelDistance, ProjectionsAndSignedDistances) {
  const TqmXYZArray a{0, 0, 0}, b{10, 0, 0};
  EXPECT_TRUE(SameXYZ(ProjectPointOnLineXYZ(a, b, {-5, 3, 0}, true), 0, 0, 0));
  EXPECT_TRUE(SameXYZ(ProjectPointOnLineXYZ(a, b, {-5, 3, 0}, false), -5, 0, 0));
  // The two flags limit the start and the end separately. The foot at x = 15 passes the end, so
  // only the second flag brings it back to 10.
  EXPECT_TRUE(SameXYZ(ProjectPointOnLineClampedXYZ(a, b, {15, 3, 0}, true, false), 15, 0, 0));
  EXPECT_TRUE(SameXYZ(ProjectPointOnLineClampedXYZ(a, b, {15, 3, 0}, false, true), 10, 0, 0));
  EXPECT_NEAR(SignedProjectionDistanceXYZ(a, b, {-5, 3, 0}), -5, 1e-12);
  EXPECT_NEAR(SignedProjectionDistanceXYZ(a, b, {15, 3, 0}), 15, 1e-12);
  EXPECT_NEAR(ProjectionParameterXYZ(a, b, {15, 3, 0}), 1.5, 1e-12);
  EXPECT_NEAR(SignedPositionOnLineXYZ(a, b, {-3, 0, 0}), -3, 1e-12);
  EXPECT_NEAR(SignedPositionOnLineXYZ(a, b, {4, 0, 0}), 4, 1e-12);
}

// The first span is 0 to 10. For -4 to 14 the shared part is 0 to 10, its middle 5, and the offset
// from the lower end is 5 - (-4) = 9. For 12 to 16 nothing is shared, so the middle of the gap is
// taken: 11, with offset 11 - 12 = -1.
TEST(KelDistance, OverlapMidpoints) {
  struct Case {
    double a, b, mid, offset;
  } cases[] = {
      {2, 6, 4, 2}, {6, 2, 4, 2}, {-4, 14, 5, 9}, {12, 16, 11, -1}, {-6, -2, -1, 5},
  };
  for (const auto& c : cases) {
    double mid = 0, offset = 0;
    OverlapMidpoint(10, c.a, c.b, mid, offset);
    EXPECT_DOUBLE_EQ(mid, c.mid) << c.a << ", " << c.b;
    EXPECT_DOUBLE_EQ(offset, c.offset) << c.a << ", " << c.b;
  }
}

// Lines are endless here: in the crossing case the first runs from x = 0 to 1, yet its closest
// point is at x = 5. Parallel lines have no single closest pair, so the middle of the overlap or
// gap is expected, as 7 for 4 to 10.
TEST(KelDistance, ClosestPointsOfLines) {
  struct Case {
    const char* name;
    TqmXYZArray a, b, c, d, p, q;
  } cases[] = {
      {"crossing", {0, 0, 0}, {1, 0, 0}, {5, -1, 2}, {5, 1, 2}, {5, 0, 0}, {5, 0, 2}},
      {"parallel, overlapping", {0, 0, 0}, {10, 0, 0}, {4, 0, 3}, {14, 0, 3}, {7, 0, 0}, {7, 0, 3}},
      {"parallel, reversed", {0, 0, 0}, {10, 0, 0}, {14, 0, 3}, {4, 0, 3}, {7, 0, 0}, {7, 0, 3}},
      {"parallel, apart", {0, 0, 0}, {10, 0, 0}, {12, 0, 3}, {16, 0, 3}, {11, 0, 0}, {11, 0, 3}},
      {"skew", {0, 0, 0}, {2, 2, 0}, {0, 4, 1}, {4, 0, 1}, {2, 2, 0}, {2, 2, 1}},
      {"first of length 0", {3, 3, 3}, {3, 3, 3}, {0, 0, 0}, {0, 0, 2}, {3, 3, 3}, {0, 0, 3}},
      {"second of length 0", {0, 0, 0}, {10, 0, 0}, {4, 5, 0}, {4, 5, 0}, {4, 0, 0}, {4, 5, 0}},
      {"both of length 0", {1, 0, 0}, {1, 0, 0}, {4, 5, 0}, {4, 5, 0}, {1, 0, 0}, {4, 5, 0}},
  };
  for (const auto& c : cases) {
    TqmXYZArray p{}, q{};
    ClosestPointsOfLinesXYZ(c.a, c.b, c.c, c.d, p, q);
    EXPECT_TRUE(SameXYZ(p, c.p[0], c.p[1], c.p[2])) << c.name;
    EXPECT_TRUE(SameXYZ(q, c.q[0], c.q[1], c.q[2])) << c.name;
  }
}

TEST(KelDistance, CoordinatesByMaskedIndex) {
  TqmXYZArray a = MakeXYZ(1, 2, 3);
  // The high bit of the index is ignored, so this sets Z. Index 5 on the next line names no
  // coordinate and changes nothing.
  SetCoordinateXYZ(a, 0x80 | 2, 9);
  SetCoordinateXYZ(a, 5, 7);
  EXPECT_TRUE(SameXYZ(a, 1, 2, 9));
  EXPECT_TRUE(SameXYZ(ScaleXYZ(a, 2), 2, 4, 18));
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelDistanceTest
