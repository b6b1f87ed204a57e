// The operations of the snap commands that read or write their docked
// dialog's combo boxes and edits, and the range message of the centre-line
// distance entry.

#include "commands/KelSnapCommands.h"

#include "commands/KelAction.h"
#include "drawing/KelFacePosition.h"
#include "drawing/KelVectorHolders.h"
#include "foundation/KelStream.h"
#include "foundation/KelText.h"
#include "foundation/KelString.h"
#include "model/KestLink.h"
#include "model/KestParts.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelPropertyEdits.h"

#include <array>

namespace {

// The combo's OnChange handler is detached while the combo is refilled.
class TklDetachedOnChange {
 public:
  // The handler is read in the initialiser list, before the body clears it. A null control makes a
  // guard that does nothing. The event name is kept as a pointer and must outlive the guard.
  explicit TklDetachedOnChange(TklPlatformComponent* control, const char* event = "OnChange")
      : control_(control), event_(event), handler_(control ? control->Event(event) : TklPlatformEvent()) {
    if (control_) control_->ClearEvent(event_);
  }
  // Puts back the saved handler, even an empty one. A handler installed while the guard lives is
  // overwritten here.
  ~TklDetachedOnChange() {
    if (control_) control_->SetEvent(event_, handler_);
  }
  // A copy would put the handler back a second time, possibly over a newer one.
  TklDetachedOnChange(const TklDetachedOnChange&) = delete;
  TklDetachedOnChange& operator=(const TklDetachedOnChange&) = delete;

 private:
  TklPlatformComponent* control_;
  const char* event_;
  TklPlatformEvent handler_;
};

// Replaces the control's handler of the event; none clears it.
void ReplaceHandler(TklPlatformComponent* old, TklPlatformComponent* control, const TklPlatformEvent& handler,
                    const char* event = "OnChange") {
  // Clearing comes first, so that with the same control as old and new the handler is still in
  // place afterwards. Whatever handler the old control holds at that moment goes, whoever
  // installed it.
  if (old) old->ClearEvent(event);
  if (control) control->SetEvent(event, handler);
}

// Items: optionally "<None>" first, then the name of every part.
void FillPartCombo(TklPlatformComboBox* combo, TklParts& parts, Partyp* part, bool noneFirst) {
  if (!combo) return;
  combo->Clear();
  TklDetachedOnChange detached(combo);
  if (noneFirst) combo->Add(TklPointSelectionTexts::NoneItem());
  // An empty slot still adds an item with an empty name; skipping it would shift the later items
  // away from their part indexes.
  for (int i = 0; i < parts.Count(); ++i) combo->Add(parts.GetPart(i) ? parts.GetPart(i)->GetName() : std::string());
  // Without a part the index is -1. With "<None>" first this becomes item 0, "<None>" itself;
  // otherwise nothing is selected. The part at index 2 is item 3 with "<None>" and item 2 without.
  const int index = part ? parts.IndexOf(part) : -1;
  combo->SetItemIndex(noneFirst ? index + 1 : index);
}

void FocusAndSelectEdit(TklPlatformEdit* edit) {
  if (!edit || !edit->CanFocus()) return;
  edit->SetFocus();
  edit->SelectAll();
}

// The position modes in combo order; the first direction offers the first five.
struct TklModeText {
  const char* Key;
  const char* Default;
};
// The position in this table is the mode number: the combos' item indexes go straight into
// SetFirstMode and SetSecondMode, and the options' modes come back as item indexes. Moving an
// entry changes the meaning of a mode, and the modes of the first direction must stay in front.
const std::array<TklModeText, 9> kModeTexts{{{"ORIGIN_STR", "Origin"},
                                             {"MID_STR", "Mid"},
                                             {"END_STR", "End"},
                                             {"FACTOR_STR", "Factor"},
                                             {"DISTANCE_STR", "Distance"},
                                             {"MID90_STR", "Mid-90"},
                                             {"END90_STR", "End-90"},
                                             {"FACTOR90_STR", "Factor-90"},
                                             {"DISTANCE90_STR", "Distance-90"}}};

// at() throws for an index past the table, so the counts given to FillModeCombo may not exceed
// nine.
std::string ModeText(std::size_t index) {
  const TklModeText& mode = kModeTexts.at(index);
  return CurrentTextClass::CreateText(mode.Key, mode.Default)->GetText();
}

void FillModeCombo(TklPlatformComboBox* combo, std::size_t count, int mode) {
  if (!combo) return;
  TklDetachedOnChange detached(combo);
  combo->Clear();
  for (std::size_t i = 0; i < count; ++i) combo->Add(ModeText(i));
  // A mode this combo does not offer shows as no selection: mode 6 gives -1 in the combo of five
  // items and "End-90" in the one of nine.
  combo->SetItemIndex(mode >= 0 && mode < combo->Count() ? mode : -1);
}

void ShowValue(TklFloatPropertyEdit* edit, double value) {
  if (!edit) return;
  // OnAccept is detached while the value is shown. Otherwise a value written by the program could
  // be taken as an entry, stored again and the point offered anew.
  TklDetachedOnChange detached(edit, "OnAccept");
  edit->SetValue(value);
}

}  // namespace

