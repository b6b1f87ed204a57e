// Every edit a user makes in a duct window, through its menu as a user
// makes it, leaves one step: Undo brings back the design as it was before
// the edit (its saved form, byte for byte) and Redo the design as after.

#include "DimensionTyping.h"
#include "DuctMainWindow.h"
#include "DuctTestSupport.h"
#include "commands/snaps/KelSnapCommands.h"
#include "common/OffscreenEnvironment.h"
#include "duct/KelSpecialForm.h"
#include "ui/KelNumericInputDlg.h"
#include "ui/KelTextInputDialog.h"
#include "views/KelPartsNodeSnapPanel.h"
#include "views/KelPartsPasteForm.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

// One edit as data: the state to start from and the action to make. The test body that takes the
// snapshots and works Undo and Redo is shared by all cases.
struct UndoCase {
  // Also used as the suffix of the generated test name, so it has to be unique and made of
  // characters GoogleTest accepts there.
  const char* Name;
  // The two parts of the design are linked end to start.
  bool Linked;
  // Selected before the edit (1-based), none for 0.
  int Selected;
  // Must finish what it starts: afterwards the select command has to be current again and no armed
  // form hook may be left.
  std::function<void(MainDuctWindow&)> Edit;
};

// GoogleTest finds this by argument-dependent lookup, so it stands in the same namespace as
// UndoCase. Failures then show the case's name instead of raw bytes.
void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.Name; }

namespace {

// Checks that the item is enabled before clicking, so an edit the menu does not offer fails here
// by name. A failed ASSERT ends this helper but not its caller.
void ClickUndoItem(const char* name) {
  TklPlatformMenuItem* item = MainDuctWindow::Item(name);
  ASSERT_NE(item, nullptr) << name;
  ASSERT_TRUE(item->Enabled()) << name;
  item->Click();
}

// The next number asked for answered with the value and OK.
void AnswerUndoNumber(double value) {
  // Only arms the answer and returns, so it has to be called before the click that asks for the
  // number.
  TklPlatformModalDriver::DriveNextForm([value](TklPlatformForm& form) {
    auto& dialog = dynamic_cast<TNumericInputDlg&>(form);
    dialog.SetValue(value);
    dialog.OKButton()->Click();
  });
}

// The paste window's node: the first node of the incoming design's first
// part, then OK.
void ChooseFirstPastedNode() {
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
    auto& paste = dynamic_cast<TPartsPasteForm&>(form);
    TklPartsNodeSnapPanel* panel = paste.NodeSnapPanel();
    // The node comes from the panel's own design, which holds the incoming parts, and not from the
    // window's design. Its marker is then found by comparing owner pointers.
    LinkNodetyp* wanted = panel->GetDesign()->GetPart(1)->GetNode(1);
    auto* marker = FindEntityWhere<TklNodeEntity>(panel->GetManager()->GetSelectableEntities(),
                                                 [wanted](TklNodeEntity& e) { return e.Owner() == wanted; });
    ASSERT_NE(marker, nullptr);
    ActionPick::Pick(panel->GetSnapCommand()->GetAction(), marker);
    paste.OKButton->Click();
  });
}

// The next special design wizard: one of its dimensions set, then OK.
void SetInNextWizard(const char* dimension, const char* value) {
  // The two pointers are kept until the wizard opens, so they must still be valid then; the cases
  // pass string literals.
  TklPlatformModalDriver::DriveNextForm([dimension, value](TklPlatformForm& form) {
    auto& wizard = dynamic_cast<TSpecialForm&>(form);
    TypeIntoDimension(wizard.DimensionEditor(), dimension, value);
    wizard.OKButton->Click();
  });
}

}  // namespace

// Two parts along X and then Y, from the origin through (1000, 0, 0), 100
// across.
class UndoSteps : public MainDuctWindowCases<UndoCase> {};

