/*
 * Moves one end of a duct part to a picked point, after letting the user choose that end if need
 * be. Each previewed or chosen point goes through ApplyPoint, which writes the part's ends and
 * then calls the subclass's ShapePart for the axis between them; the base command's handler runs
 * afterwards and so finds the part already placed. The anchor, its offset and the first direction
 * are measured once, at construction, because later points overwrite the geometry they come from.
 * The compound command at the end waits for a node pick and then adds the matching relocation as
 * its second child.
 */
#include "duct/KelDuctActivateCommands.h"

#include "commands/selection/KelModifiedSelect3DPoint.h"
#include "duct/KelDuctDesignManager.h"
#include "duct/KelDuctPartCreateCommands.h"
#include "engine/KestCriterion.h"
#include "engine/KestCriterionSet.h"
#include "engine/KestDuct.h"
#include "foundation/KelLine.h"
#include "model/KestLink.h"
#include "model/KestParts.h"

#include <cmath>
#include <utility>

namespace {

TqmXYZArray XYZOf(const TqmPointRec& p) { return {p.X, p.Y, p.Z}; }
TqmPointRec PointOf(const TqmXYZArray& a) { return TqmPointRec{a[0], a[1], a[2], 1}; }

// Each coordinate is compared on its own, W included, so this is no distance test: points count as
// equal when no coordinate is off by more than 1e-9.
bool PointsDiffer(const TqmPointRec& a, const TqmPointRec& b) {
  constexpr double kTolerance = 1e-9;
  return std::fabs(a.X - b.X) > kTolerance || std::fabs(a.Y - b.Y) > kTolerance || std::fabs(a.Z - b.Z) > kTolerance ||
         std::fabs(a.W - b.W) > kTolerance;
}

// A null node yields the origin with W 1.
TqmPointRec NodePoint(const Partyp& part, LinkNodetyp* node) {
  TqmPointRec point{0, 0, 0, 1};
  if (node) (void)part.GetNodePoint(*node, point);
  return point;
}

// Only the heading of the direction counts, not its size: from (0,0,0) along (3,4,0) with length
// 10, size is 5, f is 2 and the result is (6,8,0). A zero direction gives back the starting point
// instead of dividing by zero.
TqmPointRec Along(const TqmPointRec& from, const TqmVectorRec& direction, double length) {
  const double size = std::sqrt(direction.X * direction.X + direction.Y * direction.Y + direction.Z * direction.Z);
  const double f = size > 0 ? length / size : 0.0;
  return TqmPointRec{from.X + direction.X * f, from.Y + direction.Y * f, from.Z + direction.Z * f, 1};
}

}  // namespace

// ---- TklDuctPartActivatePointsSelectCommand

// The anchor is the first linked node, its offset the distance to the other
// end; a part linked nowhere is anchored at its other end.
struct TklDuctPartActivatePointsSelectCommand::Anchor {
  LinkNodetyp* Moving = nullptr;
  TqmPointRec AnchorPoint{0, 0, 0, 1};
  TqmPointRec MovingPoint{0, 0, 0, 1};
  double Offset = 0.0;

  // Example: a part from x = 0 to x = 10, linked at x = 4, with end 1 moving, gets AnchorPoint 4,
  // MovingPoint 10 and Offset 4, the distance back to end 0. If the linked node is the other end
  // itself, Offset is 0. A null part keeps the defaults.
  Anchor(CritereonTyp* part, int end) {
    if (!part) return;
    Moving = part->EndNode(end);
    LinkNodetyp* other = part->EndNode(1 - end);
    MovingPoint = NodePoint(*part, Moving);
    if (part->LinkedNodeCount() != 0) {
      AnchorPoint = NodePoint(*part, part->FirstLinkedNode());
      const TqmPointRec far = NodePoint(*part, other);
      Offset = std::sqrt((far.X - AnchorPoint.X) * (far.X - AnchorPoint.X) +
                         (far.Y - AnchorPoint.Y) * (far.Y - AnchorPoint.Y) +
                         (far.Z - AnchorPoint.Z) * (far.Z - AnchorPoint.Z));
    } else {
      AnchorPoint = NodePoint(*part, other);
    }
  }
};

