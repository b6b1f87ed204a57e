// Every duct command that picks points, run to its end in a duct window of
// the main window: while it waits the status bar says for what, and once it
// has finished the menus are enabled as the selection command's conditions
// give, with nothing left running that the user cannot see.

#include "DuctMainWindow.h"
#include "DuctTestSupport.h"
#include "common/OffscreenEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

struct EndStateCase {
  const char* Name;
  // The two parts of the design are linked end to start.
  bool Linked;
  // Selected before the command starts (1-based), none for 0.
  int Selected;
  const char* MenuItem;
  // What the status bar says the command waits for, once it started.
  const char* Waits;
  std::function<void(MainDuctWindow&)> Drive;
};

void PrintTo(const EndStateCase& c, std::ostream* os) { *os << c.Name; }

// Two parts along X and then Y, from the origin through (1000, 0, 0).
class CommandEndState : public MainDuctWindowCases<EndStateCase> {};

TEST_P(CommandEndState, RunToItsEndTheCommandLeavesTheSelectionWaitingAndTheMenusEnabled) {
  const EndStateCase& c = GetParam();
  ASSERT_NE(window.Window(), nullptr);
  window.AddTwoParts(c.Linked);
  TklSelectMultipleObjectsCommand* select = window.Manager()->GetSelectCommand();
  ASSERT_NE(select, nullptr);
  std::string selecting;
  ASSERT_TRUE(select->GetStatusText(selecting));
  ASSERT_FALSE(selecting.empty());
  if (c.Selected > 0) {
    TklParts parts;
    parts.AddPart(window.Design().GetPart(c.Selected));
    window.Manager()->SetSelectedParts(parts);
  }
  window.Activate();
  ASSERT_TRUE(window.Item(c.MenuItem)->Enabled()) << c.MenuItem;
  window.Item(c.MenuItem)->Click();
  ASSERT_NE(window.Manager()->GetCurrentCommand(), select);
  EXPECT_NE(window.Status().find(c.Waits), std::string::npos) << window.Status();
  c.Drive(window);
  RunOffscreenEventLoopOnce();
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  window.Activate();
  EXPECT_EQ(window.Manager()->GetCurrentCommand(), select);
  EXPECT_EQ(window.Status(), selecting);
  EXPECT_EQ(window.Main().GetDockedDialog(), select->GetDialogForm());
  for (const char* item : {"WeldAll", "CreatePart1", "UnfoldAll", "Outline2"})
    EXPECT_TRUE(window.Item(item)->Enabled()) << item;
}

INSTANTIATE_TEST_SUITE_P(
    DuctCommands, CommandEndState,
    ::testing::Values(
        EndStateCase{"CreatePartFree", false, 0, "CreatePart1", "Create Part",
                     [](MainDuctWindow& w) {
                       ActionPick::Select(w.Act(), Pt(0, 500, 0));
                       AcceptNextPartDesigner();
                       ActionPick::Select(w.Act(), Pt(500, 500, 0));
                     }},
        EndStateCase{"CreatePartSnappedFirst", false, 0, "CreatePart1", "Create Part",
                     [](MainDuctWindow& w) {
                       SnapToNode(w, w.Part(2)->EndNode(1));
                       AcceptNextPartDesigner();
                       ActionPick::Select(w.Act(), Pt(1000, 1000, 800));
                       PressMatch(w);
                     }},
        EndStateCase{"CreatePartSnappedSecond", false, 0, "CreatePart1", "Create Part",
                     [](MainDuctWindow& w) {
                       ActionPick::Select(w.Act(), Pt(0, 500, 0));
                       AcceptNextPartDesigner();
                       SnapToNode(w, w.Part(1)->EndNode(0));
                       PressMatch(w);
                     }},
        EndStateCase{"ConstructionLineSnapped", false, 0, "CreateConstructionLine1", "Create Part",
                     [](MainDuctWindow& w) {
                       PressNextQuestion("Yes");
                       SnapToNode(w, w.Part(2)->EndNode(1));
                       ActionPick::Select(w.Act(), Pt(1000, 1000, 800));
                     }},
        EndStateCase{"NormalActivate", false, 0, "NormalActivate1", "Select Activate Node",
                     [](MainDuctWindow& w) {
                       PickNodeOf(w, w.Part(2)->EndNode(1));
                       ActionPick::Select(w.Act(), Pt(1000, 1500, 0));
                     }},
        EndStateCase{"ObliqueActivateOfALinkedPart", true, 0, "ObliqueActivate1", "Select Activate Node",
                     [](MainDuctWindow& w) {
                       PickNodeOf(w, w.Part(2)->EndNode(1));
                       ActionPick::Select(w.Act(), Pt(1500, 1500, 0));
                       PressMatch(w);
                     }},
        EndStateCase{"MoveParts", false, 2, "MoveParts1", "Select From Point",
                     [](MainDuctWindow& w) {
                       PickNodeOf(w, w.Part(2)->EndNode(1));
                       ActionPick::Select(w.Act(), Pt(2000, 1000, 0));
                     }},
        EndStateCase{"DuplicateParts", false, 2, "DuplicateParts1", "Select From Point",
                     [](MainDuctWindow& w) {
                       PickNodeOf(w, w.Part(2)->EndNode(1));
                       ActionPick::Select(w.Act(), Pt(2000, 1000, 0));
                     }},
        EndStateCase{"MatchSelected", true, 2, "MatchSelected1", "Match Object [",
                     [](MainDuctWindow& w) { PressMatch(w); }}),
    [](const ::testing::TestParamInfo<EndStateCase>& info) { return std::string(info.param.Name); });

// While Create Part waits for its first point, each item is enabled as its
// operation's condition gives: the view's zoom and pan always; Rotate and
// Spin, like the exports and the design's report, while the design has
// parts; what works on the selection only while the selection runs.
TEST(CommandWaiting, WhileCreatePartWaitsEachItemFollowsItsCondition) {
  struct ItemCase {
    const char* Item;
    bool Enabled;
  };
  MainDuctWindow window;
  ASSERT_NE(window.Window(), nullptr);
  window.AddTwoParts(false);
  window.Activate();
  window.Item("CreatePart1")->Click();
  ASSERT_NE(window.Manager()->GetCurrentCommand(), window.Manager()->GetSelectCommand());
  window.Activate();
  for (const ItemCase& c : {ItemCase{"ZoomExtents1", true}, ItemCase{"ZoomIn1", true}, ItemCase{"PanLeft1", true},
                            ItemCase{"Rotate1", true}, ItemCase{"Spin1", true}, ItemCase{"ExportWiretoCAD1", true},
                            ItemCase{"ReportDesign", true}, ItemCase{"Measure1", false}, ItemCase{"Scale1", false},
                            ItemCase{"SelectAll1", false}, ItemCase{"MoveParts1", false}}) {
    ASSERT_NE(window.Item(c.Item), nullptr) << c.Item;
    EXPECT_EQ(window.Item(c.Item)->Enabled(), c.Enabled) << c.Item;
  }
  // Rotate cancelled in its dialog leaves Create Part waiting, and saying so.
  TklCommand* createPart = window.Manager()->GetCurrentCommand();
  const std::string waiting = window.Status();
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) { form.SetModalResult(ModalResultCancel); });
  window.Item("Rotate1")->Click();
  RunOffscreenEventLoopOnce();
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  EXPECT_EQ(window.Manager()->GetCurrentCommand(), createPart);
  EXPECT_EQ(window.Status(), waiting);
  EXPECT_NE(waiting.find("Create Part"), std::string::npos) << waiting;
}
