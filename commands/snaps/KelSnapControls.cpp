// The operations of the snap commands that read or write their docked
// dialog's combo boxes and edits, and the range message of the centre-line
// distance entry.

#include "commands/snaps/KelSnapCommands.h"

#include "commands/KelAction.h"
#include "drawing/KelFacePosition.h"
#include "drawing/KelVectorHolders.h"
#include "foundation/KelStream.h"
#include "foundation/KelString.h"
#include "model/KestLink.h"
#include "model/KestParts.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelPropertyEdits.h"

namespace {

// The control's handler of the event is detached while it is refilled.
class TklDetachedHandler {
 public:
  // The handler is read in the initializer list, before the body clears the event; the other way
  // round there would be nothing left to save. A null control is accepted and makes the guard do
  // nothing.
  explicit TklDetachedHandler(TklPlatformComponent* control, const char* event = "OnChange")
      : control_(control), event_(event), handler_(control ? control->Event(event) : TklPlatformEvent()) {
    if (control_) control_->ClearEvent(event_);
  }
  // Puts the saved handler back on whichever path leaves the scope, including the early return of
  // TklFillNodeCombo for a missing part.
  ~TklDetachedHandler() {
    if (control_) control_->SetEvent(event_, handler_);
  }
  // A copy would restore the handler a second time, possibly while the first guard still needs it
  // detached.
  TklDetachedHandler(const TklDetachedHandler&) = delete;
  TklDetachedHandler& operator=(const TklDetachedHandler&) = delete;

 private:
  TklPlatformComponent* control_;
  // Kept as a bare pointer, so the name must outlive the guard; the callers here use string
  // literals.
  const char* event_;
  TklPlatformEvent handler_;
};

// The held control loses its handler of the event, the new one gets it.
template <class Control>
void ReplaceControl(TklEventObject* holder, TklControlRef<Control>& held, Control* control,
                    const TklPlatformEvent& handler, const char* event = "OnChange") {
  // The old control must be cleared before Set, because afterwards held gives the new one. Passing
  // nullptr therefore releases the held control and attaches nothing, and passing the same control
  // again simply reattaches the handler.
  if (held.Get()) held.Get()->ClearEvent(event);
  held.Set(holder, control);
  if (control) control->SetEvent(event, handler);
}

// Both direction combos take their texts from SecondModeText, so the first one shows the leading
// entries of the second one's list. The item index is the mode number itself.
void FillModeCombo(TklPlatformComboBox* combo, int count, int mode) {
  if (!combo) return;
  TklDetachedHandler detached(combo);
  combo->Clear();
  for (int i = 0; i < count; ++i) combo->Add(TklFacePositionOptions::SecondModeText(static_cast<std::uint8_t>(i)));
  // A mode outside the list leaves nothing selected: with count 5, mode 3 selects item 3 and mode
  // 7 gives -1.
  combo->SetItemIndex(mode < count ? mode : -1);
}

// OnAccept is detached while the value is set, so a value shown by the program is not taken for
// one typed by the user.
void ShowValue(TklFloatPropertyEdit* edit, double value) {
  if (!edit) return;
  TklDetachedHandler detached(edit, "OnAccept");
  edit->SetValue(value);
}

// An edit that cannot take the focus is left alone. Selecting the text lets the next typed key
// replace the old value.
void FocusAndSelectEdit(TklPlatformEdit* edit) {
  if (!edit || !edit->CanFocus()) return;
  edit->SetFocus();
  edit->SelectAll();
}

}  // namespace

// Item positions must match part indexes, shifted by one when the none item leads, because
// PartComboChange converts the chosen item back to a part by position.
void TklFillPartCombo(TklPlatformComboBox* combo, const TklParts& parts, Partyp* part, bool noneFirst) {
  if (!combo) return;
  TklDetachedHandler detached(combo);
  combo->Clear();
  if (noneFirst) combo->Add(TklPointSelectionTexts::NoneItem());
  // A null part still gets an item, with empty text; skipping it would shift the parts after it to
  // wrong positions.
  for (int i = 0; i < parts.Count(); ++i) combo->Add(parts.GetPart(i) ? parts.GetPart(i)->GetName() : std::string());
  const int index = part ? parts.IndexOf(part) : -1;
  // With the none item first, part index 2 selects item 3, and a missing part gives -1 + 1 = 0,
  // which is the none item itself. Without it, -1 leaves nothing selected.
  combo->SetItemIndex(noneFirst ? index + 1 : index);
}

