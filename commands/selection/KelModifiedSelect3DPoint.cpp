/*
 * Joins one free point pick and four snap picks under a single command and gathers their results
 * into one point, part and node. The constructor keeps raw pointers to the five children, gives
 * their ownership to the base and hooks their start, completion and hover events to handlers here.
 * Snap requests from the owning part design manager reach EnableOnly, which switches the children
 * on and off. When a child completes, its handler stores the result before firing the picker's own
 * signal, so listeners can read the new values. Dialogs, controls and part lists are forwarded to
 * the children that hold them.
 */
#include "commands/selection/KelModifiedSelect3DPoint.h"

#include "commands/KelAction.h"
#include "commands/actions/KelMarkerActions.h"
#include "commands/managers/KelPartDesignManager.h"
#include "commands/selection/KelSelect3DPoint.h"
#include "commands/snaps/KelSnapSelectCommands.h"
#include "drawing/KelSelectEntityPacket.h"
#include "model/KestLink.h"
#include "model/KestParts.h"

#include <array>
#include <utility>

// Binds the handler to this, so the macro works only inside the class's member functions. It is
// undefined again at the end.
#define KEL_PICKER_HANDLER(Name) TklHandler(this, TKL_OPERATION(TklModifiedSelect3DPointCommand, Name))

namespace {

// The completion signal is declared on TklCommand, so one key builder serves the free select and
// the snaps alike.
TklSignalKey PickerCompletion(TklCommand* command) {
  return TklSignalKey(command, TKL_OPERATION(TklCommand, SignalCompletionChanged));
}

// The request keys the picker answers for itself. QueryOperationChecked names the same four one by
// one, so a further snap has to be added in both places.
const std::array<const char*, 4> kPickerRequests{
    TklPartDesignManager::kSnapCentreLineRequest, TklPartDesignManager::kSnapNodeRequest,
    TklPartDesignManager::kSnapPointRequest, TklPartDesignManager::kSnapFaceRequest};

// Comparing a std::string with a const char* compares the text, not the addresses.
bool IsPickerRequest(const std::string& key) {
  for (const char* request : kPickerRequests) {
    if (key == request) return true;
  }
  return false;
}

}  // namespace

TklModifiedSelect3DPointCommand::TklModifiedSelect3DPointCommand(bool relative, std::uint8_t flags, bool restart)
    : TklManagedCommands(flags), relative_(relative) {
  SetName(TklPointSelectionTexts::Text(TklPointText::SelectPoint));
  std::unique_ptr<TklSelect3DPointCommand> free;
  if (relative) {
    free = std::make_unique<TklSelectRelative3DPointCommand>(flags);
  } else {
    free = std::make_unique<TklSelect3DPointCommand>(flags);
  }
  auto centreLine = std::make_unique<TklSnapSelectCentreLine3DPointCommand>(relative, flags);
  auto node = std::make_unique<TklSnapSelectNode3DPointCommand>(flags);
  auto point = std::make_unique<TklSnapSelectPoint3DPointCommand>(flags);
  auto face = std::make_unique<TklSnapSelectFace3DPointCommand>(flags);
  // The raw pointers are taken while the unique_ptrs still hold the children. After the moves into
  // AddChild the locals are empty and these members are the way to reach the children.
  free_ = free.get();
  centreLine_ = centreLine.get();
  node_ = node.get();
  point_ = point.get();
  face_ = face.get();
  // Starts in the same state that Reset restores: the snaps are off and the free pick is left
  // alone.
  for (TklSnapSelectCommand* snap : std::array<TklSnapSelectCommand*, 4>{centreLine_, node_, point_, face_}) {
    snap->SetEnabled(false);
  }
  centreLine_->SetRestartFlag(restart);
  node_->SetRestartFlag(restart);
  face_->SetRestartFlag(restart);
  // The free select's action set is the picker's; the face frame joins it.
  std::unique_ptr<TklAction> shared = free_->TakeOwnAction();
  // Ownership already sits in shared, so the free select lets go of its pointer before the picker
  // adopts the action below.
  free_->SetAction(nullptr);
  // When the free select has no action, or one that is not an action set, the cast gives null and
  // faceFrame_ stays null. Callers of FaceFrameAction have to allow for that.
  auto* set = dynamic_cast<TklActionSet*>(shared.get());
  if (set) {
    // The set owns the frame once it is added, so faceFrame_ must not be deleted here.
    faceFrame_ = new TklFaceCoordSystemAction();
    faceFrame_->SetEnabled(restart);
    set->AddAction(faceFrame_);
  }
  SetOwnAction(std::move(shared));
  // Reads the five child pointers, so it has to come after their assignment.
  ConnectChildren();
  AddChild(std::move(free));
  AddChild(std::move(centreLine));
  AddChild(std::move(node));
  AddChild(std::move(point));
  AddChild(std::move(face));
}

