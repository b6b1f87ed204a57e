/*
 * Lets a node be created on or deleted from a part, with a snap view to point in and outside
 * controls for datum, direction, distance and the two actions. The controls are handed in by
 * setters, and the panel works without those not given. The utility holds part, datum and
 * direction. Picking a node in the combo or the snap view, and creating or deleting one, all lead
 * to SetDatumNode, which brings the controls into line and signals the change; hovering only moves
 * the distance. Handlers are taken off while their own control is set, so a change does not circle
 * back.
 */
#include "views/KelPartsNodeCreatePanel.h"

#include "commands/KelAction.h"
#include "commands/moves/KelAxialPartUtility.h"
#include "commands/managers/KelDesignManager.h"
#include "commands/modifiers/KelModify.h"
#include "commands/snaps/KelSnapCommands.h"
#include "drawing/KelSelectEntityPacket.h"
#include "model/KestLink.h"
#include "model/KestPart.h"
#include "model/KestParts.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelPropertyEdits.h"
#include "views/KelPartLinearNodeCreationForm.h"
#include "views/KelPartsNodeSnapPanel.h"

namespace {

#define KEL_CREATE_PANEL_HANDLER(Name) TklHandler(this, TKL_OPERATION(TklPartsNodeCreatePanel, Name))
#define KEL_CREATE_PANEL_EVENT(Name) TklPlatformEvent(this, TKL_OPERATION(TklPartsNodeCreatePanel, Name))

// Runs the change with the control's OnChange detached, so that setting
// the control from the change does not come back.
template <class Change>
void WithoutOnChange(TklPlatformComboBox* combo, const Change& change) {
  const TklPlatformEvent handler = combo ? combo->Event("OnChange") : TklPlatformEvent();
  if (combo) combo->ClearEvent("OnChange");
  change();
  if (combo) combo->SetEvent("OnChange", handler);
}

}  // namespace

TklPartsNodeCreatePanel::TklPartsNodeCreatePanel(TklPlatformComponent* owner)
    : TklMessengerPanel(owner), utility_(std::make_unique<TklAxialPartUtility>()), parts_(std::make_unique<TklParts>()) {
  inner_ = new TklPlatformPanel(this);
  inner_->SetParent(this);
  inner_->SetAlign(TklAlign::Client);
  snapPanel_ = new TklPartsNodeSnapPanel(inner_);
  snapPanel_->SetParent(inner_);
  snapPanel_->SetAlign(TklAlign::Client);
  snapPanel_->SetChangeHandler([this](TklPartsNodeSnapPanel* panel) { HandleSnapPanelChange(panel); });
  TklMessenger* messenger = snapPanel_->GetMessenger();
  // A changed node and a restarted snap are handled alike: both run HandleSnapRestarted, which
  // gives the snap's action a new line modifier.
  messenger->ConnectHandler(GetMessenger(), TklSignalKey(snapPanel_, TKL_OPERATION(TklPartsNodeSnapPanel, SignalNodeChanged)),
                            KEL_CREATE_PANEL_HANDLER(HandleSnapRestarted));
  messenger->ConnectHandler(GetMessenger(),
                            TklSignalKey(snapPanel_, TKL_OPERATION(TklPartsNodeSnapPanel, SignalSnapRestarted)),
                            KEL_CREATE_PANEL_HANDLER(HandleSnapRestarted));
  messenger->ConnectHandler(GetMessenger(),
                            TklSignalKey(snapPanel_, TKL_OPERATION(TklPartsNodeSnapPanel, SignalPointHovered)),
                            KEL_CREATE_PANEL_HANDLER(HandleSnapHover));
}

TklPartsNodeCreatePanel::~TklPartsNodeCreatePanel() {
  // Deleting the snap panel takes the modifier along, so its destroyed signal is cut off first,
  // and so is the change handler, which holds this panel.
  WatchModifier(nullptr);
  snapPanel_->SetChangeHandler(nullptr);
  snapPanel_->GetMessenger()->DisconnectTarget(GetMessenger());
  // The snap panel, with the commands that hold the line modifier, goes
  // before the utility and the parts list it was handed.
  delete snapPanel_;
  snapPanel_ = nullptr;
}

