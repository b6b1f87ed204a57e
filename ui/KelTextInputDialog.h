#pragma once
// A modal one-line text input: a prompt, an edit, OK and Cancel. Enter with
// a text presses OK, the default; Enter on an empty text beeps and keeps the
// dialog open, while OK accepts an empty text as well. An optional
// validation method decides whether OK is enabled, and so whether Enter
// accepts.

#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelMessengerForm.h"

#include <functional>
#include <string>

class TTextInputDlg : public TklMessengerForm {
 public:
  // (dialog, text, message): true when the text may be accepted.
  using Validator = std::function<bool(TTextInputDlg* sender, const std::string& text, std::string& message)>;

  explicit TTextInputDlg(TklPlatformComponent* owner);

  std::string GetPrompt() const { return PreLabel->Caption(); }
  void SetPrompt(const std::string& text) { PreLabel->SetCaption(text); }
  std::string GetInputText() const { return TextEdit->Text(); }
  void SetInputText(const std::string& text) { TextEdit->SetText(text); }
  // The names the translation editor's callers use.
  std::string GetText() const { return GetInputText(); }
  void SetText(const std::string& text) { SetInputText(text); }

  void SetValidator(Validator validator) { validator_ = std::move(validator); }
  const std::string& Message() const { return message_; }
  // Clears the message; OK is enabled without a validator, else as it says.
  void ValidateInput();
  // Shows the dialog modally: true when it was accepted.
  bool Execute();
  bool Result() const { return result_; }

  // A dialog without owner with the caption, the prompt and the text; true
  // and the edited text when accepted, else the text stays. The dialog is
  // released in every case.
  static bool InputText(const std::string& caption, const std::string& prompt, std::string& text);
  // Module start-up: registers the form class for translation.
  static void StartModule();

  TklPlatformPanel* Bevel1 = nullptr;
  TklPlatformLabel* PreLabel = nullptr;
  TklPlatformEdit* TextEdit = nullptr;
  TklPlatformButton* OKButton = nullptr;
  TklPlatformButton* CancelBtn = nullptr;

  void FormShow(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void FormKeyDown(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void TextEditChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void OKButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);

 private:
  bool result_ = false;
  Validator validator_;
  std::string message_;
};
