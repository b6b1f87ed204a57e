// The operations of the point-selection commands that read or write their
// docked dialog's controls: edits, combo boxes and the range message. The
// command logic itself stays in the Qt-free files.

#include "commands/KelSelect3DPoint.h"

#include "commands/KelAction.h"
#include "commands/KelDesignManager.h"
#include "drawing/KelVectorHolders.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelMessengerForm.h"
#include "ui/KelPropertyEdits.h"

namespace {

// Connecting and disconnecting both build the key here, from the edit and its SignalAccepted
// operation, so a connection is found again under the key it was made with.
TklSignalKey AcceptedSignal(TklConvertEdit* edit) {
  return TklSignalKey(edit, TKL_OPERATION(TklConvertEdit, SignalAccepted));
}

// A missing edit, or one that cannot take the focus, is left alone, and its text is not selected
// either.
void FocusAndSelect(TklVectorPropertyEdit* edit) {
  if (!edit || !edit->CanFocus()) return;
  edit->SetFocus();
  edit->SelectAll();
}

}  // namespace

TklEventObject* TklControlMessenger(TklFloatPropertyEdit* control) { return control ? control->GetMessenger() : nullptr; }

TklEventObject* TklControlMessenger(TklVectorPropertyEdit* control) { return control ? control->GetMessenger() : nullptr; }

// Walks from the combo up through its owners and takes the messenger of the first frame or form it
// meets. A combo on a messenger frame inside a messenger form thus gets the frame's messenger;
// null comes back when the chain holds neither.
TklEventObject* TklControlMessenger(TklPlatformComboBox* control) {
  for (TklPlatformComponent* owner = control; owner; owner = owner->Owner()) {
    if (auto* frame = dynamic_cast<TklMessengerFrame*>(owner)) return frame->GetMessenger();
    if (auto* form = dynamic_cast<TklMessengerForm*>(owner)) return form->GetMessenger();
  }
  return nullptr;
}

// Does nothing for a null edit or one without a messenger, so the setters can call it on an empty
// holder, both before the first edit is set and after the last is taken away.
void TklListenEditAccepted(TklObject* listener, TklConvertEdit* edit, const TklHandler& handler, bool listen) {
  if (!edit || !edit->GetMessenger()) return;
  if (listen) {
    edit->GetMessenger()->ConnectHandler(listener, AcceptedSignal(edit), handler);
  } else {
    edit->GetMessenger()->DisconnectHandler(listener, AcceptedSignal(edit), handler);
  }
}

// ---- TklSelect3DPointCommand

TklSelect3DPointCommand::~TklSelect3DPointCommand() {
  // Passing null to the setters takes this command's handlers off the controls, which may outlive
  // it and would otherwise call a destroyed command.
  SetPointEdit(nullptr);
  SetPlaneEdit(nullptr);
  SetActivePlaneCombo(nullptr);
}

// The order matters: the handler is removed while pointEdit_ still names the old edit, then the
// holder changes, then the new edit is connected. Setting the same edit again leaves it connected
// once.
void TklSelect3DPointCommand::SetPointEdit(TklVectorPropertyEdit* edit) {
  const TklHandler handler(this, TKL_OPERATION(TklSelect3DPointCommand, AcceptPointEdit));
  TklListenEditAccepted(this, pointEdit_.Get(), handler, false);
  pointEdit_.Set(this, edit);
  TklListenEditAccepted(this, pointEdit_.Get(), handler, true);
}

void TklSelect3DPointCommand::SetPlaneEdit(TklFloatPropertyEdit* edit) {
  const TklHandler handler(this, TKL_OPERATION(TklSelect3DPointCommand, AcceptPlaneEdit));
  TklListenEditAccepted(this, planeEdit_.Get(), handler, false);
  planeEdit_.Set(this, edit);
  TklListenEditAccepted(this, planeEdit_.Get(), handler, true);
}

// Takes the handler off the old combo, installs it on the new one and shows the owner's current
// plane there. Null just detaches.
void TklSelect3DPointCommand::SetActivePlaneCombo(TklPlatformComboBox* combo) {
  const TklPlatformEvent handler(this, TKL_OPERATION(TklSelect3DPointCommand, ActivePlaneComboChange));
  // Another handler installed since stays.
  if (planeCombo_.Get() && planeCombo_.Get()->Event("OnChange").SameOperation(handler)) planeCombo_.Get()->ClearEvent("OnChange");
  planeCombo_.Set(this, combo);
  if (!planeCombo_.Get()) return;
  planeCombo_.Get()->SetEvent("OnChange", handler);
  SyncActivePlaneCombo();
}

