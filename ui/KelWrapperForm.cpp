/*
 * Hosts one control at a time: the form takes its size, lets it fill the client area and shows its
 * main menu.
 */
#include "ui/KelWrapperForm.h"

void TklWrapperForm::SetClient(TklPlatformControl* control) {
  if (client_) client_->SetParent(nullptr);
  client_ = control;
  SetMenu(nullptr);
  if (!control) return;
  // The size is read before the Client alignment, which fits the control to the form.
  SetClientSize(control->Width(), control->Height());
  control->SetParent(this);
  control->SetAlign(TklAlign::Client);
  for (int i = 0; i < control->ComponentCount(); ++i)
    if (auto* menu = dynamic_cast<TklPlatformMainMenu*>(control->Component(i))) {
      SetMenu(menu);
      break;
    }
}
