// The operations of the point-selection commands that read or write their
// docked dialog's controls: edits, combo boxes and the range message. The
// command logic itself stays in the Qt-free files.

#include "commands/selection/KelSelect3DPoint.h"

#include "commands/KelAction.h"
#include "commands/managers/KelDesignManager.h"
#include "drawing/KelVectorHolders.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelMessengerForm.h"
#include "ui/KelPropertyEdits.h"

namespace {

TklSignalKey AcceptedSignal(TklConvertEdit* edit) {
  return TklSignalKey(edit, TKL_OPERATION(TklConvertEdit, SignalAccepted));
}

// Clears the combo's OnChange event while the handler is still this one.
void ReleaseOnChange(TklPlatformComboBox* combo, const TklPlatformEvent& handler) {
  // Without the comparison, letting go of a combo would also cut off another handler that has
  // taken over its event in the meantime.
  if (combo && combo->Event("OnChange").SameOperation(handler)) combo->ClearEvent("OnChange");
}

void FocusAndSelect(TklVectorPropertyEdit* edit) {
  if (!edit || !edit->CanFocus()) return;
  edit->SetFocus();
  edit->SelectAll();
}

}  // namespace

TklEventObject* TklControlMessenger(TklFloatPropertyEdit* control) { return control ? control->GetMessenger() : nullptr; }

TklEventObject* TklControlMessenger(TklVectorPropertyEdit* control) { return control ? control->GetMessenger() : nullptr; }

TklEventObject* TklControlMessenger(TklPlatformComboBox* control) {
  // The walk starts at the control itself and climbs through its owners, so the nearest messenger
  // frame or form wins: a combo on a frame inside a form gets the frame's messenger. A null
  // control, or a chain without either, gives null.
  for (TklPlatformComponent* owner = control; owner; owner = owner->Owner()) {
    if (auto* frame = dynamic_cast<TklMessengerFrame*>(owner)) return frame->GetMessenger();
    if (auto* form = dynamic_cast<TklMessengerForm*>(owner)) return form->GetMessenger();
  }
  return nullptr;
}

void TklListenEditAccepted(TklObject* listener, TklConvertEdit* edit, const TklHandler& handler, bool listen) {
  // The signal travels through the edit's messenger, so without one there is nothing to connect to
  // or disconnect from, and the call does nothing.
  if (!edit || !edit->GetMessenger()) return;
  if (listen) {
    edit->GetMessenger()->ConnectHandler(listener, AcceptedSignal(edit), handler);
  } else {
    edit->GetMessenger()->DisconnectHandler(listener, AcceptedSignal(edit), handler);
  }
}

// ---- TklSelect3DPointCommand

TklSelect3DPointCommand::~TklSelect3DPointCommand() {
  // Handing null to the setters takes this command's handlers off the controls, which may live
  // longer than the command and would otherwise call into a destroyed object.
  SetPointEdit(nullptr);
  SetPlaneEdit(nullptr);
  SetActivePlaneCombo(nullptr);
}

void TklSelect3DPointCommand::SetPointEdit(TklVectorPropertyEdit* edit) {
  TklReplaceAcceptedEdit(this, pointEdit_, edit, TklHandler(this, TKL_OPERATION(TklSelect3DPointCommand, AcceptPointEdit)));
}

void TklSelect3DPointCommand::SetPlaneEdit(TklFloatPropertyEdit* edit) {
  TklReplaceAcceptedEdit(this, planeEdit_, edit, TklHandler(this, TKL_OPERATION(TklSelect3DPointCommand, AcceptPlaneEdit)));
}

void TklSelect3DPointCommand::SetActivePlaneCombo(TklPlatformComboBox* combo) {
  // The old combo must be released while planeCombo_ still refers to it; after the next line it
  // could no longer be reached from here.
  ReleaseOnChange(planeCombo_.Get(), TklPlatformEvent(this, TKL_OPERATION(TklSelect3DPointCommand, ActivePlaneComboChange)));
  planeCombo_.Set(this, combo);
  if (!combo) return;
  combo->SetEvent("OnChange", TklPlatformEvent(this, TKL_OPERATION(TklSelect3DPointCommand, ActivePlaneComboChange)));
  SyncActivePlaneCombo();
}

int TklSelect3DPointCommand::CursorPlaneIndex() const { return GetOwner() ? GetOwner()->CursorPlaneIndex() : 0; }