// Takes the picker out of the lists of objects that may outlive it: the picked part, the picked
// node and the manager. The children belong to the base, whose destructor runs after this body, so
// free_ can still be used here.
TklModifiedSelect3DPointCommand::~TklModifiedSelect3DPointCommand() {
  SetPickedPart(nullptr);
  SetPickedNode(nullptr);
  if (auto* manager = dynamic_cast<TklPartDesignManager*>(GetOwner())) StopSnapRequests(manager);
  // The shared action goes once, with the picker.
  if (free_) free_->SetAction(nullptr);
}

// Passing true gives the centre-line, node and face snaps the restart flag and leaves the face
// frame enabled.
std::unique_ptr<TklModifiedSelect3DPointCommand> TklModifiedSelect3DPointCommand::Create(bool relative,
                                                                                          std::uint8_t flags) {
  return std::make_unique<TklModifiedSelect3DPointCommand>(relative, flags, true);
}

// Passing false clears the flag on those three snaps and starts the face frame disabled.
std::unique_ptr<TklModifiedSelect3DPointCommand> TklModifiedSelect3DPointCommand::CreateWithoutRestart(
    bool relative, std::uint8_t flags) {
  return std::make_unique<TklModifiedSelect3DPointCommand>(relative, flags, false);
}

void TklModifiedSelect3DPointCommand::ConnectChildren() {
  // One row for each child. Child is typed as the common base so that the loop below can treat the
  // free select and the snaps the same way.
  struct Hooks {
    TklCommand* Child;
    TklHandler Started;
    TklHandler Completed;
    TklSignalKey Hover;
    TklHandler Hovered;
  };
  // The hover key differs by row: the free select reports through its own SignalPointHovered,
  // while the snaps are managed commands and report through SignalInnerPointHovered. A wrong key
  // here would leave the picker deaf to that child's hovering.
  const std::array<Hooks, 5> hooks{{
      {free_, KEL_PICKER_HANDLER(HandleFreeStarted), KEL_PICKER_HANDLER(HandleFreeCompleted),
       TklSignalKey(free_, TKL_OPERATION(TklCommand, SignalPointHovered)), KEL_PICKER_HANDLER(HandleFreeHovered)},
      {centreLine_, KEL_PICKER_HANDLER(HandleCentreLineStarted), KEL_PICKER_HANDLER(HandleCentreLineCompleted),
       TklSignalKey(centreLine_, TKL_OPERATION(TklManagedCommands, SignalInnerPointHovered)),
       KEL_PICKER_HANDLER(HandleCentreLineHovered)},
      {node_, KEL_PICKER_HANDLER(HandleNodeStarted), KEL_PICKER_HANDLER(HandleNodeCompleted),
       TklSignalKey(node_, TKL_OPERATION(TklManagedCommands, SignalInnerPointHovered)),
       KEL_PICKER_HANDLER(HandleNodeHovered)},
      {point_, KEL_PICKER_HANDLER(HandlePointSnapStarted), KEL_PICKER_HANDLER(HandlePointSnapCompleted),
       TklSignalKey(point_, TKL_OPERATION(TklManagedCommands, SignalInnerPointHovered)),
       KEL_PICKER_HANDLER(HandlePointSnapHovered)},
      {face_, KEL_PICKER_HANDLER(HandleFaceStarted), KEL_PICKER_HANDLER(HandleFaceCompleted),
       TklSignalKey(face_, TKL_OPERATION(TklManagedCommands, SignalInnerPointHovered)),
       KEL_PICKER_HANDLER(HandleFaceHovered)},
  }};
  for (const Hooks& hook : hooks) {
    // The start goes to the picker's handler, which passes it back to the child's HandleStarted.
    // The handlers have to keep that forward.
    hook.Child->SetStartedHandler(this, hook.Started);
    hook.Child->ConnectHandler(this, PickerCompletion(hook.Child), hook.Completed);
    hook.Child->ConnectHandler(this, hook.Hover, hook.Hovered);
  }
}

