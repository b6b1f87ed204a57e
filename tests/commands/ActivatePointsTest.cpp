/*
 * Drives the command that activates a part by choosing its second point, and the command that
 * selects a node, through a window whose dialogs run offscreen. Snap requests go to the manager,
 * while hovers and picks go to the action of a running command. An answer to a modal number input
 * has to be prepared before the step that opens it, and the event loop is run once before the
 * result is read.
 */
#include "PartDesignFixture.h"
#include "SnapTestSupport.h"
#include "common/OffscreenEnvironment.h"
#include "commands/dialogs/KelActivePointsDialogs.h"
#include "commands/actions/KelMarkerActions.h"
#include "commands/selection/KelModifiedSelect3DPoint.h"
#include "commands/modifiers/KelModifyRelativeAngleLine.h"
#include "commands/modifiers/KelNearestAxisModify.h"
#include "commands/selection/KelNodeSelectCommand.h"
#include "commands/moves/KelPartActivatePoints.h"
#include "commands/selection/KelRelativeAngle3DPoint.h"
#include "commands/snaps/KelSnapSelectCommands.h"
#include "drawing/KelArcDimensionEntity.h"
#include "drawing/KelNodeEntity.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformDesktop.h"
#include "platform/KelPlatformModalDriver.h"
#include "ui/KelNumericInputDlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>

namespace {

// The active part 2 starts where the reference part 1 ends; part 3 is loose.
struct ActivateWindow : PartWindow {
  // The window works on the caller's design, so a test declares the design first and it is
  // destroyed last.
  explicit ActivateWindow(SegmentDesign& design) : PartWindow(&BuildReferenceAndActiveSegments(design)) {}
  // The part is activated from its node 1 towards its node 2. RunCommand takes the command over
  // and returns it as its base type, hence the cast back.
  TklPartActivatePointsSelectCommand* Start(int activeIndex, bool fixed = false) {
    Partyp* active = manager->GetDesign()->GetPart(activeIndex);
    auto made = TklPartActivatePointsSelectCommand::CreateFromNodes(active, active->GetNode(1), active->GetNode(2), fixed, 0);
    return static_cast<TklPartActivatePointsSelectCommand*>(manager->RunCommand(std::move(made)));
  }
  // Asked for afresh at each use, because a snap request can make another command the current one.
  TklAction* Act() { return manager->GetCurrentCommand()->GetAction(); }
};

// Answers the next numeric input with the text (Enter), or cancels it.
std::shared_ptr<std::string> AnswerNumber(const std::string& text, bool ok) {
  // Filled with caption and prompt when the form opens, which can be after this function has
  // returned; the shared pointer keeps the string alive until then.
  auto caption = std::make_shared<std::string>();
  TklPlatformModalDriver::DriveNextForm([text, ok, caption](TklPlatformForm& form) {
    // The cast is not checked: the next form to open must be the numeric input.
    auto& dialog = static_cast<TNumericInputDlg&>(form);
    *caption = dialog.Caption() + "|" + dialog.GetPrompt();
    dialog.NumberEdit()->SetText(text);
    if (ok) {
      TklPlatformInput::SendKey(dialog.NumberEdit(), KeyReturn);
    } else {
      dialog.CancelButton()->Click();
    }
  });
  return caption;
}

void ExpectHeldAt(const TqmPointRec& p, double x, double y, double z) {
  EXPECT_NEAR(p.X, x, 1e-9);
  EXPECT_NEAR(p.Y, y, 1e-9);
  EXPECT_NEAR(p.Z, z, 1e-9);
}

}  // namespace

