#include "foundation/KelAxis.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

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
  ExpectPoint(axis.PointAtFraction(0.5, 0, 2), 5, 0, 2);
  ExpectPoint(axis.PointAtFraction(0.5, std::numbers::pi / 2, 2), 5, -2, 0);
  EXPECT_TRUE(axis.AxisVector(0).SameAs(axis.AxisVector(1)));
  const TqmMatrixRec outStart = axis.OutwardPlacementAtEnd(false);
  EXPECT_NEAR(outStart.M[0][0], -1.0, 1e-12);
  const TqmMatrixRec outEnd = axis.OutwardPlacementAtEnd(true);
  EXPECT_NEAR(outEnd.M[0][0], 1.0, 1e-12);
  EXPECT_NEAR(outEnd.M[3][0], 10.0, 1e-12);
}

TEST(TqmAxisRec, DistancesRunAlongTheAxisTowardsAnOffsetEnd) {
  TqmAxisRec axis{};
  axis.MakeFromThreePoints({0, 0, 0, 1}, {10, 0, 0, 1}, {10, 3, 0, 1}, 0);
  EXPECT_TRUE(axis.EndOffAxis());
  ExpectPoint(axis.PointAtDistance(5, 0, 0), 5, 1.5, 0);
}

TEST(TqmAxisRec, FlagsComparisonAndReversal) {
  TqmAxisRec a{};
  a.MakeFromThreePoints({1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}, 0);
  EXPECT_TRUE(a.IsModified());
  a.SetModified(false);
  TqmAxisRec b{};
  b.Assign(a);
  EXPECT_TRUE(b.IsModified());
  b.SetAngleOffset(2 * std::numbers::pi);
  EXPECT_TRUE(a.SameAs(b));
  b.SetPointFromRec(0x82, {3, 0, 1e-3, 1});
  EXPECT_FALSE(a.SameAs(b));
  a.Reverse();
  EXPECT_EQ(a.Start, (TqmXYZArray{3, 0, 0}));
  EXPECT_EQ(a.AxisPoint, (TqmXYZArray{1, 0, 0}));
  EXPECT_EQ(a.End, (TqmXYZArray{1, 0, 0}));
  EXPECT_FALSE(a.IsModified());
}

}  // namespace