// Nodes are numbered from 1 and items from 0, so the node with index 3 is item 2. Without a part
// the combo ends up empty.
void TklFillNodeCombo(TklPlatformComboBox* combo, const Partyp* part, const LinkNodetyp* node) {
  if (!combo) return;
  TklDetachedHandler detached(combo);
  combo->Clear();
  if (!part) return;
  for (int i = 1; i <= part->NodeCount(); ++i) combo->Add(part->GetNodeName(*part->GetNode(i)));
  combo->SetItemIndex(node ? part->IndexOfNode(node) - 1 : -1);
}

// ---- TklSnapCommand

void TklSnapCommand::SetPartCombo(TklPlatformComboBox* combo) {
  // The handler is attached before the refresh; filling detaches it for a while, so the refresh
  // does not run PartComboChange.
  ReplaceControl(this, partCombo_, combo, TklPlatformEvent(this, TKL_OPERATION(TklSnapCommand, PartComboChange)));
  RefreshPartCombo();
}

void TklSnapCommand::PartComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  TklPlatformComboBox* combo = partCombo_.Get();
  if (!combo) return;
  // The same PartComboStartsWithNone answer decides how the combo is filled and how it is read. If
  // the two disagreed, the chosen part would be off by one.
  if (!PartComboStartsWithNone()) {
    SetPart(SnapPartAt(combo->ItemIndex()));
  } else if (combo->ItemIndex() == 0) {
    // The none item only sends the signal; the part is not set from here.
    SignalPartCleared();
  } else {
    // Item 0 is the none item, so item 3 stands for snap part 2.
    SetPart(SnapPartAt(combo->ItemIndex() - 1));
  }
}

void TklSnapCommand::RefreshPartCombo() {
  if (partCombo_.Get()) TklFillPartCombo(partCombo_.Get(), GetSnapParts(), GetPart(), PartComboStartsWithNone());
}

// One choice ends the snap. The item index is used directly as the part index, with no shift for a
// leading none item.
void TklSnapCentreLineCommand::PartComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  TklPlatformComboBox* combo = GetPartCombo();
  if (!combo) return;
  SetPart(SnapPartAt(combo->ItemIndex()));
  // The composite takes the combo over once the snap is done.
  SetPartCombo(nullptr);
  // Finishing comes after the release: the completion signal lets the composite take the combo,
  // and a later SetPartCombo(nullptr) would clear the OnChange event on a combo that already has
  // its next holder.
  Finish();
}

// ---- TklSnapNodeCommand

void TklSnapNodeCommand::SetNodeCombo(TklPlatformComboBox* combo) {
  ReplaceControl(this, nodeCombo_, combo, TklPlatformEvent(this, TKL_OPERATION(TklSnapNodeCommand, NodeComboChange)));
  RefreshNodeCombo();
}

// Missing combo, part or node are handled by the fill function, so this may be called at any stage
// of the pick.
void TklSnapNodeCommand::RefreshNodeCombo() { TklFillNodeCombo(nodeCombo_.Get(), GetPart(), node_); }

void TklSnapNodeCommand::NodeComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  Partyp* part = GetPart();
  TklPlatformComboBox* combo = nodeCombo_.Get();
  if (!combo || !part) return;
  const int index = combo->ItemIndex() + 1;
  // An empty selection is item -1, giving index 0, which is rejected here along with indexes past
  // the last node.
  if (index < 1 || index > part->NodeCount()) return;
  SetLinkNode(part->GetNode(index));
  // The combo can still change the node after the command has finished; then the node is replaced
  // without finishing twice.
  if (!IsFinished()) Finish();
}