// Results.

void TklModifiedSelect3DPointCommand::SetPoint(const TqmPointRec& point) {
  // Hovering and completion of any child both end up here, so the free select's point also follows
  // the snaps.
  result_ = point;
  if (free_) free_->SetPointCopy(point);
}

void TklModifiedSelect3DPointCommand::SetPickedPart(Partyp* part) {
  // Setting the same part again leaves its observer registration untouched.
  if (part == pickedPart_) return;
  // The old part is released before the pointer is overwritten, since afterwards there would be no
  // way to reach it. Null is accepted and just ends the watch.
  if (pickedPart_) pickedPart_->RemoveDestroyObserver(this);
  pickedPart_ = part;
  if (pickedPart_) pickedPart_->AddDestroyObserver(this);
}

// Follows the same sequence as SetPickedPart: release the old node, store, then watch the new one.
// ObjectDestroyed relies on that registration to clear the pointer.
void TklModifiedSelect3DPointCommand::SetPickedNode(LinkNodetyp* node) {
  if (node == pickedNode_) return;
  if (pickedNode_) pickedNode_->RemoveDestroyObserver(this);
  pickedNode_ = node;
  if (pickedNode_) pickedNode_->AddDestroyObserver(this);
}

// The pointers are cleared directly instead of through the setters, because those would call
// RemoveDestroyObserver on an object that is being destroyed.
void TklModifiedSelect3DPointCommand::ObjectDestroyed(TklEventObject* object) {
  TklManagedCommands::ObjectDestroyed(object);
  if (object == pickedPart_) pickedPart_ = nullptr;
  if (object == pickedNode_) pickedNode_ = nullptr;
}

// Controls and lists.

TklVectorPropertyEdit* TklModifiedSelect3DPointCommand::GetPointEdit() const { return free_->GetPointEdit(); }
// No copy of a control is kept in the picker, so the getters and setters of this group read and
// write the free select itself.
void TklModifiedSelect3DPointCommand::SetPointEdit(TklVectorPropertyEdit* edit) { free_->SetPointEdit(edit); }
TklFloatPropertyEdit* TklModifiedSelect3DPointCommand::GetPlaneEdit() const { return free_->GetPlaneEdit(); }
void TklModifiedSelect3DPointCommand::SetPlaneEdit(TklFloatPropertyEdit* edit) { free_->SetPlaneEdit(edit); }
TklPlatformComboBox* TklModifiedSelect3DPointCommand::GetActivePlaneCombo() const {
  return free_->GetActivePlaneCombo();
}
void TklModifiedSelect3DPointCommand::SetActivePlaneCombo(TklPlatformComboBox* combo) {
  free_->SetActivePlaneCombo(combo);
}
TklDialogForm* TklModifiedSelect3DPointCommand::GetSelectDialogForm() const { return free_->GetDialogForm(); }
void TklModifiedSelect3DPointCommand::SetSelectDialogForm(TklDialogForm* form) { free_->SetDialogForm(form); }

// The type of the free child decides, not relative_. A plain free select has no datum, so the
// answer is the origin in the same form as the initial result_.
TqmPointRec TklModifiedSelect3DPointCommand::GetDatumPoint() const {
  if (auto* relative = dynamic_cast<TklSelectRelative3DPointCommand*>(free_)) return relative->GetDatumPoint();
  return TqmPointRec{0, 0, 0, 1};
}

