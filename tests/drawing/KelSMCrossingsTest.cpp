/*
 * Checks where a line enters and leaves a solid, using a unit cube. The crossings are built from a
 * model and a line, Compute must run next, and then points, inside stretches (pairs) and IsInside
 * can be read. The cases go from a plain passage to corners, a line lying in a face and a mere
 * touch. The last test asks the model itself.
 */
#include "DrawingTestSupport.h"
#include "FaceTestSupport.h"
#include "drawing/KelSMCrossings.h"
#include "drawing/KelSurfaceModel.h"
#include "foundation/GeometryExpect.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Extruding the unit square by 1 along Z gives a cube from 0 to 1 on each axis.
std::unique_ptr<TklSurfaceModel> CrossedUnitCube() {
  auto model = MakeFaceXY({{0, 0}, {1, 0}, {1, 1}, {0, 1}})->Extrude(ZAxisVector, 1);
  return model;
}

TqmLineRec CrossingLineThrough(const TqmPointRec& start, const TqmPointRec& end) {
  return TqmLineRec().MakeFromPoints(start, end);
}

}  // namespace

TEST(KelSMCrossings, AVerticalLineThroughACubeGivesTwoPointsAndOnePair) {
  auto cube = CrossedUnitCube();
  // Both defining points lie below the cube, so the line counts beyond them. Distances run from
  // the first: from z = -2 the bottom is 2 away and the top 3.
  TklSMCrossings crossings(cube.get(), CrossingLineThrough(P(0.5, 0.5, -2), P(0.5, 0.5, -1)));
  crossings.Compute();
  EXPECT_EQ(crossings.PointCount(), 2);
  ASSERT_EQ(crossings.PairCount(), 1);
  EXPECT_NEAR(crossings.Pair(0)->StartDistance(), 2, 1e-9);
  EXPECT_NEAR(crossings.Pair(0)->EndDistance(), 3, 1e-9);
  EXPECT_TRUE(SamePoint(crossings.Pair(0)->EndPosition(), 0.5, 0.5, 1));
  EXPECT_TRUE(crossings.IsInside(P(0.5, 0.5, 0.5), false));
  EXPECT_FALSE(crossings.IsInside(P(0.5, 0.5, 1.5), true));
  // The flag decides the boundary: a point on the top face is inside with true and outside with
  // false.
  EXPECT_TRUE(crossings.IsInside(P(0.5, 0.5, 1), true));
  EXPECT_FALSE(crossings.IsInside(P(0.5, 0.5, 1), false));
  EXPECT_NE(crossings.ReportText().find("Pairs"), std::string::npos);
}

TEST(KelSMCrossings, ACornerWhereThreeFacesMeetIsRecordedOnce) {
  auto cube = CrossedUnitCube();
  TklSMCrossings crossings(cube.get(), CrossingLineThrough(P(0, 0, 0), P(1, 1, 1)));
  crossings.Compute();
  // Three faces meet at either end of the diagonal, but each corner yields one point.
  EXPECT_EQ(crossings.PointCount(), 2);
  ASSERT_EQ(crossings.PairCount(), 1);
  EXPECT_TRUE(SamePoint(crossings.Pair(0)->StartPosition(), 0, 0, 0));
  EXPECT_TRUE(SamePoint(crossings.Pair(0)->EndPosition(), 1, 1, 1));
  EXPECT_TRUE(crossings.IsInside(P(0.5, 0.5, 0.5), false));
}

TEST(KelSMCrossings, ALineInASideFacesPlaneTakesThatFacesStretch) {
  auto cube = CrossedUnitCube();
  TklSMCrossings crossings(cube.get(), CrossingLineThrough(P(0.5, 0, -1), P(0.5, 0, 3)));
  crossings.Compute();
  // One stretch of the side face; the top and bottom hits lie at its ends.
  ASSERT_EQ(crossings.PointCount(), 1);
  // This kind of point carries a whole stretch, so a single one is enough to form a pair.
  EXPECT_NE(dynamic_cast<TklSMCrossingLinePoint*>(crossings.Point(0)), nullptr);
  ASSERT_EQ(crossings.PairCount(), 1);
  EXPECT_TRUE(SamePoint(crossings.Pair(0)->StartPosition(), 0.5, 0, 0));
  EXPECT_TRUE(SamePoint(crossings.Pair(0)->EndPosition(), 0.5, 0, 1));
}

TEST(KelSMCrossings, AnEmptyModelAndAGrazingLineHaveNoInside) {
  TklSurfaceModel empty;
  TklSMCrossings none(&empty, CrossingLineThrough(P(0, 0, 0), P(0, 0, 1)));
  none.Compute();
  EXPECT_EQ(none.PointCount(), 0);
  EXPECT_EQ(none.PairCount(), 0);
  EXPECT_FALSE(none.IsInside(P(0, 0, 0.5), true));

  // Touching only the edge from (1, 0, 1) to (1, 1, 1).
  auto cube = CrossedUnitCube();
  // Along this line x + z = 2, which the cube reaches only at x = 1, z = 1.
  TklSMCrossings grazing(cube.get(), CrossingLineThrough(P(2, 0.5, 0), P(0, 0.5, 2)));
  grazing.Compute();
  EXPECT_EQ(grazing.PairCount(), 0);
  EXPECT_FALSE(grazing.IsInside(P(1, 0.5, 1), false));
}

TEST(KelSurfaceModel, ContainsPointLooksAlongTheVertical) {
  auto cube = CrossedUnitCube();
  EXPECT_TRUE(cube->ContainsPoint(P(0.5, 0.5, 0.5), false));
  EXPECT_FALSE(cube->ContainsPoint(P(0.5, 0.5, 1.5), true));
  // The vertical through x = 1.5 misses the cube altogether.
  EXPECT_FALSE(cube->ContainsPoint(P(1.5, 0.5, 0.5), true));
  EXPECT_TRUE(cube->ContainsPoint(P(0.5, 0.5, 0), true));
  EXPECT_FALSE(cube->ContainsPoint(P(0.5, 0.5, 0), false));
}