void TklSnapNodeCommand::ObjectDestroyed(TklEventObject* object) {
  TklSnapCommand::ObjectDestroyed(object);
  // Drops the reference if the destroyed object is the held combo, so later refreshes do not reach
  // a dead control.
  nodeCombo_.Forget(object);
}

// ---- TklSnapFaceCoordsCommand

void TklSnapFaceCoordsCommand::SetFaceCombo(TklPlatformComboBox* combo) {
  // Unlike the other setters this one does not refresh, so the combo keeps the items it came with
  // until RefreshFaceCombo runs.
  ReplaceControl(this, faceCombo_, combo,
                 TklPlatformEvent(this, TKL_OPERATION(TklSnapFaceCoordsCommand, FaceComboChange)));
}

void TklSnapFaceCoordsCommand::SetFirstDirectionCombo(TklPlatformComboBox* combo) {
  ReplaceControl(this, firstCombo_, combo,
                 TklPlatformEvent(this, TKL_OPERATION(TklSnapFaceCoordsCommand, FirstDirectionComboChange)));
  // Refreshes the four direction controls together; those not attached yet are skipped, so the
  // dialog may attach them in any order.
  RefreshDirectionControls();
}

void TklSnapFaceCoordsCommand::SetSecondDirectionCombo(TklPlatformComboBox* combo) {
  ReplaceControl(this, secondCombo_, combo,
                 TklPlatformEvent(this, TKL_OPERATION(TklSnapFaceCoordsCommand, SecondDirectionComboChange)));
  RefreshDirectionControls();
}

void TklSnapFaceCoordsCommand::SetFirstValueEdit(TklFloatPropertyEdit* edit) {
  // The event name must be the one ShowValue detaches; otherwise showing a value would run the
  // accept handler and offer the point again.
  ReplaceControl(this, firstEdit_, edit,
                 TklPlatformEvent(this, TKL_OPERATION(TklSnapFaceCoordsCommand, FirstValueAccepted)), "OnAccept");
  RefreshDirectionControls();
}

void TklSnapFaceCoordsCommand::SetSecondValueEdit(TklFloatPropertyEdit* edit) {
  ReplaceControl(this, secondEdit_, edit,
                 TklPlatformEvent(this, TKL_OPERATION(TklSnapFaceCoordsCommand, SecondValueAccepted)), "OnAccept");
  RefreshDirectionControls();
}

// options_ must exist before a direction control is set, even when the others are missing: its
// fields are read as arguments before the helpers test the control for null.
void TklSnapFaceCoordsCommand::RefreshDirectionControls() {
  RefreshFirstDirectionCombo();
  RefreshSecondDirectionCombo();
  RefreshFirstValueEdit();
  RefreshSecondValueEdit();
}

void TklSnapFaceCoordsCommand::RefreshFirstDirectionCombo() { FillModeCombo(firstCombo_.Get(), 5, options_->FirstMode); }

void TklSnapFaceCoordsCommand::RefreshSecondDirectionCombo() {
  FillModeCombo(secondCombo_.Get(), 9, options_->SecondMode);
}

void TklSnapFaceCoordsCommand::RefreshFirstValueEdit() { ShowValue(firstEdit_.Get(), options_->FirstValue); }

void TklSnapFaceCoordsCommand::RefreshSecondValueEdit() { ShowValue(secondEdit_.Get(), options_->SecondValue); }

void TklSnapFaceCoordsCommand::FirstDirectionComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (TklPlatformComboBox* combo = firstCombo_.Get()) SetFirstMode(combo->ItemIndex());
  // The point is offered again after the mode is stored, so the action receives it under the new
  // setting without a mouse move.
  ReofferCurrentPoint();
}

void TklSnapFaceCoordsCommand::SecondDirectionComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (TklPlatformComboBox* combo = secondCombo_.Get()) SetSecondMode(combo->ItemIndex());
  ReofferCurrentPoint();
}