// The centre-line snap takes the datum in either mode. With a plain free select nothing else
// stores it, and GetDatumPoint goes on answering the origin.
void TklModifiedSelect3DPointCommand::SetDatumPoint(const TqmPointRec& point) {
  if (auto* relative = dynamic_cast<TklSelectRelative3DPointCommand*>(free_)) relative->SetDatumPoint(point);
  centreLine_->SetDatumPoint(point);
}

// Gives null for a plain free select, so callers have to check the result.
TklPlatformComboBox* TklModifiedSelect3DPointCommand::GetDatumCombo() const {
  auto* relative = dynamic_cast<TklSelectRelative3DPointCommand*>(free_);
  return relative ? relative->GetDatumCombo() : nullptr;
}

// Without a relative free select the combo is ignored.
void TklModifiedSelect3DPointCommand::SetDatumCombo(TklPlatformComboBox* combo) {
  if (auto* relative = dynamic_cast<TklSelectRelative3DPointCommand*>(free_)) relative->SetDatumCombo(combo);
}

TklDialogForm* TklModifiedSelect3DPointCommand::GetCentreLineDialogForm() const { return centreLine_->GetDialogForm(); }
void TklModifiedSelect3DPointCommand::SetCentreLineDialogForm(TklDialogForm* form) { centreLine_->SetDialogForm(form); }
TklDialogForm* TklModifiedSelect3DPointCommand::GetNodeDialogForm() const { return node_->GetDialogForm(); }
void TklModifiedSelect3DPointCommand::SetNodeDialogForm(TklDialogForm* form) { node_->SetDialogForm(form); }
TklDialogForm* TklModifiedSelect3DPointCommand::GetPointDialogForm() const { return point_->GetDialogForm(); }
void TklModifiedSelect3DPointCommand::SetPointDialogForm(TklDialogForm* form) { point_->SetDialogForm(form); }
TklDialogForm* TklModifiedSelect3DPointCommand::GetFaceDialogForm() const { return face_->GetDialogForm(); }
void TklModifiedSelect3DPointCommand::SetFaceDialogForm(TklDialogForm* form) { face_->SetDialogForm(form); }

// The snaps' controls.

