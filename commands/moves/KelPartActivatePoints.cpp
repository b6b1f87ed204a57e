/*
 * Runs the choice of a part's second point, with the first one fixed. Two child commands share the
 * work: a picker for free points and nodes, and a relative-angle command that takes its place in
 * the angle snap modes. Both write their result to second_, and hovering rebuilds a preview of the
 * active part. One action set holds the picker's action, the preview and the angle arc, and also
 * carries the axis snap modifier. state_ names the single snap mode in force; each toggle clears
 * the old mode before it starts another, and the query methods answer menus from it.
 */
#include "commands/moves/KelPartActivatePoints.h"

#include "commands/KelAction.h"
#include "commands/managers/KelDesignManager.h"
#include "commands/actions/KelMarkerActions.h"
#include "commands/selection/KelModifiedSelect3DPoint.h"
#include "commands/modifiers/KelNearestAxisModify.h"
#include "commands/managers/KelPartDesignManager.h"
#include "commands/selection/KelRelativeAngle3DPoint.h"
#include "drawing/KelEntities.h"
#include "drawing/KelSelectEntityPacket.h"
#include "drawing/KelVectorHolders.h"
#include "model/KestAssembly.h"
#include "model/KestLink.h"
#include "model/KestParts.h"

#include <numbers>
#include <utility>

// Binds a member function of this command as a handler. Connecting and disconnecting must name the
// same member for the pair to match.
#define KEL_ACTIVATE_HANDLER(Name) TklHandler(this, TKL_OPERATION(TklPartActivatePointsSelectCommand, Name))

namespace {

// These requests work through the picker, and QueryOperationEnabled turns them off while a snap
// mode is on.
bool IsPickingSnapRequest(const std::string& key) {
  return key == TklPartDesignManager::kSnapCentreLineRequest || key == TklPartDesignManager::kSnapNodeRequest ||
         key == TklPartDesignManager::kSnapPointRequest;
}

// These requests need a direction to measure from, so they are offered when the active part has a
// linked node.
bool IsRelativeSnapRequest(const std::string& key) {
  return key == TklPartDesignManager::kAngleSnapRequest || key == TklPartDesignManager::kPerpendicularSnapRequest ||
         key == TklPartDesignManager::kAlignLinkedSnapRequest;
}

}  // namespace

TklPartActivatePointsSelectCommand::TklPartActivatePointsSelectCommand(Partyp* activePart,
                                                                       const TqmPointRec& firstPoint,
                                                                       const TqmPointRec& secondPoint,
                                                                       bool fixedLength, std::uint8_t flags)
    : TklManagedCommands(flags),
      preview_(TklEntities::Create()),
      parts_(std::make_unique<TklParts>()),
      lengthPoint_(std::make_unique<TqmContainedPoint>(TqmPointRec{0, 0, 0, 1})) {
  SetEscapable(true);
  SetName(TextOf("ACTIVATE_PARTS_STR"));
  // The command listens to its own signal, so a chosen point reaches LinkToPickedNode by the same
  // route as outside listeners.
  ConnectHandler(this, TklSignalKey(this, TKL_OPERATION(TklPartActivatePointsSelectCommand, SignalPointChanged)),
                 KEL_ACTIVATE_HANDLER(LinkToPickedNode));
  Init(activePart, firstPoint, secondPoint, fixedLength, flags);
}

std::unique_ptr<TklPartActivatePointsSelectCommand> TklPartActivatePointsSelectCommand::CreateFromNodes(
    Partyp* activePart, LinkNodetyp* firstNode, LinkNodetyp* secondNode, bool fixedLength, std::uint8_t flags) {
  // Without a part or a node, the point stays at the origin.
  TqmPointRec first{0, 0, 0, 1};
  TqmPointRec second{0, 0, 0, 1};
  if (activePart && firstNode) (void)activePart->GetNodePoint(*firstNode, first);
  if (activePart && secondNode) (void)activePart->GetNodePoint(*secondNode, second);
  auto command = std::make_unique<TklPartActivatePointsSelectCommand>(activePart, first, second, fixedLength, flags);
  // The constructor takes points only, so the moving node is set afterwards. Without it
  // LinkToPickedNode has nothing to link.
  command->SetMovingNode(secondNode);
  return command;
}