// ---- TklSnapCommand

void TklSnapCommand::SetPartCombo(TklPlatformComboBox* combo) {
  // The handler is exchanged while partCombo_ still names the old combo; the refill afterwards
  // works on the new one.
  ReplaceHandler(partCombo_.Get(), combo, TklPlatformEvent(this, TKL_OPERATION(TklSnapCommand, PartComboChange)));
  partCombo_.Set(this, combo);
  RefreshPartCombo();
}

void TklSnapCommand::PartComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  // This combo is filled without "<None>", so its item index is the part index as it stands.
  if (partCombo_.Get()) SetPart(SnapPartAt(partCombo_.Get()->ItemIndex()));
}

void TklSnapCommand::RefreshPartCombo() { FillPartCombo(partCombo_.Get(), GetSnapParts(), GetPart(), false); }

void TklSnapCentreLineCommand::PartComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  TklPlatformComboBox* combo = GetPartCombo();
  if (!combo) return;
  // The part is read from the combo and set before the combo is given up and the command finishes.
  SetPart(SnapPartAt(combo->ItemIndex()));
  // The composite takes the combo over once the snap is done.
  SetPartCombo(nullptr);
  Finish();
}

// ---- TklSnapNodeCommand

void TklSnapNodeCommand::SetNodeCombo(TklPlatformComboBox* combo) {
  ReplaceHandler(nodeCombo_.Get(), combo, TklPlatformEvent(this, TKL_OPERATION(TklSnapNodeCommand, NodeComboChange)));
  nodeCombo_.Set(this, combo);
  RefreshNodeCombo();
}

void TklSnapNodeCommand::RefreshNodeCombo() {
  if (!nodeCombo_.Get()) return;
  // Emptied before the part is checked, so that without a part no nodes of an earlier one stay
  // listed.
  nodeCombo_.Get()->Clear();
  Partyp* part = GetPart();
  if (!part) return;
  TklDetachedOnChange detached(nodeCombo_.Get());
  // Nodes count from 1 and combo items from 0: node 3 is item 2. The selection below and
  // NodeComboChange shift by the same one.
  for (int i = 1; i <= part->NodeCount(); ++i) nodeCombo_.Get()->Add(part->GetNodeName(*part->GetNode(i)));
  nodeCombo_.Get()->SetItemIndex(node_ ? part->IndexOfNode(node_) - 1 : -1);
}

void TklSnapNodeCommand::NodeComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  Partyp* part = GetPart();
  if (!nodeCombo_.Get() || !part) return;
  const int index = nodeCombo_.Get()->ItemIndex() + 1;
  // With nothing selected the item index -1 becomes 0 and is turned away here, as is an index
  // beyond the part's present node count.
  if (index < 1 || index > part->NodeCount()) return;
  SetLinkNode(part->GetNode(index));
  // Setting the node may already have ended the command, so it is finished here only if it is
  // still running.
  if (!IsFinished()) Finish();
}

void TklSnapNodeCommand::RefreshPartCombo() { FillPartCombo(GetPartCombo(), GetSnapParts(), GetPart(), true); }

void TklSnapNodeCommand::PartComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  TklPlatformComboBox* combo = GetPartCombo();
  if (!combo) return;
  // RefreshPartCombo puts "<None>" first, so item 0 clears the part and the parts begin at item 1:
  // item 3 is the part at index 2.
  if (combo->ItemIndex() == 0) {
    SignalPartCleared();
  } else {
    SetPart(SnapPartAt(combo->ItemIndex() - 1));
  }
}

// ---- TklSnapFaceCoordsCommand

void TklSnapFaceCoordsCommand::SetFaceCombo(TklPlatformComboBox* combo) {
  ReplaceHandler(faceCombo_.Get(), combo, TklPlatformEvent(this, TKL_OPERATION(TklSnapFaceCoordsCommand, FaceComboChange)));
  faceCombo_.Set(this, combo);
}

