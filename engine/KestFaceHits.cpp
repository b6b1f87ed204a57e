/*
 * Finds where one generator of conduit A's face piece meets the pieces of conduit B, as two hits
 * in the pair relation record given to the constructor. FaceHits seeks each hit on its current
 * piece, then on the neighbours, and ends with the corner rules. On a piece, PointOnPiece solves
 * for the point and Rejection judges it, with DegeneratePiece in between when the solve finds the
 * two parallel. The found, side and sign members carry the last result of each slot between these
 * steps. Once a hit is copied to the other slot, Moved is set and no second search runs.
 */
#include "engine/KestFaceHits.h"

#include "engine/KestConduit.h"
#include "engine/KestConstants.h"
#include "foundation/KelMath.h"

#include <cmath>

// Only a pointer is kept, so the record must outlive this object.
TklFaceHits::TklFaceHits(TqmPairRelationRec& rec) : rec_(&rec) {}

bool TklFaceHits::FlatB(int i) const { return rec_->Hit[HitSlot(i)].OtherHasFaces != 0; }

bool TklFaceHits::FlatA() const { return !rec_->FacePieceA->IsCircularKind(); }

int TklFaceHits::SideCount() const { return rec_->ConduitB->SideCount(); }

// Without a first hit everything is cleared; without a second, the first is copied into its place,
// so later readers find both slots filled.
void TklFaceHits::FaceHits() {
  TqmPairRelationRec& rec = *rec_;
  ClearHits(rec);
  for (int i = 0; i < 2; ++i) {
    // Work on slot 0 may already have copied its hit into slot 1; a search now would overwrite
    // that copy.
    if (i == 1 && rec.Moved != 0) break;
    SetGenerator(rec.Hit[HitSlot(i)], rec.GeneratorAngle, rec.GeneratorScale);
    int code = 0;
    if (!FindOnPiece(i, code) && !StepPieces(i, code)) {
      if (i == 0) {
        ClearHits(rec);
        return;
      }
      MoveHit(0);
    }
    rec.Critical.HasHits = 1;
    // Rejection compares hit 1 with this, to refuse the same root of the same round piece a second
    // time.
    previousSign_ = sign_[HitSlot(i)];
  }
  CornerRules();
}

// Works in offsets from CrossA. With slope and omega 0, radius 10, a face from -45 to 45 degrees
// and edge offsets 2 and 4, y0 and y1 are about -7.07 and 7.07; a generator at 0 degrees gives 3,
// one at 45 degrees gives 4, the second edge.
double TklFaceHits::EdgeSolve(int i) const {
  const TqmFacePairRec& h = rec_->Hit[HitSlot(i)];
  const double e0 = h.EdgePosition[0] - h.CrossA;
  const double e1 = h.EdgePosition[1] - h.CrossA;
  const double r = h.RadiusA;
  const double k = h.Slope;
  const double alphaS = rec_->FacePieceA->StartAngle();
  const double alphaE = rec_->FacePieceA->EndAngle();
  const double c = std::cos(alphaS);
  const double tanTheta = std::tan(rec_->GeneratorAngle);
  const double omega = h.Length > 0 ? std::sin(h.AngleOffset + h.EndOffsetAngle) * h.EndOffset / h.Length : 0.0;
  // The generator's lateral value against the straight line between the two
  // edge points.
  const double y0 = c * std::tan(alphaS) * (r - k * e0) + omega * e0;
  const double y1 = c * std::tan(alphaE) * (r - k * e1) + omega * e1;
  const double hh = y1 - y0 - (e1 - e0) * (omega - c * tanTheta * k);
  // The generator runs parallel to the edge line, so there is nothing to divide by and the middle
  // between the edges is taken.
  if (SameFloat(hh, 0.0)) return (e1 + e0) / 2;
  return ((e1 - e0) * c * tanTheta * r + e0 * y1 - e1 * y0) / hh;
}