void TklPartActivatePointsSelectCommand::SetMovingNode(LinkNodetyp* node) {
  // The observer moves first, while secondNode_ still names the old node; after the assignment the
  // old node could no longer be reached to stop watching it.
  TklReplaceDestroyObserver(this, secondNode_, node);
  secondNode_ = node;
}

TklPartActivatePointsSelectCommand::~TklPartActivatePointsSelectCommand() {
  // The manager may outlive this command, so its handlers are disconnected first, while GetOwner
  // still answers.
  StopListeningToManager(dynamic_cast<TklPartDesignManager*>(GetOwner()));
  ReleaseControls();
  TklReplaceDestroyObserver(this, activePart_, nullptr);
  TklReplaceDestroyObserver(this, pickedPart_, nullptr);
  TklReplaceDestroyObserver(this, pickedNode_, nullptr);
  TklReplaceDestroyObserver(this, secondNode_, nullptr);
  // The modifier belongs to the action set; here it is only watched.
  if (axisModifier_) axisModifier_->RemoveDestroyObserver(this);
  // The preview action goes with the action set; it only borrowed the group.
  if (previewAction_) previewAction_->SetEntities(nullptr);
}

void TklPartActivatePointsSelectCommand::Init(Partyp* activePart, const TqmPointRec& first, const TqmPointRec& second,
                                              bool fixed, std::uint8_t flags) {
  parts_->Clear();
  if (activePart) parts_->AddPart(activePart);
  SetActivePart(activePart);
  first_ = first;
  second_ = second;
  auto picker = TklModifiedSelect3DPointCommand::CreateWithoutRestart(true, flags);
  // The raw pointer stays in use after AddChild takes the ownership at the end of Init.
  picker_ = picker.get();
  picker_->SetName(TextOf("SELECT_SECOND_POINT_STR"));
  picker_->SetOptionFlag(true);
  picker_->SetDatumPoint(first);
  SetFixedLength(fixed);
  auto relative = std::make_unique<TklRelativeAngle3DPointCommand>(nullptr, flags, TqmPointRec{0, 0, 0, 1}, 0.0);
  relative_ = relative.get();
  // Both child pointers are set by now. The control setters, such as SetPointEdit and
  // SetAngleEdit, use them without a null test.
  BuildDialogs();
  picker_->ConnectHandler(this, TklSignalKey(picker_, TKL_OPERATION(TklCommand, SignalStarted)),
                          KEL_ACTIVATE_HANDLER(HandlePickerStarted));
  picker_->SetRedisplayHandler(this, KEL_ACTIVATE_HANDLER(ShowActivePartContext));
  picker_->ConnectHandler(this,
                          TklSignalKey(picker_, TKL_OPERATION(TklModifiedSelect3DPointCommand, SignalFreePointChosen)),
                          KEL_ACTIVATE_HANDLER(HandleFreePointChosen));
  picker_->ConnectHandler(this, TklSignalKey(picker_, TKL_OPERATION(TklModifiedSelect3DPointCommand, SignalNodeChosen)),
                          KEL_ACTIVATE_HANDLER(HandleNodeChosen));
  picker_->ConnectHandler(this, TklSignalKey(picker_, TKL_OPERATION(TklManagedCommands, SignalInnerPointHovered)),
                          KEL_ACTIVATE_HANDLER(HandlePointHovered));
  // The action set: the picker's own action, the preview and the angle arc.
  auto set = std::make_unique<TklActionSet>();
  set_ = set.get();
  // The picker's action moves into the shared set, and the picker is then told to forget it, so
  // that the set alone holds it.
  if (std::unique_ptr<TklAction> pickerAction = picker_->TakeOwnAction()) set->AddAction(pickerAction.release());
  picker_->SetAction(nullptr);
  // This looks for the line action inside set_, so it has an effect only after set_ is assigned
  // and the picker's action has been added.
  SetLineActionEnabled(false);
  // The action draws the group but does not own it: preview_ does. The destructor therefore takes
  // the group away from the action again.
  previewAction_ = new TklEntityAction(preview_.get(), true);
  set->AddAction(previewAction_);
  angleDimension_ = new TklAngleDimensionAction();
  angleDimension_->SetEnabled(false);
  set->AddAction(angleDimension_);
  // The set starts with the first point as its anchor and the second as its current point, so the
  // part's present position is its initial state.
  set->HandleAnchorPoint(first);
  set->SetCurrentPoint(second);
  SetOwnAction(std::move(set));
  // The picker is in charge at first; StartRelativeAngle swaps the two.
  relative_->SetEnabled(false);
  relative_->ConnectHandler(this, TklSignalKey(relative_, TKL_OPERATION(TklCommand, SignalCompletionChanged)),
                            KEL_ACTIVATE_HANDLER(HandleRelativeCompleted));
  relative_->ConnectHandler(this, TklSignalKey(relative_, TKL_OPERATION(TklCommand, SignalPointHovered)),
                            KEL_ACTIVATE_HANDLER(HandleRelativeHovered));
  relative_->SetFocusHandler(this, KEL_ACTIVATE_HANDLER(HandleFocusRequested));
  AddChild(std::move(picker));
  AddChild(std::move(relative));
}