void TklSnapFaceCoordsCommand::SetFirstDirectionCombo(TklPlatformComboBox* combo) {
  ReplaceHandler(firstCombo_.Get(), combo,
                 TklPlatformEvent(this, TKL_OPERATION(TklSnapFaceCoordsCommand, FirstDirectionComboChange)));
  firstCombo_.Set(this, combo);
  // Refreshes the four direction controls together, whichever was set. Those still missing are
  // skipped by the fill helpers, so the dialog may hand its controls over in any order. Null just
  // detaches.
  if (combo) RefreshDirectionControls();
}

void TklSnapFaceCoordsCommand::SetSecondDirectionCombo(TklPlatformComboBox* combo) {
  ReplaceHandler(secondCombo_.Get(), combo,
                 TklPlatformEvent(this, TKL_OPERATION(TklSnapFaceCoordsCommand, SecondDirectionComboChange)));
  secondCombo_.Set(this, combo);
  if (combo) RefreshDirectionControls();
}

void TklSnapFaceCoordsCommand::SetFirstValueEdit(TklFloatPropertyEdit* edit) {
  // Edits report through OnAccept and not OnChange, so the event name has to be given; with the
  // default the handler would sit on the wrong event.
  ReplaceHandler(firstEdit_.Get(), edit, TklPlatformEvent(this, TKL_OPERATION(TklSnapFaceCoordsCommand, FirstValueAccepted)),
                 "OnAccept");
  firstEdit_.Set(this, edit);
  if (edit) RefreshDirectionControls();
}

void TklSnapFaceCoordsCommand::SetSecondValueEdit(TklFloatPropertyEdit* edit) {
  ReplaceHandler(secondEdit_.Get(), edit,
                 TklPlatformEvent(this, TKL_OPERATION(TklSnapFaceCoordsCommand, SecondValueAccepted)), "OnAccept");
  secondEdit_.Set(this, edit);
  if (edit) RefreshDirectionControls();
}

// Writes the modes and values kept in options_ into the controls. The helpers detach the handlers
// meanwhile, so a refresh does not come back as a user's change.
void TklSnapFaceCoordsCommand::RefreshDirectionControls() {
  RefreshFirstDirectionCombo();
  RefreshSecondDirectionCombo();
  RefreshFirstValueEdit();
  RefreshSecondValueEdit();
}

// The first direction has just the five modes at the front of the table, without the "-90" ones.
void TklSnapFaceCoordsCommand::RefreshFirstDirectionCombo() { FillModeCombo(firstCombo_.Get(), 5, options_->FirstMode); }

void TklSnapFaceCoordsCommand::RefreshSecondDirectionCombo() { FillModeCombo(secondCombo_.Get(), 9, options_->SecondMode); }

void TklSnapFaceCoordsCommand::RefreshFirstValueEdit() { ShowValue(firstEdit_.Get(), options_->FirstValue); }

void TklSnapFaceCoordsCommand::RefreshSecondValueEdit() { ShowValue(secondEdit_.Get(), options_->SecondValue); }

void TklSnapFaceCoordsCommand::FirstDirectionComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  // The item index is the mode number. The mode is stored before the current point is offered
  // again, so that the point is offered under the new mode.
  if (firstCombo_.Get()) SetFirstMode(firstCombo_.Get()->ItemIndex());
  ReofferCurrentPoint();
}

void TklSnapFaceCoordsCommand::SecondDirectionComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (secondCombo_.Get()) SetSecondMode(secondCombo_.Get()->ItemIndex());
  ReofferCurrentPoint();
}

void TklSnapFaceCoordsCommand::FirstValueAccepted(TklPlatformComponent*, TklPlatformEventArgs&) {
  // As with the modes, the value is stored first and the point offered again after it.
  if (firstEdit_.Get()) SetFirstValue(firstEdit_.Get()->GetValue());
  ReofferCurrentPoint();
}

void TklSnapFaceCoordsCommand::SecondValueAccepted(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (secondEdit_.Get()) SetSecondValue(secondEdit_.Get()->GetValue());
  ReofferCurrentPoint();
}

void TklSnapFaceCoordsCommand::RefreshFaceCombo() {
  if (faceCombo_.Get()) faceCombo_.Get()->Clear();
}

void TklSnapFaceCoordsCommand::FaceComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (!IsFinished()) Finish();
}

