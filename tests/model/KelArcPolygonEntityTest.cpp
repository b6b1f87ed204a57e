/*
 * Checks that the arc polygon entity draws the arcs round its circles and the bridges between
 * them, and that it hands edits on to the polygon it holds. Vertices go in first, because the
 * bridges appear with them. A bridge can then be replaced or given a radius, and its line or arc
 * entity is read back after solving. A stream spy records the calls that drawing makes.
 */
#include "drawing/StreamSpy.h"
#include "foundation/GeometryExpect.h"
#include "model/KelArcPolygonEntity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace arc_test_KelArcPolygonEntityTest {
namespace {

namespace {

constexpr double kPi = std::numbers::pi;

}  // namespace

TEST(KelArcPolygonEntity, DrawsEachVertexArcAndBridge) {
  TklOwnedEntity<TklArcPolygonEntity> entity(new TklArcPolygonEntity);
  StreamSpy empty;
  entity->Draw(empty);
  EXPECT_TRUE(empty.Calls.empty());

  entity->AddVertexXYZ(0, -50, 0, 10);
  entity->AddVertexXYZ(0, 50, 0, 10);
  entity->ReplaceBridge(0, std::make_unique<TklLineBridge>());
  entity->ReplaceBridge(1, std::make_unique<TklLineBridge>());
  EXPECT_TRUE(entity->RecomputeAll());
  EXPECT_TRUE(entity->BridgeIsLine(1));
  // Bridge 0 runs up the +X side, one radius from the centres, so X is 0 + 10.
  const TklLineEntity& side = entity->BridgeLineEntity(0);
  EXPECT_TRUE(SamePoint(side.StartPoint(), 10, -50, 0));
  EXPECT_TRUE(SamePoint(side.EndPoint(), 10, 50, 0));
  // The end arcs are half circles round the outer sides.
  const TklArcEntity& end = entity->VertexArcEntity(1);
  EXPECT_NEAR(end.AbsSweep(), kPi, 1e-9);

  StreamSpy spy;
  entity->Draw(spy);
  // Two arcs, each starting with a move, and two lines.
  EXPECT_EQ(spy.CountCalls("move"), 2);
  EXPECT_EQ(spy.DrawLines, 2);
  EXPECT_EQ(spy.CountCalls("draw(10,-50,0)(10,50,0)"), 1);
  EXPECT_EQ(spy.CountCalls("draw(-10,50,0)(-10,-50,0)"), 1);

  TklOwnedEntity<> clone = entity->Clone();
  auto* copy = dynamic_cast<TklArcPolygonEntity*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->VertexCount(), 2);
  EXPECT_TRUE(copy->BridgeIsLine(0));
  EXPECT_NE(&copy->Polygon(), &entity->Polygon());
}

TEST(KelArcPolygonEntity, ArcBridgesAreSolvedThroughTheEntity) {
  TklOwnedEntity<TklArcPolygonEntity> entity(new TklArcPolygonEntity);
  entity->AddVertexXYZ(0, -50, 0, 10);
  entity->AddVertexXYZ(0, 50, 0, 10);
  EXPECT_TRUE(entity->SetBridgeRadius(0, 30));
  EXPECT_TRUE(entity->RecomputeBridge(1));
  EXPECT_TRUE(entity->BridgeIsArc(1));
  // The 30 asked for is too small for an arc round both circles, so it is raised to 100 / 2 + 10 =
  // 60, where the arc is a half circle.
  EXPECT_NEAR(entity->BridgeArcEntity(0).Radius(), 60, 1e-9);
  EXPECT_NEAR(entity->BridgeArcEntity(0).AbsSweep(), kPi, 1e-9);
}

}  // namespace
}  // namespace arc_test_KelArcPolygonEntityTest
