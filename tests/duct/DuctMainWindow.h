#pragma once
// A duct window of the main window, as a user has one: the main window with
// one new, empty duct window in it, its menu items showing its state, and
// the steps a user takes there with the mouse (a node picked with its snap,
// the part designer accepted, a question answered, the match bar's Match
// pressed).

#include "PartDesignFixture.h"
#include "SnapTestSupport.h"
#include "commands/selection/KelSelectMultipleObjects.h"
#include "common/WeldFixtureDesigns.h"
#include "common/WholeWindow.h"
#include "drawing/KelNodeEntity.h"
#include "duct/KelDuctDesignManager.h"
#include "duct/KelDuctMatchDialogForms.h"
#include "duct/KelDuctToolBarFrame.h"
#include "duct/KelPartEditForm.h"
#include "engine/KestDuct.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelSwitches.h"
#include "model/KestLink.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformStatusBar.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelMainForm.h"
#include "shell/KelMainUtility.h"
#include "shell/KelOpenNewDesignForm.h"
#include "ui/KelStartupOptionsForm.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

// The main window with one new, empty duct window in it.
class MainDuctWindow {
 public:
  MainDuctWindow()
      : parameters_(TklSwitches::Parameters()), dontShow_(TStartupOptionsForm::DontShowSetting()->Value()) {
    TStartupOptionsForm::DontShowSetting()->SetValue(true);
    TklSwitches::SetParameters({});
    form_.reset(TklMessengerForm::Create<TMainForm>(nullptr));
    form_->Show();
    TklPlatformModalDriver::DriveNextForm(
        [](TklPlatformForm& form) { dynamic_cast<TOpenNewDesignForm&>(form).OKButton->Click(); });
    window_ = TDuctToolBarFrame::Instance()->NewDesign();
  }
  ~MainDuctWindow() {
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
  // Two parts 100 across, along X and then Y from the origin through
  // (1000, 0, 0), linked there or not, shown.
  void AddTwoParts(bool linked) const {
    if (linked) {
      WeldFixtureChain(Design(), {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}});
    } else {
      Design().AddPart(WeldFixturePart({0, 0, 0}, {1000, 0, 0}, 100));
      Design().AddPart(WeldFixturePart({1000, 0, 0}, {1000, 1000, 0}, 100));
    }
    Refresh();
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

// The next part designer accepted as it opens, offering the match it was
// told to (a new part linked to a neighbour is matched to it).
inline void AcceptNextPartDesigner() {
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
    if (auto* designer = dynamic_cast<TPartEditForm*>(&form)) designer->OKButton->Click();
  });
}

// A table of cases, each run in a duct window of the main window of its own.
template <class Case>
class MainDuctWindowCases : public ::testing::TestWithParam<Case> {
 protected:
  MainDuctWindow window;
};

// The next question answered with the button of that name.
inline void PressNextQuestion(const char* button) {
  TklPlatformModalDriver::DriveNextForm([button](TklPlatformForm& form) {
    if (auto* pressed = dynamic_cast<TklPlatformButton*>(form.FindComponent(button))) pressed->Click();
  });
}

// A click on the node's marker, then anywhere: the node snap of the current
// picker takes the node.
inline void PickNodeOf(const MainDuctWindow& window, LinkNodetyp* node) {
  TklNodeEntity* marker = window.Marker(node);
  ASSERT_NE(marker, nullptr);
  ActionPick::Pick(window.Act(), marker);
  ActionPick::Select(window.Act(), Pt(7, 7, 7));
}

inline void SnapToNode(const MainDuctWindow& window, LinkNodetyp* node) {
  window.Manager()->ForwardSnapNodeRequest();
  PickNodeOf(window, node);
}

// The match bar the command leaves up, answered with its Match button.
inline void PressMatch(const MainDuctWindow& window) {
  auto* bar = dynamic_cast<TMatchOneDialogForm*>(window.Main().GetDockedDialog());
  ASSERT_NE(bar, nullptr) << "no match bar docked";
  EXPECT_NE(window.Status().find("Match Object ["), std::string::npos) << window.Status();
  // Matched to the first neighbour offered.
  if (!bar->MatchButton()->Enabled()) ChooseItem(bar->ToComboBox(), 0);
  ASSERT_TRUE(bar->MatchButton()->Enabled());
  bar->MatchButton()->Click();
}


// Whether the docked bar is the one a case looks at.
using DockedBarTest = std::function<bool(const TklDialogForm*)>;

template <class Bar>
DockedBarTest DockedBarIs() {
  return [](const TklDialogForm* bar) { return typeid(*bar) == typeid(Bar); };
}

// The bar docked in the main window is the one looked for, shown, and each
// of its controls lies inside the one it sits on, each text whole and under
// no other control; so are the texts of the tool bars around it.
inline void ExpectDockedBarWhole(const MainDuctWindow& window, const DockedBarTest& isTheBar) {
  TklDialogForm* bar = window.Main().GetDockedDialog();
  ASSERT_NE(bar, nullptr) << "no bar docked; the status bar says \"" << window.Status() << '"';
  ASSERT_TRUE(isTheBar(bar)) << typeid(*bar).name() << " docked";
  QWidget& shown = *bar->Widget();
  ASSERT_TRUE(shown.isVisible());
  EXPECT_EQ(whole_window::WidgetsOutsideTheirParents(shown), std::vector<std::string>{});
  EXPECT_EQ(whole_window::CutTexts(shown), std::vector<std::string>{});
  EXPECT_EQ(whole_window::TextsCoveredBySiblings(shown), std::vector<std::string>{});
  QWidget& main = *window.Main().Widget();
  EXPECT_EQ(whole_window::CutTexts(main), std::vector<std::string>{});
  EXPECT_EQ(whole_window::TextsCoveredBySiblings(main), std::vector<std::string>{});
}