// Each borrowed pointer is cleared when its object goes, so the null tests elsewhere can be relied
// on. The axis modifier is included because the action set may drop it without going through
// ClearSnapMode.
void TklPartActivatePointsSelectCommand::ObjectDestroyed(TklEventObject* object) {
  TklManagedCommands::ObjectDestroyed(object);
  if (object == activePart_) activePart_ = nullptr;
  if (object == pickedPart_) pickedPart_ = nullptr;
  if (object == pickedNode_) pickedNode_ = nullptr;
  if (object == secondNode_) secondNode_ = nullptr;
  if (object == axisModifier_) axisModifier_ = nullptr;
}

void TklPartActivatePointsSelectCommand::SetActivePart(Partyp* part) {
  TklReplaceDestroyObserver(this, activePart_, part);
  activePart_ = part;
}

int TklPartActivatePointsSelectCommand::ActivePartIndex() const {
  Assemblytyp* design = GetOwner() ? GetOwner()->GetDesign() : nullptr;
  // Parts are counted from 1, which leaves 0 free to mean no design or no active part.
  return design && activePart_ ? design->IndexOfPart(activePart_) : 0;
}

TklVectorPropertyEdit* TklPartActivatePointsSelectCommand::GetPointEdit() const { return picker_->GetPointEdit(); }
void TklPartActivatePointsSelectCommand::SetPointEdit(TklVectorPropertyEdit* edit) { picker_->SetPointEdit(edit); }
TklFloatPropertyEdit* TklPartActivatePointsSelectCommand::GetPlaneEdit() const { return picker_->GetPlaneEdit(); }
void TklPartActivatePointsSelectCommand::SetPlaneEdit(TklFloatPropertyEdit* edit) { picker_->SetPlaneEdit(edit); }
TklPlatformComboBox* TklPartActivatePointsSelectCommand::GetActivePlaneCombo() const {
  return picker_->GetActivePlaneCombo();
}
void TklPartActivatePointsSelectCommand::SetActivePlaneCombo(TklPlatformComboBox* combo) {
  picker_->SetActivePlaneCombo(combo);
}
TklPlatformComboBox* TklPartActivatePointsSelectCommand::GetDatumCombo() const { return picker_->GetDatumCombo(); }
void TklPartActivatePointsSelectCommand::SetDatumCombo(TklPlatformComboBox* combo) { picker_->SetDatumCombo(combo); }
TklFloatPropertyEdit* TklPartActivatePointsSelectCommand::GetAngleEdit() const { return relative_->GetAngleEdit(); }
void TklPartActivatePointsSelectCommand::SetAngleEdit(TklFloatPropertyEdit* edit) { relative_->SetAngleEdit(edit); }
TklPlatformComboBox* TklPartActivatePointsSelectCommand::GetRelativeObjectCombo() const {
  return relative_->GetObjectCombo();
}
void TklPartActivatePointsSelectCommand::SetRelativeObjectCombo(TklPlatformComboBox* combo) {
  relative_->SetObjectCombo(combo);
}