void TklSelect3DPointCommand::SyncActivePlaneCombo() {
  TklPlatformComboBox* combo = planeCombo_.Get();
  if (!GetOwner() || !combo) return;
  // The remainder brings the owner's index into the range of the list: 130 selects item 2, since
  // 130 % 128 is 2. When the result is not below the item count, the combo keeps its current item.
  const int index = CursorPlaneIndex() % 128;
  if (index < combo->Count()) combo->SetItemIndex(index);
}

void TklSelect3DPointCommand::HandPointEditToAction(bool asVector) {
  TklVectorPropertyEdit* edit = pointEdit_.Get();
  // Both branches pass the edit's own holder along with the value, so without an edit there is
  // nothing to hand over and the action is not called.
  if (!GetAction() || !edit) return;
  if (asVector) {
    GetAction()->AcceptVector(edit->GetVector(), edit->PointHolder());
  } else {
    GetAction()->AcceptPoint(edit->GetPoint(), edit->PointHolder());
  }
}

void TklSelect3DPointCommand::AcceptPointEdit(TklEventObject*, TklSIGArgs*) { HandPointEditToAction(false); }

void TklSelect3DPointCommand::AcceptPlaneEdit(TklEventObject*, TklSIGArgs*) {
  TklFloatPropertyEdit* planeEdit = planeEdit_.Get();
  if (!planeEdit) return;
  // Starts from the command's current point and replaces one coordinate. If the point is (1, 2,
  // 3), the plane maps to the third coordinate and 5 is typed, the result is (1, 2, 5).
  TqmPointRec point = GetPointAsVector();
  point.SetCoordinate(StaticCoordinateOfPlane(CursorPlaneIndex()), planeEdit->GetValue());
  // The edit has to take the new point first, because HandPointEditToAction reads the value back
  // from it. With no point edit, nothing reaches the action.
  if (TklVectorPropertyEdit* edit = pointEdit_.Get()) edit->SetPoint(point);
  HandPointEditToAction(true);
}

void TklSelect3DPointCommand::ActivePlaneComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  TklPlatformComboBox* combo = planeCombo_.Get();
  // A negative item index means that no item is chosen; the owner then keeps its plane.
  if (GetOwner() && combo && combo->ItemIndex() >= 0) GetOwner()->SetCursorPlaneIndex(combo->ItemIndex());
}

void TklSelect3DPointCommand::SetOwner(TklDesignManager* owner) {
  TklSelect3DPointBaseCommand::SetOwner(owner);
  // SyncActivePlaneCombo does nothing without an owner, so a combo attached before the owner was
  // set catches up here.
  SyncActivePlaneCombo();
}

void TklSelect3DPointCommand::HandleStarted(TklEventObject* sender, TklSIGArgs* args) {
  SyncActivePlaneCombo();
  TklSelect3DPointBaseCommand::HandleStarted(sender, args);
}

void TklSelect3DPointCommand::ShowInEdits(const TqmPointRec& point) {
  if (TklFloatPropertyEdit* planeEdit = planeEdit_.Get())
    planeEdit->SetValue(point.Coordinate(StaticCoordinateOfPlane(CursorPlaneIndex())));
  if (TklVectorPropertyEdit* edit = pointEdit_.Get()) edit->SetPoint(point);
}

void TklSelect3DPointCommand::HandlePointHovered(TklSelectEntityPacket* packet) {
  // The point is stored before it is shown, since the next line reads it back from the command.
  // The focus request comes after the edits are filled, so that the text selected by
  // HandleFocusRequested is the new one.
  SetPointCopy(packet->GetPickPoint());
  ShowInEdits(GetPointAsVector());
  FirePickSignal(&TklCommand::SignalPointHovered, packet);
  NotifyFocusRequested();
  packet->SetSecondFlag(1);
}

// With the whole text selected, the next typed characters replace the coordinates that the hover
// has just written.
void TklSelect3DPointCommand::HandleFocusRequested(TklEventObject*, TklSIGArgs*) { FocusAndSelect(pointEdit_.Get()); }

void TklSelect3DPointCommand::ObjectDestroyed(TklEventObject* object) {
  TklSelect3DPointBaseCommand::ObjectDestroyed(object);
  // Each holder compares the object with its own control, so one notification can be offered to
  // all three in turn.
  pointEdit_.Forget(object);
  planeCombo_.Forget(object);
  planeEdit_.Forget(object);
}

// ---- TklSelectRelative3DPointCommand

TklSelectRelative3DPointCommand::~TklSelectRelative3DPointCommand() { SetDatumCombo(nullptr); }

