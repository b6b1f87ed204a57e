#pragma once
// Straight tubes joined end to end at a bend, one of them faceted at least,
// whose joined ends do not mirror in the plane that bisects the joint
// (sections of other sizes, or turned otherwise): each is cut where the two
// walls meet.
//
// Every generator of either tube keeps one height above the plane of the
// bend (the plane of both axes). At any height the walls meet where the two
// outer walls cross (the heel) and where the two inner walls cross (the
// throat), and a face lying at one height (a section's top or bottom) is
// cut along the straight line from the heel to the throat there, shared
// with the neighbour's face when that lies there too. So a generator on the
// outer side is cut where it leaves the neighbour, one on the inner side
// where it enters it, each at the neighbour's wall at its own height; the
// cut turns wherever that wall does, at the neighbour's folds.
//
// The joint closes only when the two sections reach equally far either
// side of the bend's plane; otherwise generators of one pass the other by,
// and the joint is refused with that reason. It is refused too where a
// round edge of one section lies on a flat face of the other at the top or
// the bottom: the cut would run along that edge's one generator.
//
// The face-hit search is not trusted with the other joints of a faceted
// tube end to end that do not mirror: straight tubes in line, whose walls
// never cross, and a tapered or oblique tube at a bend, where the search's
// cut leaves the neighbour's wall. Both are refused with their reason. A
// tapered or oblique tube in line (a transition on its duct) keeps the
// search, which cuts it on the plane of the joined ends.

#include "engine/KestJointSection.h"
#include "engine/KestPairRelation.h"

#include <cstdint>
#include <vector>

enum class TklJointVerdict : std::uint8_t {
  // Not such a joint: the joint plane or the face-hit search decides.
  None = 0,
  // Cut where the walls meet.
  Cut,
  // The sections reach unequally past the bend's plane.
  CannotClose,
  // A round edge of one section meets a flat face of the other at the top
  // or the bottom of the joint.
  RoundMeetsFlat,
  // Straight tubes in line (straight on or turned back) whose ends do not
  // mirror: their walls never cross.
  InLine,
  // A bend at which one tube is tapered or oblique (its section changes
  // or moves along it) and the ends do not mirror.
  NotStraight,
};

struct TklJointCut {
  // A point of the joint, A's axis direction (start to finish), and B's
  // lateral: across B within the bend's plane, towards the bend's inside.
  TqmXYZArray Origin{};
  TqmXYZArray AlongA{};
  TqmXYZArray LateralB{};
  TklJointSection A;
  TklJointSection B;
};

// A place on a part: its face piece and the piece's own angle.
struct TqmPiecePlace {
  int Piece = 0;
  double Angle = 0;
};

// Decides the relation's joint from its end relation as the design gives
// it (before any classification), with the joint plane already set; keeps
// the cut in the relation when the joint is cut where the walls meet.
TklJointVerdict SetJointCut(TqmPairRelationRec& rec);

// The position along A (from A's start) where A's generator at the start
// section point G0 on piece Piece is cut.
double JointCutPosition(const TklJointCut& cut, int piece, const TqmXYZArray& g0);

// The hits of A's current generator (piece, angle and scale already set).
void JointCutHits(TqmPairRelationRec& rec);

// The places on A where its cut turns at one of B's folds, other than at
// the top and the bottom: A's wall at the height of each of B's sharp
// corners, on the corner's side of the bend.
std::vector<TqmPiecePlace> JointCutFoldPlaces(const TklJointCut& cut);