TklFloatPropertyEdit* TklModifiedSelect3DPointCommand::GetCentreLineEnd1Edit() const { return centreLine_->GetEnd1Edit(); }
void TklModifiedSelect3DPointCommand::SetCentreLineEnd1Edit(TklFloatPropertyEdit* control) { centreLine_->SetEnd1Edit(control); }
TklFloatPropertyEdit* TklModifiedSelect3DPointCommand::GetCentreLineEnd2Edit() const { return centreLine_->GetEnd2Edit(); }
void TklModifiedSelect3DPointCommand::SetCentreLineEnd2Edit(TklFloatPropertyEdit* control) { centreLine_->SetEnd2Edit(control); }
TklPlatformComboBox* TklModifiedSelect3DPointCommand::GetCentreLinePartCombo() const { return centreLine_->GetPartCombo(); }
void TklModifiedSelect3DPointCommand::SetCentreLinePartCombo(TklPlatformComboBox* control) { centreLine_->SetPartCombo(control); }
TklPlatformComboBox* TklModifiedSelect3DPointCommand::GetCentreLineNodeCombo() const { return centreLine_->GetNodeCombo(); }
void TklModifiedSelect3DPointCommand::SetCentreLineNodeCombo(TklPlatformComboBox* control) { centreLine_->SetNodeCombo(control); }
// This is the snap's own point edit, separate from the free select's edit behind GetPointEdit.
TklVectorPropertyEdit* TklModifiedSelect3DPointCommand::GetCentreLinePointEdit() const { return centreLine_->GetPointEdit(); }
void TklModifiedSelect3DPointCommand::SetCentreLinePointEdit(TklVectorPropertyEdit* control) { centreLine_->SetPointEdit(control); }
TklPlatformComboBox* TklModifiedSelect3DPointCommand::GetCentreLineDatumCombo() const { return centreLine_->GetDatumCombo(); }
void TklModifiedSelect3DPointCommand::SetCentreLineDatumCombo(TklPlatformComboBox* control) { centreLine_->SetDatumCombo(control); }
TklPlatformComboBox* TklModifiedSelect3DPointCommand::GetNodePartCombo() const { return node_->GetPartCombo(); }
void TklModifiedSelect3DPointCommand::SetNodePartCombo(TklPlatformComboBox* control) { node_->SetPartCombo(control); }
TklPlatformComboBox* TklModifiedSelect3DPointCommand::GetNodeNodeCombo() const { return node_->GetNodeCombo(); }
void TklModifiedSelect3DPointCommand::SetNodeNodeCombo(TklPlatformComboBox* control) { node_->SetNodeCombo(control); }
TklPlatformComboBox* TklModifiedSelect3DPointCommand::GetFacePartCombo() const { return face_->GetPartCombo(); }
void TklModifiedSelect3DPointCommand::SetFacePartCombo(TklPlatformComboBox* control) { face_->SetPartCombo(control); }
TklPlatformComboBox* TklModifiedSelect3DPointCommand::GetFaceFaceCombo() const { return face_->GetFaceCombo(); }
void TklModifiedSelect3DPointCommand::SetFaceFaceCombo(TklPlatformComboBox* control) { face_->SetFaceCombo(control); }
// The direction combos and value edits from here on belong to the face snap, though their names do
// not say so.
TklPlatformComboBox* TklModifiedSelect3DPointCommand::GetFirstDirectionCombo() const { return face_->GetFirstDirectionCombo(); }
void TklModifiedSelect3DPointCommand::SetFirstDirectionCombo(TklPlatformComboBox* control) { face_->SetFirstDirectionCombo(control); }
TklPlatformComboBox* TklModifiedSelect3DPointCommand::GetSecondDirectionCombo() const { return face_->GetSecondDirectionCombo(); }
void TklModifiedSelect3DPointCommand::SetSecondDirectionCombo(TklPlatformComboBox* control) { face_->SetSecondDirectionCombo(control); }
TklFloatPropertyEdit* TklModifiedSelect3DPointCommand::GetFirstValueEdit() const { return face_->GetFirstValueEdit(); }
void TklModifiedSelect3DPointCommand::SetFirstValueEdit(TklFloatPropertyEdit* control) { face_->SetFirstValueEdit(control); }
TklFloatPropertyEdit* TklModifiedSelect3DPointCommand::GetSecondValueEdit() const { return face_->GetSecondValueEdit(); }
void TklModifiedSelect3DPointCommand::SetSecondValueEdit(TklFloatPropertyEdit* control) { face_->SetSecondValueEdit(control); }
TklFaceListControl* TklModifiedSelect3DPointCommand::GetFaceListControl() const { return face_->GetFaceListControl(); }
void TklModifiedSelect3DPointCommand::SetFaceListControl(TklFaceListControl* control) { face_->SetFaceListControl(control); }

TklFacePolygonEntity* TklModifiedSelect3DPointCommand::GetSnappedFace() const {
  // Tests that the snap is live first, so a face still held from an earlier pick is not reported
  // after switching to another mode.
  return face_->IsActiveOrHasActiveChild() ? face_->GetPickedFaceEntity() : nullptr;
}

// One snap stands for the four, which holds as long as the lists are set through SetSnapParts.
// QueryOperationEnabled counts these parts to decide whether snap requests are available.
TklParts& TklModifiedSelect3DPointCommand::GetSnapParts() const { return centreLine_->GetSnapParts(); }

// The free select is left out: it has no snap parts, only pickable ones.
void TklModifiedSelect3DPointCommand::SetSnapParts(const TklParts& parts) {
  centreLine_->SetSnapParts(parts);
  node_->SetSnapParts(parts);
  point_->SetSnapParts(parts);
  face_->SetSnapParts(parts);
}

TklParts& TklModifiedSelect3DPointCommand::GetPickableParts() const { return centreLine_->GetSecondParts(); }