// The temporary Anchor lives until the private constructor has finished, so it can be passed by
// reference. It has to exist first because the base class wants both points before any member here
// is initialised.
TklDuctPartActivatePointsSelectCommand::TklDuctPartActivatePointsSelectCommand(CritereonTyp* part, int end,
                                                                               bool relativeAngleMode,
                                                                               std::uint8_t connectFlags)
    : TklDuctPartActivatePointsSelectCommand(part, end, relativeAngleMode, connectFlags, Anchor(part, end)) {}

// Any end but 0 is stored as 1, which keeps 1 - end_ a valid end in ApplyPoint. A null part leaves
// a zero first segment, which the oblique shaping treats as having no direction.
TklDuctPartActivatePointsSelectCommand::TklDuctPartActivatePointsSelectCommand(CritereonTyp* part, int end,
                                                                               bool relativeAngleMode,
                                                                               std::uint8_t connectFlags,
                                                                               const Anchor& anchor)
    : TklPartActivatePointsSelectCommand(part, anchor.AnchorPoint, anchor.MovingPoint, relativeAngleMode,
                                         connectFlags),
      end_(end == 0 ? 0 : 1),
      offset_(anchor.Offset),
      firstSegment_(part ? part->AxisPoint0().VectorTo(part->AxisPoint1()) : TqmVectorRec{0, 0, 0, 0}) {
  SetMovingNode(anchor.Moving);
}

// Null when there is no active part or it is of another kind; ApplyPoint then does nothing.
CritereonTyp* TklDuctPartActivatePointsSelectCommand::GetDuctPart() const {
  return dynamic_cast<CritereonTyp*>(GetActivePart());
}

// With the anchor at (4,0,0), an offset of 4 and a pick at (4,6,0), the moving end goes to (4,6,0)
// and the other end to (4,-4,0), so the part swings about the anchor as one line.
void TklDuctPartActivatePointsSelectCommand::ApplyPoint(const TqmPointRec& point) {
  CritereonTyp* part = GetDuctPart();
  if (!part) return;
  const TqmPointRec anchor = GetFirstPoint();
  // A point on the anchor gives no direction to place the ends along, so the part stays as it is.
  if (!PointsDiffer(point, anchor)) return;
  TqmVectorRec d = anchor.VectorTo(point);
  TqmPointRec placed = point;
  if (IsRelativeAngleMode()) {
    // The typed value spans the whole part, from end to end: 10 typed with an offset of 4 puts the
    // moving end 6 beyond the anchor. A value smaller than the offset is ignored and the picked
    // point is used.
    const double length = GetNumericEditValue() - offset_;
    if (length >= 0) placed = Along(anchor, d, length);
  }
  part->SetEndPoint(end_, XYZOf(placed));
  // A zero offset means the other end is the anchor and must stay put. Otherwise the direction is
  // taken from the point back to the anchor, which leads to the far side.
  if (offset_ != 0.0) {
    part->SetEndPoint(1 - end_, XYZOf(Along(anchor, point.VectorTo(anchor), offset_)));
  }
  // Comes last because the shaping reads back both ends just written.
  ShapePart(*part);
}

void TklDuctPartActivatePointsSelectCommand::RebuildPreview() {
  ApplyPoint(GetSecondPoint());
  TklPartActivatePointsSelectCommand::RebuildPreview();
}

// Takes the point from the picker, whereas the preview uses the second point of the command.
void TklDuctPartActivatePointsSelectCommand::HandleFreePointChosen(TklEventObject* sender, TklSIGArgs* args) {
  ApplyPoint(GetPointPicker()->GetPoint());
  TklPartActivatePointsSelectCommand::HandleFreePointChosen(sender, args);
}

