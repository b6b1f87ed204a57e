// Every duct command that picks points, run to its end in a duct window of
// the main window: while it waits the status bar says for what, and once it
// has finished the menus are enabled as the selection command's conditions
// give, with nothing left running that the user cannot see.

#include "DuctTestSupport.h"
#include "PartDesignFixture.h"
#include "SnapTestSupport.h"
#include "commands/KelSelectMultipleObjects.h"
#include "common/ModuleEnvironment.h"
#include "common/OffscreenEnvironment.h"
#include "common/WeldFixtureDesigns.h"
#include "drawing/KelNodeEntity.h"
#include "duct/KelDuctDesignManager.h"
#include "duct/KelDuctMatchDialogForms.h"
#include "duct/KelDuctToolBarFrame.h"
#include "duct/KelPartEditForm.h"
#include "engine/KestDuct.h"
#include "foundation/KelSwitches.h"
#include "model/KestLink.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformStatusBar.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelMainForm.h"
#include "shell/KelOpenNewDesignForm.h"
#include "ui/KelStartupOptionsForm.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// The main window with one new, empty duct window in it.
class EndStateWindow {
 public:
  EndStateWindow()
      : parameters_(TklSwitches::Parameters()), dontShow_(TStartupOptionsForm::DontShowSetting()->Value()) {
    TStartupOptionsForm::DontShowSetting()->SetValue(true);
    TklSwitches::SetParameters({});
    form_.reset(TklMessengerForm::Create<TMainForm>(nullptr));
    form_->Show();
    TklPlatformModalDriver::DriveNextForm(
        [](TklPlatformForm& form) { dynamic_cast<TOpenNewDesignForm&>(form).OKButton->Click(); });
    window_ = TDuctToolBarFrame::Instance()->NewDesign();
  }
  ~EndStateWindow() {
    form_.reset();
    TklPlatformModalDriver::Clear();
    TklSwitches::SetParameters(parameters_);
    TStartupOptionsForm::DontShowSetting()->SetValue(dontShow_);
  }

  TMDICADChild* Window() const { return window_; }
  TklDuctDesignManager* Manager() const { return dynamic_cast<TklDuctDesignManager*>(window_->GetDesignManager()); }
  Ductsetyp& Design() const { return *dynamic_cast<Ductsetyp*>(window_->GetDesign()); }
  DuctPartyp* Part(int i) const { return Design().GetDuctPart(i); }
  TMainForm& Main() const { return *form_; }
  std::string Status() const { return form_->StatusBar->SimpleText(); }
  TklAction* Act() const { return Manager()->GetCurrentCommand()->GetAction(); }
  TklNodeEntity* Marker(LinkNodetyp* node) const {
    return FindEntityWhere<TklNodeEntity>(Manager()->GetSelectableEntities(),
                                          [node](TklNodeEntity& e) { return e.Owner() == node; });
  }
  // The window active, its menu items showing its state.
  void Activate() const {
    TklMainUtility::Instance()->SetActiveChild(window_);
    window_->UpdatePanelOperations();
  }
  static TklPlatformMenuItem* Item(const std::string& name) {
    return dynamic_cast<TklPlatformMenuItem*>(TDuctToolBarFrame::Instance()->Control(name));
  }
  // The parts shown again as the user sees them.
  void Refresh() const {
    Manager()->RefreshParts();
    Manager()->RegenerateDisplay();
  }

 private:
  std::vector<std::string> parameters_;
  bool dontShow_;
  std::unique_ptr<TMainForm> form_;
  TMDICADChild* window_ = nullptr;
};

namespace {

// The next part designer accepted as it opens, offering the match it was
// told to (a new part linked to a neighbour is matched to it).
void AcceptNextPartDesigner() {
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
    if (auto* designer = dynamic_cast<TPartEditForm*>(&form)) designer->OKButton->Click();
  });
}

// The next question answered with the button of that name.
void PressNextQuestion(const char* button) {
  TklPlatformModalDriver::DriveNextForm([button](TklPlatformForm& form) {
    if (auto* pressed = dynamic_cast<TklPlatformButton*>(form.FindComponent(button))) pressed->Click();
  });
}

// A click on the node's marker, then anywhere: the node snap of the current
// picker takes the node.
void PickNodeOf(const EndStateWindow& window, LinkNodetyp* node) {
  TklNodeEntity* marker = window.Marker(node);
  ASSERT_NE(marker, nullptr);
  ActionPick::Pick(window.Act(), marker);
  ActionPick::Select(window.Act(), Pt(7, 7, 7));
}

void SnapToNode(const EndStateWindow& window, LinkNodetyp* node) {
  window.Manager()->ForwardSnapNodeRequest();
  PickNodeOf(window, node);
}

