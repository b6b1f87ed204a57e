#pragma once
// A road a user takes through the running program: every window it opens is
// looked at on the screen, then closed as a user closes it, until the
// document area is empty again.

#include "DuctTestSupport.h"
#include "RoadProgram.h"
#include "RoadScreen.h"
#include "duct/KelDuctToolBarFrame.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformModalDriver.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelMainForm.h"
#include "ui/KelMessageDialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The next modal form's button of that name pressed, where it has one.
inline void PressNextButton(const char* button) {
  TklPlatformModalDriver::DriveNextForm([button](TklPlatformForm& form) {
    if (auto* pressed = dynamic_cast<TklPlatformButton*>(form.FindComponent(button))) pressed->Click();
  });
}

// The menu item of that name on a tool bar frame's menus, or none.
inline TklPlatformMenuItem* MenuItemOf(TklPlatformComponent* frame, const std::string& name) {
  return dynamic_cast<TklPlatformMenuItem*>(frame->FindComponent(name));
}

// The duct window's Special menu item of that caption, or none.
inline TklPlatformMenuItem* SpecialItem(const std::string& caption) {
  TklPlatformMenuItem* menu = MenuItemOf(TDuctToolBarFrame::Instance(), "Special1");
  for (int i = 0; menu && i < menu->Count(); ++i)
    if (menu->Item(i)->Caption() == caption) return menu->Item(i);
  return nullptr;
}

class RoadTest : public ::testing::Test {
 protected:
  // A road starts where a user starts one: at the program's active window.
  RoadTest() { TklRoadProgram::Activate(); }
  ~RoadTest() override {
    CloseEveryWindow();
    TklPlatformModalDriver::Clear();
  }

  static TMainForm& Main() { return TklRoadProgram::Main(); }
  static std::vector<TMDICADChild*> Windows() { return DesignWindowsOf(Main()); }

  // File > Open > "Open 3D-CAD Design" on the elbow: its window.
  static TMDICADChild* OpenElbow() {
    return OpenedBy([] {
      StartEntryNamed("Open 3D-CAD Design");
      ChooseFile(ElbowFixture().string());
      Main().Open1->Click();
    });
  }

  // The one design window the step opened; nil unless exactly one. Windows
  // closed before are freed first, so none of those listed before can go,
  // and a new one take its address, while the step runs.
  static TMDICADChild* OpenedBy(const std::function<void()>& step) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::vector<TMDICADChild*> before = Windows();
    step();
    // Every question the road was to meet was asked.
    EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
    EXPECT_EQ(TklPlatformModalDriver::PendingFileDialogHooks(), 0);
    TklPlatformModalDriver::Clear();
    return OnlyNewWindow(before, Windows());
  }

  // The window and what it shows, on the screen.
  static ::testing::AssertionResult Shown(TMDICADChild* window) {
    if (!window) return ::testing::AssertionFailure() << "no window opened";
    ::testing::AssertionResult placed = IsOnScreen(*window);
    if (!placed) return placed;
    return ScreenShowsWidget(window->GetDesignPanel() ? window->GetDesignPanel()->Widget() : window->ClientWidget());
  }

  // Closed as a user would: a question whether to save answered No, any
  // other (leave the design, close its views) Yes.
  static void CloseAsAUser(TklPlatformForm* window) {
    TklPlatformModalDriver::Clear();
    // A save that asks for a name is given none.
    TklPlatformModalDriver::DriveNextFileDialog([](TklPlatformFileDialog& dialog) { dialog.PressCancel(); });
    AnswerCloseQuestionsAsAUser();
    window->Close();
    TklPlatformModalDriver::Clear();
    SettleScreen();
  }

  static void CloseEveryWindow() {
    for (int guard = 0; guard < 50; ++guard) {
      TklPlatformMDIArea* area = Main().ClientArea;
      if (area->ChildCount() == 0) return;
      CloseAsAUser(area->Child(area->ChildCount() - 1));
    }
  }
};