// The same list goes in under two names: pickable parts for the free select, second parts for the
// snaps. Leaving one child out would let it pick from a different set than the others.
void TklModifiedSelect3DPointCommand::SetPickableParts(const TklParts& parts) {
  free_->SetPickableParts(parts);
  centreLine_->SetSecondParts(parts);
  node_->SetSecondParts(parts);
  point_->SetSecondParts(parts);
  face_->SetSecondParts(parts);
}

// Modes.

void TklModifiedSelect3DPointCommand::Reset() {
  // The base reset runs first so that the enabled flags set below have the last word.
  TklManagedCommands::Reset();
  free_->SetEnabled(true);
  for (TklCommand* snap : std::array<TklCommand*, 4>{centreLine_, node_, point_, face_}) snap->SetEnabled(false);
}

// Acts as a toggle. With the free pick live, a face request turns the free pick off and starts the
// face snap; a second face request finds that snap active and just resets, which brings the free
// pick back.
void TklModifiedSelect3DPointCommand::EnableOnly(TklCommand* child) {
  // The test has to come before Reset, which disables the snaps.
  if (child->IsActiveOrHasActiveChild()) {
    Reset();
  } else {
    Reset();
    free_->SetEnabled(false);
    // Reset has just disabled the child and nothing else here enables it again, so this call must
    // come after Reset.
    child->Reset();
  }
  // Comes last so that the manager refreshes with the new mode in place: the checked state of the
  // snap requests depends on which child is active. Without a manager the switch still happens.
  if (auto* manager = GetCommandDesignManager()) manager->UpdateCommands();
}

// The Activate methods switch unconditionally; the check that the picker is running sits in the
// request handlers below.
void TklModifiedSelect3DPointCommand::ActivateCentreLineMode() { EnableOnly(centreLine_); }
void TklModifiedSelect3DPointCommand::ActivateNodeMode() { EnableOnly(node_); }
void TklModifiedSelect3DPointCommand::ActivatePointMode() { EnableOnly(point_); }
void TklModifiedSelect3DPointCommand::ActivateFaceMode() { EnableOnly(face_); }

// The picker listens for as long as it has its owner, even when it is not running. The activity
// test keeps an idle picker from changing mode and applies to the other three requests too.
void TklModifiedSelect3DPointCommand::HandleCentreLineRequest(TklEventObject*, TklSIGArgs*) {
  if (IsActiveOrHasActiveChild()) ActivateCentreLineMode();
}

void TklModifiedSelect3DPointCommand::HandleNodeRequest(TklEventObject*, TklSIGArgs*) {
  if (IsActiveOrHasActiveChild()) ActivateNodeMode();
}

void TklModifiedSelect3DPointCommand::HandlePointRequest(TklEventObject*, TklSIGArgs*) {
  if (IsActiveOrHasActiveChild()) ActivatePointMode();
}

void TklModifiedSelect3DPointCommand::HandleFaceRequest(TklEventObject*, TklSIGArgs*) {
  if (IsActiveOrHasActiveChild()) ActivateFaceMode();
}

// Connecting and disconnecting share one table, so a signal is removed with the same handler it
// was added with. A null manager is accepted, which lets SetOwner pass on the result of a failed
// cast.
void TklModifiedSelect3DPointCommand::ConnectRequests(TklPartDesignManager* manager, bool connect) {
  if (!manager) return;
  const std::array<std::pair<TklSignalKey, TklHandler>, 4> requests{{
      {TklSignalKey(manager, TKL_OPERATION(TklPartDesignManager, SignalSnapCentreLineRequested)),
       KEL_PICKER_HANDLER(HandleCentreLineRequest)},
      {TklSignalKey(manager, TKL_OPERATION(TklPartDesignManager, SignalSnapNodeRequested)),
       KEL_PICKER_HANDLER(HandleNodeRequest)},
      {TklSignalKey(manager, TKL_OPERATION(TklPartDesignManager, SignalSnapPointRequested)),
       KEL_PICKER_HANDLER(HandlePointRequest)},
      {TklSignalKey(manager, TKL_OPERATION(TklPartDesignManager, SignalSnapFaceRequested)),
       KEL_PICKER_HANDLER(HandleFaceRequest)},
  }};
  for (const auto& [signal, handler] : requests) {
    if (connect) {
      manager->ConnectHandler(this, signal, handler);
    } else {
      manager->DisconnectHandler(this, signal, handler);
    }
  }
}