void TklDuctPartActivatePointsSelectCommand::HandleNodeChosen(TklEventObject* sender, TklSIGArgs* args) {
  ApplyPoint(GetPointPicker()->GetPoint());
  TklPartActivatePointsSelectCommand::HandleNodeChosen(sender, args);
}

void TklDuctPartActivatePointsSelectCommand::HandleExtraStep() {
  if (Partyp* part = GetActivePart()) part->ShowSelectedRepresentation();
  TklPartActivatePointsSelectCommand::HandleExtraStep();
}

// The signal can arrive while the command is not complete, and such calls are dropped. The parts
// are set back to outlines before the display is regenerated, so that it is built from them;
// without a design only that first step is skipped.
void TklDuctPartActivatePointsSelectCommand::HandleCompletionChanged(TklEventObject*, TklSIGArgs*) {
  if (!IsComplete()) return;
  auto* manager = dynamic_cast<TklDuctDesignManager*>(GetOwner());
  if (!manager) return;
  if (Ductsetyp* design = manager->GetDuctDesign()) design->OutlineAll();
  manager->RegenerateDisplay();
  manager->StartMatchByKind(1, GetDuctPart());
}

// ---- The two relocations

TklDuctPartStraightActivatePointsSelectCommand::TklDuctPartStraightActivatePointsSelectCommand(
    CritereonTyp* part, int end, bool relativeAngleMode, std::uint8_t connectFlags)
    : TklDuctPartActivatePointsSelectCommand(part, end, relativeAngleMode, connectFlags) {
  SetName(TklPartCreatePointsSelectCommand::TextOf("RELOCATE_PART_END_STR"));
}

// The base returns early when the point is the anchor, so the shaping is repeated here. For other
// points it runs twice, and the second run writes the same ends again.
void TklDuctPartStraightActivatePointsSelectCommand::ApplyPoint(const TqmPointRec& point) {
  TklDuctPartActivatePointsSelectCommand::ApplyPoint(point);
  if (CritereonTyp* part = GetDuctPart()) ShapePart(*part);
}

// Neither end moves; they are written back only for the effect on the axis, and the finish has to
// come last.
void TklDuctPartStraightActivatePointsSelectCommand::ShapePart(CritereonTyp& part) {
  // Setting the finish puts the middle axis point on it.
  part.SetEndPoint(0, part.GetEndPoint(0));
  part.SetEndPoint(1, part.GetEndPoint(1));
}

TklDuctPartObliqueActivatePointsSelectCommand::TklDuctPartObliqueActivatePointsSelectCommand(
    CritereonTyp* part, int end, bool relativeAngleMode, std::uint8_t connectFlags)
    : TklDuctPartActivatePointsSelectCommand(part, end, relativeAngleMode, connectFlags) {
  SetName(TklPartCreatePointsSelectCommand::TextOf("RELOCATe_OBLIQUE_PART_END_STR"));
}

// Example: start (0,0,0), first direction along X and finish (5,3,0) put the bend at (5,0,0). A
// finish on that line makes the bend coincide with it.
void TklDuctPartObliqueActivatePointsSelectCommand::ShapePart(CritereonTyp& part) {
  // This is the direction stored at construction. The live axis point 1 is rewritten below on each
  // call, so measuring from it would lose the original direction.
  const TqmVectorRec v = FirstSegment();
  // A part that had no first direction stays straight.
  if (std::fabs(v.X) + std::fabs(v.Y) + std::fabs(v.Z) <= 1e-9) return;
  const TqmPointRec start = PointOf(part.GetEndPoint(0));
  const TqmPointRec finish = PointOf(part.GetEndPoint(1));
  TqmLineRec first;
  first.MakeFromVector(start, FirstSegment());
  part.SetAxisPoint(1, XYZOf(first.ProjectPoint(finish)));
}

// ---- Picking the end to relocate

