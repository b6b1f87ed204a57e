#pragma once
// A main window, shown, with "MDI Transcript" at the value given; the
// start-up dialog and the welcome page stay away (a welcome page opens the
// web window, whose menus then stand in the main window's). The settings,
// the main window's kept place among them, are put back afterwards.

#include "foundation/KelGlobalVariables.h"
#include "shell/KelMainForm.h"
#include "shell/KelWelcome.h"
#include "shell/KelWindowPlacement.h"
#include "ui/KelStartupOptionsForm.h"

#include <memory>

// Gives the main window's kept place for a while.
class KeptPlacementScope {
 public:
  explicit KeptPlacementScope(const TklStoredPlacement& placement) : old_(TklWindowPlacement::Kept()) {
    TklWindowPlacement::SetKept(placement);
  }
  ~KeptPlacementScope() { TklWindowPlacement::SetKept(old_); }
  KeptPlacementScope(const KeptPlacementScope&) = delete;
  KeptPlacementScope& operator=(const KeptPlacementScope&) = delete;

 private:
  TklStoredPlacement old_;
};

class ShownMainWindow {
 public:
  explicit ShownMainWindow(int mdiTranscript)
      : dontShow_(TStartupOptionsForm::DontShowSetting()->Value()),
        mdi_(TklMainUtility::MDITranscript()->Value()),
        welcome_(TklWelcome::WelcomeOnStart()->Value()),
        placement_(TklWindowPlacement::Kept()) {
    TStartupOptionsForm::DontShowSetting()->SetValue(true);
    TklWelcome::WelcomeOnStart()->SetValue(false);
    TklMainUtility::MDITranscript()->SetValue(mdiTranscript);
    Form.reset(TklMessengerForm::Create<TMainForm>(nullptr));
    Form->Show();
  }
  virtual ~ShownMainWindow() {
    Form.reset();
    TStartupOptionsForm::DontShowSetting()->SetValue(dontShow_);
    TklMainUtility::MDITranscript()->SetValue(mdi_);
    TklWelcome::WelcomeOnStart()->SetValue(welcome_);
    TklWindowPlacement::SetKept(placement_);
  }
  ShownMainWindow(const ShownMainWindow&) = delete;
  ShownMainWindow& operator=(const ShownMainWindow&) = delete;

  std::unique_ptr<TMainForm> Form;

 private:
  bool dontShow_;
  int mdi_;
  bool welcome_;
  TklStoredPlacement placement_;
};
