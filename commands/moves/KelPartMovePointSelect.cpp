/*
 * Builds a two-pick move from two child commands: a point picker for the from-point and a move
 * command that previews the parts and takes the to-point. When the picker completes,
 * HandleFromPointPicked hands the point and any picked node to the move, and from then on the
 * move's preview signal is passed on as this command's own. The derived commands change one stage
 * each: unlinking cuts links after the move, duplicating swaps in cloned parts at the from-pick,
 * and the layout move turns the preview matrix. Both children are owned through AddChild and used
 * here through plain pointers, so most accessors simply forward to one of them.
 */
#include "commands/moves/KelPartMovePointSelect.h"

#include "commands/managers/KelDesignManager.h"
#include "commands/actions/KelMarkerActions.h"
#include "commands/selection/KelModifiedSelect3DPoint.h"
#include "commands/moves/KelPartMoveCommand.h"
#include "foundation/KelText.h"
#include "model/KestAssembly.h"
#include "model/KestLink.h"
#include "model/KestParts.h"

#include <numbers>
#include <utility>

#define KEL_BY_POINT_HANDLER(Class, Name) TklHandler(this, TKL_OPERATION(Class, Name))

namespace {

// The pointers are null before RegisterTexts and again after ForgetTexts, so reading them goes
// through ByPointWording.
struct ByPointTexts {
  TklText* SelectFromPoint = nullptr;
  TklText* UnlinkAndMove = nullptr;
  TklText* DuplicateParts = nullptr;
};

ByPointTexts& MovePointTexts() {
  static ByPointTexts texts;
  return texts;
}

// Falls back to the fixed English wording while no text is registered, so a command built then
// still gets a name.
std::string ByPointWording(const TklText* text, const char* fallback) { return text ? text->GetText() : fallback; }

}  // namespace

void TklPartMovePointSelectCommand::RegisterTexts() {
  MovePointTexts().SelectFromPoint = CurrentTextClass::CreateText("SELECT_FROM_POINT_STR", "Select From Point");
  MovePointTexts().UnlinkAndMove = CurrentTextClass::CreateText("UNLINK_AND_MOVE_PARTS_STR", "Unlink and Move Parts");
  MovePointTexts().DuplicateParts = CurrentTextClass::CreateText("DUPLICATE_PARTS_STR", "Duplicate Parts");
}

std::string TklPartMovePointSelectCommand::DuplicatePartsText() {
  return ByPointWording(MovePointTexts().DuplicateParts, "Duplicate Parts");
}

// Nulls the three pointers without deleting the texts; wordings asked for later use the fallbacks.
void TklPartMovePointSelectCommand::ForgetTexts() { MovePointTexts() = {}; }

// Both children are fully wired before AddChild takes them over. The plain pointers are taken
// first, because the unique pointers are empty once moved from.
TklPartMovePointSelectCommand::TklPartMovePointSelectCommand(int mode, Assemblytyp* design, const TklParts& parts,
                                                             std::uint8_t flags)
    : TklManagedCommands(flags), design_(design) {
  SetEscapable(true);
  SetName(TklPartMoveCommand::MovePartsText());
  auto picker = TklModifiedSelect3DPointCommand::Create(false, flags);
  fromPicker_ = picker.get();
  fromPicker_->SetName(ByPointWording(MovePointTexts().SelectFromPoint, "Select From Point"));
  // Needs fromPicker_ to be set already, just as BuildToDialog further down needs move_.
  BuildFromDialog();
  fromPicker_->ConnectHandler(this,
                              TklSignalKey(fromPicker_, TKL_OPERATION(TklCommand, SignalCompletionChanged)),
                              KEL_BY_POINT_HANDLER(TklPartMovePointSelectCommand, HandleFromPointPicked));
  // The from-point may snap only to the parts being moved; SetOwner later makes the whole design
  // pickable, which is a separate list.
  fromPicker_->SetSnapParts(parts);
  // At most one of the three tests holds. With kFreeMode none does, and the picker keeps the state
  // it was created in.
  if (mode == kPointMode) fromPicker_->ActivatePointMode();
  if (mode == kNodeMode) fromPicker_->ActivateNodeMode();
  if (mode == kCentreLineMode) fromPicker_->ActivateCentreLineMode();
  // The origin is only a placeholder: the real from-point arrives in HandleFromPointPicked.
  auto move = TklPartMoveCommand::CreateFromPoint(design, parts, TqmPointRec{0, 0, 0, 1}, flags);
  move_ = move.get();
  move_->ConnectHandler(this, TklSignalKey(move_, TKL_OPERATION(TklPartMoveCommand, SignalMovePreviewChanged)),
                        KEL_BY_POINT_HANDLER(TklPartMovePointSelectCommand, HandleMovePreviewChanged));
  BuildToDialog();
  SetMoveParts(parts);
  // The from-picker, added last, runs first.
  AddChild(std::move(move));
  AddChild(std::move(picker));
}

TklPartMovePointSelectCommand::~TklPartMovePointSelectCommand() = default;

// The from-values come from the picker, not from the move. In a duplicating command GetFromNode
// therefore gives the node picked on the source part, while the move holds its counterpart on the
// copy.
TqmPointRec TklPartMovePointSelectCommand::GetFromPoint() const { return fromPicker_->GetPoint(); }
LinkNodetyp* TklPartMovePointSelectCommand::GetFromNode() const { return fromPicker_->GetPickedNode(); }
Partyp* TklPartMovePointSelectCommand::GetFromPart() const { return fromPicker_->GetPickedPart(); }
TqmPointRec TklPartMovePointSelectCommand::GetToPoint() const { return move_->GetToPoint(); }
TqmMatrixRec TklPartMovePointSelectCommand::GetMoveMatrix() const { return move_->GetMoveMatrix(); }
// In a duplicating command these are the source parts up to the from-pick and the copies after it,
// because MoveCopiesInstead replaces the move's list.
const TklParts& TklPartMovePointSelectCommand::GetMoveParts() const { return move_->GetMoveParts(); }
void TklPartMovePointSelectCommand::SetMoveParts(const TklParts& parts) { move_->SetMoveParts(parts); }
TklParts& TklPartMovePointSelectCommand::GetSnapParts() const { return fromPicker_->GetSnapParts(); }
void TklPartMovePointSelectCommand::SetSnapParts(const TklParts& parts) { fromPicker_->SetSnapParts(parts); }

// None of these accessors keeps a control here. Those with Move in their name reach the move
// command, the others the from-picker, so the two picks can show separate dialogs.
TklDialogForm* TklPartMovePointSelectCommand::GetSelectDialogForm() const { return fromPicker_->GetSelectDialogForm(); }
void TklPartMovePointSelectCommand::SetSelectDialogForm(TklDialogForm* form) { fromPicker_->SetSelectDialogForm(form); }
TklVectorPropertyEdit* TklPartMovePointSelectCommand::GetPointEdit() const { return fromPicker_->GetPointEdit(); }
void TklPartMovePointSelectCommand::SetPointEdit(TklVectorPropertyEdit* edit) { fromPicker_->SetPointEdit(edit); }
TklPlatformComboBox* TklPartMovePointSelectCommand::GetActivePlaneCombo() const {
  return fromPicker_->GetActivePlaneCombo();
}
void TklPartMovePointSelectCommand::SetActivePlaneCombo(TklPlatformComboBox* combo) {
  fromPicker_->SetActivePlaneCombo(combo);
}
TklFloatPropertyEdit* TklPartMovePointSelectCommand::GetPlaneEdit() const { return fromPicker_->GetPlaneEdit(); }
void TklPartMovePointSelectCommand::SetPlaneEdit(TklFloatPropertyEdit* edit) { fromPicker_->SetPlaneEdit(edit); }
TklDialogForm* TklPartMovePointSelectCommand::GetMoveDialogForm() const { return move_->GetSelectDialogForm(); }
void TklPartMovePointSelectCommand::SetMoveDialogForm(TklDialogForm* form) { move_->SetSelectDialogForm(form); }
TklVectorPropertyEdit* TklPartMovePointSelectCommand::GetMovePointEdit() const { return move_->GetPointEdit(); }
void TklPartMovePointSelectCommand::SetMovePointEdit(TklVectorPropertyEdit* edit) { move_->SetPointEdit(edit); }
TklPlatformComboBox* TklPartMovePointSelectCommand::GetMoveActivePlaneCombo() const {
  return move_->GetActivePlaneCombo();
}
void TklPartMovePointSelectCommand::SetMoveActivePlaneCombo(TklPlatformComboBox* combo) {
  move_->SetActivePlaneCombo(combo);
}
TklFloatPropertyEdit* TklPartMovePointSelectCommand::GetMovePlaneEdit() const { return move_->GetPlaneEdit(); }
void TklPartMovePointSelectCommand::SetMovePlaneEdit(TklFloatPropertyEdit* edit) { move_->SetPlaneEdit(edit); }
TklPlatformComboBox* TklPartMovePointSelectCommand::GetMoveDatumCombo() const { return move_->GetDatumCombo(); }
void TklPartMovePointSelectCommand::SetMoveDatumCombo(TklPlatformComboBox* combo) { move_->SetDatumCombo(combo); }

