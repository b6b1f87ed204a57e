#pragma once
// Faceted parts joined end to end meet on the plane that bisects the joint.
//
// A generator of a flat face does not cross a neighbour's surface where the
// faces of the two parts lie in one plane, or where a sharp corner runs along
// two of the neighbour's faces: the piecewise face-hit search has no single
// answer there. At an end-to-end joint every generator of either part is cut
// where it meets the bisecting plane of the two axes through the joint, so
// each face is cut along a straight line and the two cut outlines coincide.
// At a bend that holds only while the plane mirrors the walls too; where a
// taper or an oblique end on one side breaks that, the generators are cut
// on the other part's wall (engine/KestJointSurface.h).
// Round parts joined to round parts keep the closed-form intersection.

#include "engine/KestPairRelation.h"

// Sets the relation's joint plane from the two conduits' axes when A's
// facing end is joined to B's facing end (link codes as the design gives
// them, before any classification), either section is faceted and the plane
// mirrors A's joined end section onto B's, so that the two walls meet on
// it; clears it otherwise (sections of other sizes or turned otherwise keep
// the face-hit search).
void SetJointPlane(TqmPairRelationRec& rec);

// Whether A's facing end is joined to B's facing end (link codes as the
// design gives them); then the unit directions along A into the joint and
// along B out of it, and the point midway between the two end centres.
// Whether the joint plane mirrors the two parts' walls as well as their
// joined ends (engine/KestJointSurface.h cuts the joints where it does not).
bool JointWallsMirror(TqmPairRelationRec& rec);

bool JoinedEndToEnd(const TqmPairRelationRec& rec, TqmXYZArray& intoA, TqmXYZArray& outB, TqmXYZArray& point);

// The hits of A's current generator (piece, angle and scale already set,
// the evaluation finished) on the joint plane: an answer of the evaluation
// that already cuts there stands; otherwise the hit that bounds A's kept
// side becomes the point on the plane, the other a rejected copy of it
// (Moved), with B's piece and own angle those of the piece whose span holds
// the point. False, leaving the record, when the generator runs parallel to
// the plane.
bool JointPlaneHits(TqmPairRelationRec& rec);

// The hits of A's current generator cut at D along A (from A's start): the
// hit that bounds A's kept side at D, with B's piece and own angle those of
// the piece whose span holds the point, the other a rejected copy of it
// (Moved).
void PlaceJointHits(TqmPairRelationRec& rec, double d);