// Plane 0 stands in while the command has no owner.
int TklSelect3DPointCommand::CursorPlaneIndex() const { return GetOwner() ? GetOwner()->CursorPlaneIndex() : 0; }

void TklSelect3DPointCommand::SyncActivePlaneCombo() {
  if (!GetOwner() || !planeCombo_.Get()) return;
  // The item is picked by the index modulo 128, so plane index 130 selects item 2. A result past
  // the last item leaves the selection as it is.
  const int index = CursorPlaneIndex() % 128;
  if (index < planeCombo_.Get()->Count()) planeCombo_.Get()->SetItemIndex(index);
}

// Hands over the edit's value together with its PointHolder, as a vector or as a point. Without an
// action or a point edit nothing happens.
void TklSelect3DPointCommand::HandPointEditToAction(bool asVector) {
  if (!GetAction() || !pointEdit_.Get()) return;
  if (asVector) {
    GetAction()->AcceptVector(pointEdit_.Get()->GetVector(), pointEdit_.Get()->PointHolder());
  } else {
    GetAction()->AcceptPoint(pointEdit_.Get()->GetPoint(), pointEdit_.Get()->PointHolder());
  }
}

void TklSelect3DPointCommand::AcceptPointEdit(TklEventObject*, TklSIGArgs*) { HandPointEditToAction(false); }

void TklSelect3DPointCommand::AcceptPlaneEdit(TklEventObject*, TklSIGArgs*) {
  if (!planeEdit_.Get()) return;
  // Just the coordinate that belongs to the cursor plane comes from the plane edit; the other two
  // are kept from the current point.
  TqmPointRec point = GetPointAsVector();
  point.SetCoordinate(StaticCoordinateOfPlane(CursorPlaneIndex()), planeEdit_.Get()->GetValue());
  // Must come before the hand-over, which reads the value back from the point edit.
  if (pointEdit_.Get()) pointEdit_.Get()->SetPoint(point);
  HandPointEditToAction(true);
}

void TklSelect3DPointCommand::ActivePlaneComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  // A negative index means that no item is selected, and the cursor plane then stays as it is.
  if (GetOwner() && planeCombo_.Get() && planeCombo_.Get()->ItemIndex() >= 0) GetOwner()->SetCursorPlaneIndex(planeCombo_.Get()->ItemIndex());
}

void TklSelect3DPointCommand::SetOwner(TklDesignManager* owner) {
  // The base goes first because the sync reads the plane through GetOwner().
  TklSelect3DPointBaseCommand::SetOwner(owner);
  SyncActivePlaneCombo();
}

void TklSelect3DPointCommand::HandleStarted(TklEventObject* sender, TklSIGArgs* args) {
  // The owner's plane may have changed since the combo was last synced, so it is shown again at
  // each start.
  SyncActivePlaneCombo();
  TklSelect3DPointBaseCommand::HandleStarted(sender, args);
}

void TklSelect3DPointCommand::ShowInEdits(const TqmPointRec& point) {
  if (planeEdit_.Get()) planeEdit_.Get()->SetValue(point.Coordinate(StaticCoordinateOfPlane(CursorPlaneIndex())));
  if (pointEdit_.Get()) pointEdit_.Get()->SetPoint(point);
}

void TklSelect3DPointCommand::HandlePointHovered(TklSelectEntityPacket* packet) {
  // The point is stored before the edits are filled, as they are filled from GetPointAsVector(),
  // and before the signal, so that listeners already find the new point in the command.
  SetPointCopy(packet->GetPickPoint());
  ShowInEdits(GetPointAsVector());
  FirePickSignal(&TklCommand::SignalPointHovered, packet);
  NotifyFocusRequested();
  packet->SetSecondFlag(1);
}

void TklSelect3DPointCommand::HandleFocusRequested(TklEventObject*, TklSIGArgs*) { FocusAndSelect(pointEdit_.Get()); }

// The dying object may be any of the three controls, so each holder is told of it and the later
// setters do not reach for a destroyed control.
void TklSelect3DPointCommand::ObjectDestroyed(TklEventObject* object) {
  TklSelect3DPointBaseCommand::ObjectDestroyed(object);
  pointEdit_.Forget(object);
  planeCombo_.Forget(object);
  planeEdit_.Forget(object);
}

// ---- TklSelectRelative3DPointCommand

