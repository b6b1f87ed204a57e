/*
 * Finds whether one of a part's end joints is refused by the weld, and which neighbour is at it.
 * One function walks the links at both ends and hands a relation for each usable neighbour to a
 * visitor. The refusal is worked out by such a visitor from the joint verdict, and the current
 * weld memo, when there is one, keeps the answer.
 */
#include "engine/KestJointRefusal.h"

#include "engine/KestCriterion.h"
#include "engine/KestCriterionSet.h"
#include "engine/KestJointCut.h"
#include "engine/KestWeldMemo.h"
#include "model/KestLink.h"

void ForEachEndNeighbour(CritereonTyp& part, const std::function<void(TqmPairRelationRec&)>& visit) {
  const auto* design = dynamic_cast<const CritereonSetTyp*>(part.GetOwner());
  if (design == nullptr || !part.HasSection() || IsWeldRefused(part)) return;
  for (int end = 0; end < 2; ++end) {
    const LinkNodetyp* node = part.EndNode(end);
    if (node == nullptr) continue;
    for (int k = 1; k <= node->LinkCount(); ++k) {
      CritereonTyp* other = design->GetCriterion(design->IndexOfPartID(node->GetLink(k)->GetPartnerID()));
      if (other == nullptr || other == &part || !other->HasSection() || IsWeldRefused(*other)) continue;
      // The record lasts for one visit, so a visitor copies out what it wants to keep. A neighbour
      // linked at both ends is visited twice.
      TqmPairRelationRec rec;
      RelateEnds(rec, part, *other);
      visit(rec);
    }
  }
}

namespace {

TklJointRefusal JointRefusalAfresh(CritereonTyp& part) {
  TklJointRefusal refusal;
  ForEachEndNeighbour(part, [&refusal](TqmPairRelationRec& rec) {
    // A visitor cannot stop the walk, so once a refusal is set the later relations are passed over
    // and the first in link order stands.
    if (refusal.Refusal != TklWeldRefusal::None) return;
    switch (static_cast<TklJointVerdict>(rec.JointVerdict)) {
      case TklJointVerdict::CannotClose: refusal = {TklWeldRefusal::JointCannotClose, rec.PartB}; break;
      case TklJointVerdict::RoundMeetsFlat: refusal = {TklWeldRefusal::JointRoundMeetsFlat, rec.PartB}; break;
      case TklJointVerdict::InLine: refusal = {TklWeldRefusal::JointInLine, rec.PartB}; break;
      case TklJointVerdict::NotStraight: refusal = {TklWeldRefusal::JointNotStraight, rec.PartB}; break;
      default: break;
    }
  });
  return refusal;
}

}  // namespace

// A whole design's weld asks it of every part before the passes and again
// in each book.
TklJointRefusal JointRefusalOf(CritereonTyp& part) {
  TklWeldMemo* memo = TklWeldMemo::Current();
  if (memo == nullptr) return JointRefusalAfresh(part);
  if (const TklJointRefusal* kept = memo->FindJointRefusal(&part)) return *kept;
  const TklJointRefusal refusal = JointRefusalAfresh(part);
  // None is kept as well, so a sound part is not walked again either.
  memo->KeepJointRefusal(&part, refusal);
  return refusal;
}
