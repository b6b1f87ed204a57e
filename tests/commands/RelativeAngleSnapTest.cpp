/*
 * Checks how a picked point is held to an axis or to a ray at an angle from a reference line. The
 * first two tests feed points straight to the modifiers and compare the held result. The last runs
 * the whole command in a window: a point is refused until a reference is chosen, by combo or by a
 * pick in the view, and after that hovers and clicks go through the modifier.
 */
#include "PartDesignFixture.h"
#include "SnapTestSupport.h"
#include "commands/dialogs/KelActivePointsDialogs.h"
#include "commands/modifiers/KelModifyRelativeAngleLine.h"
#include "commands/modifiers/KelNearestAxisModify.h"
#include "commands/selection/KelRelativeAngle3DPoint.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformDesktop.h"
#include "platform/KelPlatformModalDriver.h"
#include "ui/KelMessageDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>

namespace {

void ExpectPointNear(const TqmPointRec& p, double x, double y, double z) {
  EXPECT_NEAR(p.X, x, 1e-9);
  EXPECT_NEAR(p.Y, y, 1e-9);
  EXPECT_NEAR(p.Z, z, 1e-9);
}

// The reference runs towards +X and ends at the datum the angle tests use.
TqmLineRec AlongX() { return TqmLineRec().MakeFromPoints(Pt(-100, 0, 0), Pt(0, 0, 0)); }

// The active part 2 starts where the reference part 1 ends; part 3 is loose.
struct AngleWindow : PartWindow {
  // The segments are built inside the base initialiser, so the window starts with a design that
  // already holds them.
  explicit AngleWindow(SegmentDesign& design) : PartWindow(&BuildReferenceAndActiveSegments(design)) {}
  TklRelativeAngle3DPointCommand* Start(double angle) {
    // The angle is in radians, while the dialog shows and reads degrees.
    auto made = std::make_unique<TklRelativeAngle3DPointCommand>(manager->GetDesign()->GetPart(2), 0, Pt(0, 0, 0), angle);
    auto* dialog = MakeCommandDialog<TActivePartRelativeAngleDialogForm>(made.get());
    // The dialog and its controls are attached before RunCommand, because the command's ownership
    // moves to the manager there. The caller gets back a plain pointer.
    made->SetDialogForm(dialog);
    made->SetObjectCombo(dialog->RelativeComboBox());
    made->SetAngleEdit(dialog->AngleEdit());
    return static_cast<TklRelativeAngle3DPointCommand*>(manager->RunCommand(std::move(made)));
  }
};

}  // namespace

TEST(NearestAxisModifier, HoldsThePointOnTheNearestAxisThroughTheDatum) {
  // One modifier serves all the cases, so their order matters: a point on the datum is equally
  // near to each axis and shows the axis left by the previous case. The tie at (1,1,0), one unit
  // from both X and Y, goes to X.
  Tkl3DNearestAxisModifier modifier(Pt(0, 0, 0));
  struct Case {
    TqmPointRec In;
    TqmXYZArray Out;
    int Axis;
  };
  // The datum itself keeps the axis of the case before it.
  for (const Case& c : {Case{Pt(10, 3, 1), {10, 0, 0}, 0}, Case{Pt(1, 1, 0), {1, 0, 0}, 0},
                        Case{Pt(0, -7, 2), {0, -7, 0}, 1}, Case{Pt(0, 0, 0), {0, 0, 0}, 1},
                        Case{Pt(1, 2, -9), {0, 0, -9}, 2}, Case{Pt(0, 0, 0), {0, 0, 0}, 2}}) {
    // ModifyPoint changes the point in place, so each case works on a copy.
    TqmPointRec p = c.In;
    modifier.ModifyPoint(nullptr, p);
    ExpectPointNear(p, c.Out[0], c.Out[1], c.Out[2]);
    EXPECT_EQ(modifier.AxisIndex(), c.Axis);
  }
  Tkl3DNearestAxisModifier offCentre(Pt(1, 2, 3));
  // The offset from the datum is (4,3,4). Leaving out X gives (3,4), so the distance is 5.
  EXPECT_DOUBLE_EQ(offCentre.DistanceToAxis(0, Pt(5, 5, 7)), 5.0);
  // The offset is (0,7,1), which is 1 from the Y axis, about 7.07 from X and 7 from Z. Y wins, so
  // the point keeps its Y of 9 and takes X and Z from the datum.
  TqmPointRec p = Pt(1, 9, 4);
  offCentre.ModifyPoint(nullptr, p);
  ExpectPointNear(p, 1, 9, 3);
}

TEST(RelativeAngleModifier, HoldsThePointOnTheNearestRayAtTheAngleToTheReference) {
  struct Case {
    double Degrees;
    TqmPointRec Cursor;
    TqmXYZArray Held;
    bool Forward;
  };
  for (const Case& c : {Case{90, Pt(2, 5, 0), {0, 5, 0}, true}, Case{0, Pt(-4, 1, 0), {-4, 0, 0}, false},
                        Case{0, Pt(4, 1, 0), {4, 0, 0}, true}, Case{90, Pt(3, -6, 0), {0, -6, 0}, true},
                        Case{45, Pt(0, 0, 8), {4, 0, 4}, true}}) {
    // The held point is the cursor's foot on the chosen ray. At 45 degrees, (0,0,8) projects to a
    // length of 8 x 0.7071 = 5.657 along the ray, which is (4,0,4).
    Tkl3DLineRelativeAngleModify modifier(Pt(0, 0, 0), false, false, c.Degrees * std::numbers::pi / 180, AlongX(),
                                          c.Cursor);
    TqmPointRec p = c.Cursor;
    modifier.ModifyPoint(nullptr, p);
    ExpectPointNear(p, c.Held[0], c.Held[1], c.Held[2]);
    EXPECT_EQ(modifier.IsForward(), c.Forward) << c.Degrees;
  }
  bool forward = false;
  Tkl3DLineRelativeAngleModify modifier(Pt(0, 0, 0), false, false, 0.3, AlongX(), Pt(1, 1, 0));
  // The four candidates tie two by two: the earlier one wins.
  EXPECT_DOUBLE_EQ(modifier.NearestAngle(forward, 0.3, 0.0), 0.3);
  EXPECT_TRUE(forward);
  // From 2.0, pi - 0.3 = 2.842 is about 0.84 away and 0.3 is 1.7 away, so the backward direction
  // wins.
  EXPECT_DOUBLE_EQ(modifier.NearestAngle(forward, 0.3, 2.0), std::numbers::pi - 0.3);
  EXPECT_FALSE(forward);
}