TEST(ActivatePoints, TheAxisSnapTogglesAndTheAngleSnapsReplaceIt) {
  SegmentDesign design;
  ActivateWindow window(design);
  auto* command = window.Start(2);
  TklPartDesignManager& manager = *window.manager;
  EXPECT_EQ(command->GetName(), "Activate Part");
  EXPECT_EQ(command->GetPointPicker()->GetName(), "Select Second Point");
  // While picking is free, the running command is the free selection inside the point picker, not
  // the activating command itself.
  ASSERT_EQ(manager.GetCurrentCommand(), command->GetPointPicker()->FreeSelect());
  EXPECT_FALSE(command->IsLineActionEnabled());
  // Only the part not linked to the active one is a snap target.
  EXPECT_EQ(command->GetPointPicker()->GetSnapParts().Count(), 1);
  EXPECT_TRUE(manager.CanSnapNode(nullptr));

  // The axis snap puts its modifier on the action set and turns off the snaps to centre lines,
  // nodes and points.
  manager.ForwardAxisSnapRequest();
  EXPECT_EQ(command->GetSnapState(), TklPartActivatePointsSelectCommand::kAxisSnap);
  EXPECT_TRUE(manager.IsAxisSnap(nullptr));
  ASSERT_NE(command->AxisModifier(), nullptr);
  EXPECT_EQ(command->ActionSet()->GetModifier(), command->AxisModifier());
  for (bool enabled : {manager.CanSnapCentreLine(nullptr), manager.CanSnapNode(nullptr), manager.CanSnapPoint(nullptr)}) {
    EXPECT_FALSE(enabled);
  }
  // The part lies along X, so only x is kept: (10, 3, 1) is held at (10, 0, 0).
  ActionPick::Hover(window.Act(), Pt(10, 3, 1));
  ExpectHeldAt(command->GetSecondPoint(), 10, 0, 0);

  // Twice: free picking again.
  manager.ForwardAxisSnapRequest();
  EXPECT_EQ(command->GetSnapState(), TklPartActivatePointsSelectCommand::kNoSnap);
  EXPECT_EQ(command->ActionSet()->GetModifier(), nullptr);
  EXPECT_TRUE(manager.CanSnapNode(nullptr));
  // The same hover as before; without the modifier the point is held as it is.
  ActionPick::Hover(window.Act(), Pt(10, 3, 1));
  ExpectHeldAt(command->GetSecondPoint(), 10, 3, 1);

  // Cancelling the angle keeps the axis snap; confirming replaces it.
  manager.ForwardAxisSnapRequest();
  // Prepared before the request, as the hook waits for the next form. The cancelled input must
  // leave both the state and the modifier alone.
  auto asked = AnswerNumber("45", false);
  manager.ForwardAngleSnapRequest();
  RunOffscreenEventLoopOnce();
  EXPECT_EQ(*asked, "Relative Snap Angle|Angle");
  EXPECT_EQ(command->GetSnapState(), TklPartActivatePointsSelectCommand::kAxisSnap);
  EXPECT_EQ(command->ActionSet()->GetModifier(), command->AxisModifier());
  AnswerNumber("45", true);
  manager.ForwardAngleSnapRequest();
  RunOffscreenEventLoopOnce();
  // Both prepared answers have been used, so none is left to answer a later form.
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  EXPECT_EQ(command->GetSnapState(), TklPartActivatePointsSelectCommand::kAngleSnap);
  // The two snaps exclude each other: the axis modifier is gone and the relative picker has become
  // the current command.
  EXPECT_EQ(command->AxisModifier(), nullptr);
  EXPECT_TRUE(manager.IsAngleSnap(nullptr));
  EXPECT_FALSE(manager.IsAxisSnap(nullptr));
  EXPECT_FALSE(manager.CanSnapNode(nullptr));
  // The angle is typed in degrees and held in radians: 45 becomes pi / 4.
  EXPECT_NEAR(command->GetRelativePicker()->GetAngle(), std::numbers::pi / 4, 1e-12);
  EXPECT_EQ(manager.GetCurrentCommand(), command->GetRelativePicker());

  // Perpendicular and aligned ask nothing.
  manager.ForwardPerpendicularSnapRequest();
  EXPECT_EQ(command->GetSnapState(), TklPartActivatePointsSelectCommand::kPerpendicularSnap);
  EXPECT_NEAR(command->GetRelativePicker()->GetAngle(), std::numbers::pi / 2, 1e-12);
  // Aligned is the relative snap with angle 0. Like the axis snap it is a toggle, and the second
  // request below returns to free picking.
  manager.ForwardAlignLinkedSnapRequest();
  EXPECT_EQ(command->GetSnapState(), TklPartActivatePointsSelectCommand::kAlignSnap);
  EXPECT_EQ(command->GetRelativePicker()->GetAngle(), 0.0);
  EXPECT_TRUE(manager.IsLinkedAlignSnap(nullptr));
  manager.ForwardAlignLinkedSnapRequest();
  EXPECT_EQ(command->GetSnapState(), TklPartActivatePointsSelectCommand::kNoSnap);
  EXPECT_EQ(manager.GetCurrentCommand(), command->GetPointPicker()->FreeSelect());
  // Drops any hook still waiting, so that it cannot answer a form in a later test.
  TklPlatformModalDriver::Clear();
}

