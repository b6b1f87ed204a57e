/*
 * Lays out a small vector dialog at fixed positions and runs it. Execute clears the confirmed
 * flag, shows the form and returns the flag, which only Confirm sets; the OK button and the edit's
 * accept event both lead there. The vector lives in the edit itself, so GetVector returns what the
 * edit holds even after Cancel, and callers should check Execute's result first.
 */
#include "duct/KelVectorInputForm.h"

#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformModalResult.h"
#include "ui/KelPropertyEdits.h"

#define KEL_VECTOR_INPUT_EVENT(Name) TklPlatformEvent(this, TKL_OPERATION(TVectorInputDlg, Name))

TVectorInputDlg::TVectorInputDlg(TklPlatformComponent* owner) : TklMessengerForm(owner) {
  SetCaption("Dialog");
  SetClientSize(350, 108);
  preLabel_ = new TklPlatformLabel(this);
  preLabel_->SetName("PreLabel");
  preLabel_->SetParent(this);
  preLabel_->SetBounds(16, 16, 320, 16);
  vectorEdit_ = new TklVectorPropertyEdit(this);
  vectorEdit_->SetName("VectorEdit");
  vectorEdit_->SetParent(this);
  vectorEdit_->SetBounds(16, 40, 320, 21);
  vectorEdit_->SetOnAccept(KEL_VECTOR_INPUT_EVENT(VectorAccepted));
  okButton_ = new TklPlatformButton(this);
  okButton_->SetName("OKButton");
  okButton_->SetParent(this);
  okButton_->SetBounds(184, 74, 75, 25);
  okButton_->SetCaption("OK");
  okButton_->SetOnClick(KEL_VECTOR_INPUT_EVENT(OKClick));
  cancelButton_ = new TklPlatformButton(this);
  cancelButton_->SetName("CancelBtn");
  cancelButton_->SetParent(this);
  // OK ends at 184 + 75 = 259, which leaves a gap of 8 before Cancel; Cancel ends at 342, 8 short
  // of the client width of 350.
  cancelButton_->SetBounds(267, 74, 75, 25);
  cancelButton_->SetCaption("Cancel");
  cancelButton_->SetCancel(true);
  // Cancel needs no click handler: its modal result ends the run and confirmed_ stays false.
  cancelButton_->SetModalResult(ModalResultCancel);
  SetOnShow(KEL_VECTOR_INPUT_EVENT(FormShow));
}

#undef KEL_VECTOR_INPUT_EVENT

bool TVectorInputDlg::Execute() {
  // Reset so that a form used again does not report an earlier OK after a Cancel.
  confirmed_ = false;
  CenterOnScreen();
  ShowModal();
  return confirmed_;
}

std::string TVectorInputDlg::GetPrompt() const { return preLabel_->Caption(); }
void TVectorInputDlg::SetPrompt(const std::string& text) { preLabel_->SetCaption(text); }
TqmVectorRec TVectorInputDlg::GetVector() const { return vectorEdit_->GetVector(); }
void TVectorInputDlg::SetVector(const TqmVectorRec& vector) { vectorEdit_->SetVector(vector); }

void TVectorInputDlg::Confirm() {
  confirmed_ = true;
  SetModalResult(ModalResultOk);
  if (!IsModal()) Close();
}

void TVectorInputDlg::OKClick(TklPlatformComponent*, TklPlatformEventArgs& args) {
  // What the edit holds counts as it would on leaving it.
  vectorEdit_->ExitHandler(vectorEdit_, args);
  Confirm();
}

void TVectorInputDlg::VectorAccepted(TklPlatformComponent*, TklPlatformEventArgs&) { Confirm(); }

// Done on showing, since a control can take the focus only once it is visible. With the text
// selected, typing replaces the old value.
void TVectorInputDlg::FormShow(TklPlatformComponent*, TklPlatformEventArgs&) {
  vectorEdit_->SetFocus();
  vectorEdit_->SelectAll();
}
