#include "engine/KestPairRelation.h"

#include "engine/KestConduit.h"
#include "engine/KestCriterion.h"
#include "engine/KestFaceHits.h"
#include "engine/KestJointCut.h"
#include "engine/KestJointPlane.h"
#include "engine/KestJointSurface.h"
#include "engine/KestWeldMemo.h"
#include "foundation/KelMath.h"
#include "foundation/KelRecentTrig.h"

#include <cmath>
#include <cstring>
#include <type_traits>
#include <numbers>
#include <utility>

namespace {

constexpr double kPairHalfPi = std::numbers::pi / 2;

double RejectedPosition(std::size_t slot) { return slot == 0 ? kRejectedBefore : kRejectedAfter; }

// The diameter class of a critical point: 1 when the tangent diameter is
// B's, 2 above it, 0 below.
std::uint8_t TangentDiameterClass(double excess) {
  if (SameFloat(excess / 1e4, 0.0)) return 1;
  return excess > 0 ? 2 : 0;
}

void RewriteCodes(std::array<std::uint8_t, 3>& codes, std::uint8_t from1, std::uint8_t from2, std::uint8_t to) {
  for (std::size_t k = 1; k <= 2; ++k) {
    if (codes[k] == from1 || codes[k] == from2) codes[k] = to;
  }
}

// The critical points of both ends and what they tell of the joint: the
// link codes of the relation are rewritten by the diameter classes.
void ClassifyCriticalsAfresh(TqmPairRelationRec& rec) {
  rec.Critical.InitCritical();
  rec.Relation.Related = false;
  std::array<TqmFacePairRec, 2> pairs{};
  TklCriticalAngles::Compute(*rec.ConduitA, *rec.ConduitB, 0, rec.Relation, pairs[0], rec.Critical);
  std::array<bool, 2> found{pairs[0].CriticalFound != 0, false};
  if (found[0]) {
    TklCriticalAngles::Compute(*rec.ConduitA, *rec.ConduitB, 1, rec.Relation, pairs[1], rec.Critical);
    found[1] = pairs[1].CriticalFound != 0;
  }
  const bool bothFound = found[0] && found[1];
  rec.Critical.BothFound = bothFound ? 1 : 0;
  TqmEndRelationRec& relation = rec.Relation;
  if (!AnyEndJoined(relation)) return;

  std::array<std::uint8_t, 2> cls{};
  for (std::size_t i = 0; i < 2; ++i) {
    if (!found[i]) continue;
    double diameter = 0.0;
    double position = 0.0;
    TqmFacePairRec& pair = pairs[i];
    if (pair.OtherHasFaces != 0) {
      FaceTangentDiameter(pair, diameter, position, rec.Critical.AngleA[i], rec.Critical.AngleB[i]);
    } else {
      TangentDiameter(pair, diameter, position, rec.Critical.AngleA[i], rec.Critical.AngleB[i]);
    }
    cls[i] = TangentDiameterClass(diameter - 2 * pair.RadiusB);
    rec.Critical.DiameterClass[i] = cls[i];
  }

  auto& a = relation.ThisCodes;
  auto& b = relation.OtherCodes;
  if (bothFound) {
    const int above = (cls[0] == 2 ? 1 : 0) + (cls[1] == 2 ? 1 : 0);
    const int below = (cls[0] == 0 ? 1 : 0) + (cls[1] == 0 ? 1 : 0);
    const int equal = (cls[0] == 1 ? 1 : 0) + (cls[1] == 1 ? 1 : 0);
    if (below == 2) {
      RewriteCodes(a, 2, 2, 3);
      RewriteCodes(b, 2, 2, 4);
    } else if (above == 2) {
      RewriteCodes(a, 2, 2, 4);
      RewriteCodes(b, 2, 2, 3);
    } else if (above == 1) {
      RewriteCodes(a, 2, 3, 0);
      RewriteCodes(b, 2, 2, 0);
    } else if (below == 1 && equal == 1) {
      RewriteCodes(a, 2, 2, 0);
      RewriteCodes(b, 3, 3, 0);
    }
  } else {
    RewriteCodes(a, 2, 3, 3);
    RewriteCodes(b, 2, 3, 3);
    if (a[0] == 4) {
      a[relation.ThisFacingEnd == 0 ? 1 : 2] = 3;
      a[0] = 0;
    }
  }
  relation.Related = AnyEndJoined(relation);
}

// The critical points read only the two conduits and the end relation: in
// a whole design's weld, those of a pair are worked out in the first pass
// and kept for the second.
void ClassifyCriticals(TqmPairRelationRec& rec) {
  TklWeldMemo* memo = TklWeldMemo::Current();
  if (memo == nullptr) {
    ClassifyCriticalsAfresh(rec);
    return;
  }
  const TklCriticalMemoEntry* kept = memo->FindCriticals(rec.ConduitA, rec.ConduitB);
  if (kept != nullptr && SameEndRelation(kept->Given, rec.Relation)) {
    rec.Relation = kept->Made;
    rec.Critical = kept->Critical;
    return;
  }
  TklCriticalMemoEntry entry;
  entry.Given = rec.Relation;
  ClassifyCriticalsAfresh(rec);
  entry.Made = rec.Relation;
  entry.Critical = rec.Critical;
  memo->KeepCriticals(rec.ConduitA, rec.ConduitB, entry);
}

// A's apex limits are the ends of the range along A that lies before both
// apexes of a faceted taper: the apex ahead of the start bounds it below,
// the apex beyond the finish above.
void ApexLimitsOf(const CritereonTyp& part, double& low, double& high, std::uint8_t& lowFound,
                std::uint8_t& highFound) {
  bool found[2] = {false, false};
  double positions[2] = {0, 0};
  part.ApexPositions(found, positions);
  high = positions[0];
  highFound = found[0] ? 1 : 0;
  low = positions[1];
  lowFound = found[1] ? 1 : 0;
}

// The two records' bytes exchanged in blocks, without a whole third record
// between them: half of all generators swap their hits.
void SwapFacePairs(TqmFacePairRec& a, TqmFacePairRec& b) {
  static_assert(std::is_trivially_copyable_v<TqmFacePairRec>);
  constexpr std::size_t kBlock = 32;
  auto* x = reinterpret_cast<unsigned char*>(&a);
  auto* y = reinterpret_cast<unsigned char*>(&b);
  std::size_t at = 0;
  for (; at + kBlock <= sizeof(TqmFacePairRec); at += kBlock) {
    unsigned char block[kBlock];
    std::memcpy(block, x + at, kBlock);
    std::memcpy(x + at, y + at, kBlock);
    std::memcpy(y + at, block, kBlock);
  }
  for (; at < sizeof(TqmFacePairRec); ++at) std::swap(x[at], y[at]);
}

// What the hits of a round neighbour hold apart: RoundHits makes the second
// hit a copy of the first and then places each on its own point, so the rest
// of the two records is the same to the bit and stays where it is.
void SwapPlacedPoints(TqmFacePairRec& a, TqmFacePairRec& b) {
  std::swap(a.PointPosA, b.PointPosA);
  std::swap(a.PointAngleB, b.PointAngleB);
  std::swap(a.PointPosB, b.PointPosB);
  std::swap(a.PointRawAngleB, b.PointRawAngleB);
  std::swap(a.ApexSideA, b.ApexSideA);
  std::swap(a.ApexSideB, b.ApexSideB);
  std::swap(a.RangeSideA, b.RangeSideA);
  std::swap(a.RangeSideB, b.RangeSideB);
}

// Swapped hits keep the open sentinel of their new slot, so a rejected hit
// moved to slot 1 still reads as open after A's end. PlacedOnly: the hits
// differ only where a round neighbour's points are placed.
void SwapHitSlots(TqmPairRelationRec& rec, bool placedOnly) {
  if (placedOnly)
    SwapPlacedPoints(rec.Hit[0], rec.Hit[1]);
  else
    SwapFacePairs(rec.Hit[0], rec.Hit[1]);
  std::swap(rec.PieceB[0], rec.PieceB[1]);
  std::swap(rec.Status[0], rec.Status[1]);
  for (std::size_t s = 0; s < 2; ++s) {
    if (std::abs(rec.Hit[s].PointPosA) > kOpenMagnitude) rec.Hit[s].PointPosA = RejectedPosition(s);
  }
}

// The A edge test: the generator lies on an edge of A's piece that a
// critical point holds.
bool EdgeTestA(const TqmPairRelationRec& rec, const TqmCriticalRec& spans, double phi) {
  if (rec.PieceA == 0) return false;
  const TklMDLMultiConduit& a = *rec.ConduitA;
  const double z = PairAngle(rec.Hit[0], 0.0);
  const bool d = a.PieceIsDegenerate(rec.PieceA);
  for (std::size_t k = 0; k < 2; ++k) {
    const int cp = spans.PieceA[k];
    int last = 0;
    if (cp == rec.PieceA) {
      if (WithinAngleTolerance(NormalizeAngleNear(spans.AngleA[k], phi), spans.AngleA[k]) || d) return true;
      continue;
    }
    const bool dc = a.PieceIsDegenerate(cp);
    if ((spans.RangeClassA[k] == 1 || dc) && (WithinAngleTolerance(phi - z, rec.FacePieceA->StartAngle()) || d) &&
        a.CountPiecesBetween(cp, rec.PieceA, 1, 0, false, false, last) == 0) {
      return true;
    }
    if ((spans.RangeClassA[k] == 0 || dc) && (WithinAngleTolerance(phi - z, rec.FacePieceA->EndAngle()) || d) &&
        a.CountPiecesBetween(cp, rec.PieceA, -1, 0, false, false, last) == 0) {
      return true;
    }
  }
  return false;
}

// The B edge test of hit i.
bool EdgeTestB(const TqmPairRelationRec& rec, const TqmCriticalRec& spans, std::size_t i) {
  const TklMDLMultiConduit& b = *rec.ConduitB;
  const int p = rec.PieceB[i];
  const TqmFacePairRec& hit = rec.Hit[i];
  const double q = hit.PointRawAngleB;
  const bool d = b.PieceIsDegenerate(p);
  for (std::size_t k = 0; k < 2; ++k) {
    const int cp = spans.PieceB[k];
    int last = 0;
    if (cp == p) {
      if (WithinAngleTolerance(NormalizeAngleNear(spans.AngleB[k], q), spans.AngleB[k]) || d) return true;
      continue;
    }
    const bool dc = b.PieceIsDegenerate(cp);
    if ((spans.RangeClassB[k] == 1 || dc) && (WithinAngleTolerance(q, hit.FaceRange[0]) || d) &&
        b.CountPiecesBetween(cp, p, -1, 0, false, false, last) == 0) {
      return true;
    }
    if ((spans.RangeClassB[k] == 0 || dc) && (WithinAngleTolerance(q, hit.FaceRange[1]) || d) &&
        b.CountPiecesBetween(cp, p, 1, 0, false, false, last) == 0) {
      return true;
    }
  }
  return false;
}

// Whether hit i lies inside B's span between the critical points, and on
// its edge.
bool HitInSpanB(const TqmPairRelationRec& rec, const TqmCriticalRec& spans, const TklAngleArc& arc, std::size_t i,
                bool& edge) {
  const TqmFacePairRec& hit = rec.Hit[i];
  const double beta =
      NormalizeAngleNear(0.0, hit.OtherAngleOffset + kPairHalfPi + hit.OtherTwist - hit.PointAngleB);
  const int p = rec.PieceB[i];
  const int c0 = spans.PieceB[0];
  const int c1 = spans.PieceB[1];
  const double b0 = spans.AngleB[0];
  const double b1 = spans.AngleB[1];
  const int mode = rec.Relation.ThisFacingEnd == 0 ? 1 : -1;
  edge = false;
  bool in = false;
  // Without critical pieces (a round neighbour) the arc alone decides and
  // the piece edge test is not run: it compares the hit's own angle with
  // the critical points' pair-frame angles, which agree by accident
  // wherever the two frames differ by a quarter turn (the generators in
  // the plane of both axes of an elbow).
  const bool pieceless = c0 == 0 || c1 == 0;
  if (pieceless || (c0 == c1 && c0 == p)) {
    in = AngleInArc(mode, arc, beta, edge);
  } else if (p == c0) {
    const double h = NormalizeAngleNear(b0, beta);
    edge = WithinAngleTolerance(h, b0);
    in = h > b0;
  } else if (p == c1) {
    const double h = NormalizeAngleNear(b1, beta);
    edge = WithinAngleTolerance(h, b1);
    in = h < b1;
  } else if (c0 == c1) {
    in = b1 < NormalizeAngleNear(b1, b0);
  } else if (c0 < c1) {
    in = !(c0 < p && p < c1);
  } else {
    in = c1 < p && p < c0;
  }
  if (!edge && !pieceless) edge = EdgeTestB(rec, spans, i);
  if (!edge && p != 0 && hit.EdgeSolveAllowed != 0) edge = true;
  return in;
}

// The classification of the hits against the critical points of a joint.
void ClassifyHits(TqmPairRelationRec& rec) {
  // On either part the span runs, in the positive pair-frame direction,
  // from the critical point of end 0 to that of end 1: on A the half that
  // faces B's finish, on B the half that lies ahead along A.
  const TqmCriticalRec& spans = rec.Critical;
  const double phi = rec.Hit[0].GeneratorAngle;
  const int modeA = rec.Relation.OtherFacingEnd == 0 ? 1 : -1;
  bool e = false;
  const TklAngleArc& arcA = ReadyAngleArc(rec.SpanArcs[0], 10000, spans.AngleA[0], spans.AngleA[1]);
  const TklAngleArc& arcB = ReadyAngleArc(rec.SpanArcs[1], 10000, spans.AngleB[0], spans.AngleB[1]);
  const bool o = !PositionInFaceSpan(rec.PieceA, modeA, spans.PieceA[0], spans.PieceA[1], e, arcA, phi);
  if (!e && !rec.ConduitA->IsCircularKind()) e = EdgeTestA(rec, spans, phi);
  rec.Result = o ? 0 : 1;

  std::array<bool, 2> oi{};
  std::array<bool, 2> ei{};
  for (std::size_t i = 0; i < 2; ++i) {
    bool edge = false;
    oi[i] = !HitInSpanB(rec, spans, arcB, i, edge);
    ei[i] = edge;
  }

  const std::size_t facing = rec.Relation.ThisFacingEnd == 1 ? 1 : 0;
  std::size_t f = facing;
  std::size_t g = facing;
  if (ei[0] || ei[1]) {
    const bool p = rec.Hit[0].EdgeClass == 2 && rec.Hit[1].EdgeClass == 2;
    if (p && !(ei[0] && ei[1])) f = ei[1] ? 0 : 1;
    if (ei[1]) g = (e ? !p : p) ? 1 : 0;
    if (ei[0]) g = e ? (p ? 1 : 0) : (p ? 0 : 1);
  }
  auto choiceApplies = [&rec] { return rec.Status[0] != kHitRejected && rec.Status[1] != kHitRejected; };

  const auto& a = rec.Relation.ThisCodes;
  const auto& b = rec.Relation.OtherCodes;
  if (!e && ((b[1] == 3 && o) || (b[2] == 3 && !o))) {
    ClearHits(rec);
    return;
  }
  auto rejectUnless = [&](bool outside) {
    // Hits inside (outside false) or outside the span, never on an edge.
    for (int i = 1; i >= 0; --i) {
      const auto s = static_cast<std::size_t>(i);
      if (oi[s] == outside && !ei[s]) RejectHit(rec, i);
    }
    if (choiceApplies()) RejectHit(rec, static_cast<int>(f));
  };
  if (a[1] == 3) rejectUnless(true);
  if (a[2] == 3) rejectUnless(false);

  // Rules X and Y for end-to-end joints.
  auto rule = [&](bool x) {
    for (int i = 0; i < 2; ++i) {
      const auto s = static_cast<std::size_t>(i);
      if (e || ei[s]) continue;
      const bool sameSide = o == oi[s];
      if (x ? sameSide : !sameSide) RejectHit(rec, i);
    }
    if (choiceApplies()) RejectHit(rec, static_cast<int>(g));
  };
  if (a[1] == 2) {
    if (b[1] == 2) rule(false);
    if (b[2] == 2) rule(true);
  }
  if (a[2] == 2) {
    if (b[1] == 2) rule(true);
    if (b[2] == 2) rule(false);
  }
}

// PlacedOnly: the hits are a round neighbour's (SwapPlacedPoints).
void FinishHits(TqmPairRelationRec& rec, bool placedOnly) {
  if (rec.Hit[0].PointPosA > rec.Hit[1].PointPosA) SwapHitSlots(rec, placedOnly);
  if (rec.Moved != 0) RejectHit(rec, rec.Relation.ThisFacingEnd);
  for (int i = 0; i < 2; ++i) {
    const TqmFacePairRec& h = rec.Hit[HitSlot(i)];
    if (h.ApexSideA == -1 || h.ApexSideB == -1 || h.RangeSideA == -1 || h.RangeSideB == -1) RejectHit(rec, i);
  }
  rec.Result = 0;
  if (!rec.Relation.Related) return;
  if (rec.Critical.BothFound != 0) {
    ClassifyHits(rec);
    if (rec.Critical.HasHits == 0) return;
  }
  // At a joint the surviving hit goes to the slot of A's facing end even
  // when no critical points classified the hits: coaxial parts have none,
  // and the hit of the joint must bound A's kept side, not the far side.
  const int facing = rec.Relation.ThisFacingEnd;
  if ((facing == 0 && rec.Status[1] == kHitRejected) || (facing == 1 && rec.Status[0] == kHitRejected)) {
    SwapHitSlots(rec, placedOnly);
  }
  if (rec.Status[0] == kHitRejected || rec.Status[1] == kHitRejected) {
    rec.Result = rec.Relation.OtherFacingEnd == 1 ? 0 : 1;
  }
}

}  // namespace