void TklModifiedSelect3DPointCommand::ListenToSnapRequests(TklPartDesignManager* manager) {
  ConnectRequests(manager, true);
}

// The destructor calls this too, where the virtual call resolves to this class's version and not
// to an override in a derived class.
void TklModifiedSelect3DPointCommand::StopSnapRequests(TklPartDesignManager* manager) {
  ConnectRequests(manager, false);
}

void TklModifiedSelect3DPointCommand::SetOwner(TklDesignManager* owner) {
  // Another class of manager sends no snap requests: the picker then only
  // hears none, rather than failing.
  StopSnapRequests(dynamic_cast<TklPartDesignManager*>(GetOwner()));
  // From here on GetOwner no longer gives the old manager, so its connections had to be dropped
  // above. Stopping first also avoids connecting twice when the same owner is set again.
  TklManagedCommands::SetOwner(owner);
  auto* manager = dynamic_cast<TklPartDesignManager*>(owner);
  ListenToSnapRequests(manager);
  // With a null owner or another class of manager the previous popup menu stays in place.
  if (manager) SetPopupMenu(manager->ActivePointMenu);
}

// A yes from the base wins. Otherwise the picker gives its own answer and still returns true, so a
// key it does not know is reported as disabled.
bool TklModifiedSelect3DPointCommand::QueryOperationEnabled(const std::string& key, bool& enabled) {
  bool inner = false;
  if (TklManagedCommands::QueryOperationEnabled(key, inner) && inner) {
    enabled = true;
    return true;
  }
  // With two snap parts the node request is enabled; with none it is disabled, as there is nothing
  // to snap to. A key outside kPickerRequests is disabled in both cases.
  enabled = GetSnapParts().Count() > 0 && IsPickerRequest(key);
  return true;
}

// Built like QueryOperationEnabled: a yes from the base wins, and the method returns true in
// either case.
bool TklModifiedSelect3DPointCommand::QueryOperationChecked(const std::string& key, bool& checked) {
  bool inner = false;
  if (TklManagedCommands::QueryOperationChecked(key, inner) && inner) {
    checked = true;
    return true;
  }
  // While the face snap is live, its request is checked and the other three are not. During the
  // free pick none of the four is checked.
  checked = (key == TklPartDesignManager::kSnapCentreLineRequest && centreLine_->IsActiveOrHasActiveChild()) ||
            (key == TklPartDesignManager::kSnapNodeRequest && node_->IsActiveOrHasActiveChild()) ||
            (key == TklPartDesignManager::kSnapPointRequest && point_->IsActiveOrHasActiveChild()) ||
            (key == TklPartDesignManager::kSnapFaceRequest && face_->IsActiveOrHasActiveChild());
  return true;
}

// The children's hooks.

void TklModifiedSelect3DPointCommand::Hovered(TklSIGArgs* args) {
  TklSelectEntityPacket* packet = UnpackPickPacket(this, args);
  // Arguments that yield no packet leave the stored point as it was and fire nothing.
  if (!packet) return;
  // Stored before the signal, so a listener that calls GetPoint gets the hovered point. The point
  // is therefore provisional until a child completes.
  SetPoint(packet->GetPickPoint());
  // Fires again with the picker as the second argument, so listeners deal with the picker and need
  // not know which child was hovered.
  SignalInnerPointHovered(TklSIGArgs::TakeTwo(packet, this));
}

void TklModifiedSelect3DPointCommand::HandleFreeStarted(TklEventObject* sender, TklSIGArgs* args) {
  free_->HandleStarted(sender, args);
}

void TklModifiedSelect3DPointCommand::HandleFreeCompleted(TklEventObject*, TklSIGArgs*) {
  // The completion signal alone does not prove that the child has finished, so this test guards
  // the result. The snap handlers open with the same check.
  if (!free_->IsComplete()) return;
  SetPoint(free_->GetPointAsVector());
  SignalFreePointChosen();
}