// Picks one of three solutions: the line between known edge points, the plane of a flat face, or
// the chosen root on a round piece. When edge points were computed but cannot be used it returns
// early with raw and positionA untouched, so callers initialise both.
void TklFaceHits::PointOnPiece(int i, int sign, bool& found, int& rejectionSide, double& raw, double& positionA) {
  TqmPairRelationRec& rec = *rec_;
  TqmFacePairRec& h = rec.Hit[HitSlot(i)];
  TqmFacePairLineRec line{};
  IntersectionQuadratic(h, line);
  found = true;
  rejectionSide = 0;
  bool edgeSolved = false;
  double t = 0.0;
  if (h.OtherHasFaces != 0) {
    if (h.EdgesComputed != 0) {
      if (h.EdgeSolveAllowed == 0 || h.BothEdgesFound == 0) {
        found = false;
        rejectionSide = 1;
        return;
      }
      t = EdgeSolve(i);
      h.OneRoot = 0;
      edgeSolved = true;
    } else {
      // Where the generator meets the plane of B's face.
      const double psi = h.OtherFaceAngle;
      const double f = std::sin(psi);
      const double g = std::cos(psi);
      const double bn = g * h.OffsetSlopeBIn - f * h.OffsetSlopeBOut;
      const double den = g * line.V1 - bn * line.U1 - f * line.W1 - line.U1 * h.FaceSlope;
      // A den of 0 means the generator runs parallel to the face. OneRoot passes this on to
      // FindOnPiece, which then calls DegeneratePiece.
      h.OneRoot = SameFloat(den, 0.0) ? 1 : 0;
      if (h.OneRoot == 0) {
        t = (f * line.W0 - g * line.V0 - (h.FaceDistance - h.FaceSlope * line.U0) -
             f * (h.AxisSeparation + h.OffsetBOut) + g * h.OffsetBIn + bn * line.U0) /
            den;
      }
    }
  } else {
    h.OneRoot = SameFloat(line.A, 0.0) ? 1 : 0;
    rejectionSide = -sign * FloatSign(line.W0Drift);
    if (h.OneRoot == 0) found = QuadraticRoot(sign, line.A, line.B, line.C, t);
  }
  // With no crossing to solve for, the middle of the parts' overlap serves as the position, made
  // relative to CrossA.
  if (h.OneRoot != 0) t = rec.Relation.ThisPosition - h.CrossA;

  // Brought near the face's angle so that Rejection can compare it with FaceRange by plain < and
  // >.
  h.PointRawAngleB = NormalizeAngleNear(h.OtherFaceAngle, PlacePoint(rec, h, line, t));
  h.PointAngleB = OtherOwnAngle(h, h.PointRawAngleB);
  raw = h.PointRawAngleB;
  positionA = h.PointPosA;
  if (edgeSolved) MoveHit(i);
}

// Gives code 0 for an accepted point, else the step that StepPieces subtracts from the piece
// number. The range tests come early because they know the direction; several later tests act only
// while code is still 0.
bool TklFaceHits::Rejection(int i, double raw, int& code) {
  TqmPairRelationRec& rec = *rec_;
  const std::size_t s = HitSlot(i);
  TqmFacePairRec& h = rec.Hit[s];
  code = rec.ConduitB->PieceIsDegenerate(rec.PieceB[s]) ? 1 : 0;
  h.OnStart = WithinAngleTolerance(raw, h.FaceRange[0]) ? 1 : 0;
  h.OnEnd = WithinAngleTolerance(raw, h.FaceRange[1]) ? 1 : 0;
  if (found_[s]) {
    // B's pair angles run against its own: beyond the end lies the piece
    // before.
    if (raw > h.FaceRange[1] && h.OnEnd == 0) code = h.ApexSideB;
    if (raw < h.FaceRange[0] && h.OnStart == 0) code = -h.ApexSideB;
  } else {
    code = rejectionSide_[s];
  }
  // The range side on B is the test against B's apex limits.
  if (code == 0 && (h.ApexSideB != 1 || h.RangeSideB != 1)) code = 1;
  // Both hits lie on one piece. A flat face can be crossed only once; a round one twice, but by
  // different roots and not at one and the same angle on the edge of the piece.
  if (code == 0 && i == 1 && rec.PieceB[0] == rec.PieceB[1]) {
    if (h.OtherHasFaces != 0) {
      code = 1;
    } else {
      if (sign_[1] == previousSign_) code = 1;
      if (WithinAngleTolerance(rec.Hit[0].PointAngleB, h.PointAngleB) && (h.OnStart != 0 || h.OnEnd != 0)) code = 1;
    }
  }
  // DegeneratePiece has already run, and its own solves set OneRoot anew; if it is still set, the
  // parallel case was not resolved.
  if (h.OneRoot != 0) code = 1;
  if (code == 0 && i == 1) {
    const TqmFacePairRec& h0 = rec.Hit[0];
    const TqmCriticalRec& c = rec.Critical;
    // Whether a critical point holds the edge between the two hits' pieces.
    auto criticalOnEdge = [&](std::size_t end1, std::size_t end0) {
      if (c.BothFound == 0) return false;
      for (std::size_t k = 0; k < 2; ++k) {
        if (c.PieceB[k] == rec.PieceB[1] && SameFloat(c.AngleB[k], h.FaceRange[end1])) return true;
        if (c.PieceB[k] == rec.PieceB[0] && SameFloat(c.AngleB[k], h0.FaceRange[end0])) return true;
      }
      return false;
    };
    int last = 0;
    // One hit at its range start and the other at its range end may be a single corner met from
    // two pieces. A count below 2 refuses the second hit, unless a critical point holds that edge.
    if (h.OnStart != 0 && h0.OnEnd != 0) {
      if (rec.ConduitB->CountPiecesBetween(rec.PieceB[0], rec.PieceB[1], -1, 1, true, true, last) < 2 &&
          !criticalOnEdge(0, 1)) {
        code = 1;
      }
    } else if (h.OnEnd != 0 && h0.OnStart != 0) {
      if (rec.ConduitB->CountPiecesBetween(rec.PieceB[0], rec.PieceB[1], 1, 1, true, true, last) < 2 &&
          !criticalOnEdge(1, 0)) {
        code = 1;
      }
    }
  }
  return code != 0;
}

