/*
 * Checks curved entities by the calls they send to a recording stream: arcs, circles, cones and
 * arrow heads, together with the sweeper that divides an angle into steps. Cones and arrow heads
 * also depend on the stream's view, which a test sets on the spy before drawing. Without a view
 * the arrow head draws nothing, while the cone draws its generators whichever way they face. The
 * entities and the sweeper take radians; the sweep table is written in degrees and converted.
 */
#include "DrawingTestSupport.h"
#include "StreamSpy.h"
#include "drawing/KelArcEntity.h"
#include "drawing/KelArrowHeadEntity.h"
#include "drawing/KelCircleEntity.h"
#include "drawing/KelConeEntity.h"
#include "drawing/KelPolygon.h"
#include "drawing/KelSweeper.h"
#include "drawing/KelView.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelGlobals.h"
#include "foundation/KelMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace arc_test_KelCurveEntityTest {
namespace {

namespace {

constexpr double kPi = std::numbers::pi;

double Deg(double degrees) { return degrees * kPi / 180; }

struct SweepCase {
  const char* Name;
  // 1 divides the sweep into equal steps: 25 degrees at a nominal 10 becomes three steps of 8.33.
  // 0 keeps the nominal step and leaves a remainder.
  std::uint8_t Division;
  double Start;
  double End;
  // Places the remainder when Division is 0: 2 at the end, 1 at the start, 0 shared between both.
  // 25 degrees leaves 5 beside two steps of 10, so sharing gives 2.5 at each end.
  std::uint8_t Remainder;
  std::vector<double> Degrees;
};

class SweeperTable : public ::testing::TestWithParam<SweepCase> {};

TEST_P(SweeperTable, GivesTheExpectedAngles) {
  const SweepCase& c = GetParam();
  TklSweeper sweeper(c.Division, Deg(c.Start), Deg(c.End), Deg(10), c.Remainder);
  ASSERT_EQ(sweeper.PointCount(), static_cast<int>(c.Degrees.size()));
  for (int i = 0; i < sweeper.PointCount(); ++i) {
    EXPECT_NEAR(sweeper.AngleAt(i), Deg(c.Degrees[i]), 1e-9) << "point " << i;
  }
}

// The last argument turns Name into part of the test's name, so names must be unique and consist
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Sweeps, SweeperTable,
    ::testing::Values(SweepCase{"QuarterTurn", 1, 0, 90, 0, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}},
                      SweepCase{"Equal25", 1, 0, 25, 0, {0, 25.0 / 3, 50.0 / 3, 25}},
                      SweepCase{"RemainderLast", 0, 0, 25, 2, {0, 10, 20, 25}},
                      SweepCase{"RemainderFirst", 0, 0, 25, 1, {0, 5, 15, 25}},
                      SweepCase{"RemainderSplit", 0, 0, 25, 0, {0, 2.5, 12.5, 22.5, 25}},
                      SweepCase{"OneStep", 1, 0, 10, 0, {0, 10}}, SweepCase{"Backwards", 1, 30, 0, 0, {30, 20, 10, 0}}),
    [](const ::testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.Name); });

TEST(Sweeper, AZeroSweepHasNoPointsAndTheNominalStep) {
  TklSweeper sweeper(1, 1.0, 1.0, Deg(10), 0);
  // There are no steps to divide a zero sweep by, so the step angle stays at the nominal value.
  EXPECT_EQ(sweeper.PointCount(), 0);
  EXPECT_DOUBLE_EQ(sweeper.StepAngle(), Deg(10));
  EXPECT_NEAR(TklSweeper(1, 0, Deg(25), Deg(10), 0).StepAngle(), Deg(25.0 / 3), 1e-12);
}