bool WithinAngleTolerance(double a, double b) { return SameFloat((a - b) / 10000, 0.0); }

void TiltOther(TqmFacePairRec& h, double overlapB, double tilt, bool moveApex) {
  const double along = overlapB - h.CrossB;
  h.OtherSlope += tilt;
  h.RadiusB += along * tilt;
  if (moveApex && !SameFloat(h.OtherSlope, 0.0)) {
    h.ApexB = overlapB - h.OtherLength / 2 + (h.RadiusB - along * h.OtherSlope) / h.OtherSlope;
  }
}

double PlacePoint(const TqmPairRelationRec& rec, TqmFacePairRec& h, const TqmFacePairLineRec& line, double t) {
  h.PointPosA = t + h.CrossA;
  h.PointPosB = PositionOnOther(h, line, t);
  int sideA = 1;
  int sideB = 1;
  ApexSides(h, sideA, sideB, h.PointPosA);
  h.ApexSideA = sideA;
  h.ApexSideB = sideB;
  RangeSides(rec, h.PointPosA, h.PointPosB, h.RangeSideA, h.RangeSideB);
  const double s = h.ApexSideB;
  // The hits of like joints lie at the same few angles.
  thread_local TklRecentArcTangents recent;
  return PolarAngle(s * (line.W1Drift * t + line.W0Drift), -s * (line.V1Drift * t + line.V0Drift), recent);
}

void RangeSides(const TqmPairRelationRec& rec, double positionA, double positionB, int& sideA, int& sideB) {
  auto side = [&rec](std::size_t low, double position) {
    const bool below = rec.RangeFound[low] != 0 && position < rec.Range[low];
    const bool above = rec.RangeFound[low + 1] != 0 && position > rec.Range[low + 1];
    return below || above ? -1 : 1;
  };
  sideA = side(0, positionA);
  sideB = side(2, positionB);
}

void NewRelation(TqmPairRelationRec& rec, CritereonSetTyp* design, CritereonTyp& partA, int pieceA,
                 CritereonTyp& partB) {
  rec.Design = design;
  BuildRelation(rec, partA, partB, pieceA, 1);
  SelectPieceA(rec, pieceA);
}

void RelateEnds(TqmPairRelationRec& rec, CritereonTyp& partA, CritereonTyp& partB) {
  rec.PartA = &partA;
  rec.PartB = &partB;
  rec.ConduitA = &partA.GetConduit();
  rec.ConduitB = &partB.GetConduit();
  partA.EndRelationTo(partB, rec.Relation);
  CompleteEndRelation(rec.Relation, rec.ConduitA->GetAxisPoints(), rec.ConduitB->GetAxisPoints());
  SetJointPlane(rec);
  SetJointCut(rec);
  if (rec.JointSurface != 0 && !JointSurfaceCloses(rec))
    rec.JointVerdict = static_cast<std::uint8_t>(TklJointVerdict::CannotClose);
}