// Compares saved forms at five points: before the edit, after it, after Undo, after Redo and after
// a second Undo. As one click of Undo must reach the first state, an edit that left two steps
// would fail.
TEST_P(UndoSteps, UndoGivesTheDesignAsBeforeTheEditAndRedoAsAfter) {
  const UndoCase& c = GetParam();
  ASSERT_NE(window.Window(), nullptr);
  window.AddTwoParts(c.Linked);
  // What the window opened on is where undo stops.
  window.Manager()->ResetUndo();
  ASSERT_FALSE(window.Manager()->CanUndo());
  const std::string before = UndoSavedForm(window.Design());
  // With 0 nothing is selected here; cases that need both parts click SelectAll1 themselves.
  if (c.Selected > 0) {
    TklParts parts;
    parts.AddPart(window.Design().GetPart(c.Selected));
    window.Manager()->SetSelectedParts(parts);
  }
  // Brings the menu items in line with the new selection, since ClickUndoItem refuses a disabled
  // item.
  window.Activate();
  c.Edit(window);
  // Gives events queued by the edit a chance to be handled before its result is judged.
  RunOffscreenEventLoopOnce();
  // A hook still pending means that an expected form never opened. The check does not stop the
  // test, so Clear follows to keep the hook away from later forms.
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  TklPlatformModalDriver::Clear();
  // Any other current command would mean that the edit is still waiting for input and its step is
  // not complete.
  ASSERT_EQ(window.Manager()->GetCurrentCommand(), window.Manager()->GetSelectCommand());
  const std::string after = UndoSavedForm(window.Design());
  // Without a real change, the comparison after Undo would hold even if Undo did nothing.
  ASSERT_NE(after, before) << "the edit changed nothing";

  // Undo as the menu offers it right after the edit, with nothing else
  // bringing the window's items up to date first.
  ClickUndoItem("Undo1");
  EXPECT_EQ(UndoSavedForm(window.Design()), before);
  // Undo was clicked without a refresh, but here the items are updated first so that Redo is
  // enabled when it is looked up.
  window.Activate();
  ClickUndoItem("Redo1");
  EXPECT_EQ(UndoSavedForm(window.Design()), after);
  // And back once more: the step stays.
  window.Activate();
  ClickUndoItem("Undo1");
  EXPECT_EQ(UndoSavedForm(window.Design()), before);
}

