/*
 * Builds a modal number prompt in code and reports through one flag whether the user confirmed it.
 * The constructor lays out the controls and wires their events; a caller then sets the prompt and
 * value, runs Execute, and reads Value when it returns true. The number is held only by the edit,
 * so Value gives what the edit holds even after a cancel.
 */
#include "shell/KelIntegerInputDlg.h"

#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformModalResult.h"
#include "ui/KelDesignedControl.h"
#include "ui/KelPropertyEdits.h"
#include "ui/KelTranslationManager.h"

TIntegerInputDlg::TIntegerInputDlg(TklPlatformComponent* owner) : TklMessengerForm(owner) {
  SetName("IntegerInputDlg");
  SetCaption("Dialog");
  SetClientSize(356, 108);
  Bevel1 = AddDesignedControl<TklPlatformPanel>(this, this, "Bevel1", 8, 8, 340, 57);
  PreLabel = AddDesignedControl<TklPlatformLabel>(this, this, "PreLabel", 16, 28, 80, 15);
  PreLabel->SetCaption("PreText");
  NumberEdit = AddDesignedControl<TklIntegerPropertyEdit>(this, this, "NumberEdit", 104, 24, 233, 23);
  NumberEdit->SetValue(0);
  NumberEdit->SetOnAccept(TklPlatformEvent(this, TKL_OPERATION(TIntegerInputDlg, NumberEditAccept)));
  OKButton = AddDesignedControl<TklPlatformButton>(this, this, "OKButton", 192, 74, 75, 25);
  OKButton->SetCaption("OK");
  OKButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TIntegerInputDlg, OKButtonClick)));
  CancelBtn = AddDesignedControl<TklPlatformButton>(this, this, "CancelBtn", 272, 74, 75, 25);
  CancelBtn->SetCaption("Cancel");
  CancelBtn->SetCancel(true);
  // There is no click handler here: the modal result alone ends the dialog, and result_ stays
  // false.
  CancelBtn->SetModalResult(ModalResultCancel);
  SetOnShow(TklPlatformEvent(this, TKL_OPERATION(TIntegerInputDlg, FormShow)));
  CenterOnScreen();
}

void TIntegerInputDlg::StartModule() { TklTranslationManager::Instance()->RegisterFormClass<TIntegerInputDlg>(); }

bool TIntegerInputDlg::Execute() {
  // Cleared on each run, so that a confirmation from an earlier showing of the same object cannot
  // count for this one.
  result_ = false;
  ShowModal();
  return result_;
}

std::string TIntegerInputDlg::GetPrompt() const { return PreLabel->Caption(); }
void TIntegerInputDlg::SetPrompt(const std::string& text) { PreLabel->SetCaption(text); }
std::int32_t TIntegerInputDlg::Value() const { return NumberEdit->GetValue(); }
void TIntegerInputDlg::SetValue(std::int32_t value) { NumberEdit->SetValue(value); }

void TIntegerInputDlg::FormShow(TklPlatformComponent*, TklPlatformEventArgs&) {
  SetActiveControl(NumberEdit);
  // With the whole number selected, typing replaces the preset value.
  NumberEdit->SelectAll();
}

void TIntegerInputDlg::OKButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  result_ = true;
  SetModalResult(ModalResultOk);
}

void TIntegerInputDlg::NumberEditAccept(TklPlatformComponent*, TklPlatformEventArgs&) {
  // Sets the flag as well as the modal result, because Execute returns the flag and ignores what
  // ShowModal gives.
  result_ = true;
  SetModalResult(ModalResultOk);
}
