/*
 * Runs a modal prompt for one line of text and lets an optional validator decide, when the dialog
 * shows and after each change, whether OK is enabled. The outcome travels through result_: Execute
 * clears it, the OK handler sets it, and Execute returns it once the modal showing ends, so Cancel
 * reads as false. InputText wraps a whole run for callers that need no validator.
 */
#include "ui/KelTextInputDialog.h"

#include "foundation/KelUtility.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformModalResult.h"
#include "ui/KelDesignedControl.h"
#include "ui/KelTranslationManager.h"

#include <QLineEdit>

TTextInputDlg::TTextInputDlg(TklPlatformComponent* owner) : TklMessengerForm(owner) {
  SetName("TextInputDlg");
  SetCaption("Dialog");
  SetClientSize(356, 108);
  Bevel1 = AddDesignedControl<TklPlatformPanel>(this, this, "Bevel1", 8, 8, 340, 57);
  PreLabel = AddDesignedControl<TklPlatformLabel>(this, this, "PreLabel", 16, 28, 80, 15);
  PreLabel->SetCaption("PreText");
  TextEdit = AddDesignedControl<TklPlatformEdit>(this, this, "TextEdit", 104, 24, 233, 23);
  TextEdit->SetEvent("OnChange", TklPlatformEvent(this, TKL_OPERATION(TTextInputDlg, TextEditChange)));
  OKButton = AddDesignedControl<TklPlatformButton>(this, this, "OKButton", 192, 74, 75, 25);
  OKButton->SetCaption("OK");
  OKButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TTextInputDlg, OKButtonClick)));
  CancelBtn = AddDesignedControl<TklPlatformButton>(this, this, "CancelBtn", 272, 74, 75, 25);
  CancelBtn->SetCaption("Cancel");
  CancelBtn->SetCancel(true);
  CancelBtn->SetModalResult(ModalResultCancel);
  SetOnShow(TklPlatformEvent(this, TKL_OPERATION(TTextInputDlg, FormShow)));
  SetEvent("OnKeyDown", TklPlatformEvent(this, TKL_OPERATION(TTextInputDlg, FormKeyDown)));
  CenterOnScreen();
}

// The message is emptied before the validator gets it by reference, so the reason for an earlier
// text does not linger. Without a validator OK stays enabled, even for an empty text.
void TTextInputDlg::ValidateInput() {
  message_.clear();
  OKButton->SetEnabled(!validator_ || validator_(this, TextEdit->Text(), message_));
}

bool TTextInputDlg::Execute() {
  result_ = false;
  ShowModal();
  return result_;
}

void TTextInputDlg::FormShow(TklPlatformComponent*, TklPlatformEventArgs&) {
  SetActiveControl(TextEdit);
  static_cast<QLineEdit*>(TextEdit->Widget())->selectAll();
  // A validator may be set after the text, and setting it checks nothing, so the preset text is
  // checked here.
  ValidateInput();
}

void TTextInputDlg::FormKeyDown(TklPlatformComponent*, TklPlatformEventArgs& args) {
  // A text typed is left to OK, the default, which a refused text disables.
  if (args.Key != KeyReturn || args.Shift != 0 || !TextEdit->Text().empty()) return;
  // With the key zeroed the Return goes no further, and the dialog stays open.
  args.Key = 0;
  TklUtility::Beep();
}

void TTextInputDlg::TextEditChange(TklPlatformComponent*, TklPlatformEventArgs&) { ValidateInput(); }

void TTextInputDlg::OKButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  // A call that arrives while OK is disabled must not accept a refused text.
  if (!OKButton->Enabled()) return;
  result_ = true;
  SetModalResult(ModalResultOk);
}

// The guard takes the dialog before anything can return; the text is copied out while the dialog
// still exists.
bool TTextInputDlg::InputText(const std::string& caption, const std::string& prompt, std::string& text) {
  auto* dialog = TklMessengerForm::Create<TTextInputDlg>(nullptr);
  TklReleaseFormGuard release(dialog);
  dialog->SetCaption(caption);
  dialog->SetPrompt(prompt);
  dialog->SetInputText(text);
  if (!dialog->Execute()) return false;
  text = dialog->GetInputText();
  return true;
}

void TTextInputDlg::StartModule() { TklTranslationManager::Instance()->RegisterFormClass<TTextInputDlg>(); }
