/*
 * Moves the parts that hang on a changed part by following the shift of the points where they are
 * linked. The walk lists parts outward from the changed one, and a table with one entry per design
 * index holds each part's axis before and after. A part takes its shift from the entry of the part
 * it was reached from, then records its own for the parts beyond. The caller must therefore have
 * changed the moved part already and pass in its old axis.
 */
#include "shapes/KelDialogPropagation.h"

#include "engine/KestCriterion.h"
#include "engine/KestDuct.h"
#include "engine/KestPartWalk.h"
#include "foundation/KelDistance.h"
#include "foundation/KelEulerTransform.h"
#include "shapes/KelDialogType.h"

#include <numbers>
#include <set>
#include <utility>
#include <vector>

namespace {

// The frame of an axis: its P0, its P1 and the point a quarter turn from
// its angle reference around the first leg.
TqmEulerTransformRec AxisFrame(const TqmAxisRec& axis) {
  TqmEulerTransformRec leg;
  leg.MakeFromTwoPoints(axis.Start, axis.AxisPoint);
  const TqmXYZArray radial =
      leg.RadialPoint(ZeroXYZ, std::numbers::pi / 2 - axis.AngleOffset, DistanceXYZ(axis.Start, axis.AxisPoint));
  TqmEulerTransformRec frame;
  frame.MakeFromThreePoints(axis.Start, axis.AxisPoint,
                            {axis.Start[0] + radial[0], axis.Start[1] + radial[1], axis.Start[2] + radial[2]});
  return frame;
}

// Known stays false until a part has been carried; a part reached from an entry that is not known
// is left where it is.
struct PropagationAxes {
  bool Known = false;
  TqmAxisRec Before{};
  TqmAxisRec After{};
};

}  // namespace

void TklDialogPropagation::CarryLinkedParts(const DialogType* definition, Ductsetyp& design, int moved, int awayFrom,
                                            const TqmAxisRec& before) {
  CritereonTyp* movedPart = design.GetCriterion(moved);
  if (!movedPart) return;
  std::vector<PropagationAxes> axes(static_cast<std::size_t>(design.PartCount()) + 1);
  axes[static_cast<std::size_t>(moved)] = {true, before, movedPart->GetConduit().GetAxis()};
  // With the old offset in both frames, a change of the angle reference alone does not turn the
  // linked parts.
  axes[static_cast<std::size_t>(moved)].After.AngleOffset = before.AngleOffset;
  // The pairs a group constrains, found once rather than for every part.
  std::set<std::pair<int, int>> constrained;
  for (int i = 1; definition && i <= definition->GroupCount(); ++i) {
    const DialogGroup* group = definition->GetGroup(i);
    const int e1 = group->ElementIndex(1);
    const int e2 = group->ElementIndex(2);
    // The smaller index goes first, so the lookup below finds the pair whichever part the walk
    // came from.
    if (group->IsAffectedByPair(e1, e2)) constrained.insert(std::minmax(e1, e2));
  }
  TklPairWalk walk(design);
  if (awayFrom > 0) {
    walk.WalkAwayFrom(moved, awayFrom);
  } else {
    walk.WalkAll(moved);
  }
  // Every part comes after the part it was reached from.
  for (int pos = 1; pos <= walk.Count(); ++pos) {
    int from = 0;
    const int g = walk.PairAt(pos, from);
    CritereonTyp* part = design.GetCriterion(g);
    if (!part || from < 1 || !axes[static_cast<std::size_t>(from)].Known) continue;
    const PropagationAxes& a = axes[static_cast<std::size_t>(from)];
    const double t = design.LinkNodePositionBetween(from, g);
    TklMDLMultiConduit& conduit = part->GetConduit();
    PropagationAxes& mine = axes[static_cast<std::size_t>(g)];
    mine.Before = conduit.GetAxis();
    if (constrained.count(std::minmax(from, g)) > 0) {
      const TqmEulerTransformRec carry = AxisFrame(a.Before).ThenInverseOf(AxisFrame(a.After));
      conduit.Transform(carry.ToMatrix());
      // The rigid carry follows the frame at Start and knows nothing of length. An axis grown from
      // 100 to 120 with the link at t = 0.5 moves the part 10 further.
      const double grow = DistanceXYZ(a.After.Start, a.After.End) - DistanceXYZ(a.Before.Start, a.Before.End);
      const TqmXYZArray along = UnitDirectionXYZ(a.After.Start, a.After.End);
      conduit.MoveBy(TqmVectorRec{}.MakeFromArray(ScaleXYZ(along, t * grow)));
    } else {
      const TqmXYZArray was = PointAtParameterXYZ(a.Before.Start, a.Before.End, t);
      const TqmXYZArray now = PointAtParameterXYZ(a.After.Start, a.After.End, t);
      conduit.MoveBy(TqmVectorRec{}.MakeFromArray(VectorFromToXYZ(was, now)));
    }
    // Taken after the move, since the parts beyond compare it with Before.
    mine.After = conduit.GetAxis();
    mine.Known = true;
    part->SignalChanged();
  }
}
