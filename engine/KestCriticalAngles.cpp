/*
 * Finds the angles at which two conduits have their critical point at one end, by walking over
 * pairs of their pieces. Compute copies the caller's records into an object, runs it and copies
 * them back. Run tries B's pieces in an inner loop and A's in an outer one, and for each pair
 * SolvePieces iterates the angles, snaps them to flat faces and decides where to step next. Once
 * neither side wants to step, Finish settles angles that lie on an edge, and the range classes are
 * recorded. The flag pair_.CriticalFound links the stages: at 0 the refinements are skipped and
 * the walk moves on.
 */
#include "engine/KestCriticalAngles.h"

#include "engine/KestConduit.h"
#include "foundation/KelMath.h"

#include <cmath>
#include <memory>

namespace {

// 0 when the angle lies at the start of the range, 1 at its end, else 2.
// The critical angles are normalised from the iteration's base angle and
// the ranges from the piece's own angles, so each end is compared with the
// angle taken near it.
std::uint8_t RangeClass(const std::array<double, 2>& range, double angle) {
  // Dividing by 10000 lets the difference be ten thousand times larger than SameFloat would
  // otherwise accept against 0.
  auto at = [angle](double bound) { return SameFloat((bound - NormalizeAngleNear(bound, angle)) / 10000, 0.0); };
  std::uint8_t result = 2;
  if (at(range[0])) result = 0;
  // Tested last, so a range whose two ends coincide gives 1.
  if (at(range[1])) result = 1;
  return result;
}

}  // namespace

// Resets the record itself and also returns a copy of it. The walks start at piece 1 because
// pieces count from 1.
TqmCriticalRec TqmCriticalRec::InitCritical() {
  *this = TqmCriticalRec{};
  PieceA = {1, 1};
  PieceB = {1, 1};
  BothFound = 1;
  return *this;
}

// The return value is always 0, so callers must read pair.CriticalFound to learn whether angles
// were found. The critical record also carries the start pieces in and the reached pieces out.
int TklCriticalAngles::Compute(TklMDLMultiConduit& conduitA, TklMDLMultiConduit& conduitB, int end,
                               TqmEndRelationRec& relation, TqmFacePairRec& pair, TqmCriticalRec& critical,
                               const TqmCriticalLimitsRec& limits) {
  // On the stack: a weld computes two critical points for every pair of
  // parts, and a heap object each time cost more than the search.
  TklCriticalAngles instance(conduitA, conduitB, end, relation, pair, critical, limits);
  instance.Run();
  relation = instance.relation_;
  pair = instance.pair_;
  critical = instance.critical_;
  return 0;
}

TklCriticalAngles::TklCriticalAngles(TklMDLMultiConduit& conduitA, TklMDLMultiConduit& conduitB, int end,
                                     const TqmEndRelationRec& relation, const TqmFacePairRec& pair,
                                     const TqmCriticalRec& critical, const TqmCriticalLimitsRec& limits)
    : conduitA_(&conduitA),
      conduitB_(&conduitB),
      end_(end == 1 ? 1 : 0),
      relation_(relation),
      pair_(pair),
      critical_(critical),
      limits_(limits) {}

// Faceted speaks of the whole conduit, flat of the piece now being tried. A faceted conduit can
// have round corner pieces, and several decisions below rest on that difference. The flat tests
// need the current piece to be set.
bool TklCriticalAngles::FacetedA() const { return conduitA_->SideCount() > 0 && conduitA_->SectionKind() > 2; }
bool TklCriticalAngles::FacetedB() const { return conduitB_->SideCount() > 0 && conduitB_->SectionKind() > 2; }
bool TklCriticalAngles::FlatPieceA() const { return pieceA_->SectionKind() > 2; }
bool TklCriticalAngles::FlatPieceB() const { return pieceB_->SectionKind() > 2; }

void TklCriticalAngles::PrepareStartPieces() {
  // Returns the step direction; the start piece is a piece of the conduit.
  auto prepare = [](const TklMDLMultiConduit& conduit, bool faceted, std::int32_t& piece) {
    if (!faceted) {
      piece = 0;
      return 1;
    }
    const int n = conduit.SideCount();
    // Brings a start piece left by an earlier run, perhaps on a conduit with more sides, back into
    // 1 to n.
    piece = WrapIntoRange(piece, 1, n);
    if (!conduit.IsAdapterKind()) return 1;
    // A rounded rectangle's walk goes from corner to corner.
    if (piece % 2 != 0) piece = WrapIntoRange(piece + 1, 1, n);
    return 2;
  };
  directionA_ = prepare(*conduitA_, FacetedA(), critical_.PieceA[E()]);
  directionB_ = prepare(*conduitB_, FacetedB(), critical_.PieceB[E()]);
}

