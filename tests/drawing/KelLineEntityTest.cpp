/*
 * Checks line, polyline, polygon and grip entities by building small shapes with exact coordinates
 * and reading back their geometry. Drawing goes to a StreamSpy, whose logged calls are compared as
 * text, so no real output is needed. Grips are collected in a TklEntities list and read back as
 * point entities. Each test builds its own entities, so the order of tests does not matter.
 */
#include "DrawingTestSupport.h"
#include "StreamSpy.h"
#include "drawing/KelEntities.h"
#include "drawing/KelGripEntity.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelPointEntity.h"
#include "drawing/KelPolylineEntity.h"
#include "drawing/KelVectorHolders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace arc_test_KelLineEntityTest {
namespace {

namespace {

// Callers dereference the returned temporary, which is destroyed at the end of their declaration,
// so an entity built from it must not keep a reference to it.
std::unique_ptr<TklPolygon> Points(const std::vector<TqmPointRec>& points) {
  auto polygon = std::make_unique<TklPolygon>();
  for (const auto& p : points) polygon->AddPoint(p);
  return polygon;
}

// The pointer still belongs to the list's contents, so use it before FreeAll is called.
TklPointEntity* Grip(TklEntities& grips, int index) {
  auto* point = dynamic_cast<TklPointEntity*>(grips.Items(index));
  EXPECT_NE(point, nullptr);
  EXPECT_TRUE(point->IsSelectable());
  return point;
}

TEST(LineEntity, ALineOfNoLengthHasNoDirectionAndEndsAtItsStart) {
  TklLineEntity line(P(0, 0, 0), P(0, 0, 0));
  EXPECT_DOUBLE_EQ(line.Length(), 0);
  // Normalising a zero vector would divide by zero; the expected result is a zero direction, not
  // NaN.
  ExpectNear(line.GetLine().Direction, 0, 0, 0);
  ExpectNear(line.EndPoint(), 0, 0, 0);
}

TEST(LineEntity, ScalingByMinusOneKeepsTheDirectionAndNegatesTheLength) {
  TklLineEntity line(P(1, 0, 0), P(3, 0, 0));
  line.Scale(P(0, 0, 0), -1);
  ExpectNear(line.GetLine().Direction, 1, 0, 0);
  // The sign lives in the length: start -1 plus direction 1 times length -2 gives -3, the mirror
  // image of the old end at 3.
  EXPECT_DOUBLE_EQ(line.Length(), -2);
  ExpectNear(line.StartPoint(), -1, 0, 0);
}

TEST(LineEntity, AScalingMatrixMovesTheStartButKeepsTheLength) {
  TklLineEntity line(P(1, 0, 0), P(3, 0, 0));
  TqmMatrixRec scaling = IdentityMatrix;
  scaling.M[0][0] = scaling.M[1][1] = scaling.M[2][2] = 2;
  line.Transform(scaling);
  // Unlike Scale, Transform leaves the length alone: the start moves from 1 to 2, but the length
  // stays 2 rather than becoming 4.
  EXPECT_DOUBLE_EQ(line.Length(), 2);
  ExpectNear(line.StartPoint(), 2, 0, 0);
}

TEST(LineEntity, DrawsItsLineTypeAndLineAndHandsOutTwoGrips) {
  TklLineEntity line(P(1, 2, 3), P(4, 5, 6));
  line.SetLineType(4);
  StreamSpy spy;
  line.Draw(spy);
  // The line type leaves no entry in Calls, so its value is checked through the clone below.
  EXPECT_EQ(spy.Calls, std::vector<std::string>{"draw(1,2,3)(4,5,6)"});
  TklEntities grips;
  line.AddGrips(grips);
  ASSERT_EQ(grips.Count(), 2);
  ExpectNear(Grip(grips, 0)->GetPoint(), 1, 2, 3);
  ExpectNear(Grip(grips, 1)->GetPoint(), 4, 5, 6);
  grips.FreeAll();
  auto copy = line.Clone();
  EXPECT_EQ(static_cast<TklLineEntity*>(copy.get())->LineType(), 4);
  EXPECT_TRUE(line.HasFrame());
  ExpectNear(line.GetReferencePoint(), 1, 2, 3);
}

TEST(PolylineEntity, SegmentsCountAndTheLastClosesBackToTheFirst) {
  TklPolylineEntity empty;
  EXPECT_EQ(empty.SegmentCount(), 0);
  TklPolylineEntity one(*Points({P(0, 0, 0)}));
  EXPECT_EQ(one.SegmentCount(), 0);
  TklPolylineEntity three(*Points({P(0, 0, 0), P(1, 0, 0), P(1, 1, 0)}));
  EXPECT_EQ(three.SegmentCount(), 2);
  // An index equal to SegmentCount is valid here: segment 2 runs from the last vertex back to
  // vertex 0, though the count of 2 leaves it out.
  TklLineEntity* closing = three.Segment(2);
  ExpectNear(closing->StartPoint(), 1, 1, 0);
  ExpectNear(closing->EndPoint(), 0, 0, 0);
}

TEST(PolylineEntity, AssignAppendsAndCloneCopiesExactly) {
  TklPolylineEntity target(*Points({P(0, 0, 0), P(1, 0, 0), P(2, 0, 0)}));
  TklPolylineEntity source(*Points({P(5, 0, 0), P(6, 0, 0)}));
  target.Assign(source);
  // The three points already in the target stay, and the source's two follow them.
  EXPECT_EQ(target.PointCount(), 5);
  auto clone = source.Clone();
  auto* copy = dynamic_cast<TklPolylineEntity*>(clone.get());
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->PointCount(), 2);
  ExpectNear(copy->GetPoint(1), 6, 0, 0);
}

TEST(PolylineEntity, PolylinesAndPolygonsDrawTheirPointsKeptAndGripEachVertex) {
  TklPolylineEntity polyline(*Points({P(0, 0, 0), P(1, 0, 0), P(1, 1, 0)}));
  TklPolygonEntity polygon(*Points({P(0, 0, 0), P(1, 0, 0), P(1, 1, 0)}));
  StreamSpy spy;
  polyline.Draw(spy);
  polygon.Draw(spy);
  // Three points each: the polygon does not repeat its first vertex to close.
  EXPECT_EQ(spy.Calls, (std::vector<std::string>{"polyline 3", "polygon 3"}));
  EXPECT_EQ(polyline.PointCount(), 3);
  TklEntities grips;
  polyline.AddGrips(grips);
  EXPECT_EQ(grips.Count(), 3);
  // The list must be emptied first, so that the final count of 0 shows an empty polyline adds no
  // grips.
  grips.FreeAll();
  TklPolylineEntity empty;
  empty.AddGrips(grips);
  EXPECT_EQ(grips.Count(), 0);
}

TEST(GripEntity, NodeGripDrawsABoxOfHalfTheGripSize) {
  TklNodeGripEntity grip(P(1, 2, 3));
  StreamSpy spy;
  grip.Draw(spy);
  // The offsets reach 4 either way from the centre, a box 8 across.
  EXPECT_EQ(spy.Calls, std::vector<std::string>{"box(1,2,3) -4 -4 4 4"});
  EXPECT_FALSE(grip.HasTransform());
  EXPECT_TRUE(grip.GetTransform().EqualsExactly(IdentityMatrix));
  TklPolygonGripEntity outline(*Points({P(0, 0, 0), P(1, 0, 0)}));
  EXPECT_FALSE(outline.HasTransform());
  EXPECT_TRUE(outline.GetTransform().EqualsExactly(IdentityMatrix));
  TqtGripTransform transform(&grip);
  TqmMatrixRec matrix;
  transform.GetMatrix(matrix);
  EXPECT_TRUE(matrix.EqualsExactly(IdentityMatrix));
}

TEST(GripEntity, NodeGripFollowsAHolderAndCopiesIt) {
  TklNodeGripEntity grip;
  grip.FollowPoint(std::make_unique<TqmContainedPoint>(P(7, 8, 9)));
  ExpectNear(grip.GetPoint(), 7, 8, 9);
  ASSERT_NE(grip.PointSource(), nullptr);
  auto clone = grip.Clone();
  auto* copy = static_cast<TklNodeGripEntity*>(clone.get());
  ExpectNear(copy->GetPoint(), 7, 8, 9);
  // The clone needs a holder of its own, since the grip was handed sole ownership of the first
  // one.
  EXPECT_NE(copy->PointSource(), grip.PointSource());
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelLineEntityTest
