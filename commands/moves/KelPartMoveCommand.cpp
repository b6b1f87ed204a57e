/*
 * Moves a list of parts by the transform that a dragged preview has reached when the user picks a
 * target point. The command wraps a point picker and puts the picker's own action and a transform
 * preview into one action set, so both follow the same cursor. The parts come first, then the from
 * node or from point, which sets both the picker's datum and the preview's anchor. A choice in the
 * picker comes back through a handler that records the pick, brings the parts into the target
 * design, applies the preview's matrix and, for a node, may link it to the from node. Objects kept
 * between events are watched for destruction, so their pointers are cleared in time.
 */
#include "commands/moves/KelPartMoveCommand.h"

#include "commands/KelAction.h"
#include "commands/managers/KelDesignManager.h"
#include "commands/actions/KelMarkerActions.h"
#include "commands/selection/KelModifiedSelect3DPoint.h"
#include "drawing/KelEntities.h"
#include "drawing/KelFacePolygonEntity.h"
#include "drawing/KelSelectEntityPacket.h"
#include "foundation/KelText.h"
#include "model/KestAssembly.h"
#include "model/KestLink.h"
#include "model/KestParts.h"

#include <unordered_set>
#include <utility>
#include <vector>

#define KEL_MOVE_HANDLER(Name) TklHandler(this, TKL_OPERATION(TklPartMoveCommand, Name))
// Expands to a use of a local variable called picker, so it compiles only where one is in scope.
#define KEL_PICKER_SIGNAL_OF(Name) TklSignalKey(picker, TKL_OPERATION(TklModifiedSelect3DPointCommand, Name))

namespace {

// Both pointers stay null until RegisterTexts has run, and MoveWording copes with that.
struct MoveTexts {
  TklText* MoveParts = nullptr;
  TklText* SelectToPoint = nullptr;
};

// A function-local static is built on the first call, so the texts do not depend on the
// initialisation order of other globals.
MoveTexts& PartMoveTexts() {
  static MoveTexts texts;
  return texts;
}

std::string MoveWording(const TklText* text, const char* fallback) { return text ? text->GetText() : fallback; }

}  // namespace

void TklPartMoveCommand::RegisterTexts() {
  PartMoveTexts().MoveParts = CurrentTextClass::CreateText("MOVE_PARTS_STR", "Move Parts");
  PartMoveTexts().SelectToPoint = CurrentTextClass::CreateText("SELECT_TO_POINT_STR", "Select To Point");
}

// Only the pointers are dropped here, nothing is deleted. Later wordings fall back to the English
// literals.
void TklPartMoveCommand::ForgetTexts() { PartMoveTexts() = {}; }

std::string TklPartMoveCommand::MovePartsText() { return MoveWording(PartMoveTexts().MoveParts, "Move Parts"); }

// InitMoveCommand runs last because it hands previewEntities_ to the preview action and reaches
// the picker through the wrapper base.
TklPartMoveCommand::TklPartMoveCommand(Assemblytyp* target, std::uint8_t flags)
    : TklWrapperCommand(TklModifiedSelect3DPointCommand::CreateWithoutRestart(true, flags), flags),
      target_(target),
      moveParts_(std::make_unique<TklParts>()),
      previewEntities_(TklEntities::Create()) {
  SetName(MovePartsText());
  InitMoveCommand();
}

TklPartMoveCommand::~TklPartMoveCommand() {
  // Each Watch with a null second argument takes this command off the object's destroy observers.
  // Without it, an object that outlives the command would notify a dead observer.
  Watch(fromNode_, nullptr);
  Watch(pickedPart_, nullptr);
  Watch(pickedNode_, nullptr);
  Watch(snappedFace_, nullptr);
  // The preview action goes with the action set; it only borrowed the group.
  if (preview_) preview_->SetEntities(nullptr);
}

// The parts must be set before the node: SetFromNode looks for the node's part in the common
// design of the moving parts, and with an empty list it would find none and leave the from point
// unset.
std::unique_ptr<TklPartMoveCommand> TklPartMoveCommand::Create(Assemblytyp* target, const TklParts& parts,
                                                               LinkNodetyp* fromNode, std::uint8_t flags) {
  auto command = std::make_unique<TklPartMoveCommand>(target, flags);
  command->SetMoveParts(parts);
  command->SetFromNode(fromNode);
  return command;
}

std::unique_ptr<TklPartMoveCommand> TklPartMoveCommand::CreateFromPoint(Assemblytyp* target, const TklParts& parts,
                                                                        const TqmPointRec& fromPoint,
                                                                        std::uint8_t flags) {
  auto command = std::make_unique<TklPartMoveCommand>(target, flags);
  command->SetMoveParts(parts);
  command->SetFromPoint(fromPoint);
  return command;
}

// The cast holds because the constructor wraps a TklModifiedSelect3DPointCommand and nothing else.
TklModifiedSelect3DPointCommand* TklPartMoveCommand::Picker() const {
  return static_cast<TklModifiedSelect3DPointCommand*>(GetInner());
}

void TklPartMoveCommand::InitMoveCommand() {
  // Linking is on unless a caller switches it off after construction.
  SetOption(kLinkFromNode, true);
  TklModifiedSelect3DPointCommand* picker = Picker();
  picker->SetName(MoveWording(PartMoveTexts().SelectToPoint, "Select To Point"));
  picker->ConnectHandler(this, KEL_PICKER_SIGNAL_OF(SignalFreePointChosen), KEL_MOVE_HANDLER(HandleFreePointChosen));
  // A centre-line pick arrives as a node choice too.
  picker->ConnectHandler(this, KEL_PICKER_SIGNAL_OF(SignalNodeChosen), KEL_MOVE_HANDLER(HandleNodeChosen));
  picker->ConnectHandler(this, KEL_PICKER_SIGNAL_OF(SignalSnapPointChosen), KEL_MOVE_HANDLER(HandleSnapPointChosen));
  picker->ConnectHandler(this, KEL_PICKER_SIGNAL_OF(SignalFacePointChosen), KEL_MOVE_HANDLER(HandleFacePointChosen));
  picker->ConnectHandler(this, TklSignalKey(picker, TKL_OPERATION(TklManagedCommands, SignalInnerPointHovered)),
                         KEL_MOVE_HANDLER(HandlePointHovered));
  auto set = std::make_unique<TklActionSet>();
  // The picker's action is taken out and put into this command's set, since picking and preview
  // have to run side by side. The picker's own slot is then emptied.
  if (std::unique_ptr<TklAction> pickerAction = picker->TakeOwnAction()) set->AddAction(pickerAction.release());
  picker->SetAction(nullptr);
  // The preview follows the drag and borrows the group.
  preview_ = new TklTransformEntityAction(previewEntities_.get(), true, false);
  preview_->ConnectHandler(this, TklSignalKey(preview_, TKL_OPERATION(TklTransformEntityAction, SignalMatrixChanged)),
                           KEL_MOVE_HANDLER(HandlePreviewChanged));
  // The set receives the raw pointer and preview_ stays as a borrowed one, so it can be used only
  // while the set lives.
  set->AddAction(preview_);
  SetOwnAction(std::move(set));
}

// Options are single bits in one byte, and an index outside 0 to 7 is ignored. With options_ at 1,
// switching on index 3 gives 1 | 8 = 9, and switching it off again gives 9 & ~8 = 1.
void TklPartMoveCommand::SetOption(int i, bool on) {
  if (i < 0 || i > 7) return;
  const auto bit = static_cast<std::uint8_t>(1u << i);
  options_ = static_cast<std::uint8_t>(on ? options_ | bit : options_ & ~bit);
}

Assemblytyp* TklPartMoveCommand::MovePartsDesign() const { return moveParts_->CommonOwner(); }

void TklPartMoveCommand::SetMoveParts(const TklParts& parts) {
  // A caller may pass this command's own list, as GetMoveParts-style access allows; clearing it
  // first would then lose the parts.
  if (&parts != moveParts_.get()) {
    moveParts_->Clear();
    // Each part once, without searching the list for every part.
    std::unordered_set<const Partyp*> listed;
    for (int i = 0; i < parts.Count(); ++i) {
      if (listed.insert(parts.GetPart(i)).second) moveParts_->AddPart(parts.GetPart(i));
    }
  }
  // The moving parts are never targets of their own move.
  TklParts others;
  if (target_) {
    std::unordered_set<const Partyp*> moving;
    for (int i = 0; i < moveParts_->Count(); ++i) moving.insert(moveParts_->GetPart(i));
    // Parts in a design are numbered from 1 to PartCount inclusive, while the part lists above
    // count from 0.
    for (int i = 1; i <= target_->PartCount(); ++i) {
      if (!moving.count(target_->GetPart(i))) others.AddPart(target_->GetPart(i));
    }
  }
  // Both lists are replaced on each call, so a caller's own snap or pickable parts must be set
  // after the moving parts. Without a target both lists become empty.
  Picker()->SetSnapParts(others);
  Picker()->SetPickableParts(others);
  RebuildPreview();
}

TklParts& TklPartMoveCommand::GetSnapParts() const { return Picker()->GetSnapParts(); }
void TklPartMoveCommand::SetSnapParts(const TklParts& parts) { Picker()->SetSnapParts(parts); }
TklParts& TklPartMoveCommand::GetPickableParts() const { return Picker()->GetPickableParts(); }
void TklPartMoveCommand::SetPickableParts(const TklParts& parts) { Picker()->SetPickableParts(parts); }

TqmPointRec TklPartMoveCommand::GetFromPoint() const { return Picker()->GetDatumPoint(); }

// The picker's datum and the preview's anchor have to be the same point, otherwise the previewed
// offset would not match the one measured from the datum.
void TklPartMoveCommand::SetFromPoint(const TqmPointRec& point) {
  Picker()->SetDatumPoint(point);
  preview_->HandleAnchorPoint(point);
}

// A null node clears the link source but keeps the from point already set. The point also stays as
// it was when no part of the moving design owns the node, though the node itself is kept.
void TklPartMoveCommand::SetFromNode(LinkNodetyp* node) {
  Watch(fromNode_, node);
  fromNode_ = node;
  if (!node) return;
  TqmPointRec point{};
  if (Partyp* part = FromNodePart(); part && part->GetNodePoint(*node, point)) SetFromPoint(point);
}

// Returns null without a from node, or when the moving parts give no common design.
Partyp* TklPartMoveCommand::FromNodePart() const {
  Assemblytyp* design = MovePartsDesign();
  return fromNode_ && design ? design->PartOwningNode(fromNode_) : nullptr;
}

TqmMatrixRec TklPartMoveCommand::GetPreviewBaseMatrix() const {
  TqmMatrixRec matrix;
  preview_->GetBaseMatrix(matrix);
  return matrix;
}

void TklPartMoveCommand::SetPreviewBaseMatrix(const TqmMatrixRec& matrix) { preview_->SetBaseMatrix(matrix); }

TqmMatrixRec TklPartMoveCommand::GetMoveMatrix() const {
  TqmMatrixRec matrix;
  preview_->GetTransformMatrix(matrix);
  return matrix;
}

// The controls from here on are held by the picker; these methods only forward, so there is no
// second copy to keep in step.
TklDialogForm* TklPartMoveCommand::GetSelectDialogForm() const { return Picker()->GetSelectDialogForm(); }
void TklPartMoveCommand::SetSelectDialogForm(TklDialogForm* form) { Picker()->SetSelectDialogForm(form); }
TklVectorPropertyEdit* TklPartMoveCommand::GetPointEdit() const { return Picker()->GetPointEdit(); }
void TklPartMoveCommand::SetPointEdit(TklVectorPropertyEdit* edit) { Picker()->SetPointEdit(edit); }
TklPlatformComboBox* TklPartMoveCommand::GetActivePlaneCombo() const { return Picker()->GetActivePlaneCombo(); }
void TklPartMoveCommand::SetActivePlaneCombo(TklPlatformComboBox* combo) { Picker()->SetActivePlaneCombo(combo); }
TklFloatPropertyEdit* TklPartMoveCommand::GetPlaneEdit() const { return Picker()->GetPlaneEdit(); }
void TklPartMoveCommand::SetPlaneEdit(TklFloatPropertyEdit* edit) { Picker()->SetPlaneEdit(edit); }
TklPlatformComboBox* TklPartMoveCommand::GetDatumCombo() const { return Picker()->GetDatumCombo(); }
void TklPartMoveCommand::SetDatumCombo(TklPlatformComboBox* combo) { Picker()->SetDatumCombo(combo); }

