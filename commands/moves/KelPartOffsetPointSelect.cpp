/*
 * Moves a part along the line joining it to a linked neighbour, so that a chosen distance
 * separates their nodes. The first child picks the neighbour as datum; HandleDatumPartPicked then
 * works out the axis, gives the second child the parts to move and confines its cursor to that
 * axis. Hovering turns the cursor's position into an offset for the display and the dimension
 * line, while ApplyOffset goes the other way and turns a given offset into an accepted point.
 * Parts and nodes are watched for destruction, and the axis is derived afresh from them whenever
 * an offset is needed.
 */
#include "commands/moves/KelPartOffsetPointSelect.h"

#include "commands/modifiers/Kel3DLineModifier.h"
#include "commands/managers/KelDesignManager.h"
#include "commands/actions/KelMarkerActions.h"
#include "commands/modifiers/KelModify3DDistanceNode.h"
#include "commands/managers/KelPartDesignManager.h"
#include "commands/moves/KelPartMoveCommand.h"
#include "commands/snaps/KelSnapPartCommand.h"
#include "drawing/KelSelectEntityPacket.h"
#include "drawing/KelVectorHolders.h"
#include "model/KestAssembly.h"
#include "model/KestLink.h"
#include "model/KestParts.h"

#include <utility>

#define KEL_OFFSET_HANDLER(Name) TklHandler(this, TKL_OPERATION(TklPartOffsetPointSelectCommand, Name))

namespace {

// The distance the datum modifier holds until a value is typed or fixed.
constexpr double kOffsetStartDistance = 500.0;

// Compares the text of the key, not its address. These are the snaps that the command switches off
// while it is active.
bool IsOffsetRefusedRequest(const std::string& key) {
  for (const char* request :
       {TklPartDesignManager::kSnapCentreLineRequest, TklPartDesignManager::kSnapNodeRequest,
        TklPartDesignManager::kSnapPointRequest, TklPartDesignManager::kAxisSnapRequest,
        TklPartDesignManager::kAngleSnapRequest, TklPartDesignManager::kPerpendicularSnapRequest,
        TklPartDesignManager::kAlignLinkedSnapRequest}) {
    if (key == request) return true;
  }
  return false;
}

}  // namespace

// SetDragPart runs before either child exists, so nothing it calls may rely on partPicker_ or
// offsetMove_ at that stage. A null drag part is accepted: the snap list and the moving list stay
// empty and the move gets no target design.
TklPartOffsetPointSelectCommand::TklPartOffsetPointSelectCommand(Partyp* dragPart, std::uint8_t flags)
    : TklManagedCommands(flags), offsetPoint_(std::make_unique<TqmContainedPoint>(TqmPointRec{0, 0, 0, 1})) {
  axisLine_.SetDefault();
  SetEscapable(true);
  SetName(OffsetPartText());
  SetDragPart(dragPart);
  auto picker = std::make_unique<TklSnapPartCommand>(flags);
  partPicker_ = picker.get();
  TklParts neighbours;
  if (dragPart) {
    TklParts self;
    self.AddPart(dragPart);
    // Only parts linked to the drag part are offered as datum, because the axis is taken from the
    // nodes that join the two.
    dragPart->CollectLinkedParts(&self, neighbours);
  }
  partPicker_->SetSnapParts(neighbours);
  partPicker_->ConnectHandler(this, TklSignalKey(partPicker_, TKL_OPERATION(TklCommand, SignalCompletionChanged)),
                              KEL_OFFSET_HANDLER(HandleDatumPartPicked));
  TklParts dragged;
  if (dragPart) dragged.AddPart(dragPart);
  auto move = std::make_unique<TklPartOffsetMoveCommand>(dragPart ? dragPart->GetOwner() : nullptr, flags);
  move->SetMoveParts(dragged);
  offsetMove_ = move.get();
  offsetMove_->ConnectHandler(this,
                              TklSignalKey(offsetMove_, TKL_OPERATION(TklPartMoveCommand, SignalMovePointHovered)),
                              KEL_OFFSET_HANDLER(HandleOffsetHovered));
  offsetMove_->SetInnerFocusHandler(this, KEL_OFFSET_HANDLER(HandleFocusRequested));
  BuildDialog();
  RefreshControls();
  // The part picker, added last, runs first.
  AddChild(std::move(move));
  AddChild(std::move(picker));
}

// Every destroy observer is withdrawn, otherwise a part or node outliving the command would notify
// an object that is gone.
TklPartOffsetPointSelectCommand::~TklPartOffsetPointSelectCommand() {
  ReleaseControls();
  TklReplaceDestroyObserver(this, dragPart_, nullptr);
  TklReplaceDestroyObserver(this, datumPart_, nullptr);
  TklReplaceDestroyObserver(this, dragNode_, nullptr);
  TklReplaceDestroyObserver(this, datumNode_, nullptr);
}