void TklSelectRelative3DPointCommand::ObjectDestroyed(TklEventObject* object) {
  TklSelect3DPointCommand::ObjectDestroyed(object);
  datumCombo_.Forget(object);
}

// The combo is released here because the base destructor knows nothing of datumCombo_; the edits
// and the plane combo follow there.
TklSelectRelative3DPointCommand::~TklSelectRelative3DPointCommand() { SetDatumCombo(nullptr); }

void TklSelectRelative3DPointCommand::SetDatumCombo(TklPlatformComboBox* combo) {
  const TklPlatformEvent handler(this, TKL_OPERATION(TklSelectRelative3DPointCommand, DatumComboChange));
  if (datumCombo_.Get() && datumCombo_.Get()->Event("OnChange").SameOperation(handler)) datumCombo_.Get()->ClearEvent("OnChange");
  datumCombo_.Set(this, combo);
  if (!datumCombo_.Get()) return;
  // Item 1 stands for the relative mode and item 0 for the other; a combo with fewer than two
  // items keeps its selection. The index is set before the handler is installed, so this does not
  // run DatumComboChange.
  if (datumCombo_.Get()->Count() > 1) datumCombo_.Get()->SetItemIndex(RelativeDatumMode() ? 1 : 0);
  datumCombo_.Get()->SetEvent("OnChange", handler);
}

void TklSelectRelative3DPointCommand::RefreshPointEdit() {
  TklVectorPropertyEdit* edit = GetPointEdit();
  if (!edit) return;
  // The command keeps its point unconverted; DisplayedPoint turns it into what the current mode
  // shows.
  edit->SetPoint(DisplayedPoint(GetPointAsVector()));
  FocusAndSelect(edit);
}

void TklSelectRelative3DPointCommand::DatumComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (!datumCombo_.Get()) return;
  SetRelativeDatumMode(datumCombo_.Get()->ItemIndex() == 1);
  RefreshPointEdit();
}

void TklSelectRelative3DPointCommand::SetPointEdit(TklVectorPropertyEdit* edit) {
  // The prefix is taken from the old edit first, since GetPointEdit() names the new one once the
  // base setter has run.
  if (GetPointEdit()) GetPointEdit()->ClearLegalPrefixes();
  TklSelect3DPointCommand::SetPointEdit(edit);
  if (edit) edit->AddLegalPrefix("@");
}

void TklSelectRelative3DPointCommand::AcceptPointEdit(TklEventObject*, TklSIGArgs*) {
  TklVectorPropertyEdit* edit = GetPointEdit();
  if (!edit) return;
  // An "@" typed before the coordinates forces the conversion for this entry; the command's mode
  // is not changed here.
  const bool force = edit->Prefix() == "@";
  // The action gets accepted_ as the holder instead of the edit's own, because the edit holds the
  // point as typed and not the converted one.
  accepted_->SetValue(ToAbsolute(force, edit->GetPoint()));
  if (GetAction()) GetAction()->AcceptPoint(accepted_->GetValue(), accepted_.get());
}

void TklSelectRelative3DPointCommand::AcceptPlaneEdit(TklEventObject*, TklSIGArgs*) {
  TklFloatPropertyEdit* planeEdit = GetPlaneEdit();
  if (!planeEdit) return;
  // The typed coordinate replaces one in the displayed point, not in the stored one, so that all
  // three are in the same terms when ToAbsolute converts them.
  TqmPointRec shown = DisplayedPoint(GetPointAsVector());
  shown.SetCoordinate(StaticCoordinateOfPlane(CursorPlaneIndex()), planeEdit->GetValue());
  const TqmPointRec absolute = ToAbsolute(false, shown);
  if (GetPointEdit()) GetPointEdit()->SetPoint(absolute);
  // Without a point edit the action still gets the vector, but no holder.
  if (GetAction()) GetAction()->AcceptVector(absolute.AsVector(), GetPointEdit() ? GetPointEdit()->PointHolder() : nullptr);
}

// Stores the picked point as it is and converts it for the edits alone, so the stored point does
// not depend on the datum mode.
void TklSelectRelative3DPointCommand::HandlePointHovered(TklSelectEntityPacket* packet) {
  SetPoint(packet->GetPickPoint());
  ShowInEdits(DisplayedPoint(GetPointAsVector()));
  FirePickSignal(&TklCommand::SignalPointHovered, packet);
  NotifyFocusRequested();
  packet->SetSecondFlag(1);
}
