#pragma once
// The joints of a part that the weld refuses. Faceted tubes joined end to
// end at a bend whose sections reach unequally past the bend's plane cannot
// close, and a round edge lying on a flat side cannot be developed
// (engine/KestJointCut.h): both parts of such a joint are refused, each
// with the other named, and neither is welded. Each stays a neighbour to
// its other parts, whose joints with it are sound.

#include "engine/KestPairRelation.h"
#include "engine/KestWeldRefusal.h"

#include <functional>

class CritereonTyp;

struct TklJointRefusal {
  TklWeldRefusal Refusal = TklWeldRefusal::None;
  // The part at the refused joint.
  CritereonTyp* Neighbour = nullptr;
};

// Relates the part's ends to every part linked at one of its ends, in link
// order (RelateEnds), and hands each relation to Visit; parts refused for
// their own sizes are left out.
void ForEachEndNeighbour(CritereonTyp& part, const std::function<void(TqmPairRelationRec&)>& visit);

// The part's first joint that the weld refuses; None when there is none.
TklJointRefusal JointRefusalOf(CritereonTyp& part);