bool TklPartActivatePointsSelectCommand::IsLineActionEnabled() const {
  // Both a missing set and a set without a line action count as disabled.
  TklAction* action = set_ ? set_->FindByClass<TklLineAction>() : nullptr;
  return action && action->IsEnabled();
}

void TklPartActivatePointsSelectCommand::SetLineActionEnabled(bool enabled) {
  if (TklAction* action = set_ ? set_->FindByClass<TklLineAction>() : nullptr) action->SetEnabled(enabled);
}

void TklPartActivatePointsSelectCommand::SetOwner(TklDesignManager* owner) {
  // The old manager must be dropped before the base class stores the new owner, as GetOwner would
  // then no longer return it.
  StopListeningToManager(dynamic_cast<TklPartDesignManager*>(GetOwner()));
  TklManagedCommands::SetOwner(owner);
  // A manager of another kind makes the cast null, and the command then simply receives no snap
  // requests.
  ListenToManager(dynamic_cast<TklPartDesignManager*>(owner));
  Assemblytyp* design = owner ? owner->GetDesign() : nullptr;
  if (!design) return;
  // Snapping is limited to parts that the active part reports as not linked to it.
  TklParts unlinked;
  if (activePart_) activePart_->CollectUnlinkedParts(unlinked);
  picker_->SetSnapParts(unlinked);
  TklParts pickable;
  for (int i = 1; i <= design->PartCount(); ++i) {
    // The active part is left out so that it cannot be picked as a target for its own end. Part
    // indices run from 1 to PartCount inclusive.
    if (design->GetPart(i) != activePart_) pickable.AddPart(design->GetPart(i));
  }
  picker_->SetPickableParts(pickable);
}

// Uses the local variable manager, so it works only inside functions that have one by that name.
#define KEL_PDM_REQUEST(Name) TklSignalKey(manager, TKL_OPERATION(TklPartDesignManager, Name))

void TklPartActivatePointsSelectCommand::ListenToManager(TklPartDesignManager* manager) {
  if (!manager) return;
  manager->ConnectHandler(this, KEL_PDM_REQUEST(SignalAxisSnapRequested), KEL_ACTIVATE_HANDLER(ToggleAxisSnap));
  manager->ConnectHandler(this, KEL_PDM_REQUEST(SignalAngleSnapRequested), KEL_ACTIVATE_HANDLER(ToggleAngleSnap));
  manager->ConnectHandler(this, KEL_PDM_REQUEST(SignalPerpendicularSnapRequested),
                          KEL_ACTIVATE_HANDLER(TogglePerpendicularSnap));
  manager->ConnectHandler(this, KEL_PDM_REQUEST(SignalAlignLinkedSnapRequested),
                          KEL_ACTIVATE_HANDLER(ToggleAlignLinkedSnap));
}

// Must undo ListenToManager pair by pair: a signal added there needs its line here, or the old
// manager would keep calling this command.
void TklPartActivatePointsSelectCommand::StopListeningToManager(TklPartDesignManager* manager) {
  if (!manager) return;
  manager->DisconnectHandler(this, KEL_PDM_REQUEST(SignalAxisSnapRequested), KEL_ACTIVATE_HANDLER(ToggleAxisSnap));
  manager->DisconnectHandler(this, KEL_PDM_REQUEST(SignalAngleSnapRequested), KEL_ACTIVATE_HANDLER(ToggleAngleSnap));
  manager->DisconnectHandler(this, KEL_PDM_REQUEST(SignalPerpendicularSnapRequested),
                             KEL_ACTIVATE_HANDLER(TogglePerpendicularSnap));
  manager->DisconnectHandler(this, KEL_PDM_REQUEST(SignalAlignLinkedSnapRequested),
                             KEL_ACTIVATE_HANDLER(ToggleAlignLinkedSnap));
}

