// The small dialogs of the duct design manager's edits.

#include "duct/KelDuctDesignManager.h"
#include "ui/KelDesignedControl.h"
#include "ui/KelNumericInputDlg.h"
#include "ui/KelTextInputDialog.h"

bool TklDuctDesignManager::AskNumber(const std::string& title, const std::string& prompt, double& value) {
  auto* dialog = TklMessengerForm::Create<TNumericInputDlg>(nullptr);
  // The guard is made straight after the dialog, so that it covers the cancelled and the confirmed
  // return alike.
  TklReleaseFormGuard release(dialog);
  dialog->SetCaption(title);
  dialog->SetPrompt(prompt);
  dialog->SetValue(value);
  // A cancel leaves the caller's value as it was. Checking the range of a confirmed number is up
  // to the caller.
  if (!dialog->Execute()) return false;
  value = dialog->GetValue();
  return true;
}

bool TklDuctDesignManager::AskText(const std::string& title, const std::string& prompt, std::string& text) {
  return TTextInputDlg::InputText(title, prompt, text);
}