TEST(ArcEntity, ADefaultFullArcDrawsThirtySixSegments) {
  auto arc = TklArcEntity::CreateFromPlacement(IdentityMatrix, 0, 2 * kPi, 2.0);
  StreamSpy spy;
  arc->Draw(spy);
  ASSERT_EQ(spy.Calls.size(), 37u);
  EXPECT_EQ(spy.Calls.front(), "move(0,0,2)");
  EXPECT_EQ(spy.Calls.back(), "line(0,0,2)");
  // Angle 0 lies on +Z, and a quarter turn leads to -Y. Entry 0 is the move, so entry 9 is the
  // ninth step of 10 degrees, at 90 degrees.
  EXPECT_EQ(spy.Calls[9], "line(0,-2,0)");
}

TEST(ArcEntity, AZeroSweepDrawsOnlyAMoveToItsStart) {
  auto arc = TklArcEntity::CreateFromPlacement(IdentityMatrix, 0.5, 0.5, 1.0);
  StreamSpy spy;
  arc->Draw(spy);
  ASSERT_EQ(spy.Calls.size(), 1u);
  EXPECT_EQ(spy.Calls[0].substr(0, 4), "move");
  // A sweeper has no points for a zero sweep, but the arc still yields its start, both when drawn
  // and when its points are collected.
  TklPolygon points;
  arc->AddPointsTo(points);
  EXPECT_EQ(points.Count(), 1);
}

TEST(ArcEntity, SetPointCountGivesDefinedStepsForEveryCount) {
  auto arc = TklArcEntity::CreateFromPlacement(IdentityMatrix, 0, kPi / 2, 1.0);
  arc->SetPointCount(4);
  EXPECT_EQ(arc->PointCount(), 4);
  // Four points make three steps, and 90 / 3 is 30 degrees.
  EXPECT_NEAR(arc->StepAngle(), kPi / 6, 1e-12);
  // One point cannot span an arc: the arc keeps its two ends.
  for (int n : {1, 0, -3}) {
    arc->SetPointCount(n);
    EXPECT_EQ(arc->PointCount(), 2);
    for (int i = 0; i < arc->PointCount(); ++i) EXPECT_FALSE(std::isnan(arc->AngleAt(i)));
  }
  auto flat = TklArcEntity::CreateFromPlacement(IdentityMatrix, 1, 1, 1.0);
  flat->SetPointCount(1);
  // With nothing to divide, the segment angle is the nominal 10 degrees even after a request for
  // one point.
  EXPECT_DOUBLE_EQ(flat->SegmentAngle(), Deg(10));
}

TEST(ArcEntity, ContinueDrawDrawsOnFromTheStart) {
  auto arc = TklArcEntity::CreateFromPlacement(IdentityMatrix, 0, kPi / 2, 1.0);
  StreamSpy spy;
  arc->ContinueDraw(spy);
  // Nine steps of 10 degrees account for all nine calls, so there is no move: the caller must
  // already have the pen at the arc's start.
  ASSERT_EQ(spy.Calls.size(), 9u);
  EXPECT_EQ(spy.Calls.back(), "line(0,-1,0)");
}

TEST(CircleEntity, DrawsTwentyFourSeparateLines) {
  auto circle = TklCircleEntity::CreateCentreNormal(P(1, 1, 1), V(0, 0, 1), 2.0);
  StreamSpy spy;
  circle->Draw(spy);
  EXPECT_EQ(spy.DrawLines, 24);
  // The second point equals the centre, so the radius is 0. The circle still sends its 24 lines,
  // each from the centre to itself.
  auto dot = TklCircleEntity::CreateCentredThrough(P(3, 4, 5), P(3, 4, 5), P(0, 0, 0));
  StreamSpy dotSpy;
  dot->Draw(dotSpy);
  ASSERT_EQ(dotSpy.DrawLines, 24);
  for (const auto& call : dotSpy.Calls) EXPECT_EQ(call, "draw(3,4,5)(3,4,5)");
}

TEST(CircleEntity, CentredThroughTakesTheRadiusToTheSecondPoint) {
  auto circle = TklCircleEntity::CreateCentredThrough(P(0, 0, 0), P(2, 0, 0), P(0, 1, 0));
  EXPECT_DOUBLE_EQ(circle->Radius(), 2);
  // Points at every eighth of a turn must lie in z = 0, the plane of the three given points. The
  // third point is only 1 from the centre, which shows that it does not set the radius.
  for (int k = 0; k < 8; ++k) {
    const TqmPointRec p = circle->PointAtAngle(k * kPi / 4);
    EXPECT_NEAR(p.DistanceTo(P(0, 0, 0)), 2, 1e-9);
    EXPECT_NEAR(p.Z, 0, 1e-9);
  }
}

