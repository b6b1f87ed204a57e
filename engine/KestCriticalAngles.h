#pragma once
// The critical points of two linked parts: for each end of their relation,
// the generator angle of part A and the angle on part B at which the two
// surfaces meet critically. Round surfaces take the converged iteration of
// the face pair. Faceted surfaces walk the face pieces of both conduits
// until the point lies on the pieces that hold it, and snap it to a face
// edge where the tangency is not smooth.

#include "engine/KestEndRelation.h"
#include "engine/KestFacePair.h"

#include <array>
#include <cstdint>

class TklMDLMultiConduit;
class TklMDLSplitConduit;

struct TqmCriticalRec {
  std::array<std::int32_t, 2> PieceA{};
  std::array<std::int32_t, 2> PieceB{};
  // Pair-frame angles of A and of B.
  std::array<double, 2> AngleA{};
  std::array<double, 2> AngleB{};
  std::array<std::uint8_t, 2> DiameterClass{};
  // 0 at the start of the piece's range, 1 at its end, 2 inside.
  std::array<std::uint8_t, 2> RangeClassA{};
  std::array<std::uint8_t, 2> RangeClassB{};
  std::uint8_t BothFound = 0;
  std::uint8_t HasHits = 0;

  // Pieces 1, angles 0, diameter classes 0, BothFound 1.
  TqmCriticalRec InitCritical();
  // E is 0 or 1; another value counts as 0.
  std::int32_t CriticalPieceA(int e) const { return PieceA[Slot(e)]; }
  void SetCriticalPieceA(int e, std::int32_t piece) { PieceA[Slot(e)] = piece; }
  std::int32_t CriticalPieceB(int e) const { return PieceB[Slot(e)]; }
  void SetCriticalPieceB(int e, std::int32_t piece) { PieceB[Slot(e)] = piece; }
  double CriticalAngleA(int e) const { return AngleA[Slot(e)]; }
  void SetCriticalAngleA(int e, double angle) { AngleA[Slot(e)] = angle; }
  double CriticalAngleB(int e) const { return AngleB[Slot(e)]; }
  void SetCriticalAngleB(int e, double angle) { AngleB[Slot(e)] = angle; }

 private:
  static std::size_t Slot(int e) { return e == 1 ? 1 : 0; }
};

// The bounds that keep a critical computation finite whatever its input.
struct TqmCriticalLimitsRec {
  // Rounds of the fixed-point iteration of one face pair.
  int IterateRounds = kCriticalIterateRounds;
  // Face pairs solved by one walk over the pieces of both conduits.
  int WalkRounds = 1 << 16;
};

class TklCriticalAngles {
 public:
  // Computes the critical point of End on copies of the three records and
  // copies them back; CriticalFound false in Pair when none was found.
  // Answers 0.
  static int Compute(TklMDLMultiConduit& conduitA, TklMDLMultiConduit& conduitB, int end,
                     TqmEndRelationRec& relation, TqmFacePairRec& pair, TqmCriticalRec& critical,
                     const TqmCriticalLimitsRec& limits = {});

  virtual ~TklCriticalAngles() = default;
  TklCriticalAngles(const TklCriticalAngles&) = delete;
  TklCriticalAngles& operator=(const TklCriticalAngles&) = delete;

 protected:
  TklCriticalAngles(TklMDLMultiConduit& conduitA, TklMDLMultiConduit& conduitB, int end,
                    const TqmEndRelationRec& relation, const TqmFacePairRec& pair, const TqmCriticalRec& critical,
                    const TqmCriticalLimitsRec& limits);

  virtual void PrepareStartPieces();
  virtual void LoadResults();
  virtual void RefineA();
  virtual void RefineB();
  virtual void Refine();
  virtual void StepDirectionB();
  virtual void StepDirectionA();
  virtual void StepPiece(int& step, int& last, int defaultStep, int n, std::int32_t& piece, int& count);
  virtual void Finish();
  // Always true; a walk that gives up leaves CriticalFound false.
  virtual bool Run();

 private:
  // Sets up the current pieces, iterates, refines and decides the steps.
  void SolvePieces();
  // The critical point snapped to the end of the range (A's piece range for
  // side 0, B's face range for side 1) that its tangency points to, with the
  // other surface's angle there; false, clearing CriticalFound, when an end
  // has no such angle.
  bool SnapToRangeEnd(int side, const std::array<double, 2>& range, double angle, double other, double cosThis,
                      double cosOther, double& snapped, double& otherAtSnap);
  bool FacetedA() const;
  bool FacetedB() const;
  bool FlatPieceA() const;
  bool FlatPieceB() const;
  std::size_t E() const { return end_; }

  TklMDLMultiConduit* conduitA_;
  TklMDLMultiConduit* conduitB_;
  std::size_t end_;
  TqmEndRelationRec relation_;
  TqmFacePairRec pair_;
  TqmCriticalRec critical_;
  TqmCriticalLimitsRec limits_;

  double a1_ = 0, a2_ = 0, b1_ = 0, b2_ = 0;
  // A's current piece range in the pair frame.
  std::array<double, 2> rangeA_{};
  double pairAngleZero_ = 0;
  double cosA_ = 1, cosB_ = 1;
  double halfA_ = 0, halfB_ = 0;
  double middleB_ = 0;
  int directionA_ = 1, directionB_ = 1;
  int stepA_ = 0, stepB_ = 0;
  int lastA_ = 0, lastB_ = 0;
  int countA_ = 0, countB_ = 0;
  bool edgeA_ = false, edgeB_ = false;
  int edgeDirectionA_ = 0, edgeDirectionB_ = 0;
  TklMDLSplitConduit* pieceA_ = nullptr;
  TklMDLSplitConduit* pieceB_ = nullptr;
  TqmSideCoefficientsRec sides_{};
};