void TklSnapFaceCoordsCommand::RefreshPartCombo() { FillPartCombo(GetPartCombo(), GetSnapParts(), GetPart(), true); }

void TklSnapFaceCoordsCommand::PartComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  TklPlatformComboBox* combo = GetPartCombo();
  if (!combo) return;
  if (combo->ItemIndex() == 0) {
    SignalPartCleared();
  } else {
    // Item 0 is "<None>", hence the shift by one to the part index.
    SetPart(SnapPartAt(combo->ItemIndex() - 1));
  }
}

// ---- TklSelectNode3DPointCommand

TklSelectNode3DPointCommand::~TklSelectNode3DPointCommand() { SetPointEdit(nullptr); }

// Disconnects from the old edit before the holder changes and connects to the new one after it.
// Just this command's own connection is removed; other listeners on the edit's messenger stay.
void TklSelectNode3DPointCommand::SetPointEdit(TklVectorPropertyEdit* edit) {
  const TklHandler handler(this, TKL_OPERATION(TklSelectNode3DPointCommand, AcceptPointEdit));
  TklListenEditAccepted(this, pointEdit_.Get(), handler, false);
  pointEdit_.Set(this, edit);
  TklListenEditAccepted(this, pointEdit_.Get(), handler, true);
}

void TklSelectNode3DPointCommand::AcceptPointEdit(TklEventObject*, TklSIGArgs*) {
  if (GetAction() && pointEdit_.Get()) GetAction()->AcceptPoint(pointEdit_.Get()->GetPoint(), pointEdit_.Get()->PointHolder());
}

void TklSelectNode3DPointCommand::HandlePointHovered(TklSelectEntityPacket* packet) {
  // The point is stored first, because the edit is filled from it and listeners of the signal may
  // ask for it. Unlike the hover of TklSelect3DPointCommand, this one requests no focus.
  SetPoint(packet->GetPickPoint());
  if (pointEdit_.Get()) pointEdit_.Get()->SetPoint(GetPointAsVector());
  FirePickSignal(&TklCommand::SignalPointHovered, packet);
  packet->SetSecondFlag(1);
}

void TklSelectNode3DPointCommand::HandleFocusRequested(TklEventObject*, TklSIGArgs*) { FocusAndSelectEdit(pointEdit_.Get()); }

// ---- TklSelectCentreLine3DPointCommand

TklSelectCentreLine3DPointCommand::~TklSelectCentreLine3DPointCommand() {
  // The two distance edits are this command's own; the point edit and the datum combo are held by
  // the wrapped command, which releases them itself.
  SetEnd1Edit(nullptr);
  SetEnd2Edit(nullptr);
}

// Same order as for the other edits: off the old one, change the holder, on to the new one.
void TklSelectCentreLine3DPointCommand::SetEnd1Edit(TklFloatPropertyEdit* edit) {
  const TklHandler handler(this, TKL_OPERATION(TklSelectCentreLine3DPointCommand, AcceptEnd1));
  TklListenEditAccepted(this, end1Edit_.Get(), handler, false);
  end1Edit_.Set(this, edit);
  TklListenEditAccepted(this, end1Edit_.Get(), handler, true);
}

void TklSelectCentreLine3DPointCommand::SetEnd2Edit(TklFloatPropertyEdit* edit) {
  const TklHandler handler(this, TKL_OPERATION(TklSelectCentreLine3DPointCommand, AcceptEnd2));
  TklListenEditAccepted(this, end2Edit_.Get(), handler, false);
  end2Edit_.Set(this, edit);
  TklListenEditAccepted(this, end2Edit_.Get(), handler, true);
}

TklVectorPropertyEdit* TklSelectCentreLine3DPointCommand::GetPointEdit() const {
  // The point edit lives in the wrapped command; null comes back when there is none to ask.
  return InnerSelect() ? InnerSelect()->GetPointEdit() : nullptr;
}

void TklSelectCentreLine3DPointCommand::SetPointEdit(TklVectorPropertyEdit* edit) {
  if (InnerSelect()) InnerSelect()->SetPointEdit(edit);
}

TklPlatformComboBox* TklSelectCentreLine3DPointCommand::GetDatumCombo() const {
  // A datum combo exists only where the wrapped command is a relative one. For another kind, or
  // none, the cast gives null and so does this.
  auto* relative = dynamic_cast<TklSelectRelative3DPointCommand*>(GetInner());
  return relative ? relative->GetDatumCombo() : nullptr;
}