#undef KEL_PDM_REQUEST

double TklPartActivatePointsSelectCommand::PartLength() const {
  TqmLineRec axis;
  // The default is set first so that the length is defined even without an active part.
  axis.SetDefault();
  if (activePart_) (void)activePart_->GetAxisFrame(axis);
  return axis.Length;
}

void TklPartActivatePointsSelectCommand::RebuildPreview() {
  HandleExtraStep();
  // The old contents are freed before the new group goes in; otherwise each mouse move would add
  // another copy of the part.
  preview_->FreeAll();
  if (GetOwner()) {
    // parts_ holds only the active part. The group is released because preview_ takes it over, and
    // without an owner the preview stays empty.
    if (TklOwnedEntity<TklEntities> group = OwnerPickablePartsEntities(*parts_)) preview_->Add(group.release());
  }
  if (previewAction_) previewAction_->SetEntities(preview_.get());
  ShowLength();
}

// Shows the other parts as background. The active part is left out because the preview draws it at
// its changing position. The picker calls this whenever it needs redisplay.
void TklPartActivatePointsSelectCommand::ShowActivePartContext(TklEventObject*, TklSIGArgs*) {
  TklDesignManager* owner = GetOwner();
  Assemblytyp* design = owner ? owner->GetDesign() : nullptr;
  if (!design) return;
  TklParts others;
  for (int i = 1; i <= design->PartCount(); ++i) {
    if (design->GetPart(i) != activePart_) others.AddPart(design->GetPart(i));
  }
  // One group serves both as this command's overlay and as the manager's displayed entities, so
  // the two must be replaced together.
  auto* group = OwnerPickablePartsEntities(others).release();
  SetOverlayEntities(group);
  owner->SetDisplayedEntities(group);
  // The other three groups are emptied before the push, so nothing from an earlier command remains
  // visible or selectable.
  owner->SetSelectableEntities(nullptr);
  owner->SetSelectedEntities(nullptr);
  owner->SetExtraEntities(nullptr);
  owner->PushEntitiesAndRedraw();
}

void TklPartActivatePointsSelectCommand::HandlePointHovered(TklEventObject*, TklSIGArgs* args) {
  // Without a packet second_ keeps its last value, and the preview is still rebuilt.
  if (TklSelectEntityPacket* packet = UnpackPickPacket(this, args)) second_ = packet->GetPickPoint();
  RebuildPreview();
}

void TklPartActivatePointsSelectCommand::HandleRelativeHovered(TklEventObject* sender, TklSIGArgs* args) {
  HandlePointHovered(sender, args);
}

void TklPartActivatePointsSelectCommand::HandleRelativeCompleted(TklEventObject*, TklSIGArgs*) {
  // The signal tells of a change, not of success, so the point is taken only when the command is
  // complete. An incomplete one leaves the last hovered point in place.
  if (relative_->IsComplete()) second_ = relative_->GetPoint();
}

void TklPartActivatePointsSelectCommand::HandleFreePointChosen(TklEventObject*, TklSIGArgs*) {
  second_ = picker_->GetPoint();
  SignalPointChanged();
}

void TklPartActivatePointsSelectCommand::HandleNodeChosen(TklEventObject*, TklSIGArgs*) {
  // As in SetMovingNode, each observer is moved before its pointer is overwritten.
  TklReplaceDestroyObserver(this, pickedPart_, picker_->GetPickedPart());
  pickedPart_ = picker_->GetPickedPart();
  TklReplaceDestroyObserver(this, pickedNode_, picker_->GetPickedNode());
  pickedNode_ = picker_->GetPickedNode();
  second_ = picker_->GetPoint();
  // Must come last: LinkToPickedNode runs from this signal and reads pickedNode_, and other
  // listeners may ask for the new point.
  SignalPointChanged();
}