TklPlatformComboBox* TklPartMoveCommand::GetFirstDirectionCombo() const { return Picker()->GetFirstDirectionCombo(); }
void TklPartMoveCommand::SetFirstDirectionCombo(TklPlatformComboBox* control) { Picker()->SetFirstDirectionCombo(control); }
TklPlatformComboBox* TklPartMoveCommand::GetSecondDirectionCombo() const { return Picker()->GetSecondDirectionCombo(); }
void TklPartMoveCommand::SetSecondDirectionCombo(TklPlatformComboBox* control) { Picker()->SetSecondDirectionCombo(control); }
TklFloatPropertyEdit* TklPartMoveCommand::GetFirstValueEdit() const { return Picker()->GetFirstValueEdit(); }
void TklPartMoveCommand::SetFirstValueEdit(TklFloatPropertyEdit* control) { Picker()->SetFirstValueEdit(control); }
TklFloatPropertyEdit* TklPartMoveCommand::GetSecondValueEdit() const { return Picker()->GetSecondValueEdit(); }
void TklPartMoveCommand::SetSecondValueEdit(TklFloatPropertyEdit* control) { Picker()->SetSecondValueEdit(control); }
TklFaceListControl* TklPartMoveCommand::GetFaceListControl() const { return Picker()->GetFaceListControl(); }
void TklPartMoveCommand::SetFaceListControl(TklFaceListControl* control) { Picker()->SetFaceListControl(control); }

void TklPartMoveCommand::ActivateCentreLineMode() { Picker()->ActivateCentreLineMode(); }
void TklPartMoveCommand::ActivateNodeMode() { Picker()->ActivateNodeMode(); }
void TklPartMoveCommand::ActivatePointMode() { Picker()->ActivatePointMode(); }
void TklPartMoveCommand::ActivateFaceMode() { Picker()->ActivateFaceMode(); }

// Without an owner there is nothing to build entities from, so parts set before SetOwner get their
// preview when SetOwner calls this again.
void TklPartMoveCommand::RebuildPreview() {
  if (!GetOwner()) return;
  previewEntities_->FreeAll();
  // release() passes the new group to previewEntities_, whose FreeAll disposes of it at the next
  // rebuild.
  if (TklOwnedEntity<TklEntities> group = OwnerPartsEntities(*moveParts_)) previewEntities_->Add(group.release());
  preview_->SetEntities(previewEntities_.get());
}

void TklPartMoveCommand::SetOwner(TklDesignManager* owner) {
  // The base must store the owner first, because RebuildPreview reads it through GetOwner.
  TklWrapperCommand::SetOwner(owner);
  if (!owner) return;
  if (Assemblytyp* design = owner->GetDesign()) design->ShowAllSelectedRepresentations();
  owner->RegenerateDisplay();
  RebuildPreview();
}

void TklPartMoveCommand::OnComplete() {
  if (GetOwner()) GetOwner()->RegenerateDisplay();
}

// Does nothing when the parts have no common design, when there is no target, or when they are
// already in it. Otherwise the call is given the whole source design, not the moving list.
void TklPartMoveCommand::TakeOverMoveParts() {
  Assemblytyp* from = MovePartsDesign();
  if (!from || !target_ || from == target_) return;
  target_->MoveAllPartsFrom(*from);
}

void TklPartMoveCommand::ApplyMove() {
  // This option holds back only the transform: the handlers still take the parts over and still
  // link the nodes.
  if (HasOption(kDoNotMove)) return;
  // The matrix is read once before the loop, so every part gets the same transform.
  const TqmMatrixRec matrix = GetMoveMatrix();
  for (int i = 0; i < moveParts_->Count(); ++i) moveParts_->GetPart(i)->ApplyMatrix(matrix);
}