Assemblytyp* TklPartsNodeCreatePanel::GetDesign() const { return snapPanel_->GetDesign(); }
void TklPartsNodeCreatePanel::SetDesign(Assemblytyp* design) { snapPanel_->SetDesign(design); }
Partyp* TklPartsNodeCreatePanel::GetPart() const { return utility_->GetPart(); }
LinkNodetyp* TklPartsNodeCreatePanel::GetDatumNode() const { return utility_->GetDatumNode(); }
bool TklPartsNodeCreatePanel::GetPositive() const { return utility_->GetPositive(); }

void TklPartsNodeCreatePanel::SetPart(Partyp* part) {
  utility_->SetPart(part);
  parts_->Clear();
  if (part) parts_->AddPart(part);
  // The snap panel learns of the part and the combo is filled before SetDatumNode, which picks the
  // first node in both.
  snapPanel_->SetSnapPart(part);
  FillNodeCombo();
  if (part && part->NodeCount() > 0) SetDatumNode(part->GetNode(1));
}

void TklPartsNodeCreatePanel::SetDatumNode(LinkNodetyp* node) {
  utility_->SetDatumNode(node);
  Partyp* part = GetPart();
  if (nodeCombo_) nodeCombo_->SetItemIndex(part && node ? part->IndexOfNode(node) - 1 : -1);
  // SetNode may report the change back, which would come through HandleSnapPanelChange into this
  // method again.
  const auto keep = snapPanel_->GetChangeHandler();
  snapPanel_->SetChangeHandler(nullptr);
  snapPanel_->SetNode(node);
  snapPanel_->SetChangeHandler(keep);
  // RefreshDistance refreshes the buttons too, but returns early without a part or datum; this
  // call covers that case.
  RefreshButtons();
  RefreshDistance();
  SignalNodesChanged();
}

void TklPartsNodeCreatePanel::SetDistanceEdit(TklFloatPropertyEdit* edit) {
  distanceEdit_ = edit;
  if (edit) edit->SetOnAccept(KEL_CREATE_PANEL_EVENT(DistanceAccepted));
}

void TklPartsNodeCreatePanel::SetNodeCombo(TklPlatformComboBox* combo) {
  nodeCombo_ = combo;
  if (combo) combo->SetEvent("OnChange", KEL_CREATE_PANEL_EVENT(NodeComboChange));
}

void TklPartsNodeCreatePanel::SetDirectionCombo(TklPlatformComboBox* combo) {
  directionCombo_ = combo;
  if (!combo) return;
  combo->SetEvent("OnChange", KEL_CREATE_PANEL_EVENT(DirectionComboChange));
  combo->Clear();
  // Negative has to be item 0 and positive item 1, as SetPositive and DirectionComboChange take
  // them.
  combo->Add(TPartLinearNodeCreationForm::TextOf("NEGATIVE_STR"));
  combo->Add(TPartLinearNodeCreationForm::TextOf("POSITIVE_STR"));
  SetPositive(GetPositive());
}

void TklPartsNodeCreatePanel::SetCreateButton(TklPlatformButton* button) {
  createButton_ = button;
  if (button) button->SetOnClick(KEL_CREATE_PANEL_EVENT(CreateNode));
}

void TklPartsNodeCreatePanel::SetDeleteButton(TklPlatformButton* button) {
  deleteButton_ = button;
  if (button) button->SetOnClick(KEL_CREATE_PANEL_EVENT(DeleteNode));
}

// The distance is left as it is, although the same offset names another position once the
// direction differs; a caller that turns the direction shows a new distance afterwards.
void TklPartsNodeCreatePanel::SetPositive(bool positive) {
  utility_->SetPositive(positive);
  if (directionCombo_) directionCombo_->SetItemIndex(positive ? 1 : 0);
}

double TklPartsNodeCreatePanel::NodeAxialDistance() const {
  return utility_->AxialFromOffset(distanceEdit_ ? distanceEdit_->GetValue() : 0.0);
}

