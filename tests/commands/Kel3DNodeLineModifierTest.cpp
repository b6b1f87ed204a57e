/*
 * Checks a line modifier that also holds the point at nodes along the line. Track feeds one
 * modifier a series of mouse positions, and the result of a step depends on those before it: a
 * node catches the point when the mouse passes over it and lets go once the mouse is farther away
 * than the proximity. Nodes are placed by distance or by ratio from either end. The catching needs
 * a view and depends on two global settings.
 */
#include "commands/modifiers/Kel3DNodeLineModifier.h"
#include "commands/modifiers/KelLineNode.h"
#include "drawing/KelScaledView.h"
#include "engine/SettingScope.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelGlobals.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TqmPointRec P(double x, double y, double z) { return TqmPointRec().Make(x, y, z); }

// The mouse moves along the line from (0, 0, 0) to (100, 0, 0), seen at one
// device pixel per model unit; each step answers the x the modifier makes.
std::vector<double> Track(Tkl3DNodeLineModifier& modifier, TklView* view, const std::vector<double>& xs) {
  std::vector<double> result;
  for (double x : xs) {
    TqmPointRec point = P(x, 3, 0);
    modifier.ModifyPoint(view, point);
    result.push_back(point.X);
  }
  return result;
}

TEST(NodeLineModifier, ANodeCatchesThePointPassingOverItAndHoldsItWithinTheProximity) {
  Tkl3DNodeLineModifier modifier(P(0, 0, 0), P(100, 0, 0), true, true);
  modifier.AddDistanceNodeFromStart(50);
  TklScaledView view;
  // Going from 45 to 52 crosses the node at 50, which catches the point. At 60 the mouse is 10
  // away and still held; at 61 it is 11 away and the point is free again.
  EXPECT_EQ(Track(modifier, &view, {30, 45, 52, 55, 60, 61, 65}), (std::vector<double>{30, 45, 50, 50, 50, 61, 65}));
  EXPECT_EQ(modifier.StuckNode(), nullptr);
}

// The proximity, 10 pixels, is the farthest a passing mouse may be from the
// node and still be caught.
TEST(NodeLineModifier, PassingOverANodeCatchesThePointAtMostTheProximityAway) {
  struct Case {
    std::vector<double> Xs, Made;
  };
  // The step length does not matter, only where the mouse ends up: 60 is exactly 10 past the node
  // and is caught, 61 is not, whether it came from 45 or from 40.
  const Case cases[] = {{{45, 59}, {45, 50}}, {{45, 60}, {45, 50}}, {{45, 61}, {45, 61}}, {{40, 61}, {40, 61}}};
  for (const Case& c : cases) {
    // A new modifier for each case, since the last position and the held node would otherwise
    // carry over.
    Tkl3DNodeLineModifier modifier(P(0, 0, 0), P(100, 0, 0), true, true);
    modifier.AddDistanceNodeFromStart(50);
    TklScaledView view;
    EXPECT_EQ(Track(modifier, &view, c.Xs), c.Made) << c.Xs[1];
  }
}

TEST(NodeLineModifier, ApproachingANodeAndTurningBackDoesNotSnap) {
  Tkl3DNodeLineModifier modifier(P(0, 0, 0), P(100, 0, 0), true, true);
  modifier.AddDistanceNodeFromEnd(50);
  TklScaledView view;
  // 48 is well within the proximity, but the mouse never reaches 50, so nearness alone does not
  // catch it.
  EXPECT_EQ(Track(modifier, &view, {45, 48, 44}), (std::vector<double>{45, 48, 44}));
  // Landing exactly on the node snaps at once.
  EXPECT_EQ(Track(modifier, &view, {50}), (std::vector<double>{50}));
  // The answer 50 would be the same without a catch, so only the held node proves it.
  EXPECT_EQ(modifier.StuckNode(), modifier.GetNode(0));
}

TEST(NodeLineModifier, OfTwoEquallyNearNodesTheEarlierWins) {
  Tkl3DNodeLineModifier modifier(P(0, 0, 0), P(100, 0, 0), true, true);
  modifier.AddDistanceNodeFromStart(50);
  // On a line of length 100 the ratio 0.5 from the end is also 50 from the start, so both nodes
  // coincide and the order of adding decides.
  modifier.AddRatioNodeFromEnd(0.5);
  TklScaledView view;
  Track(modifier, &view, {45, 55});
  EXPECT_EQ(modifier.StuckNode(), modifier.GetNode(0));
}