// Counts the generator lines of a cone drawing: the draws that are not arcs.
int Generators(const StreamSpy& spy) { return spy.DrawLines; }

TEST(ConeEntity, AFullTurnHasTwentyFivePositionsAndShowsOnlyTheSeamOfTheEnds) {
  TklConeEntity cone;
  cone.CreateAt(P(0, 0, 0), V(1, 0, 0), 10, 2, 1);
  // 25 positions make 24 steps of 15 degrees; on a full turn the first and the last position
  // coincide and form the seam.
  EXPECT_EQ(cone.GeneratorCount(), 25);
  StreamSpy spy;
  cone.Draw(spy);
  // No view: the 23 middle generators and the seam.
  EXPECT_EQ(Generators(spy), 24);
  cone.SetDrawFlags(TklConeEntity::NoSeamWhenClosed);
  StreamSpy noSeam;
  cone.Draw(noSeam);
  EXPECT_EQ(Generators(noSeam), 23);
  cone.SetDrawFlags(0);
  // Clears the seam flag first, so the stride alone brings the 24 lines down to 12.
  cone.SetGeneratorStride(2);
  StreamSpy even;
  cone.Draw(even);
  EXPECT_EQ(Generators(even), 12);
}

TEST(ConeEntity, FlagTwoSuppressesBothEndGenerators) {
  TklConeEntity cone;
  cone.CreateAt(P(0, 0, 0), V(1, 0, 0), 10, 2, 1);
  cone.SetAngles(0, kPi / 2);
  StreamSpy open;
  cone.Draw(open);
  // A quarter turn has 90 / 15 = 6 steps and so 7 positions. The ends do not coincide, so both are
  // drawn; leaving them out below gives 5.
  EXPECT_EQ(Generators(open), 7);
  cone.SetDrawFlags(TklConeEntity::NoEndGenerators | TklConeEntity::NoSeamWhenClosed);
  StreamSpy neither;
  cone.Draw(neither);
  EXPECT_EQ(Generators(neither), 5);
}

TEST(ConeEntity, RangesBelowHalfAStepGiveDefinedGenerators) {
  TklConeEntity cone;
  cone.CreateAt(P(0, 0, 0), V(1, 0, 0), 10, 2, 1);
  // A zero range has one position. 5 degrees either way is less than half a 15 degree step, yet
  // must still give two, the start and the end; dividing by a step count of 0 would give nan.
  for (double range : {0.0, Deg(5), -Deg(5)}) {
    cone.SetAngles(1.0, 1.0 + range);
    const int count = cone.GeneratorCount();
    EXPECT_EQ(count, range == 0.0 ? 1 : 2);
    // Generators are numbered from 1, unlike the points of a sweeper or an arc, which start at 0.
    for (int k = 1; k <= count; ++k) EXPECT_FALSE(std::isnan(cone.GeneratorAngle(k)));
    EXPECT_NEAR(cone.GeneratorAngle(count), 1.0 + range, 1e-12);
    StreamSpy spy;
    cone.Draw(spy);
    for (const auto& call : spy.Calls) EXPECT_EQ(call.find("nan"), std::string::npos) << call;
  }
}

TEST(ConeEntity, WithAViewOnlyTheGeneratorsFacingTheViewerAreDrawn) {
  TklConeEntity cone;
  cone.CreateAt(P(0, 0, 0), V(1, 0, 0), 10, 2, 2);
  TklView view;
  StreamSpy spy;
  spy.ViewUsed = &view;
  cone.Draw(spy);
  const int facing = Generators(spy);
  // Only bounds are checked: some generators must be drawn, but fewer than the 24 drawn without a
  // view.
  EXPECT_GT(facing, 5);
  EXPECT_LT(facing, 24);
  for (int k = 2; k < cone.GeneratorCount(); ++k) {
    TqmVectorRec normal;
    ASSERT_TRUE(cone.SurfaceNormal(cone.GeneratorAngle(k), normal));
  }
}

