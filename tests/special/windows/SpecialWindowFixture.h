#pragma once
// A special design window without a screen: the program's main window with
// the special library started and no file named, two linked parts at right
// angles to bend, and the answers to the questions the window asks.

#include "DuctTestSupport.h"
#include "commands/dialogs/KelRotateDesignForm.h"
#include "commands/moves/KelSpinDesignCommand.h"
#include "common/ModuleEnvironment.h"
#include "common/WeldFixtureDesigns.h"
#include "drawing/KelColor.h"
#include "duct/KelDuctToolBarFrame.h"
#include "engine/KestDuct.h"
#include "engine/KestPattern.h"
#include "engine/SettingScope.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelLoadError.h"
#include "foundation/KelSwitches.h"
#include "model/KestSpecial.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformToolButton.h"
#include "shapes/KelLobsterPart.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelMainForm.h"
#include "special/KelSpecialDesignManager.h"
#include "special/KelSpecialToolBarFrame.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelStartupOptionsForm.h"
#include "views/KelDesignCADPanel.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace special_window_test {

// Answers the next question with the button; its text is kept.
inline std::shared_ptr<std::string> AnswerNext(const char* button) {
  auto text = std::make_shared<std::string>("(none asked)");
  TklPlatformModalDriver::DriveNextForm([text, button](TklPlatformForm& form) {
    *text = static_cast<TklMessageForm&>(form).ClipboardText();
    dynamic_cast<TklPlatformButton*>(form.FindComponent(button))->Click();
  });
  return text;
}

// Two 1000-long parts of 300-diameter ends meeting at right angles.
struct RightAngle {
  RightAngle() {
    a = ducts.AddPart(WeldFixturePart({-1000, 0, 0}, {0, 0, 0}, 300));
    b = ducts.AddPart(WeldFixturePart({0, 0, 0}, {0, 1000, 0}, 300));
    EXPECT_FALSE(ducts.LinkPartEnds(a, true, b, false));
  }
  // A lobster-back bend between the two parts.
  std::unique_ptr<LobsterPartyp> Bend() {
    auto part = std::make_unique<LobsterPartyp>();
    part->SetDuctDesign(&ducts);
    part->SetPartB(ducts.GetCriterion(b));
    part->SetPartA(ducts.GetCriterion(a));
    return part;
  }
  // A special design of that one bend.
  Assemblytyp* BendDesign() {
    auto design = std::make_unique<SpecialAssemblytyp>();
    design->AddPart(Bend());
    return design.release();
  }
  Ductsetyp ducts;
  int a = 0, b = 0;
};

// A special design whose special part makes no duct design.
inline Assemblytyp* PlainSpecialDesign() {
  auto design = std::make_unique<SpecialAssemblytyp>();
  design->AddPart(std::make_unique<SpecialPartyp>());
  return design.release();
}

}  // namespace special_window_test

// The program's main window with the special library started, no file named.
class SpecialWindowFixture : public ::testing::Test {
 protected:
  SpecialWindowFixture()
      : parameters_(TklSwitches::Parameters()), dontShow_(TStartupOptionsForm::DontShowSetting()->Value()) {
    TStartupOptionsForm::DontShowSetting()->SetValue(true);
    TklSwitches::SetParameters({});
    form_.reset(TklMessengerForm::Create<TMainForm>(nullptr));
    form_->Show();
  }
  ~SpecialWindowFixture() override {
    form_.reset();
    TklPlatformModalDriver::Clear();
    TklSwitches::SetParameters(parameters_);
    TStartupOptionsForm::DontShowSetting()->SetValue(dontShow_);
  }
  static TSpecialToolBarFrame* Frame() { return TSpecialToolBarFrame::Instance(); }
  static TklPlatformMenuItem* Item(const std::string& name) {
    return dynamic_cast<TklPlatformMenuItem*>(Frame()->Control(name));
  }
  // The window becomes the active one, the frame's items showing its state.
  TSpecialToolBarFrame& Activate(TMDICADChild* window) {
    TklMainUtility::Instance()->SetActiveChild(window);
    window->UpdatePanelOperations();
    return *Frame();
  }
  std::vector<TMDICADChild*> DesignWindows() const { return DesignWindowsOf(*form_); }
  // The open design windows, after the windows closed before are freed: a
  // closed window goes from the event loop, so a Start dialog's loop could
  // free it and a new window be made at its address, which a list taken
  // before would then hold.
  std::vector<TMDICADChild*> DesignWindowsClosedFreed() const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return DesignWindows();
  }
  // The one window not open before; nil unless exactly one.
  TMDICADChild* NewWindow(const std::vector<TMDICADChild*>& before) const {
    return OnlyNewWindow(before, DesignWindows());
  }
  // File > New of the main window, starting the entry of that name; the one
  // new window, nil unless exactly one opened.
  TMDICADChild* CreateFromStart(const std::string& name, std::shared_ptr<StartOffer>* offer = nullptr) {
    const std::vector<TMDICADChild*> before = DesignWindowsClosedFreed();
    std::shared_ptr<StartOffer> started = StartEntryNamed(name);
    form_->New1->Click();
    if (offer) *offer = started;
    return NewWindow(before);
  }
  // Closed, the exit question answered Yes.
  static void CloseWindow(TMDICADChild* window) {
    auto asked = special_window_test::AnswerNext("Yes");
    window->Close();
    EXPECT_EQ(window->CloseState(), 2);
  }

  special_window_test::RightAngle corner_;
  std::vector<std::string> parameters_;
  bool dontShow_;
  std::unique_ptr<TMainForm> form_;
  TemporaryFolder folder_;
};