TEST(ActivatePoints, OnTheRayBehindTheReferenceTheArcIsDrawnFromMinusX) {
  SegmentDesign design;
  ActivateWindow window(design);
  auto* command = window.Start(2);
  window.manager->ForwardAlignLinkedSnapRequest();
  TklRelativeAngle3DPointCommand* relative = command->GetRelativePicker();
  ASSERT_EQ(window.manager->GetCurrentCommand(), relative);
  auto* dialog = dynamic_cast<TActivePartRelativeAngleDialogForm*>(command->RelativeAngleDialog());
  ASSERT_NE(dialog, nullptr);
  // Part 1 is the only part linked to part 2, so it is the only reference on offer.
  EXPECT_EQ(dialog->RelativeComboBox()->Count(), 1);
  // Choosing the reference part is what gives the angle dimension something to measure from.
  ChooseItem(dialog->RelativeComboBox(), 0);
  EXPECT_EQ(relative->GetReferencePart(), design.GetPart(1));
  EXPECT_TRUE(command->AngleDimensionAction()->IsEnabled());
  // Aligned: the -X ray.
  ActionPick::Hover(window.Act(), Pt(-4, 1, 0));
  // The point drops to its foot on the X axis. With x at -4 it lies behind the datum, so the
  // modifier is not on its forward ray.
  ExpectHeldAt(command->GetSecondPoint(), -4, 0, 0);
  EXPECT_FALSE(relative->Modifier()->IsForward());

  // At 45 degrees, on the ray turned from -X: the arc starts on -X, half
  // the reference part's length from the datum.
  window.manager->ForwardAlignLinkedSnapRequest();
  // The request just above switched the aligned snap off. The angle snap starts the relative
  // picker again, and the reference is chosen anew.
  AnswerNumber("45", true);
  window.manager->ForwardAngleSnapRequest();
  RunOffscreenEventLoopOnce();
  ASSERT_EQ(window.manager->GetCurrentCommand(), relative);
  ChooseItem(dialog->RelativeComboBox(), 0);
  ActionPick::Hover(window.Act(), Pt(-3, 1, 0));
  // The ray runs along (-1, 1). The foot of (-3, 1) lies (3 + 1) / 2 = 2 steps along it, at (-2,
  // 2).
  ExpectHeldAt(command->GetSecondPoint(), -2, 2, 0);
  EXPECT_FALSE(relative->Modifier()->IsForward());
  ExpectHeldAt(command->AngleDimensionAction()->Dimension().StartPoint(), -50, 0, 0);
  ActionPick::Select(window.Act(), Pt(-3, 1, 0));
  ExpectHeldAt(command->GetSecondPoint(), -2, 2, 0);
  // Accepting the point ends the command, and the window's selection is current again.
  EXPECT_EQ(window.manager->GetCurrentCommand(), window.select);
  TklPlatformModalDriver::Clear();
}

TEST(ActivatePoints, WithoutALinkedNodeOnlyTheAxisSnapIsOffered) {
  // Part 3 is linked to nothing, part 2 to part 1.
  for (int active : {3, 2}) {
    // A new design and window for each round, so that no command or snap is carried over.
    SegmentDesign design;
    ActivateWindow window(design);
    window.Start(active);
    TklPartDesignManager& manager = *window.manager;
    EXPECT_TRUE(manager.CanAxisSnap(nullptr));
    for (bool enabled : {manager.CanAngleSnap(nullptr), manager.CanPerpendicularSnap(nullptr),
                         manager.CanLinkedAlignSnap(nullptr)}) {
      // One expression serves both rounds: a relative snap needs a linked part to measure from,
      // which part 2 has and part 3 lacks.
      EXPECT_EQ(enabled, active == 2);
    }
  }
}

TEST(ActivatePoints, ALengthNotAboveZeroBeepsAndUnchecksTheBoxTypedOrAsked) {
  SegmentDesign design;
  ActivateWindow window(design);
  auto* command = window.Start(2);
  auto* dialog = dynamic_cast<TActivePartDialogForm*>(command->ActivePartDialog());
  ASSERT_NE(dialog, nullptr);
  // The length at the start differs from all the values entered below, so an accepted length
  // cannot be mistaken for it.
  EXPECT_DOUBLE_EQ(dialog->LengthEdit()->GetValue(), 50.0);
  struct Case {
    const char* Text;
    // True types the text into the length box; false checks the fixed length box and answers the
    // question that follows.
    bool Typed;
    bool Fixed;
    // Compared only when Fixed is true; the zeros of the refused rows are not read.
    double Shown;
  };
  for (const Case& c : {Case{"0", false, false, 0}, Case{"-3", false, false, 0}, Case{"75", false, true, 75},
                        Case{"0", true, false, 0}, Case{"-5", true, false, 0}, Case{"60", true, true, 60}}) {
    // Each row starts with the length free, because an accepted row, such as the one with 75,
    // leaves it fixed.
    command->SetFixedLength(false);
    // The counter runs on from row to row, so only the difference is compared.
    const int beeps = TklPlatformDesktop::BeepCount();
    if (c.Typed) {
      TypeAndEnter(dialog->LengthEdit(), c.Text);
    } else {
      auto asked = AnswerNumber(c.Text, true);
      dialog->FixedLengthCheckBox()->Toggle();
      RunOffscreenEventLoopOnce();
      EXPECT_EQ(*asked, "Length of Part|Length");
    }
    EXPECT_EQ(command->IsFixedLength(), c.Fixed) << c.Text;
    EXPECT_EQ(dialog->FixedLengthCheckBox()->Checked(), c.Fixed) << c.Text;
    // A refused length beeps exactly once, an accepted one not at all.
    EXPECT_EQ(TklPlatformDesktop::BeepCount(), beeps + (c.Fixed ? 0 : 1)) << c.Text;
    if (c.Fixed) {
      EXPECT_DOUBLE_EQ(dialog->LengthEdit()->GetValue(), c.Shown);
    }
  }
  TklPlatformModalDriver::Clear();
}

