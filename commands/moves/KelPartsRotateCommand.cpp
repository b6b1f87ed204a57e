/*
 * Turns a set of parts about an axis by an angle, both taken from a modal dialog step. The
 * constructor copies the selection, works out how it is joined to the rest of the design, and
 * offers only the choices that make sense for it. When the dialog confirms, ApplyRotation reads
 * the choices back and derives the parts, then the origin, then the axis, and applies one matrix
 * to the parts. The dialog step reports through signals, so it needs no knowledge of the command
 * that handles them.
 */
#include "commands/moves/KelPartsRotateCommand.h"

#include "model/KestAssembly.h"
#include "model/KestLink.h"
#include "model/KestParts.h"

#include <numbers>

namespace {

TqmPointRec CentreOfRotateParts(const TklParts& parts) { return parts.GetExtents().GetExtentsBoxCentre(); }

}  // namespace

TklPartsRotateCommand::TklPartsRotateCommand(Assemblytyp* design, std::uint8_t connectFlags, Partyp* referencePart,
                                             const TklParts& selectedParts)
    : TklManagedCommands(connectFlags),
      design_(design),
      referencePart_(referencePart),
      selected_(std::make_unique<TklParts>()),
      attachments_(std::make_unique<TklLinkNodesSet>()),
      rotation_(std::make_unique<TklParts>()) {
  SetHint("RotatingObjects");
  SetEscapable(true);
  for (int i = 0; i < selectedParts.Count(); ++i) selected_->AddPart(selectedParts.GetPart(i));
  // Must run before the option sets are built, since attachable_ decides below whether the
  // selection may be turned alone.
  FindAttachment();
  auto form = std::make_unique<TklRotateFormCommand>(connectFlags);
  // The plain pointer is taken while form still owns the step; AddChild at the end moves the
  // ownership away.
  formCommand_ = form.get();
  const bool anySelected = !selected_->IsEmpty();
  // Each option number is a bit position: X, Y and Z give 2 + 4 + 8 = 14, and a reference part
  // adds 16 to make 30.
  TklRotateOptionSet axes = RotateOptions({kRotateXAxis, kRotateYAxis, kRotateZAxis});
  if (referencePart_) axes |= RotateOptions({kRotateSelectedAxis});
  TklRotateOptionSet objects = RotateOptions({kRotateAll});
  if (anySelected) objects |= RotateOptions({kRotateLinked});
  if (anySelected && attachable_) objects |= RotateOptions({kRotateSelected});
  TklRotateOptionSet origins = RotateOptions({kRotateWorld, kRotateMidDesign, kRotateMidRotationParts});
  if (anySelected) origins |= RotateOptions({kRotateMidSelected});
  formCommand_->SetAxisOptions(axes);
  formCommand_->SetObjectOptions(objects);
  formCommand_->SetOriginOptions(origins);
  formCommand_->ConnectHandler(
      this, TklSignalKey(formCommand_, TKL_OPERATION(TklRotateFormCommand, SignalConfirmed)),
      TklHandler(this, TKL_OPERATION(TklPartsRotateCommand, ApplyRotation)));
  formCommand_->ConnectHandler(
      this, TklSignalKey(formCommand_, TKL_OPERATION(TklRotateFormCommand, SignalFormChanged)),
      TklHandler(this, TKL_OPERATION(TklPartsRotateCommand, HandleFormChanged)));
  AddChild(std::move(form));
}

TklPartsRotateCommand::~TklPartsRotateCommand() = default;

void TklPartsRotateCommand::FindAttachment() {
  attachable_ = false;
  singleAttachment_ = nullptr;
  attachments_ = std::make_unique<TklLinkNodesSet>();
  if (!design_) return;
  design_->CollectBoundaryNodeSets(*selected_, *attachments_);
  // No boundary set means the selection is free and one may act as a pivot; two or more rule out
  // turning it alone. Without a design the answer stays false.
  attachable_ = attachments_->Count() < 2;
  if (attachments_->Count() == 1) {
    singleAttachment_ = attachments_->GetNodes(0);
    // A single set spread over several points cannot serve as a pivot, though singleAttachment_
    // stays set.
    if (!design_->IsNodeSetAtOnePoint(*singleAttachment_)) attachable_ = false;
  }
}