void BuildRelation(TqmPairRelationRec& rec, CritereonTyp& partA, CritereonTyp& partB, int pieceA, int pieceB) {
  RelateEnds(rec, partA, partB);
  rec.FacePieceA = rec.ConduitA->Piece(pieceA);
  rec.PieceA = rec.ConduitA->SectionKind() > 2 ? pieceA : 0;
  const TqmEndRelationRec joined = rec.Relation;
  ClassifyCriticals(rec);
  if (rec.JointCut) {
    // Walls that meet join the parts as the design links them, whatever
    // the critical points say of the sections' sizes.
    rec.Relation.ThisCodes = joined.ThisCodes;
    rec.Relation.OtherCodes = joined.OtherCodes;
    rec.Relation.Related = AnyEndJoined(rec.Relation);
  }

  rec.FacePieceB = rec.ConduitB->Piece(pieceB);
  Setup(rec.Hit[0], *rec.FacePieceA, *rec.FacePieceB);
  const std::int32_t b = rec.ConduitB->SectionKind() > 2 ? pieceB : 0;
  rec.PieceB = {b, b};

  ApexLimitsOf(partA, rec.Range[0], rec.Range[1], rec.RangeFound[0], rec.RangeFound[1]);
  ApexLimitsOf(partB, rec.Range[2], rec.Range[3], rec.RangeFound[2], rec.RangeFound[3]);
  rec.Hit[1] = rec.Hit[0];
  rec.Status = {kHitValid, kHitValid};
  rec.Moved = 0;
}

void SelectPieceA(TqmPairRelationRec& rec, int pieceA) {
  if (pieceA == rec.PieceA) return;
  rec.PieceA = pieceA;
  rec.FacePieceA = rec.ConduitA->Piece(pieceA);
  rec.FacePieceB = rec.ConduitB->Piece(rec.PieceB[0]);
  Setup(rec.Hit[0], *rec.FacePieceA, *rec.FacePieceB);
  if (rec.ConduitB->SectionKind() < 3) {
    rec.Hit[1] = rec.Hit[0];
  } else {
    Setup(rec.Hit[1], *rec.FacePieceA, *rec.ConduitB->Piece(rec.PieceB[1]));
  }
}

void RoundHits(TqmPairRelationRec& rec, double theta, double scale, bool& oneRoot) {
  TqmFacePairRec& h0 = rec.Hit[0];
  SetGenerator(h0, theta, scale);
  TqmFacePairLineRec line{};
  IntersectionQuadratic(h0, line);
  // A generator parallel to one of a cone's generators, but off it, still
  // crosses the cone once: the quadratic is linear there, its other root
  // gone to infinity. Only when the linear term cancels too does the
  // generator run along B (or miss it).
  const bool parallel = SameFloat(line.A, 0.0);
  const double linearTerms = 2 * (std::abs(line.W1Drift * line.W0Drift) + std::abs(line.V1Drift * line.V0Drift) +
                                  std::abs(line.M1 * line.M0));
  const bool single = parallel && std::abs(line.B) > FineTolerance * linearTerms;
  oneRoot = parallel && !single;
  h0.OneRoot = oneRoot ? 1 : 0;
  h0.ApexSideA = h0.ApexSideB = h0.RangeSideA = h0.RangeSideB = 1;
  rec.Hit[1] = h0;

  std::array<double, 2> t{};
  if (oneRoot) {
    rec.Critical.HasHits = 1;
    t[0] = t[1] = rec.Relation.ThisPosition - h0.CrossA;
  } else if (single) {
    rec.Critical.HasHits = 1;
    t[0] = t[1] = -line.C / line.B;
  } else {
    // C is the difference of the squares below: a generator touching B
    // makes it cancel, at whatever size the design is drawn.
    const double size = line.W0Drift * line.W0Drift + line.V0Drift * line.V0Drift + line.M0 * line.M0;
    (void)QuadraticRoot(-1, line.A, line.B, line.C, t[0], size);
    rec.Critical.HasHits = QuadraticRoot(1, line.A, line.B, line.C, t[1], size) ? 1 : 0;
  }
  if (rec.Critical.HasHits == 0) {
    ClearHits(rec);
    return;
  }
  for (std::size_t i = 0; i < 2; ++i) {
    TqmFacePairRec& h = rec.Hit[i];
    const double pairAngle = PlacePoint(rec, h, line, t[i]);
    // B's own angle less its offset: the angle of the point (S W', -S V').
    h.PointRawAngleB = NormalizeAngleNear(0.0, kPairHalfPi - pairAngle);
    h.PointAngleB = OtherOwnAngle(h, pairAngle);
    // A hit on the apex of a cone whose apex lies beyond the part is as
    // far as the cone goes: the limit of the hits beside it, which lie
    // past the apex.
    const double fromApex = h.ApexA - (h.PointPosA - h.Length / 2);
    if (h.GeneratorSlope != 0 && std::abs(h.ApexA) > h.Length / 2 &&
        std::abs(fromApex) <= FineTolerance * (std::abs(h.ApexA) + h.Length))
      h.ApexSideA = -1;
  }
  // The root at infinity lies past A's far end.
  if (single) {
    rec.Hit[1].PointPosA = kRejectedAfter;
    rec.Hit[1].RangeSideA = -1;
  }
}

namespace {

void RoundEvaluation(TqmPairRelationRec& rec) {
  const double theta = rec.GeneratorAngle;
  const double scale = rec.GeneratorScale;
  bool oneRoot = false;
  RoundHits(rec, theta, scale, oneRoot);
  if (!oneRoot) return;

  // A generator parallel to B: nudge it both ways and take the mean.
  std::array<double, 2> keptB{rec.Hit[0].PointPosB, rec.Hit[1].PointPosB};
  std::array<double, 2> keptAngle{rec.Hit[0].PointAngleB, rec.Hit[1].PointAngleB};
  bool degenerate = false;
  bool nudgeOne = false;
  RoundHits(rec, theta - kParallelNudge, scale, nudgeOne);
  if (rec.Critical.HasHits == 0) return;
  if (nudgeOne) {
    degenerate = true;
  } else {
    const std::array<double, 2> before{rec.Hit[0].PointPosA, rec.Hit[1].PointPosA};
    RoundHits(rec, theta + kParallelNudge, scale, nudgeOne);
    if (rec.Critical.HasHits == 0) return;
    if (nudgeOne) {
      degenerate = true;
    } else {
      for (std::size_t i = 0; i < 2; ++i) {
        rec.Hit[i].PointPosA = (before[i] + rec.Hit[i].PointPosA) / 2;
        rec.Hit[i].PointPosB = keptB[i];
        rec.Hit[i].PointAngleB = keptAngle[i];
      }
      // A contact line: the generator lies on a cone, and those beside it
      // cross the cone once. Their crossings are the ratio of two terms
      // that vanish as the nudge does, so the hit stays where the contact
      // was placed, at the overlap.
      if (rec.Hit[1].PointPosA == kRejectedAfter) rec.Hit[0].PointPosA = rec.Relation.ThisPosition;
    }
  }
  if (!degenerate) return;

  // Still parallel: tilt B into a slight cone for one evaluation.
  TqmFacePairRec& h0 = rec.Hit[0];
  const double slope = h0.OtherSlope;
  const double radius = h0.RadiusB;
  const double apex = h0.ApexB;
  const double sigma = rec.Relation.OtherFacingEnd == 0 ? -1.0 : 1.0;
  TiltOther(h0, rec.Relation.OtherPosition, kParallelTilt * sigma, true);
  RoundHits(rec, theta, scale, oneRoot);
  for (TqmFacePairRec& h : rec.Hit) {
    h.OtherSlope = slope;
    h.RadiusB = radius;
    h.ApexB = apex;
    h.Degenerate = 1;
  }
}

}  // namespace