void TklSnapFaceCoordsCommand::FirstValueAccepted(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (TklFloatPropertyEdit* edit = firstEdit_.Get()) SetFirstValue(edit->GetValue());
  // As with the modes, the stored value comes first and the current point is offered again
  // afterwards.
  ReofferCurrentPoint();
}

void TklSnapFaceCoordsCommand::SecondValueAccepted(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (TklFloatPropertyEdit* edit = secondEdit_.Get()) SetSecondValue(edit->GetValue());
  ReofferCurrentPoint();
}

// Nothing fills the face combo; it is only emptied on every part change.
void TklSnapFaceCoordsCommand::RefreshFaceCombo() {
  if (TklPlatformComboBox* combo = faceCombo_.Get()) combo->Clear();
}

// The chosen item is not read; a change just finishes the command with the face it already has.
void TklSnapFaceCoordsCommand::FaceComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (!IsFinished()) Finish();
}

// ---- TklSelectNode3DPointCommand

TklSelectNode3DPointCommand::~TklSelectNode3DPointCommand() { SetPointEdit(nullptr); }

void TklSelectNode3DPointCommand::SetPointEdit(TklVectorPropertyEdit* edit) {
  TklReplaceAcceptedEdit(this, pointEdit_, edit, TklHandler(this, TKL_OPERATION(TklSelectNode3DPointCommand, AcceptPointEdit)));
}

// Hands the typed point to the action together with the edit's own holder. The command is not
// finished here, and without an action the entry has no effect.
void TklSelectNode3DPointCommand::AcceptPointEdit(TklEventObject*, TklSIGArgs*) {
  TklVectorPropertyEdit* edit = pointEdit_.Get();
  if (GetAction() && edit) GetAction()->AcceptPoint(edit->GetPoint(), edit->PointHolder());
}

void TklSelectNode3DPointCommand::HandlePointHovered(TklSelectEntityPacket* packet) {
  // The point is stored before the edit is updated and the signal is fired, so listeners that ask
  // the command see the hovered position.
  SetPoint(packet->GetPickPoint());
  if (TklVectorPropertyEdit* edit = pointEdit_.Get()) edit->SetPoint(GetPointAsVector());
  FirePickSignal(&TklCommand::SignalPointHovered, packet);
  packet->SetSecondFlag(1);
}

void TklSelectNode3DPointCommand::HandleFocusRequested(TklEventObject*, TklSIGArgs*) {
  FocusAndSelectEdit(pointEdit_.Get());
}

void TklSelectNode3DPointCommand::ObjectDestroyed(TklEventObject* object) {
  TklSelect3DPointBaseCommand::ObjectDestroyed(object);
  // The destroyed object may be the edit; forgetting it keeps hover and focus handling from using
  // it.
  pointEdit_.Forget(object);
}

// ---- TklSelectCentreLine3DPointCommand

TklSelectCentreLine3DPointCommand::~TklSelectCentreLine3DPointCommand() {
  SetEnd1Edit(nullptr);
  SetEnd2Edit(nullptr);
}

void TklSelectCentreLine3DPointCommand::SetEnd1Edit(TklFloatPropertyEdit* edit) {
  TklReplaceAcceptedEdit(this, end1Edit_, edit, TklHandler(this, TKL_OPERATION(TklSelectCentreLine3DPointCommand, AcceptEnd1)));
}

void TklSelectCentreLine3DPointCommand::SetEnd2Edit(TklFloatPropertyEdit* edit) {
  TklReplaceAcceptedEdit(this, end2Edit_, edit, TklHandler(this, TKL_OPERATION(TklSelectCentreLine3DPointCommand, AcceptEnd2)));
}

// The point edit is held by the inner select command, and this wrapper just passes it through;
// without an inner command the result is null.
TklVectorPropertyEdit* TklSelectCentreLine3DPointCommand::GetPointEdit() const {
  return InnerSelect() ? InnerSelect()->GetPointEdit() : nullptr;
}