// Runs on every change of the picker's completion, hence the test: a change that leaves it
// incomplete must not anchor the move. The node is set after the point because a node shifts the
// from-point to its own position and has to have the last word.
void TklPartMovePointSelectCommand::HandleFromPointPicked(TklEventObject*, TklSIGArgs*) {
  if (!fromPicker_->IsComplete()) return;
  // The move's own parts again, which renews its snap and pickable lists.
  move_->SetMoveParts(move_->GetMoveParts());
  move_->SetFromPoint(fromPicker_->GetPoint());
  move_->SetFromNode(fromPicker_->GetPickedNode());
}

// Repeats the child's signal under this command's key, so listeners, the layout move among them,
// connect here and need not know the inner move.
void TklPartMovePointSelectCommand::HandleMovePreviewChanged(TklEventObject*, TklSIGArgs*) {
  SignalMovePreviewChanged();
}

void TklPartMovePointSelectCommand::SignalMovePreviewChanged(TklSIGArgs* callerArgs) {
  // The argument is the move's preview action, which lets a listener read or replace the matrix
  // about to be shown.
  FireOneArg(move_->PreviewAction(), callerArgs,
             TklSignalKey(this, TKL_OPERATION(TklPartMovePointSelectCommand, SignalMovePreviewChanged)));
}

// A null owner means detaching, and then only the base class has work to do. Otherwise the design
// comes from the owner rather than from design_, and all its parts become pickable for the
// from-point.
void TklPartMovePointSelectCommand::SetOwner(TklDesignManager* owner) {
  TklManagedCommands::SetOwner(owner);
  if (!owner) return;
  if (Assemblytyp* design = owner->GetDesign()) {
    design->ShowAllSelectedRepresentations();
    owner->RegenerateDisplay();
    TklParts all;
    design->AddAllPartsTo(all);
    fromPicker_->SetPickableParts(all);
  }
}

// Changes nothing in the design; it only redraws what the child commands left there.
void TklPartMovePointSelectCommand::OnComplete() {
  if (GetOwner()) GetOwner()->RegenerateDisplay();
}

// Unlink and move.

TklPartUnlinkPointSelectCommand::TklPartUnlinkPointSelectCommand(Assemblytyp* design, const TklParts& parts,
                                                                 std::uint8_t flags)
    : TklPartMovePointSelectCommand(kNodeMode, design, parts, flags) {
  // Replaces the name given by the base constructor, which has already run.
  SetName(ByPointWording(MovePointTexts().UnlinkAndMove, "Unlink and Move Parts"));
}

// The order matters: neighbours are found through the links, so they must be collected before the
// links are cut. If moved part A is linked to B and C, shown grows from A to A, B and C; then A
// loses both links and all three are displayed again.
void TklPartUnlinkPointSelectCommand::OnComplete() {
  Assemblytyp* design = GetDesign();
  if (design) {
    // Their neighbours of now, after the move, show again too.
    TklParts shown;
    const TklParts& moved = GetMoveParts();
    // A separate list is filled because adding the neighbours to the moved parts would make them
    // count as moved, and their links would survive the cut.
    for (int i = 0; i < moved.Count(); ++i) shown.AddPart(moved.GetPart(i));
    design->AddDirectLinksOfList(shown);
    // Also the link the move may have just made at the to-point goes.
    design->UnlinkListFromOthers(moved);
    shown.ShowAllSelectedRepresentations();
  }
  if (GetOwner()) GetOwner()->RegenerateDisplay();
}

// Duplicate.

TklPartDuplicates::TklPartDuplicates(Assemblytyp* source) : source_(source), parts_(std::make_unique<TklParts>()) {}

// The list goes first, since it refers to parts of the design released after it.
TklPartDuplicates::~TklPartDuplicates() {
  parts_.reset();
  duplicate_.reset();
}

// Takes the place of the plain from-pick handling in both duplicating commands. The clone is made
// from the move's current list before that list is replaced, and the copies are then set on the
// move along with the point and node, so the sources are never handed over.
void TklPartDuplicates::MoveCopiesInstead(TklPartMovePointSelectCommand& command) {
  TklModifiedSelect3DPointCommand* picker = command.FromPicker();
  if (!picker->IsComplete() || !source_) return;
  // Copies with their mutual links and the same IDs; the move gives them
  // new ones when the design takes them over.
  duplicate_ = source_->CloneKeepingOnly(command.MoveCommand()->GetMoveParts());
  parts_->Clear();
  duplicate_->AddAllPartsTo(*parts_);
  fromNode_ = nullptr;
  // The picked node belongs to a source part, so its counterpart in the clone is looked up. A free
  // pick, or a node the source design does not own, leaves fromNode_ null and the copies move from
  // the bare point.
  if (LinkNodetyp* node = picker->GetPickedNode(); node && source_->OwnsNode(node)) {
    fromNode_ = source_->CorrespondingNodeIn(*node, *duplicate_);
  }
  command.MoveCommand()->SetMoveParts(*parts_);
  command.MoveCommand()->SetFromPoint(picker->GetPoint());
  command.MoveCommand()->SetFromNode(fromNode_);
}