INSTANTIATE_TEST_SUITE_P(
    DuctEdits, UndoSteps,
    ::testing::Values(
        UndoCase{"CutParts", false, 1, [](MainDuctWindow&) { ClickUndoItem("CutSelected1"); }},
        UndoCase{"CutEveryPart", true, 0,
                 [](MainDuctWindow&) {
                   // The selection is made through the menu as part of the edit. Undo then has to
                   // restore both parts together with the link between them.
                   ClickUndoItem("SelectAll1");
                   ClickUndoItem("CutSelected1");
                 }},
        UndoCase{"DeleteParts", false, 1,
                 [](MainDuctWindow&) {
                   // The confirmation is answered in advance, because the question comes up inside
                   // the click on the next line.
                   PressNextQuestion("OK");
                   ClickUndoItem("DeleteParts1");
                 }},
        UndoCase{"Paste", false, 1,
                 [](MainDuctWindow& w) {
                   // Copying fills the clipboard, the hook is armed for the paste window, and then
                   // the paste is clicked. The point given last finishes the placing once that
                   // window has closed.
                   ClickUndoItem("CopySelected1");
                   ChooseFirstPastedNode();
                   ClickUndoItem("Paste1");
                   ActionPick::Select(w.Act(), Pt(3000, 0, 0));
                 }},
        UndoCase{"MoveParts", false, 2,
                 [](MainDuctWindow& w) {
                   ClickUndoItem("MoveParts1");
                   // The node to move from is picked first and the place to move it to second;
                   // duplicating takes the same two inputs.
                   PickNodeOf(w, w.Part(2)->EndNode(1));
                   ActionPick::Select(w.Act(), Pt(2000, 1000, 0));
                 }},
        UndoCase{"DuplicateParts", false, 2,
                 [](MainDuctWindow& w) {
                   ClickUndoItem("DuplicateParts1");
                   PickNodeOf(w, w.Part(2)->EndNode(1));
                   ActionPick::Select(w.Act(), Pt(2000, 1000, 0));
                 }},
        UndoCase{"CreatePart", false, 0,
                 [](MainDuctWindow& w) {
                   ClickUndoItem("CreatePart1");
                   // The inputs come in the order start point, part designer, end point.
                   ActionPick::Select(w.Act(), Pt(0, 500, 0));
                   AcceptNextPartDesigner();
                   ActionPick::Select(w.Act(), Pt(500, 500, 0));
                 }},
        UndoCase{"CreateASnappedPartAndMatchIt", false, 0,
                 [](MainDuctWindow& w) {
                   ClickUndoItem("CreatePart1");
                   // The start is snapped to a node of an existing part, which gives the match
                   // something to work on. Creating and matching must end up in one step, as a
                   // single Undo has to go back past both.
                   SnapToNode(w, w.Part(2)->EndNode(1));
                   AcceptNextPartDesigner();
                   ActionPick::Select(w.Act(), Pt(1000, 1000, 800));
                   PressMatch(w);
                 }},
        UndoCase{"CreateConstructionLine", false, 0,
                 [](MainDuctWindow& w) {
                   // No part is added or altered, so this case also relies on the saved form
                   // including construction lines.
                   ClickUndoItem("CreateConstructionLine1");
                   ActionPick::Select(w.Act(), Pt(0, 500, 0));
                   ActionPick::Select(w.Act(), Pt(500, 500, 0));
                 }},
        UndoCase{"RelocateAnEnd", false, 0,
                 [](MainDuctWindow& w) {
                   ClickUndoItem("NormalActivate1");
                   PickNodeOf(w, w.Part(2)->EndNode(1));
                   ActionPick::Select(w.Act(), Pt(1000, 1500, 0));
                 }},
        UndoCase{"SelectedName", false, 1,
                 [](MainDuctWindow&) {
                   // Armed before the menu click, which opens the text dialog and waits for it.
                   TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
                     auto& dialog = dynamic_cast<TTextInputDlg&>(form);
                     dialog.SetInputText("Riser");
                     dialog.OKButton->Click();
                   });
                   ClickUndoItem("SelectedName1");
                 }},
        UndoCase{"ScaleDesign", false, 0,
                 [](MainDuctWindow&) {
                   // The number has to alter the design, or the test stops at its check that the
                   // edit changed something; the angle cases need the same.
                   AnswerUndoNumber(2);
                   ClickUndoItem("Scale1");
                 }},
        UndoCase{"ZAngle", false, 1,
                 [](MainDuctWindow&) {
                   AnswerUndoNumber(30);
                   ClickUndoItem("ZAngle1");
                 }},
        UndoCase{"DesignNetAngle", false, 0,
                 [](MainDuctWindow&) {
                   AnswerUndoNumber(5);
                   ClickUndoItem("DesignNetAngle1");
                 }},
        UndoCase{"MatchSelected", true, 2,
                 [](MainDuctWindow& w) {
                   // The part is linked to its neighbour in this case. The match is pressed after
                   // the click, unlike the form answers, which are armed before it.
                   ClickUndoItem("MatchSelected1");
                   PressMatch(w);
                 }},
        UndoCase{"EditPart", false, 1,
                 [](MainDuctWindow& w) {
                   TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
                     auto& designer = dynamic_cast<TPartEditForm&>(form);
                     // The parts start out 100 across, so 150 is a real change; the check after
                     // the click confirms that it reached the design.
                     TypeIntoDimension(designer.DimensionEditor(), "Diameter", "150");
                     designer.OKButton->Click();
                   });
                   ClickUndoItem("EditPart1");
                   EXPECT_DOUBLE_EQ(w.Part(1)->Diameter(0), 150);
                 }},
        UndoCase{"SweptBend", true, 0,
                 [](MainDuctWindow& w) {
                   ClickUndoItem("SelectAll1");
                   // Armed between the selection and the menu click, because the click runs the
                   // wizard to its end.
                   SetInNextWizard("Segments", "4");
                   ClickUndoItem("SweptBend1");
                   // The two parts become the bend's four segments.
                   EXPECT_EQ(w.Design().PartCount(), 4);
                 }},
        UndoCase{"AxialCopy", true, 2, [](MainDuctWindow& w) {
                   ClickUndoItem("AxialCopy1");
                   // May follow the menu click, which only starts the choice of an axis; the
                   // wizard opens when the axis part is picked further down.
                   SetInNextWizard("Copies", "2");
                   // The first part is the axis the second is copied round.
                   Partyp* axis = w.Design().GetPart(1);
                   auto* marker = FindEntityWhere<TklEntity>(w.Manager()->GetSelectableEntities(),
                                                             [axis](TklEntity& e) { return e.Owner() == axis; });
                   ASSERT_NE(marker, nullptr);
                   ActionPick::Pick(w.Act(), marker);
                   EXPECT_EQ(w.Design().PartCount(), 2 + 2);
                 }}),
    [](const ::testing::TestParamInfo<UndoCase>& info) { return std::string(info.param.Name); });