TEST(ActivatePoints, ASecondPointOnAnotherPartsNodeLinksTheActivePartsSecondNode) {
  // A fixed length still takes the node and its point but makes no link, as linking is expected
  // only in the first round.
  for (bool fixed : {false, true}) {
    SegmentDesign design;
    ActivateWindow window(design);
    auto* command = window.Start(2, fixed);
    // Requested first, as the marker of the target node is then looked up among the selectable
    // entities.
    window.manager->ForwardSnapNodeRequest();
    LinkNodetyp* target = design.GetPart(3)->GetNode(1);
    auto* marker = FindEntityWhere<TklNodeEntity>(window.manager->GetSelectableEntities(),
                                                 [target](TklNodeEntity& e) { return e.Owner() == target; });
    ASSERT_NE(marker, nullptr);
    ActionPick::Pick(window.Act(), marker);
    // The click itself is at (9, 9, 9), but the picked node wins: the point is held at the start
    // of part 3, (200, 0, 0).
    ActionPick::Select(window.Act(), Pt(9, 9, 9));
    EXPECT_EQ(command->GetPickedNode(), target);
    EXPECT_EQ(command->GetPickedPart(), design.GetPart(3));
    ExpectHeldAt(command->GetSecondPoint(), 200, 0, 0);
    EXPECT_EQ(design.ArePartsLinked(*design.GetPart(2), *design.GetPart(3)), !fixed);
    if (!fixed) {
      // The link sits on node 2, the end being placed, and not on node 1, from which the part was
      // activated.
      EXPECT_EQ(design.GetPart(2)->NodeLinkedTo(*design.GetPart(3)), design.GetPart(2)->GetNode(2));
    }
  }
}

TEST(NodeSelect, AClickOnANodeMarkerCompletesWithTheNodeAndItsPartAndPartsAreNoTargets) {
  SegmentDesign design;
  ActivateWindow window(design);
  auto* command = static_cast<TklNodeSelectCommand*>(window.manager->RunCommand(std::make_unique<TklNodeSelectCommand>()));
  EXPECT_EQ(command->GetName(), "Select Node");
  TklEntities* selectable = window.manager->GetSelectableEntities();
  ASSERT_NE(selectable, nullptr);
  // The cast gives null for an owner that is not a part, so a match would mean that a part can be
  // selected.
  EXPECT_EQ(FindEntityWhere<TklEntities>(selectable, [](TklEntities& e) { return dynamic_cast<Partyp*>(e.Owner()); }),
            nullptr);
  // A part's entity picked anyway changes nothing.
  auto* partGroup = FindEntityWhere<TklEntities>(window.manager->GetDisplayedEntities(),
                                                [&design](TklEntities& e) { return e.Owner() == design.GetPart(3); });
  ASSERT_NE(partGroup, nullptr);
  // Sent straight to the action, past the list of selectable entities: the command itself has to
  // ignore the part and stay open.
  ActionPick::Pick(command->GetAction(), partGroup);
  EXPECT_FALSE(command->IsComplete());
  LinkNodetyp* target = design.GetPart(3)->GetNode(2);
  auto* marker = FindEntityWhere<TklNodeEntity>(selectable, [target](TklNodeEntity& e) { return e.Owner() == target; });
  ASSERT_NE(marker, nullptr);
  // Now the marker is picked: the command completes, its results can still be read, and the
  // window's selection takes over.
  ActionPick::Pick(command->GetAction(), marker);
  EXPECT_EQ(command->GetNode(), target);
  EXPECT_EQ(command->GetPart(), design.GetPart(3));
  EXPECT_EQ(command->GetNodeEntity(), marker);
  EXPECT_EQ(window.manager->GetCurrentCommand(), window.select);
}