void TklPartActivatePointsSelectCommand::SignalPointChanged(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklPartActivatePointsSelectCommand, SignalPointChanged)));
}

void TklPartActivatePointsSelectCommand::HandlePickerStarted(TklEventObject*, TklSIGArgs*) { PointChangedHook(); }

void TklPartActivatePointsSelectCommand::LinkToPickedNode(TklEventObject*, TklSIGArgs* args) {
  // An activated_ handler replaces the linking entirely; it does not run in addition to it.
  if (activated_) {
    activated_(this, args);
    return;
  }
  // A part of fixed length is not linked, and linking also needs the active part, its moving node
  // and a picked node. A free point chosen without a node thus passes through without effect.
  if (fixed_ || !pickedNode_ || !secondNode_ || !activePart_) return;
  (void)activePart_->LinkNodeObjects(secondNode_, pickedNode_);
}

void TklPartActivatePointsSelectCommand::SetFixedLength(bool fixed) {
  fixed_ = fixed;
  ShowFixedQuietly(fixed);
}

bool TklPartActivatePointsSelectCommand::LengthAcceptable(double length) const {
  // The first test refuses a zero length even if the minimum is 0. With a minimum of 50, a length
  // of 50 passes and 49.9 does not.
  return length > 0.0 && length >= MinimumLength();
}

void TklPartActivatePointsSelectCommand::OfferSecondPoint() {
  // The holder is loaded first so that both arguments of AcceptVector carry the same point.
  lengthPoint_->SetValue(second_);
  if (set_) set_->AcceptVector(second_.AsVector(), lengthPoint_.get());
}

// Snap modes.

void TklPartActivatePointsSelectCommand::FinishToggle() {
  // Each toggle calls this last, after state_ has its final value, because the checked and enabled
  // answers are worked out from state_.
  if (auto* manager = GetCommandDesignManager()) manager->UpdateCommands();
}

// Undoes whichever mode is on, so it can be called without knowing which. It leaves state_ alone:
// the callers compare it beforehand and set it afterwards.
void TklPartActivatePointsSelectCommand::ClearSnapMode() {
  relative_->TakeModifierBack();
  relative_->SetEnabled(false);
  // The set's modifier is removed only while it is still the one installed by ToggleAxisSnap;
  // another modifier stays.
  if (set_ && axisModifier_ && set_->GetModifier() == axisModifier_) {
    // The observer and the pointer go first, because the last step destroys the modifier:
    // SetModifier hands back the old one and reset frees it.
    axisModifier_->RemoveDestroyObserver(this);
    axisModifier_ = nullptr;
    set_->SetModifier(nullptr).reset();
  }
  if (angleDimension_) angleDimension_->SetEnabled(false);
  picker_->Reset();
  WireActivePartDialog();
}

// The angle is in radians and is measured at the first point. The relative command is set up and
// reset before it is enabled, and the picker is then disabled so that two children do not compete
// for the same mouse moves.
void TklPartActivatePointsSelectCommand::StartRelativeAngle(double angle) {
  relative_->Init(activePart_, 0, first_, angle);
  relative_->Reset();
  relative_->SetEnabled(true);
  picker_->SetEnabled(false);
  WireRelativeAngleDialog();
}

void TklPartActivatePointsSelectCommand::ToggleAxisSnap(TklEventObject*, TklSIGArgs*) {
  if (!IsActiveOrHasActiveChild()) return;
  // Read before the mode is cleared, to tell switching off from switching over: the same request
  // again ends the mode, while a request during another mode replaces it.
  const bool wasOn = state_ == kAxisSnap;
  ClearSnapMode();
  state_ = kNoSnap;
  if (!wasOn && set_) {
    auto modifier = std::make_unique<Tkl3DNearestAxisModifier>(first_);
    axisModifier_ = modifier.get();
    // Watched because the set owns the modifier from the next line on and may free it on its own.
    axisModifier_->AddDestroyObserver(this);
    // SetModifier returns the modifier it replaces, and reset frees that one at once.
    set_->SetModifier(std::move(modifier)).reset();
    state_ = kAxisSnap;
  }
  FinishToggle();
}

