// The snap-select composites' docked dialogs and the operations that read or
// write their controls.

#include "commands/snaps/KelSnapSelectCommands.h"

#include "commands/KelAction.h"
#include "commands/dialogs/KelPointDialogs.h"
#include "drawing/KelVectorHolders.h"
#include "model/KestLink.h"
#include "model/KestParts.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelPropertyEdits.h"

namespace {

// Null is accepted because the edits and combos are empty until BuildDialog has wired them, or
// after a setter was given null.
void EnableControl(TklPlatformControl* control, bool enabled) {
  if (control) control->SetEnabled(enabled);
}

}  // namespace

// ---- TklSnapSelectCentreLine3DPointCommand

TklDialogForm* TklSnapSelectCentreLine3DPointCommand::BuildDialog() {
  // The controls go to different holders: the two distance edits and the point edit straight to
  // the select command, the node combo to this composite, and the part combo to both this
  // composite and the snap command.
  auto* dialog = MakeCommandDialog<TSelectCentreLinePointDialogForm>(this);
  SetEnd1Edit(dialog->Control<TklFloatPropertyEdit>("Distance1Edit"));
  SetEnd2Edit(dialog->Control<TklFloatPropertyEdit>("Distance2Edit"));
  SetPartCombo(dialog->Control<TklPlatformComboBox>("PartComboBox"));
  SetNodeCombo(dialog->Control<TklPlatformComboBox>("NodeComboBox"));
  SetPointEdit(dialog->PointEdit());
  // Centre-line points are absolute.
  for (const char* name : {"DatumComboBox", "DatumLabel"})
    if (auto* control = dialog->Control<TklPlatformControl>(name)) control->SetVisible(false);
  return dialog;
}

void TklSnapSelectCentreLine3DPointCommand::SetPartCombo(TklPlatformComboBox* combo) {
  // Two holders know the part combo. The snap command works with it first, and the reference kept
  // here lets TakeOverPartCombo claim the same control later.
  partCombo_.Set(this, combo);
  Snap()->SetPartCombo(combo);
}

void TklSnapSelectCentreLine3DPointCommand::SetNodeCombo(TklPlatformComboBox* combo) {
  // The old combo loses its handler before the reference moves on; otherwise it would go on
  // calling HandleNodeComboChange for a control this command no longer tracks.
  if (nodeCombo_.Get()) nodeCombo_.Get()->ClearEvent("OnChange");
  nodeCombo_.Set(this, combo);
  if (!nodeCombo_.Get()) return;
  nodeCombo_.Get()->SetEvent("OnChange",
                       TklPlatformEvent(this, TKL_OPERATION(TklSnapSelectCentreLine3DPointCommand, HandleNodeComboChange)));
  RefreshNodeCombo();
}

// Nodes count from 1 and combo items from 0, so node 3 is shown as item 2 and a null node_ as -1,
// no selection. Without a part the combo is left empty.
void TklSnapSelectCentreLine3DPointCommand::RefreshNodeCombo() {
  if (!nodeCombo_.Get()) return;
  nodeCombo_.Get()->Clear();
  Partyp* part = GetPart();
  if (!part) return;
  // The handler is taken off while items are added and the index is set, so that filling the list
  // cannot be taken for a user's choice and send a point to the action.
  const TklPlatformEvent handler = nodeCombo_.Get()->Event("OnChange");
  nodeCombo_.Get()->ClearEvent("OnChange");
  for (int i = 1; i <= part->NodeCount(); ++i) nodeCombo_.Get()->Add(part->GetNodeName(*part->GetNode(i)));
  nodeCombo_.Get()->SetItemIndex(node_ ? part->IndexOfNode(node_) - 1 : -1);
  nodeCombo_.Get()->SetEvent("OnChange", handler);
}

void TklSnapSelectCentreLine3DPointCommand::RefreshPartCombo() {
  if (!partCombo_.Get()) return;
  partCombo_.Get()->Clear();
  const TklPlatformEvent handler = partCombo_.Get()->Event("OnChange");
  partCombo_.Get()->ClearEvent("OnChange");
  partCombo_.Get()->Add(TklPointSelectionTexts::NoneItem());
  TklParts& parts = GetSnapParts();
  // A null entry still adds an empty item. Skipping it would shift the later items, and item i + 1
  // would no longer stand for part i, which HandlePartComboChange relies on.
  for (int i = 0; i < parts.Count(); ++i) partCombo_.Get()->Add(parts.GetPart(i) ? parts.GetPart(i)->GetName() : std::string());
  partCombo_.Get()->SetItemIndex(GetPart() ? parts.IndexOf(GetPart()) + 1 : 0);
  partCombo_.Get()->SetEvent("OnChange", handler);
}