void TklSelectCentreLine3DPointCommand::SetPointEdit(TklVectorPropertyEdit* edit) {
  if (InnerSelect()) InnerSelect()->SetPointEdit(edit);
}

// Only a relative inner command has a datum combo. For another inner command the cast fails, the
// getter gives null and the setter does nothing.
TklPlatformComboBox* TklSelectCentreLine3DPointCommand::GetDatumCombo() const {
  auto* relative = dynamic_cast<TklSelectRelative3DPointCommand*>(GetInner());
  return relative ? relative->GetDatumCombo() : nullptr;
}

void TklSelectCentreLine3DPointCommand::SetDatumCombo(TklPlatformComboBox* combo) {
  if (auto* relative = dynamic_cast<TklSelectRelative3DPointCommand*>(GetInner())) relative->SetDatumCombo(combo);
}

// Turns a distance along the centre line into a point and offers it to the action. Without an axis
// it fails silently; outside the range it fails with the message.
bool TklSelectCentreLine3DPointCommand::AcceptDistance(double typed, bool fromEnd, TklPointText message) {
  TqmLineRec axis;
  if (!GetAxis(axis)) return false;
  // Both ends are valid: on an axis of length 10, the entries 0 and 10 are accepted and 10.5 is
  // refused.
  if (typed < 0.0 || typed > axis.Length) {
    std::string text = TklPointSelectionTexts::Text(message);
    text = TklString::ReplaceAll(text, "%s1", TklStream::FloatText(0.0));
    text = TklString::ReplaceAll(text, "%s2", TklStream::FloatText(axis.Length));
    ShowRangeMessage(text);
    return false;
  }
  // Distances are measured from the axis start, so an entry from the far end is turned round: with
  // length 10, typing 3 gives 3 from end 1 and 7 from end 2.
  const TqmPointRec point = axis.PointAtDistance(fromEnd ? axis.Length - typed : typed);
  TklVectorPropertyEdit* edit = GetPointEdit();
  if (edit) edit->SetPoint(point);
  if (GetAction()) GetAction()->AcceptPoint(point, edit ? edit->PointHolder() : nullptr);
  return true;
}

void TklSelectCentreLine3DPointCommand::AcceptEnd1(TklEventObject*, TklSIGArgs*) {
  // The result can be dropped because AcceptDistance has already shown the message for a refused
  // entry.
  if (TklFloatPropertyEdit* edit = end1Edit_.Get()) (void)AcceptDistance(edit->GetValue(), false, TklPointText::End1OutsideRange);
}

void TklSelectCentreLine3DPointCommand::AcceptEnd2(TklEventObject*, TklSIGArgs*) {
  if (TklFloatPropertyEdit* edit = end2Edit_.Get()) (void)AcceptDistance(edit->GetValue(), true, TklPointText::End2OutsideRange);
}

// Shows the straight distances from the current point to both axis ends. For a point 4 along an
// axis of length 10 they are 4 and 6; off the axis their sum exceeds the length.
void TklSelectCentreLine3DPointCommand::ShowDistances() {
  TqmLineRec axis;
  if (!GetAxis(axis)) return;
  ShowValue(end1Edit_.Get(), axis.Point.DistanceTo(GetPoint()));
  ShowValue(end2Edit_.Get(), GetPoint().DistanceTo(axis.PointAtDistance(axis.Length)));
}

void TklSelectCentreLine3DPointCommand::ForwardFocusRequested(TklEventObject*, TklSIGArgs*) {
  FocusAndSelectEdit(GetPointEdit());
}

// Both edits are checked against the destroyed object, since either of them may be the one going
// away.
void TklSelectCentreLine3DPointCommand::ObjectDestroyed(TklEventObject* object) {
  TklWrapperCommand::ObjectDestroyed(object);
  end1Edit_.Forget(object);
  end2Edit_.Forget(object);
}

void TklSelectCentreLine3DPointCommand::ShowRangeMessage(const std::string& message) {
  (void)ShowMessageDialog(message, TklMessageType::Information, MessageButtonOK);
}
