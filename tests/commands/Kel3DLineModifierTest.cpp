/*
 * Checks how a line modifier pulls a point onto a line, and how a list of modifiers passes one
 * point through its members. Without a view the point is projected in space; with a view its
 * position is measured on the screen and converted back to a model distance by the screen scale.
 * Clamping at the start and at the end is set separately. Step and LineCapture record the calls
 * and the dump output of the list.
 */
#include "commands/modifiers/Kel3DLineModifier.h"
#include "commands/modifiers/KelModify.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelScaledView.h"
#include "foundation/KelStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

TqmPointRec P(double x, double y, double z) { return TqmPointRec().Make(x, y, z); }

void ExpectPoint(const TqmPointRec& p, double x, double y, double z) {
  EXPECT_NEAR(p.X, x, 1e-9);
  EXPECT_NEAR(p.Y, y, 1e-9);
  EXPECT_NEAR(p.Z, z, 1e-9);
}

// ModifyPoint changes its argument in place, so a copy is passed and returned. A null view selects
// the rule in space.
TqmPointRec Modified(Tkl3DLineModifier& modifier, TklView* view, const TqmPointRec& input) {
  TqmPointRec point = input;
  modifier.ModifyPoint(view, point);
  return point;
}

struct ModifierCase {
  const char* Name;
  bool ClampStart;
  bool ClampEnd;
  TqmPointRec Input;
  bool WithView;
  TqmPointRec Expected;
};

class LineModifierTable : public ::testing::TestWithParam<ModifierCase> {};

// The line from (0, 0, 0) to (10, 0, 10), seen along z: on the screen it runs
// from (0, 0) to (10, 0), so the screen distance 1 is the model distance sqrt 2.
TEST_P(LineModifierTable, ProjectsInSpaceOrOnTheScreen) {
  const ModifierCase& c = GetParam();
  // In space, (5, 3, 5) projects to distance 5 * sqrt 2 along the line, which is (5, 0, 5). On the
  // screen, (5, 7, 99) lies 5 along the line whatever its z; times the scale sqrt 2 this is the
  // same distance and the same point.
  auto modifier = Tkl3DLineModifier::CreateFromPoints(P(0, 0, 0), P(10, 0, 10), c.ClampStart, c.ClampEnd);
  TklScaledView view;
  ExpectPoint(Modified(*modifier, c.WithView ? &view : nullptr, c.Input), c.Expected.X, c.Expected.Y, c.Expected.Z);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineModifierTable,
    ::testing::Values(ModifierCase{"SpaceNearest", true, true, P(5, 3, 5), false, P(5, 0, 5)},
                      ModifierCase{"SpaceClampedStart", true, true, P(-4, 1, -4), false, P(0, 0, 0)},
                      ModifierCase{"SpaceClampedEnd", true, true, P(20, 0, 20), false, P(10, 0, 10)},
                      ModifierCase{"SpaceOpenStart", false, true, P(-4, 1, -4), false, P(-4, 0, -4)},
                      ModifierCase{"ScreenFollowsTheMouse", true, true, P(5, 7, 99), true, P(5, 0, 5)},
                      ModifierCase{"ScreenClampedStart", true, true, P(-3, 2, 0), true, P(0, 0, 0)},
                      ModifierCase{"ScreenClampedEnd", true, true, P(12, 0, 0), true, P(10, 0, 10)},
                      ModifierCase{"ScreenOpenStart", false, false, P(-3, 2, 0), true, P(-3, 0, -3)},
                      ModifierCase{"ScreenOpenEnd", false, false, P(12, 0, 0), true, P(12, 0, 12)}),
    [](const ::testing::TestParamInfo<ModifierCase>& info) { return std::string(info.param.Name); });

TEST(LineModifier, ALineSeenEndOnFallsBackToTheSpatialRule) {
  auto modifier = Tkl3DLineModifier::CreateFromPoints(P(0, 0, 0), P(0, 0, 10), true, true);
  TklScaledView view;
  // Both ends fall on one screen point, so no screen distance can be turned into a model distance,
  // and zero marks this case. The projection in space then takes (1, 1, 4) to z = 4.
  EXPECT_DOUBLE_EQ(modifier->ScreenScale(view), 0);
  ExpectPoint(Modified(*modifier, &view, P(1, 1, 4)), 0, 0, 4);
}