TklDuctPartActivateNodeSelectCommand::TklDuctPartActivateNodeSelectCommand(std::uint8_t flags)
    : TklNodeSelectCommand(flags) {
  SetName(TklPartCreatePointsSelectCommand::TextOf("SELECT_ACTIVE_NODE_STR"));
}

// Both collections are left untouched when there is no owner or its design is not a duct set.
void TklDuctPartActivateNodeSelectCommand::CollectNodeSets(TklLinkNodesSet& sets, TklParts& parts) const {
  Assemblytyp* design = GetOwner() ? GetOwner()->GetDesign() : nullptr;
  auto* ducts = dynamic_cast<CritereonSetTyp*>(design);
  if (!ducts) return;
  ducts->AddAllPartsTo(parts);
  ducts->CollectFreeEndNodeSets(sets);
}

// Nodes are matched by identity, not position, so another node at the same place gives -1.
int TklDuctPartActivateNodeSelectCommand::EndOfNode(const Partyp* part, const LinkNodetyp* node) {
  const auto* duct = dynamic_cast<const CritereonTyp*>(part);
  if (!duct || !node) return -1;
  if (node == duct->EndNode(0)) return 0;
  if (node == duct->EndNode(1)) return 1;
  return -1;
}

// The base handler is reached only for an accepted node. The owning part is looked up through the
// design, since the hit leads only to the node.
void TklDuctPartActivateNodeSelectCommand::HandleEntityPicked(TklSelectEntityPacket* packet) {
  TklEntity* hit = packet ? packet->BestHit() : nullptr;
  auto* node = hit ? dynamic_cast<LinkNodetyp*>(hit->Owner()) : nullptr;
  Assemblytyp* design = GetOwner() ? GetOwner()->GetDesign() : nullptr;
  // Only an end node can be relocated; any other pick leaves the command
  // waiting.
  if (!node || !design || EndOfNode(design->PartOwningNode(node), node) < 0) return;
  TklNodeSelectCommand::HandleEntityPicked(packet);
}

TklDuctPartNodeSelectAndActivateCommand::TklDuctPartNodeSelectAndActivateCommand(bool oblique,
                                                                                 std::uint8_t connectFlags)
    : TklManagedCommands(connectFlags), oblique_(oblique) {
  SetEscapable(true);
  auto select = std::make_unique<TklDuctPartActivateNodeSelectCommand>(connectFlags);
  nodeSelect_ = select.get();
  // Connected before the child is handed over; nodeSelect_ keeps a plain pointer because AddChild
  // takes the ownership.
  nodeSelect_->ConnectHandler(
      this, TklSignalKey(nodeSelect_, TKL_OPERATION(TklCommand, SignalCompletionChanged)),
      TklHandler(this, TKL_OPERATION(TklDuctPartNodeSelectAndActivateCommand, HandleNodePicked)));
  AddChild(std::move(select));
}

// Completion may be signalled again, so activate_ also serves as the guard that lets only one
// relocation be added. A part of the wrong kind becomes null, for which EndOfNode returns -1, so
// part is valid below.
void TklDuctPartNodeSelectAndActivateCommand::HandleNodePicked(TklEventObject*, TklSIGArgs*) {
  if (!nodeSelect_->IsComplete() || activate_) return;
  auto* part = dynamic_cast<CritereonTyp*>(nodeSelect_->GetPart());
  const int end = TklDuctPartActivateNodeSelectCommand::EndOfNode(part, nodeSelect_->GetNode());
  if (end < 0) return;
  std::unique_ptr<TklDuctPartActivatePointsSelectCommand> command;
  if (oblique_) {
    // The flag !oblique_ is false here and true in the other branch, so only the straight
    // relocation heeds a typed length.
    command = std::make_unique<TklDuctPartObliqueActivatePointsSelectCommand>(part, end, !oblique_, 0);
  } else {
    command = std::make_unique<TklDuctPartStraightActivatePointsSelectCommand>(part, end, !oblique_, 0);
  }
  activate_ = command.get();
  AddChild(std::move(command));
}