// Each Watch comes before its assignment because it needs the old pointer to stop observing it.
void TklPartMoveCommand::TakePick() {
  TklModifiedSelect3DPointCommand* picker = Picker();
  Watch(pickedPart_, picker->GetPickedPart());
  pickedPart_ = picker->GetPickedPart();
  toPoint_ = picker->GetPoint();
  Watch(pickedNode_, picker->GetPickedNode());
  pickedNode_ = picker->GetPickedNode();
}

void TklPartMoveCommand::HandleFreePointChosen(TklEventObject*, TklSIGArgs*) {
  toPoint_ = Picker()->GetPoint();
  TakeOverMoveParts();
  ApplyMove();
}

// The link comes last, when the parts are already in the target design and at their new position.
void TklPartMoveCommand::HandleNodeChosen(TklEventObject*, TklSIGArgs*) {
  TakePick();
  TakeOverMoveParts();
  ApplyMove();
  // A command created from a point has no from node, so it moves the parts without linking.
  if (fromNode_ && pickedNode_ && pickedPart_ && HasOption(kLinkFromNode)) {
    (void)pickedPart_->LinkNodeObjects(pickedNode_, fromNode_);
  }
}

void TklPartMoveCommand::HandleSnapPointChosen(TklEventObject*, TklSIGArgs*) {
  TakePick();
  TakeOverMoveParts();
  ApplyMove();
}

void TklPartMoveCommand::HandleFacePointChosen(TklEventObject*, TklSIGArgs*) {
  TakePick();
  TklFacePolygonEntity* face = Picker()->GetSnappedFace();
  Watch(snappedFace_, face);
  snappedFace_ = face;
  TakeOverMoveParts();
  ApplyMove();
}

// toPoint_ follows the cursor here, so before a choice it holds the last hovered point. Without a
// packet the signal goes out with empty arguments.
void TklPartMoveCommand::HandlePointHovered(TklEventObject*, TklSIGArgs* args) {
  toPoint_ = Picker()->GetPoint();
  TklSelectEntityPacket* packet = UnpackPickPacket(this, args);
  SignalMovePointHovered(packet ? TklSIGArgs::TakeOne(packet) : nullptr);
}

void TklPartMoveCommand::HandlePreviewChanged(TklEventObject*, TklSIGArgs*) {
  SignalMovePreviewChanged(TklSIGArgs::TakeOne(preview_));
}

// Null arguments are replaced by an empty set, so listeners are fired in either case.
void TklPartMoveCommand::SignalMovePointHovered(TklSIGArgs* callerArgs) {
  Fire(callerArgs ? callerArgs : TklSIGArgs::TakeEmpty(),
       TklSignalKey(this, TKL_OPERATION(TklPartMoveCommand, SignalMovePointHovered)));
}

void TklPartMoveCommand::SignalMovePreviewChanged(TklSIGArgs* callerArgs) {
  Fire(callerArgs ? callerArgs : TklSIGArgs::TakeEmpty(),
       TklSignalKey(this, TKL_OPERATION(TklPartMoveCommand, SignalMovePreviewChanged)));
}

// Moves the destroy observation from one object to another. Either may be null, and the same
// object twice leaves the registration untouched.
void TklPartMoveCommand::Watch(TklEventObject* old, TklEventObject* object) {
  if (old == object) return;
  if (old) old->RemoveDestroyObserver(this);
  if (object) object->AddDestroyObserver(this);
}

void TklPartMoveCommand::ObjectDestroyed(TklEventObject* object) {
  // Each field is tested on its own, without else, so an object held in several of them is cleared
  // from all.
  TklWrapperCommand::ObjectDestroyed(object);
  if (object == fromNode_) fromNode_ = nullptr;
  if (object == pickedPart_) pickedPart_ = nullptr;
  if (object == pickedNode_) pickedNode_ = nullptr;
  if (object == snappedFace_) snappedFace_ = nullptr;
}

#undef KEL_MOVE_HANDLER
#undef KEL_PICKER_SIGNAL_OF
