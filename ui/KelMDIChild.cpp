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