TEST(NodeLineModifier, WithoutAViewThePointOnlyGoesOntoTheLine) {
  Tkl3DNodeLineModifier modifier(P(0, 0, 0), P(100, 0, 0), true, true);
  modifier.AddDistanceNodeFromStart(50);
  // Passing 50 has no effect without a view to measure pixels in; 120 is still clamped to the end
  // at 100.
  EXPECT_EQ(Track(modifier, nullptr, {45, 52, 120}), (std::vector<double>{45, 52, 100}));
  EXPECT_EQ(modifier.NodeCount(), 1);
}

struct NodeCase {
  double Value;
  bool Ratio;
  bool FromStart;
  // The expected distance from the start, whichever end Value is measured from.
  double FromStartDistance;
};

TEST(LineNodes, DistanceAndRatioNodesMeasureFromEitherEnd) {
  const TqmLineRec line = TqmLineRec().MakeFromPoints(P(0, 0, 0), P(0, 40, 0));
  // On the line of length 40, 10 from the end is 30 from the start, and the ratio 0.25 is a
  // distance of 10 from its own end.
  const std::vector<NodeCase> cases{{10, false, true, 10},   {10, false, false, 30}, {0.25, true, true, 10},
                                    {0.25, true, false, 30}, {0.5, true, true, 20},  {0.5, true, false, 20}};
  for (const NodeCase& c : cases) {
    std::unique_ptr<TklLineNode> node;
    if (c.Ratio) {
      node = c.FromStart ? std::unique_ptr<TklLineNode>(TklRatioLineNode::CreateFromStart(c.Value))
                         : TklRatioLineNode::CreateFromEnd(c.Value);
    } else {
      node = c.FromStart ? std::unique_ptr<TklLineNode>(TklDistanceLineNode::CreateFromStart(c.Value))
                         : TklDistanceLineNode::CreateFromEnd(c.Value);
    }
    EXPECT_DOUBLE_EQ(node->DistanceFromStart(line), c.FromStartDistance);
    EXPECT_DOUBLE_EQ(node->DistanceFromEnd(line), 40 - c.FromStartDistance);
    EXPECT_NEAR(node->NodePoint(line).Y, c.FromStartDistance, 1e-12);
    EXPECT_TRUE(node->IsAtPoint(line, P(0, c.FromStartDistance, 0)));
    // Beyond means farther from the start than the given point: a node at 10 lies beyond a point
    // at 9 but not beyond one at 11.
    EXPECT_TRUE(node->LiesBeyond(line, P(0, c.FromStartDistance - 1, 0)));
    EXPECT_FALSE(node->LiesBeyond(line, P(0, c.FromStartDistance + 1, 0)));
  }
}

}  // namespace

namespace {

TEST(NodeLineModifier, NodeMagnetsWorkOnlyWhileTheirSettingIsOn) {
  // The settings are looked up by name in the current global manager, so the names must match
  // exactly. The defaults are checked first because the other node tests rely on them.
  auto* enabled =
      dynamic_cast<TklBooleanGlobalVariable*>(TklGlobalVariableManager::Current()->FindByName("Node Magnets Enabled"));
  auto* proximity = dynamic_cast<TklIntegerGlobalVariable*>(
      TklGlobalVariableManager::Current()->FindByName("Node Magnet Sticking Proximity"));
  ASSERT_NE(enabled, nullptr);
  ASSERT_NE(proximity, nullptr);
  EXPECT_TRUE(enabled->Value());
  EXPECT_EQ(proximity->Value(), 10);
  Tkl3DNodeLineModifier modifier(P(0, 0, 0), P(100, 0, 0), true, true);
  modifier.AddDistanceNodeFromStart(50);
  TklScaledView view;
  {
    BooleanSettingScope off("Node Magnets Enabled", false);
    EXPECT_EQ(Track(modifier, &view, {45, 52}), (std::vector<double>{45, 52}));
  }
  IntegerSettingScope near("Node Magnet Sticking Proximity", 1);
  // 52 lies 2 past the node, outside a proximity of 1, so crossing it no longer catches the point.
  EXPECT_EQ(Track(modifier, &view, {45, 52}), (std::vector<double>{45, 52}));
}

}  // namespace
