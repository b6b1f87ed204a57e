#pragma once
// A main window, shown, with "MDI Transcript" at the value given; the
// start-up dialog and the welcome page stay away (a welcome page opens the
// web window, whose menus then stand in the main window's). The settings
// are put back afterwards.

#include "foundation/KelGlobalVariables.h"
#include "shell/KelMainForm.h"
#include "shell/KelWelcome.h"
#include "ui/KelStartupOptionsForm.h"

#include <memory>

class ShownMainWindow {
 public:
  explicit ShownMainWindow(int mdiTranscript)
      : dontShow_(TStartupOptionsForm::DontShowSetting()->Value()),
        mdi_(TklMainUtility::MDITranscript()->Value()),
        welcome_(TklWelcome::WelcomeOnStart()->Value()) {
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
  }
  ShownMainWindow(const ShownMainWindow&) = delete;
  ShownMainWindow& operator=(const ShownMainWindow&) = delete;

  std::unique_ptr<TMainForm> Form;

 private:
  bool dontShow_;
  int mdi_;
  bool welcome_;
};