bool Evaluate(TqmPairRelationRec& rec, int pieceA, double theta) {
  SelectPieceA(rec, pieceA);
  rec.GeneratorScale = rec.FacePieceA->RadialFactor(theta);
  rec.GeneratorAngle = theta;
  rec.Status = {kHitValid, kHitValid};
  rec.Moved = 0;
  if (rec.JointCut) {
    JointCutHits(rec);
    return true;
  }
  if (rec.JointSurface != 0) {
    JointSurfaceHits(rec);
    return true;
  }
  const bool round = rec.ConduitB->IsCircularKind();
  if (round) {
    RoundEvaluation(rec);
  } else {
    TklFaceHits(rec).FaceHits();
  }
  if (rec.Critical.HasHits != 0) {
    FinishHits(rec, round);
    if (rec.Status[0] == kHitRejected && rec.Status[1] == kHitRejected) ClearHits(rec);
  }
  // At a faceted joint the search above still runs: where it already cuts
  // on the joint plane its answer stands, and the edge records it leaves on
  // the hits carry over to the next generator of the piece.
  if (rec.JointPlane != 0) JointPlaneHits(rec);
  return rec.Critical.HasHits != 0;
}

void GetHitPositions(const TqmPairRelationRec& rec, double& first, double& second) {
  first = rec.Hit[0].PointPosA;
  second = rec.Hit[1].PointPosA;
}