// The tests are independent, so an object held in more than one field is cleared from each of
// them.
void TklPartOffsetPointSelectCommand::ObjectDestroyed(TklEventObject* object) {
  TklManagedCommands::ObjectDestroyed(object);
  if (object == dragPart_) dragPart_ = nullptr;
  if (object == datumPart_) datumPart_ = nullptr;
  if (object == dragNode_) dragNode_ = nullptr;
  if (object == datumNode_) datumNode_ = nullptr;
}

// The observer moves from the old part to the new one before the field is overwritten, since the
// old value is needed to stop watching it. A new part can change both nodes, so both are chosen
// again.
void TklPartOffsetPointSelectCommand::SetDragPart(Partyp* part) {
  TklReplaceDestroyObserver(this, dragPart_, part);
  dragPart_ = part;
  ChooseNodes();
  RefreshControls();
}

void TklPartOffsetPointSelectCommand::SetDatumPart(Partyp* part) {
  TklReplaceDestroyObserver(this, datumPart_, part);
  datumPart_ = part;
  ChooseNodes();
  RefreshControls();
}

void TklPartOffsetPointSelectCommand::SetDragNode(LinkNodetyp* node) {
  TklReplaceDestroyObserver(this, dragNode_, node);
  dragNode_ = node;
  RefreshDragNodeCombo();
}

void TklPartOffsetPointSelectCommand::SetDatumNode(LinkNodetyp* node) {
  TklReplaceDestroyObserver(this, datumNode_, node);
  datumNode_ = node;
  RefreshDatumNodeCombo();
}

// With both parts known, the nodes are the two ends of their link. With only one known, its node 1
// stands in and the other part's node is null; with neither, both are null.
void TklPartOffsetPointSelectCommand::ChooseNodes() {
  if (!dragPart_) {
    SetDragNode(nullptr);
    SetDatumNode(datumPart_ ? datumPart_->GetNode(1) : nullptr);
    return;
  }
  if (!datumPart_) {
    SetDatumNode(nullptr);
    SetDragNode(dragPart_->GetNode(1));
    return;
  }
  SetDragNode(dragPart_->NodeLinkedTo(*datumPart_));
  SetDatumNode(datumPart_->NodeLinkedTo(*dragPart_));
}

std::string TklPartOffsetPointSelectCommand::DragPartName() const { return dragPart_ ? dragPart_->GetName() : ""; }

std::string TklPartOffsetPointSelectCommand::DatumPartName() const {
  return datumPart_ ? datumPart_->GetName() : "";
}

// Runs from the datum node to the drag node, so a larger distance along it means further from the
// datum. Until both parts and both nodes are known it returns the default line.
TqmLineRec TklPartOffsetPointSelectCommand::AxisLine() const {
  TqmLineRec line;
  line.SetDefault();
  if (!(dragPart_ && dragNode_ && datumPart_ && datumNode_)) return line;
  TqmPointRec datumPoint{};
  TqmPointRec dragPoint{};
  if (datumPart_->GetNodePoint(*datumNode_, datumPoint) && dragPart_->GetNodePoint(*dragNode_, dragPoint) &&
      !datumPoint.SameAs(dragPoint)) {
    line.MakeFromPoints(datumPoint, dragPoint);
    return line;
  }
  // Nodes at one point give no direction of their own: the link connector's.
  datumPart_->PlaceFromNodePair(datumNode_, *dragPart_, line, dragNode_);
  return line;
}

double TklPartOffsetPointSelectCommand::BaseLength() const {
  // Without this test the default line's own length would be reported as an offset.
  if (!(dragPart_ && dragNode_ && datumPart_ && datumNode_)) return 0.0;
  return AxisLine().Length;
}

// Measures how far the pick has travelled along the axis, as a difference of two positions on the
// same line. With the from-point at 200 and the to-point at 350 the result is 150.
double TklPartOffsetPointSelectCommand::DragDelta() const {
  const TqmLineRec axis = AxisLine();
  return axis.DistanceAlong(offsetMove_->GetToPoint()) - axis.DistanceAlong(offsetMove_->GetFromPoint());
}

// The present node distance plus the travel: 200 + 150 = 350. Dragging past the datum makes it
// negative, for example 200 - 250 = -50.
double TklPartOffsetPointSelectCommand::CurrentOffset() const { return BaseLength() + DragDelta(); }