void TklCriticalAngles::LoadResults() {
  critical_.AngleB[E()] = pair_.CriticalB[E()];
  critical_.AngleA[E()] = pair_.CriticalA[E()];
  // A round piece gets half angle 0 and so cosine 1, which leaves its range unwidened in the step
  // tests.
  halfA_ = FlatPieceA() ? pieceA_->HalfFaceAngle() : 0.0;
  halfB_ = FlatPieceB() ? pieceB_->HalfFaceAngle() : 0.0;
  cosA_ = std::cos(halfA_);
  cosB_ = std::cos(halfB_);
  pairAngleZero_ = PairAngle(pair_, 0.0);
  if (pair_.OtherHasFaces != 0) middleB_ = (pair_.FaceRange[0] + pair_.FaceRange[1]) / 2;
}

// Moves the critical angle of one flat face to an end of its range and gives the other surface's
// angle there. If either end cannot be solved, the pair counts as not found and both outputs keep
// their values.
bool TklCriticalAngles::SnapToRangeEnd(int side, const std::array<double, 2>& range, double angle, double other,
                                       double cosThis, double cosOther, double& snapped, double& otherAtSnap) {
  const int e = static_cast<int>(E());
  double atStart = 0.0;
  double atEnd = 0.0;
  if (!SolveSideAngle(sides_, e, side, range[0], 1.0, cosOther, atStart) ||
      !SolveSideAngle(sides_, e, side, range[1], 1.0, cosOther, atEnd)) {
    pair_.CriticalFound = 0;
    return false;
  }
  atStart = NormalizeAngleNear(other, atStart);
  atEnd = NormalizeAngleNear(other, atEnd);
  const int sense = SideSign(sides_, side, cosThis, cosOther, angle, other);
  const double toStart = std::abs(angle - NormalizeAngleNear(angle, range[0]));
  const double toEnd = std::abs(angle - NormalizeAngleNear(angle, range[1]));
  // The start when the sense of the critical point and the other surface's
  // angles at the two ends point there, or, when those angles agree, when
  // it is not further.
  const bool start = (sense == -1 && atStart > atEnd) || (sense == 1 && atStart < atEnd) ||
                     (SameFloat(atStart, atEnd) && toStart <= toEnd);
  snapped = start ? range[0] : range[1];
  otherAtSnap = start ? atStart : atEnd;
  return true;
}

void TklCriticalAngles::RefineA() {
  // Set before the early return, because the step test, Finish and the range class read this range
  // even when nothing is snapped.
  rangeA_ = {pieceA_->StartAngle() + pairAngleZero_, pieceA_->EndAngle() + pairAngleZero_};
  if (pair_.CriticalFound == 0 || !FlatPieceA()) return;
  if (!SnapToRangeEnd(0, rangeA_, critical_.AngleA[E()], critical_.AngleB[E()], cosA_, cosB_, a1_, b2_)) return;
  // A round B has no face end of its own to snap to, so it takes the angle that A's snap asks for.
  if (!FlatPieceB()) b1_ = b2_;
}

void TklCriticalAngles::RefineB() {
  if (pair_.CriticalFound == 0 || !FlatPieceB()) return;
  if (!SnapToRangeEnd(1, pair_.FaceRange, critical_.AngleB[E()], critical_.AngleA[E()], cosB_, cosA_, b1_, a2_)) {
    return;
  }
  if (!FlatPieceA()) a1_ = a2_;
}

// The angles with 1 become the result, while those with 2 are what the other surface's snap asks
// for and steer the next step. The record is written only after both refinements, so RefineB still
// sees A's unsnapped angle.
void TklCriticalAngles::Refine() {
  a1_ = a2_ = critical_.AngleA[E()];
  b1_ = b2_ = critical_.AngleB[E()];
  RefineA();
  RefineB();
  critical_.AngleB[E()] = b1_;
  critical_.AngleA[E()] = a1_;
}

void TklCriticalAngles::StepDirectionB() {
  if (pair_.CriticalFound == 0 || !FacetedB()) return;
  stepB_ = 0;
  b2_ = NormalizeAngleNear(pair_.OtherFaceAngle, b2_);
  const double x = b2_;
  // Half the face angle widens the range on both sides: a range of 0.2 to 0.6 with a half angle of
  // 0.1 is left only below 0.1 or above 0.7.
  const double high = pair_.FaceRange[1] + halfB_;
  const double low = pair_.FaceRange[0] - halfB_;
  const int d = directionB_;
  const bool round = !FlatPieceB();
  // B's pair angles run against its own: beyond the range's end lies the
  // piece before.
  if (x > high) stepB_ = -d;
  if (x < low) stepB_ = d;
  // Exactly on the limit a round piece keeps the walk in place, while a flat one hands over to its
  // neighbour.
  if (SameFloat(x, high)) stepB_ = round ? 0 : -d;
  if (SameFloat(x, low)) stepB_ = round ? 0 : d;
}

void TklCriticalAngles::StepDirectionA() {
  if (pair_.CriticalFound == 0 || !FacetedA()) return;
  stepA_ = 0;
  a2_ = NormalizeAngleNear((rangeA_[0] + rangeA_[1]) / 2, a2_);
  const double x = a2_;
  const double high = rangeA_[1] + halfA_;
  const double low = rangeA_[0] - halfA_;
  const int d = directionA_;
  const bool round = !FlatPieceA();
  // A's angles run with its piece numbers, so the signs are the reverse of B's. The limits
  // themselves are left to the tests below.
  if (x > high && !SameFloat(x, high)) stepA_ = d;
  if (x < low && !SameFloat(x, low)) stepA_ = -d;
  if (SameFloat(x, high)) {
    if (round) directionA_ = 0;
    else stepA_ = d;
  }
  if (SameFloat(x, low)) {
    if (round) directionA_ = 0;
    else stepA_ = -d;
  }
}

// The first step fixes the walk's direction in last, and later non-zero steps are replaced by it,
// so the walk cannot swing between two pieces. With last 1, a wish of -1 becomes 1, while a wish
// of 0 still ends the walk.
void TklCriticalAngles::StepPiece(int& step, int& last, int defaultStep, int n, std::int32_t& piece, int& count) {
  if (last != 0 && step != 0) step = last;
  if (last == 0) {
    last = step;
    if (last == 0) last = defaultStep;
  }
  // A failed iteration moves the walk on in its direction.
  if (pair_.CriticalFound == 0) step = last;
  count += std::abs(step);
  // Wraps around the section: with 5 pieces, a step of 1 from piece 5 leads to piece 1. A conduit
  // without sides keeps its piece number.
  if (n > 0) piece = WrapIntoRange(piece + step, 1, n);
}

// The order is fixed: LoadResults supplies the half angles and cosines that Refine uses, and
// Refine supplies the angles and range that the step tests read.
void TklCriticalAngles::SolvePieces() {
  Setup(pair_, *pieceA_, *pieceB_);
  const int e = static_cast<int>(E());
  CriticalAngles(pair_, sides_, e, e, limits_.IterateRounds);
  LoadResults();
  Refine();
  StepDirectionB();
  StepDirectionA();
}

void TklCriticalAngles::Finish() {
  if (pair_.CriticalFound == 0) return;
  const std::size_t e = E();
  // The facing end gives the default, and a code of 3 overrides it. The code at index 2 is tested
  // last and wins if both are 3.
  bool fa = relation_.OtherFacingEnd == 0;
  if (relation_.OtherCodes[1] == 3) fa = true;
  if (relation_.OtherCodes[2] == 3) fa = false;
  bool fb = relation_.ThisFacingEnd == 0;
  if (relation_.ThisCodes[1] == 3) fb = true;
  if (relation_.ThisCodes[2] == 3) fb = false;

  edgeA_ = false;
  edgeDirectionA_ = 0;
  if (FacetedA()) {
    if (FlatPieceA()) {
      // On a flat piece the edge case is the middle of the face, from which both range ends are
      // equally near. On a round corner it is either end of the range.
      edgeA_ = SameFloat(NormalizeAngleNear(pairAngleZero_, a2_), pairAngleZero_);
    } else {
      if (SameFloat(NormalizeAngleNear(rangeA_[1], a2_), rangeA_[1])) {
        edgeA_ = true;
        edgeDirectionA_ = 1;
      }
      if (SameFloat(NormalizeAngleNear(rangeA_[0], a2_), rangeA_[0])) {
        edgeA_ = true;
        edgeDirectionA_ = -1;
      }
    }
  }
  edgeB_ = false;
  edgeDirectionB_ = 0;
  if (FacetedB()) {
    if (FlatPieceB()) {
      edgeB_ = SameFloat(NormalizeAngleNear(middleB_, b2_), middleB_);
    } else {
      if (SameFloat(NormalizeAngleNear(pair_.FaceRange[1], b2_), pair_.FaceRange[1])) {
        edgeB_ = true;
        // The signs are opposite to A's, because B's pair angles run against its piece numbers.
        edgeDirectionB_ = -1;
      }
      if (SameFloat(NormalizeAngleNear(pair_.FaceRange[0], b2_), pair_.FaceRange[0])) {
        edgeB_ = true;
        edgeDirectionB_ = 1;
      }
    }
  }

  // When both surfaces lie on an edge exactly one of the two choices is turned over: A's if the
  // other part is earlier, otherwise B's further down.
  if (edgeA_ && edgeB_ && relation_.OtherIsEarlier) fa = !fa;
  if (FacetedA() && !FlatPieceA()) {
    const int dir = edgeDirectionA_;
    const bool over = (e == 0 && fa && dir > 0) || (e == 0 && !fa && dir < 0) || (e == 1 && fa && dir < 0) ||
                      (e == 1 && !fa && dir > 0);
    if (edgeA_ && dir != 0 && over) {
      // Over the flat side to the next corner.
      critical_.PieceA[e] = WrapIntoRange(critical_.PieceA[e] + 2 * dir, 1, conduitA_->SideCount());
      pieceA_ = conduitA_->Piece(critical_.PieceA[e]);
      // Solves the new corner once. The step wishes this leaves behind are not followed, since the
      // walk is over.
      SolvePieces();
    }
  } else if (FlatPieceA() && edgeA_) {
    // For end 0 a true fa picks the range's upper end, and for end 1 its lower one; a false fa
    // swaps them.
    critical_.AngleA[e] = (e == 0) == fa ? rangeA_[1] : rangeA_[0];
  }

  if (edgeA_ && edgeB_ && !relation_.OtherIsEarlier) fb = !fb;
  if (FacetedB() && !FlatPieceB()) {
    const int dir = edgeDirectionB_;
    const bool over = (e == 0 && fb && dir < 0) || (e == 0 && !fb && dir > 0) || (e == 1 && fb && dir > 0) ||
                      (e == 1 && !fb && dir < 0);
    if (edgeB_ && dir != 0 && over) {
      critical_.PieceB[e] = WrapIntoRange(critical_.PieceB[e] + 2 * dir, 1, conduitB_->SideCount());
      pieceB_ = conduitB_->Piece(critical_.PieceB[e]);
      SolvePieces();
    }
  } else if (FlatPieceB() && edgeB_) {
    critical_.AngleB[e] = (e == 0) == fb ? pair_.FaceRange[1] : pair_.FaceRange[0];
  }
}

bool TklCriticalAngles::Run() {
  const std::size_t e = E();
  middleB_ = 0;
  PrepareStartPieces();
  countA_ = 0;
  lastA_ = 0;
  int rounds = 0;
  const int sidesA = conduitA_->SideCount();
  const int sidesB = conduitB_->SideCount();
  do {
    pieceA_ = conduitA_->Piece(critical_.PieceA[e]);
    // B's walk starts counting afresh for each piece of A, but from the piece it last reached. A's
    // count and the rounds run on through the whole search.
    countB_ = 0;
    lastB_ = 0;
    do {
      // Every face pair solved counts against the walk's bound.
      if (++rounds > limits_.WalkRounds) {
        pair_.CriticalFound = 0;
        return true;
      }
      pieceB_ = conduitB_->Piece(critical_.PieceB[e]);
      SolvePieces();
      StepPiece(stepB_, lastB_, directionB_, sidesB, critical_.PieceB[e], countB_);
      // B has gone once around without a result. Clearing the flag makes the StepPiece call for A
      // move on to its next piece. With no sides, one failed try already counts 1 against 0 and
      // ends B's walk.
      if (sidesB < countB_) {
        stepB_ = 0;
        pair_.CriticalFound = 0;
      }
    } while (stepB_ != 0);
    StepPiece(stepA_, lastA_, directionA_, sidesA, critical_.PieceA[e], countA_);
    // A has gone around as well, so the search gives up. Finish is not run and the range classes
    // keep their earlier values.
    if (sidesA < countA_) {
      pair_.CriticalFound = 0;
      return true;
    }
  } while (stepA_ != 0 || stepB_ != 0);
  // Must come before the range classes, since it can still change the angles, the pieces and their
  // ranges.
  Finish();

  critical_.RangeClassA[e] = RangeClass(rangeA_, critical_.AngleA[e]);
  critical_.RangeClassB[e] = RangeClass(pair_.FaceRange, critical_.AngleB[e]);
  return true;
}
