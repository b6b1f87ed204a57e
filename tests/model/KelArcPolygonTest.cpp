/*
 * Checks the geometry of a closed chain of circles joined by tangent lines or arcs. Adding
 * vertices creates the bridges, which point at their two vertices and are solved from the
 * vertices' points and radii. Most cases use the same two circles, so the expected numbers follow
 * from a distance of 100 and a radius of 10. The rest cover copying, scaling, script output and a
 * bridge that outlives one of its circles.
 */
#include "foundation/GeometryExpect.h"
#include "foundation/KelException.h"
#include "foundation/KelStringStream.h"
#include "model/KelArcPolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace arc_test_KelArcPolygonTest {
namespace {

namespace {

constexpr double kPi = std::numbers::pi;

// Two circles of radius 10 with centres 100 apart on the Y axis.
void AddTwoCircles(TklArcPolygon& polygon) {
  polygon.AddVertexXYZ(0, -50, 0, 10);
  polygon.AddVertexXYZ(0, 50, 0, 10);
}

TqmPointRec ArcStart(const TqmArcRec& arc) { return arc.PointAtAngle(arc.StartAngle); }
TqmPointRec ArcEnd(const TqmArcRec& arc) { return arc.PointAtAngle(arc.EndAngle); }

}  // namespace

TEST(KelArcPolygon, EveryVertexAfterTheFirstAddsABridge) {
  struct Case {
    int Vertices;
    int Bridges;
  };
  // One vertex has nothing to join. The second adds two bridges, there and back, and from then on
  // each vertex adds one.
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 2}, Case{3, 3}, Case{5, 5}}) {
    TklArcPolygon polygon;
    for (int i = 0; i < c.Vertices; ++i) polygon.AddVertexXYZ(10 * i, i * i, 0, 1);
    EXPECT_EQ(polygon.BridgeCount(), c.Bridges) << c.Vertices;
    for (int i = 0; i < polygon.BridgeCount(); ++i) {
      EXPECT_EQ(polygon.Bridge(i)->From(), polygon.Vertex(i));
      // For the last bridge, i + 1 is the vertex count, which wraps to vertex 0 and closes the
      // chain.
      EXPECT_EQ(polygon.Bridge(i)->To(), polygon.Vertex(i + 1));
      EXPECT_TRUE(polygon.BridgeIsArc(i));
    }
  }
  TklArcPolygon three;
  for (int i = 0; i < 3; ++i) three.AddVertexXYZ(i, 0, 0, 1);
  EXPECT_EQ(three.Vertex(-1), three.Vertex(2));
  EXPECT_EQ(three.Vertex(3), three.Vertex(0));
  TklArcPolygon empty;
  EXPECT_EQ(empty.Vertex(0), nullptr);
  EXPECT_EQ(empty.Bridge(0), nullptr);
  // With no bridge to solve there is nothing that can fail, so an empty polygon reports success.
  EXPECT_TRUE(empty.RecomputeAll());
}

TEST(KelArcPolygon, ALineBridgeTouchesBothCircles) {
  TklArcPolygon polygon;
  AddTwoCircles(polygon);
  polygon.ReplaceBridge(0, std::make_unique<TklLineBridge>());
  ASSERT_TRUE(polygon.BridgeIsLine(0));
  auto* bridge = dynamic_cast<TklLineBridge*>(polygon.Bridge(0));
  ASSERT_NE(bridge, nullptr);
  EXPECT_EQ(bridge->From(), polygon.Vertex(0));
  // Starts at a value other than the expected 0, so the check below shows that the call wrote its
  // result.
  double angle = 1;
  ASSERT_TRUE(bridge->TangentAngle(angle));
  EXPECT_NEAR(angle, 0, 1e-12);
  TqmPointRec from;
  TqmPointRec to;
  ASSERT_TRUE(bridge->FromContactPoint(from));
  ASSERT_TRUE(bridge->ToContactPoint(to));
  EXPECT_TRUE(SamePoint(from, 10, -50, 0));
  EXPECT_TRUE(SamePoint(to, 10, 50, 0));
  const TqmLineRec line = polygon.BridgeLine(0);
  EXPECT_NEAR(line.Length, 100, 1e-9);
  // Bridge 0 is now a line and bridge 1 is still an arc, so each accessor meets the wrong kind and
  // throws instead of returning an empty record.
  EXPECT_THROW(polygon.BridgeArc(0), EklInvalidTypeError);
  EXPECT_THROW(polygon.BridgeLine(1), EklInvalidTypeError);

  // A negative radius runs round the other side.
  polygon.Vertex(0)->SetRadius(-10);
  polygon.Vertex(1)->SetRadius(-10);
  ASSERT_TRUE(bridge->FromContactPoint(from));
  EXPECT_TRUE(SamePoint(from, -10, -50, 0));
  // Radii of opposite signs give the crossing tangent: it touches both circles.
  polygon.Vertex(1)->SetRadius(10);
  const TqmLineRec crossing = bridge->TangentLine();
  EXPECT_NEAR(crossing.DistanceToLine(polygon.Vertex(0)->Point()), 10, 1e-9);
  EXPECT_NEAR(crossing.DistanceToLine(polygon.Vertex(1)->Point()), 10, 1e-9);
  // The two centres lie on different sides of a crossing tangent, whereas an outer tangent has
  // both on the same side.
  EXPECT_EQ(crossing.SideOf(polygon.Vertex(0)->Point()), 2);
  EXPECT_EQ(crossing.SideOf(polygon.Vertex(1)->Point()), 1);
  // Circles that overlap too far have no common tangent.
  polygon.Vertex(1)->SetRadius(200);
  // With signed radii a tangent needs their difference to be no more than the centre distance:
  // here 200 - (-10) = 210 against 100. The crossing tangent above had 10 - (-10) = 20.
  EXPECT_FALSE(bridge->TangentAngle(angle));
  // Where there is no tangent the line comes back starting at the origin, so callers must ask
  // TangentAngle to tell this from a real line.
  EXPECT_TRUE(SamePoint(bridge->TangentLine().StartPoint(), 0, 0, 0));
}