TEST(ConeEntity, GeneratorsRunFromTheStartCircleToTheEndCircle) {
  auto cone = TklConeEntity::CreateBetween(P(0, 0, 0), P(0, 0, 10), 0, 0, 2 * kPi, 3, 1);
  EXPECT_DOUBLE_EQ(cone->Height(), 10);
  ExpectNear(cone->EndCentre(), 0, 0, 10);
  const TqmLineRec generator = cone->Generator(0.7);
  EXPECT_NEAR(generator.StartPoint().DistanceTo(P(0, 0, 0)), 3, 1e-9);
  EXPECT_NEAR(generator.EndPoint().DistanceTo(P(0, 0, 10)), 1, 1e-9);
  // Scaling by 2 takes the height from 10 to 20 but leaves the start radius at 3.
  cone->Scale(P(0, 0, 0), 2);
  EXPECT_DOUBLE_EQ(cone->Height(), 20);
  EXPECT_DOUBLE_EQ(cone->Radius(0), 3);
}

TEST(ArrowHeadEntity, NothingWithoutAViewAndAKiteScaledBySizeFactor) {
  TklArrowHeadEntity arrow(P(1, 0, 0), V(2, 0, 0), 99, 0);
  StreamSpy noView;
  arrow.Draw(noView);
  EXPECT_TRUE(noView.Calls.empty());

  TklView view;
  StreamSpy spy;
  spy.ViewUsed = &view;
  spy.Factor = 10;
  arrow.Draw(spy);
  ASSERT_EQ(spy.Shapes.size(), 1u);
  const auto& kite = spy.Shapes[0];
  ASSERT_EQ(kite.size(), 5u);
  ExpectNear(kite[0], 1, 0, 0);
  // The head is as long as the size factor, whatever the length of the direction vector, here 2:
  // it runs from x = 1 to 1 + 10 = 11.
  ExpectNear(kite[2], 11, 0, 0);
  EXPECT_NEAR(kite[1].X, 10, 1e-9);
  // Checks how far the side corner lies from the axis, not in which direction.
  EXPECT_NEAR(std::hypot(kite[1].Y, kite[1].Z), 1, 1e-9);

  TklArrowHeadEntity reversed(P(1, 0, 0), V(2, 0, 0), 99, 1);
  StreamSpy back;
  back.ViewUsed = &view;
  back.Factor = 10;
  reversed.Draw(back);
  // A last argument of 1 turns the head round, so it reaches 1 - 10 = -9.
  ExpectNear(back.Shapes[0][2], -9, 0, 0);

  StreamSpy collapsed;
  collapsed.ViewUsed = &view;
  collapsed.Factor = 0;
  arrow.Draw(collapsed);
  // A factor of 0 still sends the shape, with all its points on the arrow's position.
  for (const auto& p : collapsed.Shapes[0]) ExpectNear(p, 1, 0, 0);
}

TEST(ArrowHeadEntity, ItsModuleRegistersTheTwoArrowFactors) {
  for (const char* name : {"Arrow View Factor", "Arrow Screen Factor"}) {
    // Nothing in this test creates the settings; they must already be registered in the
    // process-wide manager.
    auto* setting = dynamic_cast<TklFloatGlobalVariable*>(TklGlobalVariableManager::Current()->FindByName(name));
    ASSERT_NE(setting, nullptr) << name;
    EXPECT_DOUBLE_EQ(setting->DefaultValue(), 0.02);
  }
  auto* tolerance =
      dynamic_cast<TklFloatGlobalVariable*>(TklGlobalVariableManager::Current()->FindByName("Selection_Tolerance"));
  ASSERT_NE(tolerance, nullptr);
  EXPECT_DOUBLE_EQ(tolerance->DefaultValue(), 10);
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelCurveEntityTest
