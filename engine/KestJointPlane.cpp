#include "engine/KestJointPlane.h"

#include "engine/KestConduit.h"
#include "foundation/KelDistance.h"
#include "foundation/KelMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>
#include <numbers>

namespace {

// A point whose angle lies this far outside a piece's span still counts as
// on it: the span ends of neighbouring pieces are one fold line.
constexpr double kSpanTolerance = 1e-9;
// A hit the search found this close to the plane (relative to the part's
// length) is kept as found.
constexpr double kJointAgreement = 1e-12;

TqmXYZArray UnitFromTo(const TqmXYZArray& from, const TqmXYZArray& to) {
  TqmXYZArray v{to[0] - from[0], to[1] - from[1], to[2] - from[2]};
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (length > 0) {
    for (double& c : v) c /= length;
  }
  return v;
}

// The distance of the point from the plane, along its normal.
double PlaneOffset(const TqmPairRelationRec& rec, const TqmPointRec& p) {
  const TqmXYZArray& o = rec.JointPoint;
  const TqmXYZArray& n = rec.JointNormal;
  return n[0] * (p.X - o[0]) + n[1] * (p.Y - o[1]) + n[2] * (p.Z - o[2]);
}

// Hit S set up against B's piece K.
void SelectPieceB(TqmPairRelationRec& rec, std::size_t s, int k) {
  if (rec.PieceB[s] == k) return;
  rec.PieceB[s] = k;
  rec.FacePieceB = rec.ConduitB->Piece(k);
  Setup(rec.Hit[s], *rec.FacePieceA, *rec.FacePieceB);
}

// Places hit S at D along A against its B piece; answers B's pair-frame
// angle of the point.
double PlaceAt(TqmPairRelationRec& rec, std::size_t s, double d) {
  TqmFacePairRec& h = rec.Hit[s];
  SetGenerator(h, rec.GeneratorAngle, rec.GeneratorScale);
  TqmFacePairLineRec line{};
  IntersectionQuadratic(h, line);
  const double pair = PlacePoint(rec, h, line, d - h.CrossA);
  h.PointPosA = d;
  return pair;
}

// B's piece and own angle of the point at D along A: round B in closed
// form, faceted B on the first piece whose span holds the point's angle
// (the nearest when none does, as for a point off B's surface).
void PlaceOnB(TqmPairRelationRec& rec, std::size_t s, double d) {
  TqmFacePairRec& h = rec.Hit[s];
  if (rec.ConduitB->IsCircularKind()) {
    const double pair = PlaceAt(rec, s, d);
    h.PointRawAngleB = NormalizeAngleNear(0.0, std::numbers::pi / 2 - pair);
    h.PointAngleB = OtherOwnAngle(h, pair);
    return;
  }
  const int n = rec.ConduitB->SideCount();
  int start = WrapIntoRange(rec.PieceB[s] < 1 ? 1 : rec.PieceB[s], 1, n);
  const std::uint8_t kind = rec.ConduitB->SectionKind();
  if ((kind == static_cast<std::uint8_t>(TklSectionKind::RegularCylinder) ||
       kind == static_cast<std::uint8_t>(TklSectionKind::RegularCone)) &&
      h.OtherHalfFaceAngle > 0) {
    // Equal faces in turn round B: the point's angle from the current
    // piece's centre counts the pieces to the one that holds it.
    SelectPieceB(rec, s, start);
    const double own = OtherOwnAngle(h, NormalizeAngleNear(h.OtherFaceAngle, PlaceAt(rec, s, d)));
    start = WrapIntoRange(start + static_cast<int>(std::lround(own / (2 * h.OtherHalfFaceAngle))), 1, n);
  }
  int best = start;
  double bestExcess = std::numeric_limits<double>::infinity();
  // Outwards from the piece of the last hit, alternately either way: the
  // generators of a ring meet B's pieces in turn.
  for (int step = 0; step < n; ++step) {
    const int k = WrapIntoRange(start + (step % 2 == 1 ? 1 : -1) * ((step + 1) / 2), 1, n);
    if (rec.ConduitB->PieceIsDegenerate(k)) continue;
    SelectPieceB(rec, s, k);
    const double raw = NormalizeAngleNear(h.OtherFaceAngle, PlaceAt(rec, s, d));
    const double excess = std::max({h.FaceRange[0] - raw, raw - h.FaceRange[1], 0.0});
    if (excess < bestExcess) {
      bestExcess = excess;
      best = k;
    }
    if (excess <= kSpanTolerance) break;
  }
  SelectPieceB(rec, s, best);
  h.PointRawAngleB = NormalizeAngleNear(h.OtherFaceAngle, PlaceAt(rec, s, d));
  h.PointAngleB = OtherOwnAngle(h, h.PointRawAngleB);
}

// Points of a part's section Back from its end (at its finish or its
// start): the start, middle and end of every piece's span, or a round
// part's circle in twelfths.
std::vector<TqmXYZArray> EndSectionPoints(TklMDLMultiConduit& conduit, bool atFinish, double back = 0) {
  const TqmXYZTriple axis = conduit.GetAxisPoints();
  const double d = atFinish ? DistanceXYZ(axis[0], axis[1]) - back : back;
  std::vector<TqmXYZArray> points;
  auto add = [&points](const TqmPointRec& p) { points.push_back({p.X, p.Y, p.Z}); };
  if (conduit.IsCircularKind()) {
    for (int k = 0; k < 12; ++k) add(conduit.Piece(0)->SurfacePoint(d, k * std::numbers::pi / 6));
    return points;
  }
  for (int i = 1; i <= conduit.SideCount(); ++i) {
    if (conduit.PieceIsDegenerate(i)) continue;
    const TklMDLSplitConduit& piece = *conduit.Piece(i);
    const double a0 = piece.StartAngle();
    const double a1 = piece.EndAngle();
    for (const double a : {a0, (a0 + a1) / 2, a1}) add(piece.SurfacePoint(d, a));
  }
  return points;
}

// Whether every point lies within the tolerance of one of the others, found
// among those sorted by x.
bool AllMatched(const std::vector<TqmXYZArray>& points, std::vector<TqmXYZArray> others, double tolerance) {
  std::sort(others.begin(), others.end());
  for (const TqmXYZArray& p : points) {
    auto it = std::lower_bound(others.begin(), others.end(), TqmXYZArray{p[0] - tolerance, -HUGE_VAL, -HUGE_VAL});
    bool found = false;
    for (; it != others.end() && (*it)[0] <= p[0] + tolerance && !found; ++it) found = DistanceXYZ(*it, p) <= tolerance;
    if (!found) return false;
  }
  return true;
}

// Whether the plane mirrors A's joined end section onto B's (or their
// sections Back from the joined ends): only then do the two walls meet on
// it. A round end takes the other's points on its circle; two faceted ends
// match point for point.
bool EndsMirror(TqmPairRelationRec& rec, bool aAtFinish, bool bAtFinish, double back = 0) {
  std::vector<TqmXYZArray> a = EndSectionPoints(*rec.ConduitA, aAtFinish, back);
  const std::vector<TqmXYZArray> b = EndSectionPoints(*rec.ConduitB, bAtFinish, back);
  if (a.empty() || b.empty()) return false;
  const TqmXYZArray& o = rec.JointPoint;
  const TqmXYZArray& n = rec.JointNormal;
  double size = 0;
  for (TqmXYZArray& p : a) {
    const double off = 2 * (n[0] * (p[0] - o[0]) + n[1] * (p[1] - o[1]) + n[2] * (p[2] - o[2]));
    for (std::size_t k = 0; k < 3; ++k) p[k] -= off * n[k];
    size = std::max(size, DistanceXYZ(p, o));
  }
  const double tolerance = 1e-9 * size;
  auto onCircle = [&](const std::vector<TqmXYZArray>& points, TklMDLMultiConduit& round, bool atFinish) {
    const TqmXYZTriple axis = round.GetAxisPoints();
    TqmXYZArray centre = atFinish ? axis[2] : axis[0];
    double radius = round.Diameter(atFinish ? 1 : 0) / 2;
    if (back != 0) {
      // The section there: its two opposite points span its diameter.
      const double d = atFinish ? DistanceXYZ(axis[0], axis[1]) - back : back;
      const TqmPointRec p = round.Piece(0)->SurfacePoint(d, 0);
      const TqmPointRec q = round.Piece(0)->SurfacePoint(d, std::numbers::pi);
      centre = {(p.X + q.X) / 2, (p.Y + q.Y) / 2, (p.Z + q.Z) / 2};
      radius = p.DistanceTo(q) / 2;
    }
    const TqmXYZArray along = UnitFromTo(axis[0], axis[1]);
    for (const TqmXYZArray& p : points) {
      const double h = along[0] * (p[0] - centre[0]) + along[1] * (p[1] - centre[1]) + along[2] * (p[2] - centre[2]);
      if (std::abs(h) > tolerance || std::abs(DistanceXYZ(p, centre) - radius) > tolerance) return false;
    }
    return true;
  };
  if (rec.ConduitB->IsCircularKind()) return onCircle(a, *rec.ConduitB, bAtFinish);
  if (rec.ConduitA->IsCircularKind()) {
    // B's points mirrored back onto A's circle.
    std::vector<TqmXYZArray> back = b;
    for (TqmXYZArray& p : back) {
      const double off = 2 * (n[0] * (p[0] - o[0]) + n[1] * (p[1] - o[1]) + n[2] * (p[2] - o[2]));
      for (std::size_t k = 0; k < 3; ++k) p[k] -= off * n[k];
    }
    return onCircle(back, *rec.ConduitA, aAtFinish);
  }
  return AllMatched(a, b, tolerance) && AllMatched(b, a, tolerance);
}

// A part whose one section runs unchanged along its axis, as its end
// sizes and profiles tell (kinds whose section they do not tell answer
// false).
bool SameSectionAlong(const TklMDLMultiConduit& c) {
  const std::uint8_t kind = c.SectionKind();
  if (kind > static_cast<std::uint8_t>(TklSectionKind::Adapter) || c.EndOffAxis() || c.Diameter(0) != c.Diameter(1))
    return false;
  const TqmEndProfileRec s = c.GetEndProfile(0), e = c.GetEndProfile(1);
  return s.Corner == e.Corner && s.ExtraWidth == e.ExtraWidth && s.ExtraHeight == e.ExtraHeight &&
         s.Diameter == e.Diameter;
}

}  // namespace

bool JoinedEndToEnd(const TqmPairRelationRec& rec, TqmXYZArray& intoA, TqmXYZArray& outB, TqmXYZArray& point) {
  const TqmEndRelationRec& relation = rec.Relation;
  const std::size_t endA = relation.ThisFacingEnd == 1 ? 2 : 1;
  const std::size_t endB = relation.OtherFacingEnd == 1 ? 2 : 1;
  if (relation.ThisCodes[endA] != 2 || relation.OtherCodes[endB] != 2) return false;
  const TqmXYZTriple a = rec.ConduitA->GetAxisPoints();
  const TqmXYZTriple b = rec.ConduitB->GetAxisPoints();
  intoA = endA == 2 ? UnitFromTo(a[0], a[1]) : UnitFromTo(a[1], a[0]);
  outB = endB == 1 ? UnitFromTo(b[0], b[1]) : UnitFromTo(b[1], b[0]);
  const TqmXYZArray& ja = endA == 2 ? a[2] : a[0];
  const TqmXYZArray& jb = endB == 2 ? b[2] : b[0];
  point = {(ja[0] + jb[0]) / 2, (ja[1] + jb[1]) / 2, (ja[2] + jb[2]) / 2};
  return true;
}

bool JointWallsMirror(TqmPairRelationRec& rec) {
  // Straight tubes whose ends mirror mirror all along.
  if (SameSectionAlong(*rec.ConduitA) && SameSectionAlong(*rec.ConduitB)) return true;
  // Walls of straight lines whose sections mirror at two places mirror
  // everywhere: at the joined ends and halfway along the shorter part.
  const double back = std::min(rec.ConduitA->AxisPointDistance(1), rec.ConduitB->AxisPointDistance(1)) / 2;
  const bool aAtFinish = rec.Relation.ThisFacingEnd == 1, bAtFinish = rec.Relation.OtherFacingEnd == 1;
  return EndsMirror(rec, aAtFinish, bAtFinish) && EndsMirror(rec, aAtFinish, bAtFinish, back);
}