TEST(RelativeAngleSnap, APointBeforeAReferenceIsRefusedAndTheComboChoosesAsAPickDoes) {
  SegmentDesign design;
  AngleWindow window(design);
  auto* command = window.Start(std::numbers::pi / 2);
  ASSERT_EQ(window.manager->GetCurrentCommand(), command);
  EXPECT_EQ(command->GetName(), "Select Relative Angle Snap Object");
  // Part 1 alone qualifies, as it meets the active part's start; the loose part 3 is left out.
  ASSERT_EQ(command->Candidates().Count(), 1);
  EXPECT_EQ(command->Candidates().GetPart(0), design.GetPart(1));
  EXPECT_EQ(window.manager->GetSelectableParts().Count(), 1);

  auto message = std::make_shared<std::string>();
  // The hook must be in place before the click below, because the message form is modal and needs
  // its OK pressed. The shared string lets the hook's own copy of the pointer write where the test
  // reads.
  TklPlatformModalDriver::DriveNextForm([message](TklPlatformForm& form) {
    *message = static_cast<TklMessageForm&>(form).ClipboardText();
    static_cast<TklPlatformButton*>(form.FindComponent("OK"))->Click();
  });
  // The beep count is shared by the whole process, so the test compares it with an earlier
  // reading.
  const int beeps = TklPlatformDesktop::BeepCount();
  ActionPick::Select(command->GetAction(), Pt(2, 5, 0));
  EXPECT_EQ(TklPlatformDesktop::BeepCount(), beeps + 1);
  EXPECT_NE(message->find("Relative angle snap object not selected."), std::string::npos);
  // No hook left over means that the form really opened and used it.
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  EXPECT_EQ(window.manager->GetCurrentCommand(), command);
  EXPECT_FALSE(command->IsComplete());

  auto* dialog = static_cast<TActivePartRelativeAngleDialogForm*>(command->GetDialogForm());
  EXPECT_DOUBLE_EQ(dialog->AngleEdit()->GetValue(), 90.0);
  ChooseItem(dialog->RelativeComboBox(), 0);
  EXPECT_EQ(command->GetReferencePart(), design.GetPart(1));
  EXPECT_EQ(command->GetName(), "Select Relative Angle Snap Point");
  // Choosing a reference puts the modifier on the action, and from here on the hovers are held to
  // the ray.
  EXPECT_EQ(command->GetAction()->GetModifier(), command->Modifier());
  EXPECT_EQ(window.manager->GetSelectedParts().Count(), 1);
  ActionPick::Hover(command->GetAction(), Pt(2, 5, 0));
  ExpectPointNear(command->GetAction()->GetCurrentPoint(), 0, 5, 0);
  // This is a copy, so typing other angles below does not alter the line kept for the comparison
  // with the picked reference.
  const TqmLineRec byCombo = command->Modifier()->Line();
  // A typed angle, in degrees, turns the ray at once.
  TypeAndEnter(dialog->AngleEdit(), "0");
  EXPECT_DOUBLE_EQ(command->GetAngle(), 0.0);
  ActionPick::Hover(command->GetAction(), Pt(2, 5, 0));
  ExpectPointNear(command->GetAction()->GetCurrentPoint(), 2, 0, 0);
  // Going back to 90 degrees matters for the last click, which expects (0,5,0).
  TypeAndEnter(dialog->AngleEdit(), "90");
  EXPECT_NEAR(command->GetAngle(), std::numbers::pi / 2, 1e-12);
  ActionPick::Hover(command->GetAction(), Pt(2, 5, 0));

  // The same reference picked in the view.
  SegmentDesign second;
  AngleWindow other(second);
  auto* picked = other.Start(std::numbers::pi / 2);
  auto* group = FindEntityWhere<TklEntities>(other.manager->GetSelectableEntities(),
                                            [&second](TklEntities& e) { return e.Owner() == second.GetPart(1); });
  // Stop here on null, since the pick below needs a real entity.
  ASSERT_NE(group, nullptr);
  ActionPick::Pick(picked->GetAction(), group);
  EXPECT_EQ(picked->GetReferencePart(), second.GetPart(1));
  EXPECT_EQ(picked->GetName(), command->GetName());
  ActionPick::Hover(picked->GetAction(), Pt(2, 5, 0));
  EXPECT_EQ(SnapXYZ(picked->Modifier()->Line().EndPoint()), SnapXYZ(byCombo.EndPoint()));

  // The click that was refused earlier is now accepted, because a reference is set. The command
  // ends and the window's select command becomes current again.
  ActionPick::Select(command->GetAction(), Pt(2, 5, 0));
  ExpectPointNear(command->GetPoint(), 0, 5, 0);
  EXPECT_EQ(window.manager->GetCurrentCommand(), window.select);
}
