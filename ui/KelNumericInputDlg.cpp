/*
 * Builds a form for one number and runs it modally. Execute clears confirmed_, shows the form and
 * returns that flag, not the modal result. OK and an accepted Enter both end in Confirm, which
 * sets the flag; Cancel has only a modal result, so the flag stays false. A caller sets prompt and
 * value before Execute and reads the value after it returned true.
 */
#include "ui/KelNumericInputDlg.h"

#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformModalResult.h"
#include "ui/KelPropertyEdits.h"
#include "ui/KelTranslationManager.h"

TNumericInputDlg::TNumericInputDlg(TklPlatformComponent* owner) : TklMessengerForm(owner) {
  SetCaption("Dialog");
  SetClientSize(356, 108);
  bevel_ = new TklPlatformPanel(this);
  bevel_->SetName("Bevel1");
  bevel_->SetParent(this);
  // The bevel ends at 8 + 340 = 348, as Cancel does at 273 + 75, which leaves a right margin of 8
  // in the width of 356.
  bevel_->SetBounds(8, 8, 340, 57);
  promptLabel_ = new TklPlatformLabel(this);
  promptLabel_->SetName("PromptLabel");
  promptLabel_->SetParent(this);
  promptLabel_->SetAutoSize(false);
  promptLabel_->SetRightJustified(true);
  promptLabel_->SetBounds(16, 28, 180, 16);
  promptLabel_->SetCaption("PreText");
  numberEdit_ = new TklFloatPropertyEdit(this);
  numberEdit_->SetName("NumberEdit");
  numberEdit_->SetParent(this);
  numberEdit_->SetBounds(204, 24, 136, 21);
  numberEdit_->SetOnAccept(TklPlatformEvent(this, TKL_OPERATION(TNumericInputDlg, NumberAccepted)));
  okButton_ = new TklPlatformButton(this);
  okButton_->SetName("OKButton");
  okButton_->SetParent(this);
  okButton_->SetBounds(190, 74, 75, 25);
  okButton_->SetCaption("OK");
  okButton_->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TNumericInputDlg, OKClick)));
  cancelButton_ = new TklPlatformButton(this);
  cancelButton_->SetName("CancelButton");
  cancelButton_->SetParent(this);
  cancelButton_->SetBounds(273, 74, 75, 25);
  cancelButton_->SetCaption("Cancel");
  cancelButton_->SetCancel(true);
  cancelButton_->SetModalResult(ModalResultCancel);
  SetOnShow(TklPlatformEvent(this, TKL_OPERATION(TNumericInputDlg, FormShow)));
}

void TNumericInputDlg::StartModule() {
  // Without a manager nothing is registered, and a class it already knows is not registered twice.
  if (TklTranslationManager* manager = TklTranslationManager::Instance())
    if (!manager->FindDialogForClass(typeid(TNumericInputDlg))) manager->RegisterFormClass<TNumericInputDlg>();
}

bool TNumericInputDlg::Execute() {
  confirmed_ = false;
  CenterOnScreen();
  ShowModal();
  return confirmed_;
}

std::string TNumericInputDlg::GetPrompt() const { return promptLabel_->Caption(); }

void TNumericInputDlg::SetPrompt(const std::string& text) { promptLabel_->SetCaption(text); }

double TNumericInputDlg::GetValue() const { return numberEdit_->GetValue(); }

void TNumericInputDlg::SetValue(double value) { numberEdit_->SetValue(value); }

void TNumericInputDlg::Confirm() {
  confirmed_ = true;
  SetModalResult(ModalResultOk);
  // Outside a modal run no loop acts on the modal result, so the form has to be closed here.
  if (!IsModal()) Close();
}

void TNumericInputDlg::OKClick(TklPlatformComponent*, TklPlatformEventArgs& args) {
  // A click need not take the focus from the number edit (buttons that take
  // none on a click, a click sent to the button): what the edit holds counts
  // as it would on leaving it.
  numberEdit_->ExitHandler(numberEdit_, args);
  Confirm();
}

void TNumericInputDlg::NumberAccepted(TklPlatformComponent*, TklPlatformEventArgs&) { Confirm(); }

void TNumericInputDlg::FormShow(TklPlatformComponent*, TklPlatformEventArgs&) {
  // Focus with all the text selected, so the first key typed replaces the preset number.
  numberEdit_->SetFocus();
  numberEdit_->SelectAll();
}