// The snap command lets go of the combo before the composite's handler is set, so nothing it does
// to the event while letting go can undo the new handler. RefreshPartCombo comes last and puts
// back whichever handler it finds, by then the composite's.
void TklSnapSelectCentreLine3DPointCommand::TakeOverPartCombo() {
  TklPlatformComboBox* combo = partCombo_.Get();
  Snap()->SetPartCombo(nullptr);
  partCombo_.Set(this, combo);
  if (partCombo_.Get()) {
    partCombo_.Get()->SetEvent(
        "OnChange", TklPlatformEvent(this, TKL_OPERATION(TklSnapSelectCentreLine3DPointCommand, HandlePartComboChange)));
  }
  RefreshPartCombo();
}

void TklSnapSelectCentreLine3DPointCommand::ShowNodeAtDistance(double distance) {
  if (!nodeCombo_.Get() || !GetPart()) return;
  // FindNodeAtDistance gives an index from 1, so 1 selects item 0, while 0 or an index beyond the
  // filled items clears the selection. The upper bound is the combo's own count, as the list may
  // be empty. node_ is not set here.
  const int index = GetPart()->FindNodeAtDistance(distance);
  nodeCombo_.Get()->SetItemIndex(index >= 1 && index <= nodeCombo_.Get()->Count() ? index - 1 : -1);
}

void TklSnapSelectCentreLine3DPointCommand::EnableSelectControls(bool enabled) {
  EnableControl(nodeCombo_.Get(), enabled);
  EnableControl(GetEnd1Edit(), enabled);
  EnableControl(GetEnd2Edit(), enabled);
  EnableControl(GetPointEdit(), enabled);
}

void TklSnapSelectCentreLine3DPointCommand::HandleNodeComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  Partyp* part = GetPart();
  if (!nodeCombo_.Get() || !part) return;
  // With nothing selected the item index is -1, which becomes 0 and is turned away by the range
  // check below.
  const int index = nodeCombo_.Get()->ItemIndex() + 1;
  if (index < 1 || index > part->NodeCount()) return;
  SetNode(part->GetNode(index));
  TqmPointRec point;
  // The node is already stored at this point; if it yields no point, the choice stays but the
  // action receives nothing.
  if (!part->GetNodePoint(*node_, point)) return;
  PointHolder().SetValue(point);
  if (GetAction()) GetAction()->AcceptPoint(PointHolder().GetValue(), &PointHolder());
}

void TklSnapSelectCentreLine3DPointCommand::HandlePartComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  // Covers both no selection (-1) and the "None" item (0), so choosing "None" keeps the current
  // part. Item 3 stands for snap part 2.
  if (!partCombo_.Get() || partCombo_.Get()->ItemIndex() <= 0) return;
  Snap()->SetPart(Snap()->SnapPartAt(partCombo_.Get()->ItemIndex() - 1));
  // Follows SetPart so that the snap command already has the new part when its new modifier is
  // requested.
  ReplaceModifier();
}

// ---- TklSnapSelectNode3DPointCommand

TklDialogForm* TklSnapSelectNode3DPointCommand::BuildDialog() {
  auto* dialog = MakeCommandDialog<TSelectNodeDialogForm>(this);
  // Both setters forward to the snap command; unlike the centre-line composite, this one keeps no
  // combo reference of its own.
  SetPartCombo(dialog->Control<TklPlatformComboBox>("PartComboBox"));
  SetNodeCombo(dialog->Control<TklPlatformComboBox>("NodeComboBox"));
  return dialog;
}

// ---- TklSnapSelectFace3DPointCommand

TklDialogForm* TklSnapSelectFace3DPointCommand::BuildDialog() {
  auto* dialog = MakeCommandDialog<TSelectFaceDialogForm>(this);
  SetPartCombo(dialog->Control<TklPlatformComboBox>("PartComboBox"));
  SetFaceCombo(dialog->Control<TklPlatformComboBox>("FaceComboBox"));
  return dialog;
}

void TklSnapSelectCentreLine3DPointCommand::ObjectDestroyed(TklEventObject* object) {
  // After the base class has reacted, both references are offered the dying object, so that the
  // refresh methods, which test Get() first, do not write to a destroyed combo.
  TklSnapSelectCommand::ObjectDestroyed(object);
  nodeCombo_.Forget(object);
  partCombo_.Forget(object);
}
