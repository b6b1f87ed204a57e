#pragma once
// "Product Version Update": a message with Yes, No and Information, and an
// e-mail line. Yes answers true and closes, No false; Information calls the
// information method and leaves the dialog open. Yes is enabled only while
// the e-mail line holds a valid address, unless the caller enables it and
// hides the e-mail line (as the update offer does).
//
// Windowed: a modal form. Main thread only.

#include "ui/KelMessengerForm.h"

#include <functional>
#include <string>

class TklPlatformButton;
class TklPlatformEdit;
class TklPlatformLabel;

class TklConfirmEmailUpdateDlg : public TklMessengerForm {
 public:
  using InformationMethod = std::function<void(TklConfirmEmailUpdateDlg& dialog)>;

  explicit TklConfirmEmailUpdateDlg(TklPlatformComponent* owner);
  static void StartModule();

  std::string MessageText() const;
  void SetMessageText(const std::string& text);
  std::string EmailText() const;
  void SetInformationMethod(InformationMethod method) { information_ = std::move(method); }
  // Shows the dialog modally; true after Yes, false however else it closes.
  bool Run();
  // A dialog with the message, shown and released; true after Yes.
  static bool Execute(const std::string& message);

  void YesButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void NoButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void InfoButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void EmailEditChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  TklPlatformLabel* TextLabel;
  TklPlatformLabel* EmailLabel;
  TklPlatformEdit* EmailEdit;
  TklPlatformButton* YesButton;
  TklPlatformButton* NoButton;
  TklPlatformButton* InfoButton;

 private:
  bool result_ = false;
  InformationMethod information_;
};