void TklModifiedSelect3DPointCommand::HandleFreeHovered(TklEventObject*, TklSIGArgs* args) { Hovered(args); }

void TklModifiedSelect3DPointCommand::HandleCentreLineStarted(TklEventObject* sender, TklSIGArgs* args) {
  centreLine_->HandleStarted(sender, args);
}

void TklModifiedSelect3DPointCommand::HandleCentreLineCompleted(TklEventObject*, TklSIGArgs*) {
  if (!centreLine_->IsComplete()) return;
  SetPoint(centreLine_->GetPoint());
  SetPickedNode(centreLine_->GetNode());
  SetPickedPart(centreLine_->GetPart());
  // A centre-line pick fires two signals, the general node signal first and then its own. A
  // listener for chosen nodes hears it as well, and one that handles both signals is called twice
  // for a single pick.
  SignalNodeChosen();
  SignalCentreLinePointChosen();
}

void TklModifiedSelect3DPointCommand::HandleCentreLineHovered(TklEventObject*, TklSIGArgs* args) { Hovered(args); }

void TklModifiedSelect3DPointCommand::HandleNodeStarted(TklEventObject* sender, TklSIGArgs* args) {
  node_->HandleStarted(sender, args);
}

void TklModifiedSelect3DPointCommand::HandleNodeCompleted(TklEventObject*, TklSIGArgs*) {
  if (!node_->IsComplete()) return;
  SetPoint(node_->GetPoint());
  SetPickedNode(node_->GetNode());
  SetPickedPart(node_->GetPart());
  // Fires the node signal alone, which is how a listener can tell a node snap from a centre-line
  // pick.
  SignalNodeChosen();
}

void TklModifiedSelect3DPointCommand::HandleNodeHovered(TklEventObject*, TklSIGArgs* args) { Hovered(args); }

void TklModifiedSelect3DPointCommand::HandlePointSnapStarted(TklEventObject* sender, TklSIGArgs* args) {
  point_->HandleStarted(sender, args);
}

void TklModifiedSelect3DPointCommand::HandlePointSnapCompleted(TklEventObject*, TklSIGArgs*) {
  if (!point_->IsComplete()) return;
  SetPoint(point_->GetPoint());
  SetPickedPart(point_->GetPart());
  // Point and part are stored by now, so a listener can read both from the picker.
  SignalSnapPointChosen();
}

void TklModifiedSelect3DPointCommand::HandlePointSnapHovered(TklEventObject*, TklSIGArgs* args) { Hovered(args); }

void TklModifiedSelect3DPointCommand::HandleFaceStarted(TklEventObject* sender, TklSIGArgs* args) {
  face_->HandleStarted(sender, args);
}

void TklModifiedSelect3DPointCommand::HandleFaceCompleted(TklEventObject*, TklSIGArgs*) {
  if (!face_->IsComplete()) return;
  SetPoint(face_->GetPoint());
  // The face snap supplies no node, so one kept from an earlier snap is dropped and cannot be
  // taken for part of this pick.
  SetPickedNode(nullptr);
  SetPickedPart(face_->GetPart());
  SignalFacePointChosen();
}

void TklModifiedSelect3DPointCommand::HandleFaceHovered(TklEventObject*, TklSIGArgs* args) { Hovered(args); }

// Signals.

#define KEL_PICKER_SIGNAL(Name)                                                                           \
  void TklModifiedSelect3DPointCommand::Name(TklSIGArgs* callerArgs) {                                    \
    FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklModifiedSelect3DPointCommand, Name))); \
  }
// Each line defines one signal method that fires with the picker as its argument. The key is built
// from the same name as the method, so the two cannot drift apart; a new signal needs a line here
// and a declaration in the class.
KEL_PICKER_SIGNAL(SignalFreePointChosen)
KEL_PICKER_SIGNAL(SignalNodeChosen)
KEL_PICKER_SIGNAL(SignalCentreLinePointChosen)
KEL_PICKER_SIGNAL(SignalSnapPointChosen)
KEL_PICKER_SIGNAL(SignalFacePointChosen)
#undef KEL_PICKER_SIGNAL
#undef KEL_PICKER_HANDLER
