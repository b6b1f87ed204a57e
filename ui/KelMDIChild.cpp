/*
 * Records how a close attempt went, so that a refusal can be told from a child about to be freed.
 */
#include "ui/KelMDIChild.h"

TMDIChild::TMDIChild(TklPlatformComponent* owner) : TklMessengerForm(owner) {
  SetName("MDIChild");
  SetClientSize(445, 210);
}

void TMDIChild::Constructed() {
  TklMessengerForm::Constructed();
  SetEvent("OnClose", TklPlatformEvent(this, TKL_OPERATION(TMDIChild, HandleClose)));
}

void TMDIChild::HandleClose(TklPlatformComponent*, TklPlatformEventArgs& args) { args.Action = TklCloseAction::Free; }

bool TMDIChild::CloseQuery() {
  const bool canClose = TklMessengerForm::CloseQuery();
  closeState_ = canClose ? 0 : 1;
  return canClose;
}

void TMDIChild::DoClose(TklCloseAction& action) {
  TklMessengerForm::DoClose(action);
  if (action == TklCloseAction::Free) closeState_ = 2;
}

bool TMDIChild::AnswerCloseAhead() {
  // A yes is kept until ForgetCloseAnswer, while a no is not, so a refused window is asked again
  // next time.
  if (closeAnswered_) return true;
  closeAnswered_ = ConfirmClose();
  closeState_ = closeAnswered_ ? 0 : 1;
  return closeAnswered_;
}