void TklPartsNodeCreatePanel::ZoomExtents() { snapPanel_->ZoomExtents(); }

void TklPartsNodeCreatePanel::ShowISOView() {
  snapPanel_->ShowISOView();
  ZoomExtents();
}

void TklPartsNodeCreatePanel::ShowXYView() {
  snapPanel_->ShowXYView();
  ZoomExtents();
}

void TklPartsNodeCreatePanel::ShowXZView() {
  snapPanel_->ShowXZView();
  ZoomExtents();
}

void TklPartsNodeCreatePanel::ShowYZView() {
  snapPanel_->ShowYZView();
  ZoomExtents();
}

void TklPartsNodeCreatePanel::FillNodeCombo() {
  if (!nodeCombo_) return;
  nodeCombo_->Clear();
  if (Partyp* part = GetPart())
    for (int i = 1; i <= part->NodeCount(); ++i) nodeCombo_->Add(part->GetNodeName(*part->GetNode(i)));
}

void TklPartsNodeCreatePanel::RefreshButtons() {
  Partyp* part = GetPart();
  const double axial = NodeAxialDistance();
  // A result above 0 means a node is there already, and a new one needs a free place.
  if (createButton_) createButton_->SetEnabled(part && part->FindNodeAtDistance(axial) <= 0);
  LinkNodetyp* datum = GetDatumNode();
  if (deleteButton_) deleteButton_->SetEnabled(part && datum && part->CanRemoveNode(*datum));
}

void TklPartsNodeCreatePanel::RefreshDistance() {
  Partyp* part = GetPart();
  LinkNodetyp* datum = GetDatumNode();
  if (!part || !datum) return;
  const int index = part->IndexOfNode(datum);
  // Node 1 sets the direction to positive and node 2 to negative; from node 3 on the one last
  // chosen stays. This precedes the offset, which depends on the direction.
  if (index == 1) SetPositive(true);
  if (index == 2) SetPositive(false);
  ShowDistance(utility_->OffsetFromAxial(part->DistanceOfNode(*datum)));
}

bool TklPartsNodeCreatePanel::ShowLinearNodeForm() {
  auto* form = TklMessengerForm::Create<TPartLinearNodeCreationForm>(nullptr);
  // The form works on this panel's own utility, so a datum or direction picked there is in force
  // here as well.
  form->SetUtility(utility_.get());
  form->SetDistance(distanceEdit_ ? distanceEdit_->GetValue() : 0.0);
  const bool added = form->Execute();
  // The form itself sends no change signal after adding the node, so the part's change is
  // announced here.
  if (added && GetPart()) GetPart()->SignalChanged();
  form->SetUtility(nullptr);
  TklMessengerForm::ReleaseForm(form);
  return added;
}

void TklPartsNodeCreatePanel::SignalNodesChanged(TklSIGArgs* callerArgs) {
  ReleaseSignalArgs(callerArgs);
  FireSignal(TklSIGArgs::TakeOne(this), TklSignalKey(this, TKL_OPERATION(TklPartsNodeCreatePanel, SignalNodesChanged)));
}

void TklPartsNodeCreatePanel::HandleSnapPanelChange(TklPartsNodeSnapPanel* panel) {
  // With the handler off already, SetDatumNode saves and restores an empty one; the real handler
  // returns with the last line.
  const auto keep = panel->GetChangeHandler();
  panel->SetChangeHandler(nullptr);
  SetDatumNode(panel->GetNode());
  panel->SetChangeHandler(keep);
}

void TklPartsNodeCreatePanel::HandleSnapRestarted(TklEventObject*, TklSIGArgs* args) {
  Partyp* part = GetPart();
  // Item 1 is read, so at least two arguments are needed; anything but a snap node command with an
  // action leaves the modifier as it is.
  auto* snap = args && args->Count() > 1 ? args->Item(1).As<TklSnapNodeCommand>() : nullptr;
  if (!part || !snap || !snap->GetAction()) return;
  TklOwnedEntity<TklLineEntity> line = TklDesignManager::FindPartCentreLine(*part);
  if (!line) return;
  TklModifierPtr made = line->CreateModifier();
  if (!made) return;
  // The old modifier goes with its action; the new one is the new action's.
  TklModify* modifier = made.release();
  // Watched while still surely alive, since SetModifier passes it to the action, which may free it
  // at any time.
  WatchModifier(modifier);
  (void)snap->GetAction()->SetModifier(std::unique_ptr<TklModify>(modifier));
}

