#pragma once
// A one-number dialog: a prompt and an integer edit. OK, or Enter in the
// edit once it reads as a number, confirms; Cancel and Escape do not.
//
// Windowed: a modal form. Main thread only.

#include "ui/KelMessengerForm.h"

#include <cstdint>
#include <string>

class TklIntegerPropertyEdit;
class TklPlatformButton;
class TklPlatformLabel;
class TklPlatformPanel;

class TIntegerInputDlg : public TklMessengerForm {
 public:
  explicit TIntegerInputDlg(TklPlatformComponent* owner);
  static void StartModule();

  // True after OK.
  bool Execute();
  std::string GetPrompt() const;
  void SetPrompt(const std::string& text);
  std::int32_t Value() const;
  void SetValue(std::int32_t value);

  void FormShow(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void OKButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void NumberEditAccept(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  TklPlatformPanel* Bevel1;
  TklPlatformLabel* PreLabel;
  TklIntegerPropertyEdit* NumberEdit;
  TklPlatformButton* OKButton;
  TklPlatformButton* CancelBtn;

 private:
  bool result_ = false;
};