// Root -1 is tried first and +1 second, so the loop runs at most twice. On failure, code belongs
// to the last root tried.
bool TklFaceHits::FindOnPiece(int i, int& code) {
  const std::size_t s = HitSlot(i);
  int sign = -1;
  for (;;) {
    double raw = 0.0;
    double position = 0.0;
    bool found = false;
    int side = 0;
    PointOnPiece(i, sign, found, side, raw, position);
    found_[s] = found;
    rejectionSide_[s] = side;
    sign_[s] = sign;
    if (rec_->Hit[s].OneRoot != 0) DegeneratePiece(i, sign);
    // Reads the angle from the record instead of raw, since DegeneratePiece may have solved again
    // after raw was filled.
    Rejection(i, rec_->Hit[s].PointRawAngleB, code);
    if (code == 0) return true;
    // A round piece has a second root to try.
    if (FlatB(i) || sign == 1 || rec_->Hit[s].Degenerate != 0) return false;
    sign = 1;
  }
}

bool TklFaceHits::StepPieces(int i, int code) {
  const std::size_t s = HitSlot(i);
  const int start = rec_->PieceB[s];
  const int n = SideCount();
  // The direction stays that of the first rejection. With 6 pieces, start 2 and code 1, the order
  // is 1, 6, 5, 4, 3 and then 2 again, where the search gives up.
  for (int steps = 0; steps < n; ++steps) {
    SetHitPiece(i, rec_->PieceB[s] - code);
    int ignored = 0;
    if (FindOnPiece(i, ignored)) return true;
    if (rec_->PieceB[s] == start) return false;
  }
  return false;
}

void TklFaceHits::SetHitPiece(int i, int piece) {
  TqmPairRelationRec& rec = *rec_;
  const std::size_t s = HitSlot(i);
  const int k = WrapIntoRange(piece, 1, SideCount());
  // Setup runs only on a change of piece, so choosing the current one keeps what was computed for
  // it. The generator is set every time because trial solves may have altered it.
  if (k != rec.PieceB[s]) {
    rec.PieceB[s] = k;
    rec.FacePieceB = rec.ConduitB->Piece(k);
    Setup(rec.Hit[s], *rec.FacePieceA, *rec.FacePieceB);
  }
  SetGenerator(rec.Hit[s], rec.GeneratorAngle, rec.GeneratorScale);
}

// Returns the offset from CrossA; the pair record is left with the nudged generator and its point.
double TklFaceHits::Nudged(int i, int sign, double theta, bool& found, bool& oneRoot) {
  TqmFacePairRec& h = rec_->Hit[HitSlot(i)];
  SetGenerator(h, theta, rec_->FacePieceA->RadialFactor(theta));
  double raw = 0.0;
  double position = 0.0;
  int side = 0;
  PointOnPiece(i, sign, found, side, raw, position);
  rejectionSide_[HitSlot(i)] = side;
  oneRoot = h.OneRoot != 0;
  return position - h.CrossA;
}