TEST(KelArcPolygon, RecomputingReportsSuccessForLineBridges) {
  TklArcPolygon polygon;
  AddTwoCircles(polygon);
  polygon.ReplaceBridge(0, std::make_unique<TklLineBridge>());
  polygon.ReplaceBridge(1, std::make_unique<TklLineBridge>());
  EXPECT_TRUE(polygon.RecomputeAll());
  // Moving both centres to one point leaves no direction for a tangent, and one failing bridge
  // makes the whole recomputation report failure.
  polygon.Vertex(1)->SetPoint(polygon.Vertex(0)->Point());
  EXPECT_FALSE(polygon.RecomputeAll());
}

TEST(KelArcPolygon, RadiusRangeAndClamping) {
  TklArcPolygon polygon;
  AddTwoCircles(polygon);
  auto* bridge = dynamic_cast<TklArcBridge*>(polygon.Bridge(0));
  ASSERT_NE(bridge, nullptr);
  double minimum = 0;
  double maximum = 0;
  bridge->RadiusRange(minimum, maximum);
  // The bounds come from half the centre distance and the circle radius: -100 / 2 + 10 = -40 and
  // 100 / 2 + 10 = 60. Between them no arc is tangent to both circles in this way.
  EXPECT_DOUBLE_EQ(minimum, -40);
  EXPECT_DOUBLE_EQ(maximum, 60);
  struct Case {
    double Requested, Solved;
  };
  // Requests inside the gap move to one of its ends, 30 to 60 and -20 to -40, while 80 and -45 lie
  // outside it and are kept.
  for (const Case& c : {Case{30, 60}, Case{-20, -40}, Case{80, 80}, Case{-45, -45}}) {
    ASSERT_TRUE(polygon.SetBridgeRadius(0, c.Requested)) << c.Requested;
    EXPECT_NEAR(bridge->ArcRadius(), c.Solved, 1e-9) << c.Requested;
    EXPECT_EQ(bridge->Valid(), 1);
  }
  // Without the clamp a radius below the range has no arc, and the arc vertex stays.
  bridge->SetClamp(0);
  EXPECT_FALSE(bridge->RecomputeWithRadius(30));
  EXPECT_EQ(bridge->Valid(), 0);
  // The failed attempt leaves -45, the last radius the loop above solved, so Valid must be read
  // before the radius is trusted as current.
  EXPECT_NEAR(bridge->ArcRadius(), -45, 1e-9);
}

