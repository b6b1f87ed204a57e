#pragma once
// A main window, shown, with "MDI Transcript" at the value given; the
// start-up dialog stays away. The settings are put back afterwards.

#include "foundation/KelGlobalVariables.h"
#include "shell/KelMainForm.h"
#include "ui/KelStartupOptionsForm.h"

#include <memory>

class ShownMainWindow {
 public:
  explicit ShownMainWindow(int mdiTranscript)
      : dontShow_(TStartupOptionsForm::DontShowSetting()->Value()), mdi_(TklMainUtility::MDITranscript()->Value()) {
    TStartupOptionsForm::DontShowSetting()->SetValue(true);
    TklMainUtility::MDITranscript()->SetValue(mdiTranscript);
    Form.reset(TklMessengerForm::Create<TMainForm>(nullptr));
    Form->Show();
  }
  virtual ~ShownMainWindow() {
    Form.reset();
    TStartupOptionsForm::DontShowSetting()->SetValue(dontShow_);
    TklMainUtility::MDITranscript()->SetValue(mdi_);
  }
  ShownMainWindow(const ShownMainWindow&) = delete;
  ShownMainWindow& operator=(const ShownMainWindow&) = delete;

  std::unique_ptr<TMainForm> Form;

 private:
  bool dontShow_;
  int mdi_;
};