void TklSelectCentreLine3DPointCommand::SetDatumCombo(TklPlatformComboBox* combo) {
  // Ignored when the wrapped command is not a relative one.
  if (auto* relative = dynamic_cast<TklSelectRelative3DPointCommand*>(GetInner())) relative->SetDatumCombo(combo);
}

// Turns a distance typed from either end into a point on the axis and hands it to the action. Both
// limits count as inside: on an axis of length 100, 0 and 100 are accepted, while -1 and 120 bring
// the range message and return false.
bool TklSelectCentreLine3DPointCommand::AcceptDistance(double typed, bool fromEnd, TklPointText message) {
  TqmLineRec axis;
  // Without an axis there is no range to report, so it fails without a message.
  if (!GetAxis(axis)) return false;
  if (typed < 0.0 || typed > axis.Length) {
    std::string text = TklPointSelectionTexts::Text(message);
    // The wording carries two marks: %s1 becomes the lower limit, which is zero, and %s2 the
    // length of the axis.
    text = TklString::ReplaceAll(text, "%s1", TklStream::FloatText(0.0));
    text = TklString::ReplaceAll(text, "%s2", TklStream::FloatText(axis.Length));
    ShowRangeMessage(text);
    return false;
  }
  // Distances run from the start of the axis, so one typed from the end is turned round: 30 from
  // the end of an axis of length 100 is the point at 70.
  const TqmPointRec point = axis.PointAtDistance(fromEnd ? axis.Length - typed : typed);
  TklVectorPropertyEdit* edit = GetPointEdit();
  // The edit is set before its holder is passed on, so that the holder has the same point as the
  // call. Without an edit the action gets the point alone.
  if (edit) edit->SetPoint(point);
  if (GetAction()) GetAction()->AcceptPoint(point, edit ? edit->PointHolder() : nullptr);
  return true;
}

void TklSelectCentreLine3DPointCommand::AcceptEnd1(TklEventObject*, TklSIGArgs*) {
  // The result may be dropped, since an entry out of range has already brought its message.
  if (end1Edit_.Get()) (void)AcceptDistance(end1Edit_.Get()->GetValue(), false, TklPointText::End1OutsideRange);
}

void TklSelectCentreLine3DPointCommand::AcceptEnd2(TklEventObject*, TklSIGArgs*) {
  if (end2Edit_.Get()) (void)AcceptDistance(end2Edit_.Get()->GetValue(), true, TklPointText::End2OutsideRange);
}

void TklSelectCentreLine3DPointCommand::ShowDistances() {
  TqmLineRec axis;
  if (!GetAxis(axis)) return;
  // These are straight distances from the point to the two ends, so they add up to the length only
  // for a point on the axis. With length 100, the point at 30 shows 30 and 70; a point 40 to the
  // side of it shows 50 and about 80.6.
  const double fromStart = axis.Point.DistanceTo(GetPoint());
  if (end1Edit_.Get()) ShowValue(end1Edit_.Get(), fromStart);
  if (end2Edit_.Get()) ShowValue(end2Edit_.Get(), GetPoint().DistanceTo(axis.PointAtDistance(axis.Length)));
}

void TklSelectCentreLine3DPointCommand::ForwardFocusRequested(TklEventObject*, TklSIGArgs*) {
  // The focus goes to the wrapped command's point edit, not to the distance edits.
  FocusAndSelectEdit(GetPointEdit());
}

void TklSelectCentreLine3DPointCommand::ShowRangeMessage(const std::string& message) {
  (void)ShowMessageDialog(message, TklMessageType::Information, MessageButtonOK);
}

// ---- Controls freed with their dialog

void TklSnapNodeCommand::ObjectDestroyed(TklEventObject* object) {
  // The base class lets go of the part combo it holds; nodeCombo_ is known only at this level and
  // is dropped here.
  TklSnapCommand::ObjectDestroyed(object);
  nodeCombo_.Forget(object);
}

void TklSelectNode3DPointCommand::ObjectDestroyed(TklEventObject* object) {
  TklSelect3DPointBaseCommand::ObjectDestroyed(object);
  pointEdit_.Forget(object);
}

void TklSelectCentreLine3DPointCommand::ObjectDestroyed(TklEventObject* object) {
  // Just the two distance edits are dropped here, as the point edit is held by the wrapped
  // command.
  TklWrapperCommand::ObjectDestroyed(object);
  end1Edit_.Forget(object);
  end2Edit_.Forget(object);
}