void TklPartsRotateCommand::CollectRotationParts() {
  // Starting from an empty list keeps a repeated call from adding to the parts of the last one.
  rotation_->Clear();
  if (!design_) return;
  switch (formCommand_->GetObjectOption()) {
    case kRotateAll:
      design_->AddAllPartsTo(*rotation_);
      break;
    case kRotateSelected:
      for (int i = 0; i < selected_->Count(); ++i) rotation_->AddPart(selected_->GetPart(i));
      break;
    case kRotateLinked:
      for (int i = 0; i < selected_->Count(); ++i) rotation_->AddPart(selected_->GetPart(i));
      // The closures grow from the parts already in the list, so the selection has to be added
      // first.
      design_->AddLinkClosuresOfList(*rotation_);
      break;
    default:
      break;
  }
}

TqmPointRec TklPartsRotateCommand::OriginFromOption(int option) {
  switch (option) {
    case kRotateMidSelected:
      return CentreOfRotateParts(*selected_);
    case kRotateMidDesign:
      return design_ ? design_->GetCentre() : TqmPointRec{0, 0, 0, 1};
    case kRotateMidRotationParts:
      return CentreOfRotateParts(*rotation_);
    default:
      return TqmPointRec{0, 0, 0, 1};
  }
}

void TklPartsRotateCommand::ComputeOrigin() {
  origin_ = TqmPointRec{0, 0, 0, 1};
  TqmPointRec point{};
  // The selection alone turns about its one connection point, so its link
  // stays whole whatever origin the dialog shows.
  if (formCommand_->GetObjectOption() == kRotateSelected && singleAttachment_ && design_ &&
      design_->GetNodeSetPoint(*singleAttachment_, point)) {
    origin_ = point;
    return;
  }
  // Also reached when the single attachment yields no point; the dialog's origin then applies.
  origin_ = OriginFromOption(formCommand_->GetOriginOption());
}

void TklPartsRotateCommand::ComputeAxis() {
  const int option = formCommand_->GetAxisOption();
  // The reference part fills axis_ itself, so origin_ plays no role here. If it cannot, the code
  // goes on with the X direction through origin_.
  if (option == kRotateSelectedAxis && referencePart_ && referencePart_->GetAxisFrame(axis_)) return;
  TqmVectorRec direction{1, 0, 0, 0};
  if (option == kRotateYAxis) direction = TqmVectorRec{0, 1, 0, 0};
  if (option == kRotateZAxis) direction = TqmVectorRec{0, 0, 1, 0};
  axis_.MakeFromVector(origin_, direction);
}

// The order matters: the origin may be the centre of the collected parts, and the axis is laid
// through the origin.
void TklPartsRotateCommand::PrepareRotation() {
  CollectRotationParts();
  ComputeOrigin();
  ComputeAxis();
}

void TklPartsRotateCommand::ApplyRotation(TklEventObject*, TklSIGArgs*) {
  PrepareRotation();
  // The dialog gives degrees and the matrix takes radians: 90 becomes 90 * pi / 180, about 1.571.
  const TqmMatrixRec rotation = axis_.RotationAbout(formCommand_->GetAngle() * std::numbers::pi / 180.0);
  rotation_->ApplyMatrixToAll(rotation);
  if (design_) design_->ShowAllSelectedRepresentations();
}

void TklPartsRotateCommand::HandleFormChanged(TklEventObject*, TklSIGArgs*) { UpdatePreview(); }

void TklRotateFormCommand::HandleFormChanged(TklEventObject*, TklSIGArgs*) { SignalFormChanged(); }

// The key must name the same sender and method as the one connected in the TklPartsRotateCommand
// constructor, or ApplyRotation is not reached.
void TklRotateFormCommand::SignalConfirmed(TklSIGArgs* callerArgs) {
  FireNoArgs(callerArgs, TklSignalKey(this, TKL_OPERATION(TklRotateFormCommand, SignalConfirmed)));
}

void TklRotateFormCommand::SignalFormChanged(TklSIGArgs* callerArgs) {
  FireNoArgs(callerArgs, TklSignalKey(this, TKL_OPERATION(TklRotateFormCommand, SignalFormChanged)));
}