TEST(KelArcPolygon, ASolvedArcTouchesBothCirclesTangentially) {
  TklArcPolygon polygon;
  AddTwoCircles(polygon);
  // For 100, the centres are 90 apart, which puts the arc centre at X = -sqrt(90 * 90 - 50 * 50),
  // about -74.8, and the middle of the arc at about 25.2. At 60 the arc centre is the origin.
  for (double requested : {100.0, 60.0, 250.0}) {
    ASSERT_TRUE(polygon.SetBridgeRadius(0, requested));
    auto* bridge = dynamic_cast<TklArcBridge*>(polygon.Bridge(0));
    const double r = bridge->ArcRadius();
    const TqmPointRec centre = bridge->ArcCentre();
    // Internally tangent: the centres lie R - r apart.
    EXPECT_NEAR(centre.DistanceTo(polygon.Vertex(0)->Point()), r - 10, 1e-9);
    EXPECT_NEAR(centre.DistanceTo(polygon.Vertex(1)->Point()), r - 10, 1e-9);
    const TqmArcRec arc = polygon.BridgeArc(0);
    EXPECT_NEAR(arc.Radius, r, 1e-9);
    EXPECT_GT(arc.Sweep(), 0);
    // The arc runs on the +X side from end 1 to end 2.
    EXPECT_LT(ArcStart(arc).Y, 0);
    EXPECT_GT(ArcEnd(arc).Y, 0);
    EXPECT_GT(arc.PointAtAngle((arc.StartAngle + arc.EndAngle) / 2).X, 0);
    // The ends of the arc are the contact points, so they lie on the circles themselves, 10 from
    // the vertices.
    EXPECT_NEAR(ArcStart(arc).DistanceTo(polygon.Vertex(0)->Point()), 10, 1e-9);
    EXPECT_NEAR(ArcEnd(arc).DistanceTo(polygon.Vertex(1)->Point()), 10, 1e-9);
  }
}

TEST(KelArcPolygon, CopiesScalingAndScripts) {
  TklArcPolygon polygon;
  AddTwoCircles(polygon);
  polygon.SetBridgeRadius(0, 100);
  polygon.ReplaceBridge(1, std::make_unique<TklLineBridge>());

  TklArcPolygon copy;
  // The target starts with a vertex of its own, to show that assignment replaces the old content
  // instead of adding to it.
  copy.AddVertexXYZ(1, 1, 1, 1);
  copy.AssignFrom(polygon);
  // Assigning a polygon to itself must not clear the vertices it is about to read.
  copy.AssignFrom(copy);
  ASSERT_EQ(copy.VertexCount(), 2);
  ASSERT_EQ(copy.BridgeCount(), 2);
  EXPECT_TRUE(copy.BridgeIsLine(1));
  EXPECT_NE(copy.Vertex(0), polygon.Vertex(0));
  // The copied bridges must point at the copied vertices; if they kept the source's, they would
  // follow the wrong polygon.
  EXPECT_EQ(copy.Bridge(0)->From(), copy.Vertex(0));
  EXPECT_NEAR(dynamic_cast<TklArcBridge*>(copy.Bridge(0))->ArcRadius(), 100, 1e-9);

  copy.ScaleAbout(OriginPoint, 2);
  EXPECT_TRUE(SamePoint(copy.Vertex(1)->Point(), 0, 100, 0));
  EXPECT_DOUBLE_EQ(copy.Vertex(1)->Radius(), 20);
  EXPECT_NEAR(dynamic_cast<TklArcBridge*>(copy.Bridge(0))->ArcRadius(), 200, 1e-9);
  EXPECT_TRUE(copy.RecomputeAll());
  // The doubled polygon needs at least 200 / 2 + 20 = 120, so solving again has no reason to
  // change 200.
  EXPECT_NEAR(dynamic_cast<TklArcBridge*>(copy.Bridge(0))->ArcRadius(), 200, 1e-9);

  TklStringStream script;
  polygon.WriteVertexScript(script);
  const std::string expected = " " + std::string("  aentity.addArcXYZ(") + TklStream::VectorText(TqmVectorRec().Make(0, -50, 0)) +
                               "," + TklStream::FloatText(10) + "); ";
  EXPECT_EQ(script.Text().substr(0, expected.size()), expected);
  TklStringStream bridges;
  polygon.WriteBridgeScript(bridges);
  EXPECT_EQ(bridges.Text(), "   ");
}

TEST(KelArcPolygon, ABridgeForgetsACircleThatGoes) {
  // The circles are held outside any polygon, so one can be destroyed while the bridge still
  // refers to it.
  auto from = std::make_unique<TklRadiusPolygonVertex>(TqmPointRec().Make(0, -50, 0), 10);
  auto to = std::make_unique<TklRadiusPolygonVertex>(TqmPointRec().Make(0, 50, 0), 10);
  TklArcBridge bridge(from.get(), to.get());
  ASSERT_TRUE(bridge.Recompute());
  EXPECT_NEAR(bridge.ArcRadius(), 60, 1e-9);
  // Destroying the vertex clears the bridge's end to null, so that later calls fail instead of
  // reading a freed circle.
  to.reset();
  EXPECT_EQ(bridge.To(), nullptr);
  double angle = 0;
  EXPECT_FALSE(bridge.EndAngle(angle));
  // A radius of 70 would be within reach of the two circles, but with one end gone nothing can be
  // solved.
  EXPECT_FALSE(bridge.RecomputeWithRadius(70));
  // Unsolved, the arc is the arc vertex's full circle.
  EXPECT_NEAR(bridge.Arc().AbsSweep(), 2 * kPi, 1e-12);
}

}  // namespace
}  // namespace arc_test_KelArcPolygonTest
