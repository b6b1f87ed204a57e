#pragma once
// A small modal form that asks for one number: a prompt, a floating-point
// edit and OK and Cancel. OK, or Enter in the edit with text that reads as a
// number, confirms; Escape, Cancel and closing do not. Enter with text that
// does not read leaves the form open with the last good number selected.

#include "ui/KelMessengerForm.h"

class TklFloatPropertyEdit;
class TklPlatformButton;
class TklPlatformLabel;
class TklPlatformPanel;

class TNumericInputDlg : public TklMessengerForm {
 public:
  explicit TNumericInputDlg(TklPlatformComponent* owner);

  // Shows the form modally; true when confirmed.
  bool Execute();
  std::string GetPrompt() const;
  void SetPrompt(const std::string& text);
  double GetValue() const;
  void SetValue(double value);

  TklFloatPropertyEdit* NumberEdit() const { return numberEdit_; }
  TklPlatformButton* OKButton() const { return okButton_; }
  TklPlatformButton* CancelButton() const { return cancelButton_; }

  void OKClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void NumberAccepted(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void FormShow(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  // Module start-up: registers the form with the translation manager.
  static void StartModule();

 private:
  void Confirm();

  TklPlatformPanel* bevel_;
  TklPlatformLabel* promptLabel_;
  TklFloatPropertyEdit* numberEdit_;
  TklPlatformButton* okButton_;
  TklPlatformButton* cancelButton_;
  bool confirmed_ = false;
};
