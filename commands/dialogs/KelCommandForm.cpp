// The operations of commands that reach into windows: a command's docked
// dialog form and the screen cursor of the command manager. The only part
// of the commands that needs the windowed headers.

#include "commands/KelCommand.h"

#include "commands/KelCommandManager.h"
#include "commands/managers/KelDesignManager.h"
#include "platform/KelPlatformScreen.h"
#include "ui/KelDialogForm.h"

void TklCommand::ConnectForm(bool connect) {
  if (!form_ || !formMessenger_) return;
  const TklSignalKey primary(form_, TKL_OPERATION(TklDialogForm, SignalPrimary));
  const TklSignalKey secondary(form_, TKL_OPERATION(TklDialogForm, SignalSecondary));
  const TklHandler activated(this, TKL_OPERATION(TklCommand, HandleFormActivated));
  const TklHandler signalled(this, TKL_OPERATION(TklCommand, HandleFormSignal));
  formMessenger_->DisconnectHandler(this, primary, activated);
  formMessenger_->DisconnectHandler(this, secondary, signalled);
  if (!connect) return;
  formMessenger_->ConnectHandler(this, primary, activated);
  formMessenger_->ConnectHandler(this, secondary, signalled);
}

void TklCommand::SetDialogForm(TklDialogForm* form) {
  ConnectForm(false);
  TklEventObject* old = formMessenger_;
  form_ = form;
  formMessenger_ = form ? form->GetMessenger() : nullptr;
  Watch(old, formMessenger_);
  ConnectForm(true);
}

std::string TklCommand::DialogFormHelpKeyword() const {
  TklDialogForm* form = GetDialogForm();
  return form ? form->HelpKeyword() : std::string();
}

void TklCommand::ShowDialogForm() {
  TklDialogForm* form = GetDialogForm();
  // The design manager knows the form by its messenger.
  TklEventObject* messenger = form ? form->GetMessenger() : nullptr;
  if (owner_ && owner_->GetDialogForm() != messenger) owner_->SetDialogForm(messenger);
}

void TklCommand::HideDialogForm() {
  TklDialogForm* form = GetDialogForm();
  if (!form) return;
  if (owner_) owner_->SetDialogForm(nullptr);
  form->CloseDialog();
}

void TklCommand::FreeOwnDialogForm() {
  TklDialogForm* form = form_;
  if (!form) return;
  SetDialogForm(nullptr);
  if (form->Disposer() == this) delete form;
}

// Cursor ids are signed 16-bit values kept in the command's 16 bits.
void TklCommandManager::UpdateCursor() { TklPlatformScreen::SetCursor(static_cast<std::int16_t>(CurrentCursor())); }
