/*
 * Checks the modifier a part makes from its axis and its nodes: where the line starts and ends,
 * how far along it each node lies, and that dragged points are held to it. A small part with a
 * known axis supplies the numbers, and a plain part gives the case without an axis.
 */
#include "commands/modifiers/Kel3DNodeLineModifier.h"
#include "commands/modifiers/KelLineNode.h"
#include "model/KestPart.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TqmPointRec P(double x, double y, double z) { return TqmPointRec().Make(x, y, z); }

// Leaves W out, so that points compare by their three coordinates alone.
TqmXYZArray XYZ(const TqmPointRec& p) { return {p.X, p.Y, p.Z}; }

// A part whose axis runs 10 units along Y from (1, 2, 3); a position is the
// fraction of that length.
class AxisPart : public Partyp {
 public:
  bool GetAxisFrame(TqmLineRec& line) const override {
    line.MakeFromDirection(P(1, 2, 3), {0, 1, 0, 0}, 10.0);
    return true;
  }
  double PositionToDistance(double position) const override { return position * 10.0; }
};

TEST(PartNodeLineModifier, RunsAlongTheAxisClampedWithANodeAtTheDistanceOfEveryNode) {
  AxisPart part;
  // Times the length of 10, these fractions become the distances 0, 2.5 and 10 expected below.
  for (double position : {0.0, 0.25, 1.0}) part.AddNode(position);
  TklModifierPtr made = part.CreateNodeLineModifier();
  auto* modifier = dynamic_cast<Tkl3DNodeLineModifier*>(made.get());
  ASSERT_NE(modifier, nullptr);
  EXPECT_EQ(XYZ(modifier->StartPoint()), (TqmXYZArray{1, 2, 3}));
  EXPECT_EQ(XYZ(modifier->EndPoint()), (TqmXYZArray{1, 12, 3}));
  EXPECT_TRUE(modifier->ClampsStart());
  EXPECT_TRUE(modifier->ClampsEnd());
  std::vector<double> distances;
  for (int i = 0; i < modifier->NodeCount(); ++i) {
    distances.push_back(modifier->GetNode(i)->DistanceFromStart(modifier->Line()));
  }
  EXPECT_EQ(distances, (std::vector<double>{0.0, 2.5, 10.0}));
  // Dragged past the end, the point stays at the end.
  TqmPointRec point = P(4, 30, 3);
  // The point lies 28 along the axis, beyond its length of 10, so it is clamped to Y = 2 + 10 =
  // 12.
  modifier->ModifyPoint(nullptr, point);
  EXPECT_EQ(XYZ(point), (TqmXYZArray{1, 12, 3}));
}

TEST(PartNodeLineModifier, APartWithoutAxisLineGivesNone) {
  Partyp part;
  part.AddNode(0.0);
  EXPECT_EQ(part.CreateNodeLineModifier(), nullptr);
}

}  // namespace