TqmLineRec TklPartOffsetPointSelectCommand::OffsetLine() const { return AxisLine().WithLength(CurrentOffset()); }

void TklPartOffsetPointSelectCommand::RefreshControls() {
  RefreshObjectEdits();
  RefreshDragNodeCombo();
  RefreshDatumNodeCombo();
}

// Returning true means the question is answered here, with the operation disabled; other keys go
// to the base class.
bool TklPartOffsetPointSelectCommand::QueryOperationEnabled(const std::string& key, bool& enabled) {
  if (IsOffsetRefusedRequest(key)) {
    enabled = false;
    return true;
  }
  return TklManagedCommands::QueryOperationEnabled(key, enabled);
}

// Prepares the move once a datum is known. SetDatumPart comes first because it chooses the nodes
// AxisLine reads. The moving parts are collected from the drag part away from the linking node, so
// in a chain of datum, drag part and third part the last two move and the datum stays. SetFromNode
// also places the from-point, from which DragDelta measures.
void TklPartOffsetPointSelectCommand::HandleDatumPartPicked(TklEventObject*, TklSIGArgs*) {
  if (!partPicker_->IsComplete()) return;
  SetDatumPart(partPicker_->GetPart());
  LinkNodetyp* node = dragPart_ && datumPart_ ? dragPart_->NodeLinkedTo(*datumPart_) : nullptr;
  TklParts moving;
  if (dragPart_) dragPart_->CollectClosureAwayFromNode(node, moving);
  axisLine_ = AxisLine();
  offsetMove_->SetMoveParts(moving);
  offsetMove_->SetFromNode(node);
  TklAction* set = offsetMove_->GetAction();
  if (!set) return;
  auto chain = std::make_unique<TklModifiers>();
  // Keeps the cursor's point on the axis. The distance modifier is added after it, measured from
  // the datum end.
  chain->AddModifier(std::make_unique<Tkl3DLineModifier>(axisLine_, false, false));
  auto distance = std::make_unique<Tkl3DDistanceNodeModifier>(axisLine_.StartPoint(), kOffsetStartDistance);
  // Off to begin with, so the cursor can slide along the axis until ApplyOffset or FixOffset sets
  // a distance.
  distance->SetEnabled(false);
  // The pointer is kept before the chain takes ownership, because both of those methods adjust the
  // modifier later.
  distance_ = distance.get();
  chain->AddModifier(std::move(distance));
  (void)set->SetModifier(std::move(chain));
  if (auto* actions = dynamic_cast<TklActionSet*>(set)) {
    dimension_ = new TklLineDimensionAction(axisLine_, true);
    actions->AddAction(dimension_);
    if (auto* box = actions->FindByClass<TklBoxAction>()) box->SetEnabled(false);
  }
}

// The dimension exists only after a datum pick has reached an action set, hence the test. The
// hover is then signalled on as this command's own, with the unpacked packet or with null if no
// arguments came.
void TklPartOffsetPointSelectCommand::HandleOffsetHovered(TklEventObject*, TklSIGArgs* args) {
  ShowOffset(CurrentOffset());
  if (dimension_) dimension_->CreateOnLine(OffsetLine(), true);
  SignalInnerPointHovered(args ? TklSIGArgs::TakeOne(UnpackPickPacket(this, args)) : nullptr);
}

// The offset counts from the datum node, not from the part's present place: with the nodes 200
// apart, 350 moves the part by 150. The modifier receives the distance before the point is
// accepted, so the two agree.
void TklPartOffsetPointSelectCommand::ApplyOffset(double offset) {
  if (distance_) {
    distance_->SetDistance(offset);
    distance_->SetEnabled(true);
  }
  offsetPoint_->SetValue(AxisLine().WithLength(offset).EndPoint());
  // Accepts the computed point as the to-point, without a pick in the view. Its holder is a
  // member, so it outlives this call.
  if (TklAction* set = offsetMove_->GetAction()) set->AcceptPoint(offsetPoint_->GetValue(), offsetPoint_.get());
}

// Freezes the offset at the cursor's present position, or lets the cursor slide again. Calls made
// while updating_ is set are ignored and leave the modifier as it was.
void TklPartOffsetPointSelectCommand::FixOffset(bool fixed) {
  if (updating_) return;
  if (!fixed) {
    if (distance_) distance_->SetEnabled(false);
    return;
  }
  // Read once, so the value shown and the value held by the modifier are the same.
  const double x = CurrentOffset();
  ShowOffset(x);
  if (distance_) {
    distance_->SetDistance(x);
    distance_->SetEnabled(true);
  }
}

#undef KEL_OFFSET_HANDLER