TEST(LineModifier, ALineOfNoLengthHoldsEveryPointAtItsStart) {
  auto modifier = Tkl3DLineModifier::CreateFromPoints(P(1, 2, 3), P(1, 2, 3), true, true);
  TklScaledView view;
  // Without a length there is no direction to project on, so both rules must answer the start
  // point.
  ExpectPoint(Modified(*modifier, &view, P(7, 7, 7)), 1, 2, 3);
  ExpectPoint(Modified(*modifier, nullptr, P(7, 7, 7)), 1, 2, 3);
}

TEST(LineModifier, TheScreenLineAndScaleFollowTheView) {
  auto modifier = Tkl3DLineModifier::CreateFromLine(TqmLineRec().MakeFromPoints(P(0, 0, 0), P(10, 0, 10)), true, false);
  // With the origin at (100, 50) and zoom 2, the end x = 10 lands at 100 + 10 * 2 = 120. The scale
  // is model length over screen length: 10 * sqrt 2 / 20 = sqrt 2 / 2.
  TklScaledView view(P(100, 50, 0), nullptr, 2.0);
  const TqmLineRec screen = modifier->ScreenLine(view);
  ExpectPoint(screen.StartPoint(), 100, 50, 0);
  ExpectPoint(screen.EndPoint(), 120, 50, 0);
  EXPECT_NEAR(modifier->ScreenScale(view), std::sqrt(2.0) / 2, 1e-12);
  EXPECT_FALSE(modifier->ClampsEnd());
}

TEST(LineModifier, ALineEntityMakesAModifierClampedAtBothEnds) {
  TklLineEntity line(P(0, 0, 0), P(4, 0, 0));
  TklModifierPtr made = line.CreateModifier();
  auto* modifier = dynamic_cast<Tkl3DLineModifier*>(made.get());
  ASSERT_NE(modifier, nullptr);
  EXPECT_TRUE(modifier->ClampsStart());
  EXPECT_TRUE(modifier->ClampsEnd());
  // x = 9 lies past the end at 4 and is held there, while y drops to the line.
  ExpectPoint(Modified(*modifier, nullptr, P(9, 1, 0)), 4, 0, 0);
}

// Writes its mark into the log and moves the point along x.
class Step : public TklModify {
 public:
  Step(std::string& log, char mark) : log_(log), mark_(mark) {}
  void ModifyPoint(TklView*, TqmPointRec& point) override {
    log_ += mark_;
    // Makes the result depend on the order: from 0, a gives 1 and c then gives 1 * 10 + 3 = 13,
    // whereas c before a would give 31.
    point.X = point.X * 10 + (mark_ - 'a' + 1);
  }
  void ModifyPixelPoint(TklView*, Tqm2DPointRec& point) override {
    log_ += mark_;
    point.Y += 1;
  }

 private:
  // Refers to the caller's string, which must outlive the step; the test declares the log ahead of
  // the list for that.
  std::string& log_;
  char mark_;
};

TEST(Modifiers, EnabledMembersRunInOrderAndDisabledOnesAreSkipped) {
  std::string log;
  TklModifiers list;
  for (char mark : {'a', 'b', 'c'}) list.AddModifier(std::make_unique<Step>(log, mark));
  list.GetModifier(1)->SetEnabled(false);
  EXPECT_EQ(list.GetModifier(0)->Owner(), &list);
  TqmPointRec point = P(0, 0, 0);
  list.ModifyPoint(nullptr, point);
  EXPECT_EQ(log, "ac");
  EXPECT_DOUBLE_EQ(point.X, 13);
  Tqm2DPointRec pixel;
  list.ModifyPixelPoint(nullptr, pixel);
  // The two enabled steps add 1 each; the disabled one is skipped for pixel points too.
  EXPECT_DOUBLE_EQ(pixel.Y, 2);
}

// Keeps each line with its indentation.
class LineCapture : public TklStream {
 public:
  // The text arrives without its indentation, so it is put in front here to make the nesting level
  // visible.
  void WriteLine(const std::string& text) override { Lines.push_back(IndentText() + text); }
  std::vector<std::string> Lines;
};

TEST(Modifiers, DumpListsTheMembersOneLevelIn) {
  TklModifiers list;
  list.AddModifier(Tkl3DLineModifier::CreateFromPoints(P(0, 0, 0), P(1, 0, 0), true, true));
  LineCapture stream;
  stream.SetIndentWidthOverride(2);
  list.Dump(stream);
  EXPECT_EQ(stream.Lines, (std::vector<std::string>{"TklModifiers", "  Tkl3DLineModifier"}));
}

}  // namespace