void SetJointPlane(TqmPairRelationRec& rec) {
  rec.JointPlane = 0;
  rec.JointSurface = 0;
  if (rec.ConduitA->IsCircularKind() && rec.ConduitB->IsCircularKind()) return;
  TqmXYZArray intoA{}, outB{}, point{};
  if (!JoinedEndToEnd(rec, intoA, outB, point)) return;
  // Along A towards the joint and along B away from it: their mean is the
  // normal of the plane that mirrors one part onto the other.
  TqmXYZArray normal{intoA[0] + outB[0], intoA[1] + outB[1], intoA[2] + outB[2]};
  const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
  // A part turned back onto its neighbour has no such plane.
  if (!(length > 1e-6)) return;
  for (double& c : normal) c /= length;
  rec.JointPoint = point;
  rec.JointNormal = normal;
  rec.JointPlane = EndsMirror(rec, rec.Relation.ThisFacingEnd == 1, rec.Relation.OtherFacingEnd == 1) ? 1 : 0;
  // At a bend the walls meet on the plane only when they mirror as the ends
  // do; in line the joined ends are where they meet.
  const bool bend = DistanceXYZ(intoA, outB) > 1e-6;
  if (rec.JointPlane != 0 && bend && !JointWallsMirror(rec)) rec.JointSurface = 1;
}

bool JointPlaneHits(TqmPairRelationRec& rec) {
  const double length = rec.Hit[0].Length;
  if (!(length > 0)) return false;
  const double s0 = PlaneOffset(rec, rec.FacePieceA->SurfacePoint(0.0, rec.GeneratorAngle));
  const double s1 = PlaneOffset(rec, rec.FacePieceA->SurfacePoint(length, rec.GeneratorAngle));
  const double across = s0 - s1;
  if (!(std::abs(across) > 1e-9 * length) || !std::isfinite(across)) return false;
  const double d = length * s0 / across;
  // A keeps the side away from its facing end: the hit there bounds the
  // removed interval, the other end of it is open.
  const std::size_t valid = rec.Relation.ThisFacingEnd == 1 ? 0 : 1;
  const std::size_t open = 1 - valid;
  const bool agrees = rec.Critical.HasHits != 0 && rec.Status[valid] == kHitValid && rec.Status[open] == kHitRejected &&
                      std::abs(rec.Hit[valid].PointPosA - d) <= kJointAgreement * (length + std::abs(d));
  if (agrees) return true;
  PlaceJointHits(rec, d);
  return true;
}

void PlaceJointHits(TqmPairRelationRec& rec, double d) {
  // A keeps the side away from its facing end: the hit there bounds the
  // removed interval, the other end of it is open.
  const std::size_t valid = rec.Relation.ThisFacingEnd == 1 ? 0 : 1;
  const std::size_t open = 1 - valid;
  PlaceOnB(rec, valid, d);
  rec.Hit[open] = rec.Hit[valid];
  rec.PieceB[open] = rec.PieceB[valid];
  rec.Status = {kHitValid, kHitValid};
  RejectHit(rec, static_cast<int>(open));
  rec.Moved = 1;
  rec.Critical.HasHits = 1;
  rec.Result = rec.Relation.OtherFacingEnd == 1 ? 0 : 1;
}
