/*
 * Checks how a polygon with rounded corners is drawn, measured, copied and transformed. Each
 * corner contributes a fillet arc and each edge the straight piece left between two arcs, and
 * drawing and the segment list go round the outline in that same order. Most numbers come from a
 * square of side 10 with fillets of radius 2, where an arc starts and ends 2 from its corner.
 */
#include "drawing/KelPolygon.h"
#include "drawing/StreamSpy.h"
#include "foundation/GeometryExpect.h"
#include "foundation/KelStringStream.h"
#include "model/KelFilletPolygonEntity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace arc_test_KelFilletPolygonEntityTest {
namespace {

namespace {

constexpr double kPi = std::numbers::pi;

TklOwnedEntity<TklFilletPolygonEntity> FilletSquare(double radius) {
  TklOwnedEntity<TklFilletPolygonEntity> entity(new TklFilletPolygonEntity);
  entity->AddRadiusVertexXYZ(0, 0, 0, radius);
  entity->AddRadiusVertexXYZ(10, 0, 0, radius);
  entity->AddRadiusVertexXYZ(10, 10, 0, radius);
  entity->AddRadiusVertexXYZ(0, 10, 0, radius);
  return entity;
}

}  // namespace

TEST(KelFilletPolygonEntity, AClosedSquareDrawsOnePathOfFourArcsAndFourLines) {
  auto square = FilletSquare(2);
  // Taken from the entity, so that the counts below hold however finely an arc is divided.
  const int arcPoints = square->FilletArcEntity(0).PointCount();
  ASSERT_GT(arcPoints, 2);
  StreamSpy spy;
  square->Draw(spy);
  EXPECT_EQ(spy.CountCalls("move"), 1);
  // The path begins where corner 0's arc begins, 2 up the closing edge, and must return there to
  // close.
  EXPECT_EQ(spy.Calls.front(), "move(0,2,0)");
  // An arc of n points takes n - 1 lines because the pen is already at its first point; the 4 more
  // are the straight edges.
  EXPECT_EQ(spy.CountCalls("line"), 4 * (arcPoints - 1) + 4);
  for (const char* tangentEnd : {"line(8,0,0)", "line(10,8,0)", "line(2,10,0)", "line(0,2,0)"}) {
    EXPECT_NE(std::find(spy.Calls.begin(), spy.Calls.end(), tangentEnd), spy.Calls.end()) << tangentEnd;
  }
  EXPECT_EQ(spy.Calls.back(), "line(0,2,0)");

  StreamSpy polygonSpy;
  square->DrawAsPolygon(polygonSpy);
  ASSERT_EQ(polygonSpy.Shapes.size(), 1u);
  const auto& points = polygonSpy.Shapes[0];
  // A corner gives its arc points and then the far end of the edge that follows, so index
  // arcPoints is (8,0,0).
  EXPECT_EQ(static_cast<int>(points.size()), 4 * (arcPoints + 1));
  EXPECT_TRUE(SamePoint(points.front(), 0, 2, 0));
  EXPECT_TRUE(SamePoint(points[static_cast<std::size_t>(arcPoints)], 8, 0, 0));
}

TEST(KelFilletPolygonEntity, NoEdgesDrawNothing) {
  TklOwnedEntity<TklFilletPolygonEntity> entity(new TklFilletPolygonEntity);
  StreamSpy spy;
  entity->Draw(spy);
  entity->AddRadiusVertexXYZ(1, 1, 0, 1);
  // A single vertex has no edge, so there is still no outline.
  entity->Draw(spy);
  EXPECT_TRUE(spy.Calls.empty());
}

TEST(KelFilletPolygonEntity, SegmentsWalkTheOutlineAsDrawn) {
  auto square = FilletSquare(2);
  EXPECT_EQ(square->SegmentCount(), 8);
  // Each edge loses 2 at both ends, 10 - 4 = 6, which makes 24, and four quarter circles of radius
  // 2 make one of length 4 pi.
  EXPECT_NEAR(square->TotalLength(), 24 + 4 * kPi, 1e-9);
  auto* line = dynamic_cast<TklLineEntity*>(&square->SegmentEntity(1));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(SamePoint(line->StartPoint(), 2, 0, 0));
  EXPECT_NEAR(line->Length(), 6, 1e-12);
  // Arcs and lines alternate from corner 0, so segment 2 is the arc of corner 1, centred 2 in from
  // both its edges.
  auto* arc = dynamic_cast<TklArcEntity*>(&square->SegmentEntity(2));
  ASSERT_NE(arc, nullptr);
  EXPECT_TRUE(SamePoint(arc->Centre(), 8, 2, 0));
  // The edge entity spans vertex to vertex, 10, unlike the trimmed segment of 6.
  EXPECT_NEAR(square->EdgeLineEntity(0).Length(), 10, 1e-12);
  EXPECT_NEAR(square->CornerAngle(1), kPi / 2, 1e-12);
  EXPECT_NEAR(square->DeflectionAngle(1), kPi / 2, 1e-12);
  EXPECT_EQ(square->WrapIndex(5), 1);
}

TEST(KelFilletPolygonEntity, CopiesTransformsAndDumps) {
  TklFilletPolygon polygon;
  polygon.AddRadiusVertexXYZ(0, 0, 0, 1);
  polygon.AddRadiusVertexXYZ(4, 0, 0, 1);
  polygon.AddRadiusVertexXYZ(4, 3, 0, 1);
  polygon.SetClosed(false);
  auto entity = TklFilletPolygonEntity::CreateFromPolygon(polygon);
  EXPECT_FALSE(entity->IsClosed());
  EXPECT_EQ(entity->VertexCount(), 3);
  EXPECT_NE(entity->RadiusVertex(0), polygon.RadiusVertex(0));

  TklOwnedEntity<> clone = entity->Clone();
  auto* copy = dynamic_cast<TklFilletPolygonEntity*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->VertexCount(), 3);
  EXPECT_FALSE(copy->IsClosed());

  copy->Transform(TqmMatrixRec().MakeTranslationXYZ(1, 0, 0));
  copy->Scale(OriginPoint, 2);
  // The order counts: (4,3) moves to (5,3) and then doubles to (10,6). Scaling first would give
  // (9,6).
  EXPECT_TRUE(SamePoint(copy->VertexPoint(2), 10, 6, 0));
  EXPECT_DOUBLE_EQ(copy->VertexRadius(2), 2);
  EXPECT_TRUE(SamePoint(entity->VertexPoint(2), 4, 3, 0));

  TklStringStream dump;
  entity->Dump(dump);
  EXPECT_NE(dump.Text().find("TklFilletPolygonEntity"), std::string::npos) << dump.Text();
  EXPECT_NE(dump.Text().find("Count:"), std::string::npos);
}

}  // namespace
}  // namespace arc_test_KelFilletPolygonEntityTest
