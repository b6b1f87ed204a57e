#pragma once
// The relation of one duct part A to one neighbour B: built once per pair
// (the parts, their conduits, the face pairs, the end relation and the
// critical angles), then evaluated for any generator angle of A. An
// evaluation gives up to two hits of the generator on B, where it enters and
// where it leaves B's surface, each with its position along A and a status.
//
// Round neighbours are hit in closed form; faceted neighbours piece by piece
// (engine/KestFaceHits.h). Generators parallel to B are resolved by angle
// nudges of 1e-4 radian and, failing those, by tilting B into a slight cone.
//
// The record holds pointers to the conduits' face pieces: a relation is
// valid until either conduit changes, and is rebuilt after that.

#include "engine/KestCriticalAngles.h"
#include "engine/KestEndRelation.h"
#include "engine/KestFacePair.h"
#include "foundation/KelMath.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CritereonSetTyp;
class CritereonTyp;
class TklMDLMultiConduit;
class TklMDLSplitConduit;
struct TklJointCut;

inline constexpr std::uint8_t kHitValid = 2;
inline constexpr std::uint8_t kHitRejected = 5;
// The positions of rejected hits: hit 0 before, hit 1 after any position.
inline constexpr double kRejectedBefore = -1e36;
inline constexpr double kRejectedAfter = 1e36;
// Generators parallel to B are nudged by this angle either way and, still
// parallel, B is tilted by this slope.
inline constexpr double kParallelNudge = 1e-4;
inline constexpr double kParallelTilt = 0.001;
// Magnitudes beyond this are open.
inline constexpr double kOpenMagnitude = 1e34;

// The record slot of hit I: 1 for 1, else 0.
inline std::size_t HitSlot(int i) { return i == 1 ? 1 : 0; }
// Two angles within 1e-5 of each other.
bool WithinAngleTolerance(double a, double b);

struct TqmPairRelationRec {
  CritereonSetTyp* Design = nullptr;
  double GeneratorAngle = 0;
  // 1 on round pieces; cos(pi/N)/cos(theta) on flat ones.
  double GeneratorScale = 1;
  CritereonTyp* PartA = nullptr;
  std::int32_t PieceA = 0;
  TklMDLMultiConduit* ConduitA = nullptr;
  TklMDLSplitConduit* FacePieceA = nullptr;
  CritereonTyp* PartB = nullptr;
  std::array<std::int32_t, 2> PieceB{};
  TklMDLMultiConduit* ConduitB = nullptr;
  TklMDLSplitConduit* FacePieceB = nullptr;
  // One face pair per hit; PointPosA is the hit's position along A.
  std::array<TqmFacePairRec, 2> Hit{};
  TqmEndRelationRec Relation{};
  // Its HasHits is the evaluation's answer.
  TqmCriticalRec Critical{};
  // The arcs of A's and of B's span between the critical points, made
  // ready once for the evaluations of all the generators.
  std::array<TklAngleArc, 2> SpanArcs{};
  std::uint8_t Moved = 0;
  // A low, A high, B low, B high: the apex limits of faceted tapers.
  std::array<double, 4> Range{};
  std::array<std::uint8_t, 4> RangeFound{};
  std::array<std::uint8_t, 2> Status{kHitValid, kHitValid};
  std::uint8_t Result = 0;
  // Faceted parts joined end to end are cut on the plane bisecting the
  // joint (engine/KestJointPlane.h): a point of it and its unit normal.
  std::uint8_t JointPlane = 0;
  TqmXYZArray JointPoint{};
  TqmXYZArray JointNormal{};
  // Set with the joint plane at a bend whose walls the plane does not
  // mirror (a taper or an oblique end on either side): each generator is
  // cut on the other part's wall (engine/KestJointSurface.h).
  std::uint8_t JointSurface = 0;
  // Straight tubes joined end to end at a bend whose ends do not mirror
  // are cut where their walls meet (engine/KestJointCut.h): the verdict on
  // the joint (a TklJointVerdict), and the cut when it is made.
  std::uint8_t JointVerdict = 0;
  std::shared_ptr<const TklJointCut> JointCut;
};

// Design := the design; BuildRelation with B piece 1; SelectPieceA.
void NewRelation(TqmPairRelationRec& rec, CritereonSetTyp* design, CritereonTyp& partA, int pieceA,
                 CritereonTyp& partB);
// The parts and conduits of the pair, their end relation as the design
// links them, and what their joint is cut on (the joint plane, or the cut
// where the walls meet).
void RelateEnds(TqmPairRelationRec& rec, CritereonTyp& partA, CritereonTyp& partB);
// Fills the record for the pair: RelateEnds, the critical classification,
// face pairs and apex limits.
void BuildRelation(TqmPairRelationRec& rec, CritereonTyp& partA, CritereonTyp& partB, int pieceA, int pieceB);
// Evaluates A's generator at its own angle Theta on piece PieceA; answers
// whether it meets B.
bool Evaluate(TqmPairRelationRec& rec, int pieceA, double theta);
void SelectPieceA(TqmPairRelationRec& rec, int pieceA);
void GetHitPositions(const TqmPairRelationRec& rec, double& first, double& second);
std::array<std::uint8_t, 2> GetStatuses(const TqmPairRelationRec& rec);
bool HasHits(const TqmPairRelationRec& rec);
void ClearHits(TqmPairRelationRec& rec);
void RejectHit(TqmPairRelationRec& rec, int i);
void AssignRelation(TqmPairRelationRec& dst, const TqmPairRelationRec& src);

// The round-B hits of the generator at (Theta, Scale): the closed-form roots
// of the intersection quadratic, the parallel case at the overlap middle.
// OneRoot tells whether the quadratic degenerated.
void RoundHits(TqmPairRelationRec& rec, double theta, double scale, bool& oneRoot);
// Places hit H's point at T along A's generator (from CrossA) on the line:
// its positions along A and along B, its apex and range sides; answers B's
// pair-frame angle of the point, the angle of (-S V', S W') with S the apex
// side on B.
double PlacePoint(const TqmPairRelationRec& rec, TqmFacePairRec& h, const TqmFacePairLineRec& line, double t);
// B's face tilted into a slight cone about the overlap middle OverlapB:
// its slope and its radius there change by Tilt, and with MoveApex its apex
// follows.
void TiltOther(TqmFacePairRec& h, double overlapB, double tilt, bool moveApex);
// The A and B range sides of a point at the positions along A and along B.
void RangeSides(const TqmPairRelationRec& rec, double positionA, double positionB, int& sideA, int& sideB);

// A cache of pair relations per part of a design: two working copies of one
// relation (one per end of an evaluated interval) in each node.
struct TqmPairRelationNode {
  CritereonSetTyp* Design = nullptr;
  std::array<TqmPairRelationRec, 2> Working{};
  std::unique_ptr<TqmPairRelationNode> Next;
};

struct TklPairRelationCache {
  // Indexed by slot (1-based; slot 0 unused): a part index, or the number
  // a user of the cache gives each part it touches.
  std::vector<std::unique_ptr<TqmPairRelationNode>> Heads;
  std::vector<std::uint8_t> Computed;

  // Room for the parts of the design.
  void Resize(int partCount);
  // Adds a node in front of the part's list and answers it.
  TqmPairRelationNode& Push(int part, CritereonSetTyp* design);
  int CountNodes(int part) const;
};

// Frees every part's node list except part Except's and clears the flags.
void FreeRelations(CritereonSetTyp* design, TklPairRelationCache& cache, int except);