void TklFaceHits::DegeneratePiece(int i, int sign) {
  TqmPairRelationRec& rec = *rec_;
  const std::size_t s = HitSlot(i);
  TqmFacePairRec& h = rec.Hit[s];
  const double theta = rec.GeneratorAngle;
  if (h.Degenerate == 0) {
    // Nudged both ways; either nudge still parallel marks the piece
    // degenerate.
    const double keptAngle = h.PointAngleB;
    std::array<double, 2> nudged{};
    for (std::size_t k = 0; k < 2 && h.Degenerate == 0; ++k) {
      bool found = false;
      bool oneRoot = false;
      nudged[k] = Nudged(i, sign, theta + (k == 0 ? -kParallelNudge : kParallelNudge), found, oneRoot);
      if (!found) {
        found_[s] = false;
        return;
      }
      if (oneRoot) h.Degenerate = 1;
    }
    if (h.Degenerate == 0) {
      TqmFacePairLineRec line{};
      GeneratorLine(h, line);
      // The mean takes out the effect of the nudge: offsets 4.9 and 5.1 give 5.0.
      const double t = (nudged[0] + nudged[1]) / 2;
      h.PointPosA = t + h.CrossA;
      h.PointPosB = h.CrossB + line.U1 * t + line.U0;
      // The trial solves overwrote this angle, so the one from before them is put back.
      h.PointAngleB = keptAngle;
      found_[s] = true;
      return;
    }
  }

  if (!FlatB(i)) {
    // A round piece tilted both ways into slight cones.
    const double sigmaB = rec.Relation.OtherFacingEnd == 0 ? -1.0 : 1.0;
    const int sigmaA = rec.Relation.ThisFacingEnd == 0 ? -1 : 1;
    const double slope = h.OtherSlope;
    const double radius = h.RadiusB;
    const double apex = h.ApexB;
    // The piece tilted by Sense, its generator set again and solved with
    // the root sign; slope, radius and apex restored.
    auto tilted = [&](double sense, int rootSign, double& t) {
      TiltOther(h, rec.Relation.OtherPosition, sense * kParallelTilt * sigmaB, sense > 0);
      SetGenerator(h, theta, rec.GeneratorScale);
      bool found = false;
      double raw = 0.0;
      PointOnPiece(i, rootSign, found, rejectionSide_[s], raw, t);
      h.OtherSlope = slope;
      h.RadiusB = radius;
      h.ApexB = apex;
      found_[s] = found;
      return found;
    };
    double t1 = 0.0;
    double t2 = 0.0;
    if (!tilted(-1, sigmaA, t1) || !tilted(1, -sigmaA, t2)) return;
    // When opposite tilts with opposite roots agree, the hit does not hang on the tilt and stands
    // for both slots; otherwise the piece is refused with side 1.
    if (std::abs(t1 - t2) < kParallelNudge) {
      MoveHit(i);
    } else {
      found_[s] = false;
      rejectionSide_[s] = 1;
    }
    return;
  }

  if (!FlatA() || h.EdgesComputed != 0) return;
  // A flat face of A parallel to a flat face of B: where A's face edges
  // meet B's neighbouring pieces bound the hit.
  const int saved = rec.PieceB[s];
  // The names h, n and back all refer to the same slot. SetHitPiece refills it for each neighbour,
  // so the edge results wait in local arrays until the saved piece is set up again.
  h.SavedPiece = saved;
  const bool differ = rec.Relation.ThisFacingEnd != rec.Relation.OtherFacingEnd;
  const std::array<int, 2> steps{differ ? -1 : 1, differ ? 1 : -1};
  std::array<double, 2> edge{};
  std::array<bool, 2> edgeFound{};
  for (std::size_t j = 0; j < 2; ++j) {
    SetHitPiece(i, saved + steps[j]);
    TqmFacePairRec& n = rec.Hit[s];
    SetGenerator(n, j == 0 ? rec.FacePieceA->StartAngle() : rec.FacePieceA->EndAngle(), 1.0);
    bool found1 = false;
    bool found2 = false;
    int side = 0;
    double raw1 = 0.0;
    double raw2 = 0.0;
    double p1 = 0.0;
    double p2 = 0.0;
    PointOnPiece(i, 1, found1, side, raw1, p1);
    PointOnPiece(i, -1, found2, side, raw2, p2);
    if (!found1 || !found2) continue;
    // This is the neighbour's end that touches the saved piece. Pair angles run against B's own,
    // so the piece before touches with its range start.
    const double rangeEnd = n.FaceRange[steps[j] == -1 ? 0 : 1];
    raw1 = NormalizeAngleNear(rangeEnd, raw1);
    raw2 = NormalizeAngleNear(rangeEnd, raw2);
    // On a flat neighbour the sign plays no part, so both solves agree. On a round one the two
    // roots must both lie on the shared edge or come out at nearly one position.
    if ((WithinAngleTolerance(raw1, rangeEnd) && WithinAngleTolerance(raw2, rangeEnd)) || std::abs(p1 - p2) < kParallelNudge) {
      edge[j] = (p1 + p2) / 2;
      edgeFound[j] = true;
    }
  }
  rec.PieceB[s] = saved;
  rec.FacePieceB = rec.ConduitB->Piece(saved);
  Setup(rec.Hit[s], *rec.FacePieceA, *rec.FacePieceB);
  TqmFacePairRec& back = rec.Hit[s];
  back.SavedPiece = saved;
  back.EdgesComputed = 1;
  const bool endToEnd = rec.Relation.ThisCodes[1] == 2 || rec.Relation.ThisCodes[2] == 2;
  back.EdgeSolveAllowed = (TklDuctConstants::Equality() && endToEnd) || rec.Critical.BothFound == 0 ? 1 : 0;
  back.BothEdgesFound = edgeFound[0] && edgeFound[1] ? 1 : 0;
  back.EdgePosition = edge;
  SetGenerator(back, theta, rec.GeneratorScale);
  bool found = false;
  int side = 0;
  double raw = 0.0;
  double position = 0.0;
  // With EdgesComputed now 1, this goes through EdgeSolve, or reports not found with side 1 when
  // an edge is missing or the solve is not allowed.
  PointOnPiece(i, -1, found, side, raw, position);
  found_[s] = found;
  rejectionSide_[s] = side;
}

void TklFaceHits::CornerRules() {
  TqmPairRelationRec& rec = *rec_;
  if (!FlatA() || rec.Moved != 0) return;
  const auto& a = rec.Relation.ThisCodes;
  const bool both = rec.Critical.BothFound != 0;
  const bool endToEnd = a[1] == 2 || a[2] == 2;
  const bool endOnBody = a[1] == 3 || a[2] == 3;
  // Leaves the hits alone when both critical points were found and neither end of this part has
  // link code 2 or 3.
  if (!(endToEnd || !both || (endOnBody && both))) return;

  if (rec.Hit[0].EdgeSolveAllowed != 0) {
    MoveHit(0);
    return;
  }
  if (rec.Hit[1].EdgeSolveAllowed != 0) {
    MoveHit(1);
    return;
  }
  if (rec.Critical.HasHits == 0) return;
  for (std::size_t k = 0; k < 2; ++k) {
    const std::size_t o = 1 - k;
    const TqmFacePairRec& hk = rec.Hit[k];
    const TqmFacePairRec& ho = rec.Hit[o];
    const bool onEdges =
        WithinAngleTolerance(hk.PointRawAngleB, hk.FaceRange[0]) && WithinAngleTolerance(ho.PointRawAngleB, ho.FaceRange[1]);
    if (!onEdges) continue;
    int between = 0;
    if (rec.ConduitB->CountPiecesBetween(rec.PieceB[k], rec.PieceB[o], 1, 1, true, false, between) != 1) return;
    if (hk.EdgeClass != 0 && ho.EdgeClass != 0) return;
    // Hit 0 tried on the piece between the two edges.
    const int start = rec.PieceB[0];
    SetHitPiece(0, between);
    int code = 0;
    const bool tried = FindOnPiece(0, code);
    const TqmFacePairRec& h0 = rec.Hit[0];
    // Such a hit came from an edge solve, which has already filled both slots, so the result of
    // the trial stays.
    if (tried && h0.EdgesComputed != 0 && h0.BothEdgesFound != 0) return;
    int edgeClass = 0;
    // Class 2 means both edges were found, class 1 that at least one is missing; it stays 0 unless
    // the trial failed with the edge solve not allowed.
    if (!tried && h0.EdgesComputed != 0 && h0.EdgeSolveAllowed == 0) edgeClass = h0.BothEdgesFound != 0 ? 2 : 1;
    // The trial overwrote slot 0, so its own piece is set and solved again before the class is
    // written to both hits.
    SetHitPiece(0, start);
    if (FindOnPiece(0, code) && edgeClass != 0) {
      rec.Hit[0].EdgeClass = static_cast<std::uint8_t>(edgeClass);
      rec.Hit[1].EdgeClass = static_cast<std::uint8_t>(edgeClass);
    }
    return;
  }
}

// Copies the hit with its status, piece and found flag; the root sign and rejection side stay
// behind. Moved then keeps FaceHits from searching slot 1 and CornerRules from starting.
void TklFaceHits::MoveHit(int i) {
  TqmPairRelationRec& rec = *rec_;
  const std::size_t s = HitSlot(i);
  const std::size_t o = 1 - s;
  rec.Hit[o] = rec.Hit[s];
  rec.Status[o] = rec.Status[s];
  rec.PieceB[o] = rec.PieceB[s];
  found_[o] = found_[s];
  rec.Moved = 1;
}