void TklSelectRelative3DPointCommand::SetDatumCombo(TklPlatformComboBox* combo) {
  // One handler value serves both for recognising the old combo's event and for setting the new
  // one, so the two cannot drift apart.
  const TklPlatformEvent handler(this, TKL_OPERATION(TklSelectRelative3DPointCommand, DatumComboChange));
  ReleaseOnChange(datumCombo_.Get(), handler);
  datumCombo_.Set(this, combo);
  if (!combo) return;
  // Item 1 stands for the relative mode and item 0 for the other; a list with fewer than two items
  // is left alone. The index is set before the handler is attached, so this first choice does not
  // come back through DatumComboChange.
  if (combo->Count() > 1) combo->SetItemIndex(RelativeDatumMode() ? 1 : 0);
  combo->SetEvent("OnChange", handler);
}

void TklSelectRelative3DPointCommand::RefreshPointEdit() {
  TklVectorPropertyEdit* edit = GetPointEdit();
  if (!edit) return;
  // The stored point is converted for display again, because a change of datum mode alters the
  // numbers shown but not the point itself.
  edit->SetPoint(DisplayedPoint(GetPointAsVector()));
  FocusAndSelect(edit);
}

void TklSelectRelative3DPointCommand::DatumComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  TklPlatformComboBox* combo = datumCombo_.Get();
  if (!combo) return;
  // Any index other than 1, including the negative one for no choice, turns the relative mode off.
  SetRelativeDatumMode(combo->ItemIndex() == 1);
  RefreshPointEdit();
}

void TklSelectRelative3DPointCommand::SetPointEdit(TklVectorPropertyEdit* edit) {
  // The old edit gives up its prefixes while GetPointEdit still returns it. Passing the same edit
  // again clears the prefix and then adds it once more, so it is not listed twice.
  if (GetPointEdit()) GetPointEdit()->ClearLegalPrefixes();
  TklSelect3DPointCommand::SetPointEdit(edit);
  if (edit) edit->AddLegalPrefix("@");
}

void TklSelectRelative3DPointCommand::AcceptPointEdit(TklEventObject*, TklSIGArgs*) {
  TklVectorPropertyEdit* edit = GetPointEdit();
  if (!edit) return;
  // A leading "@" asks for the conversion for this one entry; the datum mode itself is not
  // changed.
  const bool force = edit->Prefix() == "@";
  // The action receives accepted_ as the holder and not the edit's own, because the edit still
  // holds the point as typed while accepted_ holds the absolute one.
  accepted_->SetValue(ToAbsolute(force, edit->GetPoint()));
  if (GetAction()) GetAction()->AcceptPoint(accepted_->GetValue(), accepted_.get());
}

void TklSelectRelative3DPointCommand::AcceptPlaneEdit(TklEventObject*, TklSIGArgs*) {
  TklFloatPropertyEdit* planeEdit = GetPlaneEdit();
  if (!planeEdit) return;
  // The plane edit shows a coordinate of the displayed point, so the typed number is put into that
  // same form of the point, and the whole is then converted back. Putting it straight into the
  // stored point would mix two references when the datum mode is relative.
  TqmPointRec shown = DisplayedPoint(GetPointAsVector());
  shown.SetCoordinate(StaticCoordinateOfPlane(CursorPlaneIndex()), planeEdit->GetValue());
  const TqmPointRec absolute = ToAbsolute(false, shown);
  TklVectorPropertyEdit* edit = GetPointEdit();
  if (edit) edit->SetPoint(absolute);
  if (GetAction()) GetAction()->AcceptVector(absolute.AsVector(), edit ? edit->PointHolder() : nullptr);
}

void TklSelectRelative3DPointCommand::HandlePointHovered(TklSelectEntityPacket* packet) {
  // The steps of the base class are written out again instead of called, because the base would
  // show the stored point without passing it through DisplayedPoint.
  SetPoint(packet->GetPickPoint());
  ShowInEdits(DisplayedPoint(GetPointAsVector()));
  FirePickSignal(&TklCommand::SignalPointHovered, packet);
  NotifyFocusRequested();
  packet->SetSecondFlag(1);
}

void TklSelectRelative3DPointCommand::ObjectDestroyed(TklEventObject* object) {
  // The base class clears the point edit, plane edit and plane combo; only the datum combo is left
  // to do here.
  TklSelect3DPointCommand::ObjectDestroyed(object);
  datumCombo_.Forget(object);
}