TklPartDuplicatePointSelectCommand::TklPartDuplicatePointSelectCommand(int mode, Assemblytyp* design,
                                                                       const TklParts& parts, std::uint8_t flags)
    : TklPartMovePointSelectCommand(mode, design, parts, flags), duplicates_(design) {
  // The status bar names the command the user chose; the copies then move.
  SetName(DuplicatePartsText());
}

TklPartDuplicatePointSelectCommand::~TklPartDuplicatePointSelectCommand() = default;

// Leaves out the base handling on purpose: that would anchor the source parts, not the copies.
void TklPartDuplicatePointSelectCommand::HandleFromPointPicked(TklEventObject*, TklSIGArgs*) {
  duplicates_.MoveCopiesInstead(*this);
}

void TklPartDuplicatePointSelectCommand::OnComplete() {
  if (GetOwner()) GetOwner()->RegenerateDisplay();
}

// Layout move.

TklLayoutPartMovePointSelectCommand::TklLayoutPartMovePointSelectCommand(Assemblytyp* design, std::uint8_t flags,
                                                                         const TklParts& parts)
    : TklPartMovePointSelectCommand(kFreeMode, design, parts, flags), increment_(5.0 * std::numbers::pi / 180.0) {
  // The command listens to its own signal, so the turn is applied again each time the move reports
  // a new preview. The increment is held in radians: 5 degrees is about 0.0873.
  ConnectHandler(this, TklSignalKey(this, TKL_OPERATION(TklPartMovePointSelectCommand, SignalMovePreviewChanged)),
                 KEL_BY_POINT_HANDLER(TklLayoutPartMovePointSelectCommand, ApplyLayoutAngle));
  BuildLayoutDialog();
}

// Clockwise is negative. The angle adds up without wrapping: two presses from zero at the starting
// increment give -10 degrees, about -0.1745 radians.
void TklLayoutPartMovePointSelectCommand::TurnClockwise(TklPlatformComponent*, TklPlatformEventArgs&) {
  angle_ -= increment_;
  ShowAngle();
}

void TklLayoutPartMovePointSelectCommand::TurnAnticlockwise(TklPlatformComponent*, TklPlatformEventArgs&) {
  angle_ += increment_;
  ShowAngle();
}

// Adds the turn to the preview's move. angle_ is the whole turn, not the last step, so the matrix
// read here must be the unturned move; applied twice to one matrix, 10 degrees would become 20.
void TklLayoutPartMovePointSelectCommand::ApplyLayoutAngle(TklEventObject*, TklSIGArgs*) {
  TklTransformEntityAction* preview = MoveCommand()->PreviewAction();
  TqmLineRec vertical{};
  // The cursor's point is the to-point the pick will take.
  vertical.MakeFromVector(preview->GetCurrentPoint(), TqmVectorRec{0, 0, 1, 0});
  TqmMatrixRec matrix;
  preview->GetTransformMatrix(matrix);
  // The turn follows the move. Its axis runs through the cursor's point, so that point stays where
  // it is and the parts swing around it; in the reverse order the turn would act on the parts
  // before they had been moved there.
  preview->SetTransformMatrix(matrix.Multiply(vertical.RotationAbout(angle_)));
}

#undef KEL_BY_POINT_HANDLER

// Layout duplicate.

TklLayoutPartDuplicatePointSelectCommand::TklLayoutPartDuplicatePointSelectCommand(Assemblytyp* design,
                                                                                   std::uint8_t flags,
                                                                                   const TklParts& parts)
    : TklLayoutPartMovePointSelectCommand(design, flags, parts), duplicates_(design) {
  // Overrides the name inherited from the layout move's construction.
  SetName(DuplicatePartsText());
}

TklLayoutPartDuplicatePointSelectCommand::~TklLayoutPartDuplicatePointSelectCommand() = default;

// Only the from-pick differs from the layout move. The copies' preview still passes through
// ApplyLayoutAngle, so they can be turned in the same way.
void TklLayoutPartDuplicatePointSelectCommand::HandleFromPointPicked(TklEventObject*, TklSIGArgs*) {
  duplicates_.MoveCopiesInstead(*this);
}