void TklPartsNodeCreatePanel::HandleSnapHover(TklEventObject*, TklSIGArgs* args) {
  auto* packet = args && args->Count() > 0 ? args->Item(0).As<TklSelectEntityPacket>() : nullptr;
  if (!packet || !GetPart()) return;
  // The pointer's place becomes an offset from the datum in the present direction; the datum
  // stays, and Create goes grey while the pointer is at the position of an existing node.
  const double offset = utility_->OffsetOfPoint(packet->GetPickPoint());
  SetPositive(GetPositive());
  ShowDistance(offset);
}

void TklPartsNodeCreatePanel::ShowDistance(double offset) {
  if (distanceEdit_) distanceEdit_->SetValue(offset);
  RefreshButtons();
}

void TklPartsNodeCreatePanel::HandleModifierDestroyed(TklEventObject* sender, TklSIGArgs*) {
  // A signal from a modifier already replaced must not clear the present one.
  if (sender == lineModifier_) lineModifier_ = nullptr;
}

void TklPartsNodeCreatePanel::WatchModifier(TklModify* modifier) {
  if (lineModifier_) lineModifier_->DisconnectDestroyed(GetMessenger(), KEL_CREATE_PANEL_HANDLER(HandleModifierDestroyed));
  lineModifier_ = modifier;
  if (lineModifier_) lineModifier_->ConnectDestroyed(GetMessenger(), KEL_CREATE_PANEL_HANDLER(HandleModifierDestroyed));
}

void TklPartsNodeCreatePanel::NodeComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  Partyp* part = GetPart();
  const int index = nodeCombo_ ? nodeCombo_->ItemIndex() : -1;
  if (!part || index < 0 || index >= part->NodeCount()) return;
  WithoutOnChange(nodeCombo_, [&] { SetDatumNode(part->GetNode(index + 1)); });
}

void TklPartsNodeCreatePanel::DirectionComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  // Taken before the direction turns, so that the offset shown afterwards still names the same
  // position.
  const double axial = NodeAxialDistance();
  WithoutOnChange(directionCombo_, [&] { SetPositive(directionCombo_->ItemIndex() != 0); });
  ShowDistance(utility_->OffsetFromAxial(axial));
}

void TklPartsNodeCreatePanel::DistanceAccepted(TklPlatformComponent*, TklPlatformEventArgs&) { RefreshButtons(); }

void TklPartsNodeCreatePanel::CreateNode(TklPlatformComponent*, TklPlatformEventArgs&) {
  Partyp* part = GetPart();
  if (!part) return;
  // The position is measured from the old datum, so it is read before the new node becomes the
  // datum.
  LinkNodetyp* node = part->NodeAtDistance(NodeAxialDistance());
  part->SignalChanged();
  FillNodeCombo();
  SetDatumNode(node);
  RefreshButtons();
}

void TklPartsNodeCreatePanel::DeleteNode(TklPlatformComponent*, TklPlatformEventArgs&) {
  Partyp* part = GetPart();
  LinkNodetyp* datum = GetDatumNode();
  // Asked again here, so the rule holds even if the button is out of date.
  if (!part || !datum || !part->CanRemoveNode(*datum)) return;
  part->FreeNode(datum);
  FillNodeCombo();
  SetDatumNode(part->NodeCount() > 0 ? part->GetNode(1) : nullptr);
  RefreshButtons();
  // Signalled only now: until SetDatumNode replaces it, the utility still holds the node just
  // removed.
  part->SignalChanged();
}

#undef KEL_CREATE_PANEL_HANDLER
#undef KEL_CREATE_PANEL_EVENT
