#pragma once
// Faceted parts joined end to end whose joined ends mirror in the plane
// that bisects the joint while their walls do not: a taper or an end moved
// off the axis on either side, unlike the other's. The walls meet on that
// plane only at the joined ends; away from them each generator of either
// part is cut where it crosses the other part's wall, the crossing nearest
// the bisecting plane, so every cut point lies on both walls.
//
// A generator is a line of its piece; it crosses a piece of the neighbour
// at the neighbour's generator coplanar with it. A face of one part that
// lies in the plane of a face of the other (a taper that leaves the two
// faces level) has no crossing there: it is cut on the straight line
// between the cuts of its two edges, the heel and the throat of that face.
// Where the neighbour's wall folds, the cut turns: the neighbour's fold
// lines crossing this part's wall give the generators added there.

#include "engine/KestJointCut.h"
#include "engine/KestPairRelation.h"

#include <vector>

// Whether the plane that mirrors the joined ends (the relation's joint
// plane) mirrors the two walls as well: then the cut lies on it.
bool JointWallsMirror(TqmPairRelationRec& rec);

// The position along A's current piece (from its start) where A's
// generator at the piece's own Angle is cut; false when it crosses no wall
// of B near the joint.
bool JointSurfacePosition(const TqmPairRelationRec& rec, int piece, double angle, double& d);

// The hits of A's current generator (piece, angle and scale already set):
// cut on B's wall, or on the joint plane when it crosses none.
void JointSurfaceHits(TqmPairRelationRec& rec);

// The places on A where the cut turns: where B's fold lines cross A's wall.
std::vector<TqmPiecePlace> JointSurfaceFoldPlaces(const TqmPairRelationRec& rec);

// Whether every generator of A at the start, middle and end of each piece
// crosses B's wall near the joint, and every one of B crosses A's.
bool JointSurfaceCloses(const TqmPairRelationRec& rec);