std::array<std::uint8_t, 2> GetStatuses(const TqmPairRelationRec& rec) { return rec.Status; }

bool HasHits(const TqmPairRelationRec& rec) { return rec.Critical.HasHits != 0; }

void ClearHits(TqmPairRelationRec& rec) {
  rec.Critical.HasHits = 0;
  rec.Hit[0].PointPosA = 0;
  rec.Hit[1].PointPosA = 0;
}

void RejectHit(TqmPairRelationRec& rec, int i) {
  const std::size_t s = HitSlot(i);
  rec.Status[s] = kHitRejected;
  rec.Hit[s].PointPosA = RejectedPosition(s);
}

void AssignRelation(TqmPairRelationRec& dst, const TqmPairRelationRec& src) { dst = src; }

void TklPairRelationCache::Resize(int partCount) {
  const auto n = static_cast<std::size_t>(partCount < 0 ? 1 : partCount + 1);
  Heads.resize(n);
  Computed.resize(n, 0);
}

TqmPairRelationNode& TklPairRelationCache::Push(int part, CritereonSetTyp* design) {
  if (part < 0) part = 0;
  if (static_cast<std::size_t>(part) >= Heads.size()) Resize(part);
  auto node = std::make_unique<TqmPairRelationNode>();
  node->Design = design;
  node->Next = std::move(Heads[static_cast<std::size_t>(part)]);
  Heads[static_cast<std::size_t>(part)] = std::move(node);
  return *Heads[static_cast<std::size_t>(part)];
}

int TklPairRelationCache::CountNodes(int part) const {
  if (part < 0 || static_cast<std::size_t>(part) >= Heads.size()) return 0;
  int count = 0;
  for (const TqmPairRelationNode* n = Heads[static_cast<std::size_t>(part)].get(); n; n = n->Next.get()) ++count;
  return count;
}

void FreeRelations(CritereonSetTyp* /*design*/, TklPairRelationCache& cache, int except) {
  for (std::size_t i = 0; i < cache.Heads.size(); ++i) {
    if (static_cast<int>(i) == except) continue;
    // Unlinked one by one, so a long list is not freed by deep recursion.
    std::unique_ptr<TqmPairRelationNode> node = std::move(cache.Heads[i]);
    while (node) node = std::move(node->Next);
  }
  for (std::uint8_t& flag : cache.Computed) flag = 0;
}