void TklPartActivatePointsSelectCommand::ToggleAngleSnap(TklEventObject*, TklSIGArgs*) {
  if (!IsActiveOrHasActiveChild()) return;
  // Switching off is handled first, so the user is not asked for an angle just to end the mode.
  if (state_ == kAngleSnap) {
    ClearSnapMode();
    state_ = kNoSnap;
    FinishToggle();
    return;
  }
  double degrees = 90.0;
  // The question comes before anything is cleared, so cancelling it leaves the present mode
  // running.
  if (!AskSnapAngle(degrees)) return;
  ClearSnapMode();
  // The user works in degrees, the relative command in radians: 45 becomes about 0.785.
  StartRelativeAngle(degrees * std::numbers::pi / 180.0);
  state_ = kAngleSnap;
  FinishToggle();
}

// Shared by the modes whose angle is known beforehand. It follows the same order as
// ToggleAxisSnap: compare, clear, start, then set state_.
void TklPartActivatePointsSelectCommand::ToggleFixedAngleSnap(std::uint8_t state, double angle) {
  if (!IsActiveOrHasActiveChild()) return;
  const bool wasOn = state_ == state;
  ClearSnapMode();
  state_ = kNoSnap;
  if (!wasOn) {
    StartRelativeAngle(angle);
    state_ = state;
  }
  FinishToggle();
}

void TklPartActivatePointsSelectCommand::TogglePerpendicularSnap(TklEventObject*, TklSIGArgs*) {
  // Uses the same angle as a 90 degree angle snap but its own state value, so the two are checked
  // separately in the menu.
  ToggleFixedAngleSnap(kPerpendicularSnap, std::numbers::pi / 2);
}

void TklPartActivatePointsSelectCommand::ToggleAlignLinkedSnap(TklEventObject*, TklSIGArgs*) {
  ToggleFixedAngleSnap(kAlignSnap, 0.0);
}

bool TklPartActivatePointsSelectCommand::QueryOperationChecked(const std::string& key, bool& checked) {
  bool inner = false;
  // A check mark from the base class wins. If it gives none, the key must match the mode in force,
  // so at most one of the four snap requests is checked here. Both paths return true, so the
  // request counts as answered.
  if (TklManagedCommands::QueryOperationChecked(key, inner) && inner) {
    checked = true;
    return true;
  }
  checked = (key == TklPartDesignManager::kAxisSnapRequest && state_ == kAxisSnap) ||
            (key == TklPartDesignManager::kAngleSnapRequest && state_ == kAngleSnap) ||
            (key == TklPartDesignManager::kPerpendicularSnapRequest && state_ == kPerpendicularSnap) ||
            (key == TklPartDesignManager::kAlignLinkedSnapRequest && state_ == kAlignSnap);
  return true;
}

bool TklPartActivatePointsSelectCommand::QueryOperationEnabled(const std::string& key, bool& enabled) {
  // Tested before the base class is asked, because it might otherwise enable these requests during
  // a snap mode.
  if (state_ != kNoSnap && IsPickingSnapRequest(key)) {
    enabled = false;
    return true;
  }
  bool inner = false;
  // Axis snap needs no linked part, since its directions come from the model axes, and so it is
  // enabled whatever the active part. The snap requests do not depend on state_, which lets the
  // user switch a running mode off again.
  enabled = (TklManagedCommands::QueryOperationEnabled(key, inner) && inner) ||
            (IsRelativeSnapRequest(key) && activePart_ && activePart_->HasLinkedNode()) ||
            key == TklPartDesignManager::kAxisSnapRequest;
  return true;
}

#undef KEL_ACTIVATE_HANDLER