// The match bar the command leaves up, answered with its Match button.
void PressMatch(const EndStateWindow& window) {
  auto* bar = dynamic_cast<TMatchOneDialogForm*>(window.Main().GetDockedDialog());
  ASSERT_NE(bar, nullptr) << "no match bar docked";
  EXPECT_NE(window.Status().find("Match Object ["), std::string::npos) << window.Status();
  // Matched to the first neighbour offered.
  if (!bar->MatchButton()->Enabled()) ChooseItem(bar->ToComboBox(), 0);
  ASSERT_TRUE(bar->MatchButton()->Enabled());
  bar->MatchButton()->Click();
}

}  // namespace

struct EndStateCase {
  const char* Name;
  // The two parts of the design are linked end to start.
  bool Linked;
  // Selected before the command starts (1-based), none for 0.
  int Selected;
  const char* MenuItem;
  // What the status bar says the command waits for, once it started.
  const char* Waits;
  std::function<void(EndStateWindow&)> Drive;
};

void PrintTo(const EndStateCase& c, std::ostream* os) { *os << c.Name; }

// Two parts along X and then Y, from the origin through (1000, 0, 0).
class CommandEndState : public ::testing::TestWithParam<EndStateCase> {
 protected:
  EndStateWindow window;
};

TEST_P(CommandEndState, RunToItsEndTheCommandLeavesTheSelectionWaitingAndTheMenusEnabled) {
  const EndStateCase& c = GetParam();
  ASSERT_NE(window.Window(), nullptr);
  if (c.Linked) {
    WeldFixtureChain(window.Design(), {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}});
  } else {
    window.Design().AddPart(WeldFixturePart({0, 0, 0}, {1000, 0, 0}, 100));
    window.Design().AddPart(WeldFixturePart({1000, 0, 0}, {1000, 1000, 0}, 100));
  }
  window.Refresh();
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
                     [](EndStateWindow& w) {
                       ActionPick::Select(w.Act(), Pt(0, 500, 0));
                       AcceptNextPartDesigner();
                       ActionPick::Select(w.Act(), Pt(500, 500, 0));
                     }},
        EndStateCase{"CreatePartSnappedFirst", false, 0, "CreatePart1", "Create Part",
                     [](EndStateWindow& w) {
                       SnapToNode(w, w.Part(2)->EndNode(1));
                       AcceptNextPartDesigner();
                       ActionPick::Select(w.Act(), Pt(1000, 1000, 800));
                       PressMatch(w);
                     }},
        EndStateCase{"CreatePartSnappedSecond", false, 0, "CreatePart1", "Create Part",
                     [](EndStateWindow& w) {
                       ActionPick::Select(w.Act(), Pt(0, 500, 0));
                       AcceptNextPartDesigner();
                       SnapToNode(w, w.Part(1)->EndNode(0));
                       PressMatch(w);
                     }},
        EndStateCase{"ConstructionLineSnapped", false, 0, "CreateConstructionLine1", "Create Part",
                     [](EndStateWindow& w) {
                       PressNextQuestion("Yes");
                       SnapToNode(w, w.Part(2)->EndNode(1));
                       ActionPick::Select(w.Act(), Pt(1000, 1000, 800));
                     }},
        EndStateCase{"NormalActivate", false, 0, "NormalActivate1", "Select Activate Node",
                     [](EndStateWindow& w) {
                       PickNodeOf(w, w.Part(2)->EndNode(1));
                       ActionPick::Select(w.Act(), Pt(1000, 1500, 0));
                     }},
        EndStateCase{"ObliqueActivateOfALinkedPart", true, 0, "ObliqueActivate1", "Select Activate Node",
                     [](EndStateWindow& w) {
                       PickNodeOf(w, w.Part(2)->EndNode(1));
                       ActionPick::Select(w.Act(), Pt(1500, 1500, 0));
                       PressMatch(w);
                     }},
        EndStateCase{"MoveParts", false, 2, "MoveParts1", "Select From Point",
                     [](EndStateWindow& w) {
                       PickNodeOf(w, w.Part(2)->EndNode(1));
                       ActionPick::Select(w.Act(), Pt(2000, 1000, 0));
                     }},
        EndStateCase{"DuplicateParts", false, 2, "DuplicateParts1", "Select From Point",
                     [](EndStateWindow& w) {
                       PickNodeOf(w, w.Part(2)->EndNode(1));
                       ActionPick::Select(w.Act(), Pt(2000, 1000, 0));
                     }},
        EndStateCase{"MatchSelected", true, 2, "MatchSelected1", "Match Object [",
                     [](EndStateWindow& w) { PressMatch(w); }}),
    [](const ::testing::TestParamInfo<EndStateCase>& info) { return std::string(info.param.Name); });
