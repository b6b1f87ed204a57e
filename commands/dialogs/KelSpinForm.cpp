// The spin command's docked dialog, and the parts of the command that reach
// into it.

#include "commands/dialogs/KelSpinForm.h"

#include "commands/moves/KelSpinDesignCommand.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformTimer.h"
#include "ui/KelPropertyEdits.h"
#include "ui/KelTranslationManager.h"

// Builds the controls of the spin command's dialog and ties them to the command. The constructor
// lays the controls out with their first values; MakeForm then creates the form, hooks the
// command's methods to its events and runs SpinToggled once to bring timer and Step button into
// line. From then on the check box is the record of whether the design spins, and the methods that
// start or stop the timer for good read or write it. DetachForm takes away the hooks that MakeForm
// set.
TSpinForm::TSpinForm(TklPlatformComponent* owner) : TklDialogForm(owner) {
  SetName("SpinForm");
  SetCaption("Spin Form");
  SetBounds(0, 0, 675, 86);
  incrementLabel_ = new TklPlatformLabel(this);
  incrementLabel_->SetName("IncrementLabel");
  incrementLabel_->SetParent(this);
  incrementLabel_->SetAutoSize(false);
  incrementLabel_->SetRightJustified(true);
  // Right-justified against the field, with room for the text to its left.
  incrementLabel_->SetBounds(2, 4, 66, 16);
  incrementLabel_->SetCaption("Increment");
  incrementEdit_ = new TklFloatPropertyEdit(this);
  incrementEdit_->SetName("IncrementEdit");
  incrementEdit_->SetParent(this);
  incrementEdit_->SetBounds(72, 2, 80, 21);
  incrementEdit_->SetValue(TklSpinDesignCommand::kDefaultIncrement);
  spinCheckBox_ = new TklPlatformCheckBox(this);
  spinCheckBox_->SetName("SpinCheckBox");
  spinCheckBox_->SetParent(this);
  spinCheckBox_->SetBounds(160, 4, 60, 17);
  spinCheckBox_->SetCaption("Spin");
  spinCheckBox_->SetChecked(true);
  reverseButton_ = new TklPlatformButton(this);
  reverseButton_->SetName("ReverseButton");
  reverseButton_->SetParent(this);
  reverseButton_->SetBounds(228, 0, 75, 25);
  reverseButton_->SetCaption("Reverse");
  stepButton_ = new TklPlatformButton(this);
  stepButton_->SetName("StepButton");
  stepButton_->SetParent(this);
  stepButton_->SetBounds(308, 0, 75, 25);
  stepButton_->SetCaption("Step");
  stepButton_->SetEnabled(false);
  cancelButton_ = new TklPlatformButton(this);
  cancelButton_->SetName("CancelButton");
  cancelButton_->SetParent(this);
  cancelButton_->SetBounds(592, 0, 75, 25);
  cancelButton_->SetCaption("Cancel");
  incrementTimer_ = new TklPlatformTimer(this);
  incrementTimer_->SetName("IncrementTimer");
  incrementTimer_->SetInterval(kTimerInterval);
}

// Can be called more than once: a class the manager already knows is not registered again, and
// without a translation manager nothing happens.
void RegisterSpinFormClass() {
  if (TklTranslationManager* manager = TklTranslationManager::Instance())
    if (!manager->FindDialogForClass(typeid(TSpinForm))) manager->RegisterFrameClass<TSpinForm>();
}

namespace {

// MakeForm connects and DetachForm disconnects with this key, so building it in one place keeps
// the two calls matched.
TklSignalKey SpinFormClosedKey(TSpinForm* form) {
  return TklSignalKey(form, TKL_OPERATION(TklDialogForm, SignalClosed));
}

}  // namespace

// Null when no dialog is set or when it is of another class; the methods below test for that
// before they touch a control.
TSpinForm* TklSpinDesignCommand::Form() const { return dynamic_cast<TSpinForm*>(GetDialogForm()); }

// Reads the field at each call and keeps no copy, so a changed value counts from the next call on.
double TklSpinDesignCommand::Increment() const {
  TSpinForm* form = Form();
  return form ? form->IncrementEdit()->GetValue() : kDefaultIncrement;
}

void TklSpinDesignCommand::MakeForm() {
  // Made without an owner; the command frees it.
  auto* form = TklMessengerFrame::Create<TSpinForm>(nullptr);
  form->SetDisposer(this);
  // Has to come before SpinToggled below, which finds the form through Form() and would otherwise
  // return without doing anything.
  SetDialogForm(form);
  form->IncrementTimer()->SetOnTimer(TklPlatformEvent(this, TKL_OPERATION(TklSpinDesignCommand, TimerTick)));
  form->ReverseButton()->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklSpinDesignCommand, ReverseClick)));
  form->SpinCheckBox()->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklSpinDesignCommand, SpinToggled)));
  form->StepButton()->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklSpinDesignCommand, StepClick)));
  form->CancelButton()->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklSpinDesignCommand, CancelClick)));
  form->IncrementEdit()->SetOnAccept(
      TklPlatformEvent(this, TKL_OPERATION(TklSpinDesignCommand, IncrementAccepted)));
  form->GetMessenger()->ConnectHandler(this, SpinFormClosedKey(form),
                                       TklHandler(this, TKL_OPERATION(TklSpinDesignCommand, FormHidden)));
  // The constructor checked the box before a click handler was hooked, so the handler is run by
  // hand. With the box checked it enables the timer and leaves Step disabled.
  TklPlatformEventArgs args;
  SpinToggled(form->SpinCheckBox(), args);
}

// The mirror of MakeForm: a hook added there needs its removal here, or the form could still call
// a command that has let go of it. The timer is stopped first.
void TklSpinDesignCommand::DetachForm() {
  TSpinForm* form = Form();
  if (!form) return;
  form->IncrementTimer()->Stop();
  form->IncrementTimer()->SetOnTimer({});
  form->ReverseButton()->SetOnClick({});
  form->SpinCheckBox()->SetOnClick({});
  form->StepButton()->SetOnClick({});
  form->CancelButton()->SetOnClick({});
  form->IncrementEdit()->SetOnAccept({});
  form->GetMessenger()->DisconnectHandler(this, SpinFormClosedKey(form),
                                          TklHandler(this, TKL_OPERATION(TklSpinDesignCommand, FormHidden)));
}

void TklSpinDesignCommand::SpinToggled(TklPlatformComponent*, TklPlatformEventArgs&) {
  TSpinForm* form = Form();
  if (!form) return;
  const bool spinning = form->SpinCheckBox()->Checked();
  form->IncrementTimer()->SetEnabled(spinning);
  form->StepButton()->SetEnabled(!spinning);
}

void TklSpinDesignCommand::StopSpinning() {
  TSpinForm* form = Form();
  if (!form) return;
  form->IncrementTimer()->Stop();
  // Unchecking runs SpinToggled, which enables Step.
  form->SpinCheckBox()->SetChecked(false);
}

// Leaves the Spin box checked, which is how StartTimerAfterStep can tell whether the timer was
// interrupted or had been off all along.
void TklSpinDesignCommand::StopTimerForStep() {
  if (TSpinForm* form = Form()) form->IncrementTimer()->Stop();
}

void TklSpinDesignCommand::StartTimerAfterStep() {
  TSpinForm* form = Form();
  // With Spin unchecked the timer stays off, so a single step made by hand does not set the design
  // turning.
  if (form && form->SpinCheckBox()->Checked()) form->IncrementTimer()->Start();
}
