// The docked dialogs of moving parts by point, and the layout move's angle
// and increment edits and turn buttons.

#include "commands/moves/KelPartMovePointSelect.h"

#include "commands/selection/KelModifiedSelect3DPoint.h"
#include "commands/moves/KelPartMoveCommand.h"
#include "commands/dialogs/KelPointDialogs.h"
#include "commands/selection/KelSelect3DPoint.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelPropertyEdits.h"

#include <numbers>

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

}  // namespace

// Makes the dialog for the first point on the free selection of fromPicker_ and hands its controls
// to the command. The names looked up here must match those given in AddPlaneAndPointRow.
void TklPartMovePointSelectCommand::BuildFromDialog() {
  auto* dialog = MakeCommandDialog<TSelectPointDialogForm>(fromPicker_->FreeSelect());
  SetSelectDialogForm(dialog);
  SetPointEdit(dialog->PointEdit());
  SetActivePlaneCombo(dialog->Control<TklPlatformComboBox>("ActivePlaneComboBox"));
  SetPlaneEdit(dialog->Control<TklFloatPropertyEdit>("PlaneEdit"));
}

// The dialog of the target point works on the move's own picker and has a datum combo besides the
// plane controls.
void TklPartMovePointSelectCommand::BuildToDialog() {
  auto* dialog = MakeCommandDialog<TSelectRelativePointDialogForm>(move_->Picker()->FreeSelect());
  SetMoveDialogForm(dialog);
  SetMovePointEdit(dialog->PointEdit());
  SetMoveActivePlaneCombo(dialog->Control<TklPlatformComboBox>("ActivePlaneComboBox"));
  SetMovePlaneEdit(dialog->Control<TklFloatPropertyEdit>("PlaneEdit"));
  SetMoveDatumCombo(dialog->Control<TklPlatformComboBox>("DatumComboBox"));
}

void TklLayoutPartMovePointSelectCommand::BuildLayoutDialog() {
  auto* dialog = MakeCommandDialog<TLayoutRelativePointDialogForm>(MoveCommand()->Picker()->FreeSelect());
  layoutDialog_ = dialog;
  // The relative dialog made for every move gives way to the layout one.
  TklDialogForm* old = GetMoveDialogForm();
  SetMoveDialogForm(dialog);
  SetMovePointEdit(dialog->PointEdit());
  // The layout dialog has no plane controls, so the plane combo and the plane edit are both set to
  // null.
  SetMoveActivePlaneCombo(nullptr);
  SetMoveDatumCombo(dialog->Control<TklPlatformComboBox>("DatumComboBox"));
  SetMovePlaneEdit(nullptr);
  SetIncrementEdit(dialog->Control<TklFloatPropertyEdit>("IncrementEdit"));
  SetAngleEdit(dialog->Control<TklFloatPropertyEdit>("AngleEdit"));
  SetClockwiseButton(dialog->Control<TklPlatformButton>("ClockButton"));
  SetAnticlockwiseButton(dialog->Control<TklPlatformButton>("AntiClockButton"));
  // Deleted last: until here the setters may still let go of controls that live in the old form.
  // Its pointer had to be read before SetMoveDialogForm replaced it.
  delete old;
}

TklLayoutPartMovePointSelectCommand::~TklLayoutPartMovePointSelectCommand() {
  // Passing null unhooks this command from the edits and buttons, so a later signal or click
  // cannot reach a destroyed object. The controls must still exist here, because the setters call
  // into the ones they release.
  SetIncrementEdit(nullptr);
  SetAngleEdit(nullptr);
  SetClockwiseButton(nullptr);
  SetAnticlockwiseButton(nullptr);
}

void TklLayoutPartMovePointSelectCommand::SetIncrementEdit(TklFloatPropertyEdit* edit) {
  const TklHandler store(this, TKL_OPERATION(TklLayoutPartMovePointSelectCommand, StoreIncrement));
  if (incrementEdit_) TklListenEditAccepted(this, incrementEdit_, store, false);
  incrementEdit_ = edit;
  if (!edit) return;
  // Shown before the handler is connected, so this write does not come back through
  // StoreIncrement.
  edit->SetValue(increment_ * kDegreesPerRadian);
  TklListenEditAccepted(this, edit, store, true);
}

void TklLayoutPartMovePointSelectCommand::SetAngleEdit(TklFloatPropertyEdit* edit) {
  const TklHandler store(this, TKL_OPERATION(TklLayoutPartMovePointSelectCommand, StoreAngle));
  if (angleEdit_) TklListenEditAccepted(this, angleEdit_, store, false);
  angleEdit_ = edit;
  if (!edit) return;
  edit->SetValue(angle_ * kDegreesPerRadian);
  TklListenEditAccepted(this, edit, store, true);
}

void TklLayoutPartMovePointSelectCommand::SetClockwiseButton(TklPlatformButton* button) {
  // The old button loses its handler first; otherwise its clicks would still run TurnClockwise
  // here.
  if (clockwise_) clockwise_->SetOnClick({});
  clockwise_ = button;
  if (button) button->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklLayoutPartMovePointSelectCommand, TurnClockwise)));
}

void TklLayoutPartMovePointSelectCommand::SetAnticlockwiseButton(TklPlatformButton* button) {
  if (anticlockwise_) anticlockwise_->SetOnClick({});
  anticlockwise_ = button;
  if (button) {
    button->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklLayoutPartMovePointSelectCommand, TurnAnticlockwise)));
  }
}

// Takes the accepted degrees back into angle_ as radians; the stored increment stays as it is.
void TklLayoutPartMovePointSelectCommand::StoreAngle(TklEventObject*, TklSIGArgs*) {
  if (angleEdit_) angle_ = angleEdit_->GetValue() / kDegreesPerRadian;
}

void TklLayoutPartMovePointSelectCommand::StoreIncrement(TklEventObject*, TklSIGArgs*) {
  if (incrementEdit_) increment_ = incrementEdit_->GetValue() / kDegreesPerRadian;
}

void TklLayoutPartMovePointSelectCommand::ShowAngle() {
  if (angleEdit_) angleEdit_->SetValue(angle_ * kDegreesPerRadian);
}
