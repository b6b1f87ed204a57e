#pragma once
// Pair relations for the engine tests: straight parts in a criterion design,
// faceted sections turned so that a face points where a test wants it, and
// the hit points of a generator line computed in closed form against an
// infinite cylinder, a cone and a convex prism.

#include "CriterionFixture.h"
#include "FacePairFixture.h"
#include "engine/KestPairRelation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

inline TqmXYZArray XyzOf(const TqmPointRec& p) { return {p.X, p.Y, p.Z}; }
inline TqmPointRec PointOf(const TqmXYZArray& p) { return P(p[0], p[1], p[2]); }
inline TqmXYZArray Add(const TqmXYZArray& a, const TqmXYZArray& b, double s = 1) {
  return {a[0] + s * b[0], a[1] + s * b[1], a[2] + s * b[2]};
}

// The generator of a straight part at its own angle on a piece: the line
// from its point at the start along the axis, parametrised by the distance
// along the axis.
struct GeneratorLineXYZ {
  TqmXYZArray Origin;
  TqmXYZArray Direction;  // per unit of distance along the axis
};

inline GeneratorLineXYZ GeneratorOf(CritereonTyp& part, int piece, double angle) {
  TklMDLSplitConduit* p = part.GetConduit().Piece(piece);
  const double length = part.GetConduit().AxisPointDistance(1);
  const TqmXYZArray a = XyzOf(p->SurfacePoint(0, angle));
  const TqmXYZArray b = XyzOf(p->SurfacePoint(length, angle));
  return {a, {(b[0] - a[0]) / length, (b[1] - a[1]) / length, (b[2] - a[2]) / length}};
}

// Where the line meets the round surface of radius R0 - K a at axial
// distance a from Apex0 along the unit axis W: the roots with a radius of
// at least 0, ascending.
inline std::vector<double> LineMeetsRound(const GeneratorLineXYZ& g, const TqmXYZArray& start, const TqmXYZArray& w,
                                          double r0, double k) {
  const TqmXYZArray q0 = VectorFromToXYZ(start, g.Origin);
  const TqmXYZArray& u = g.Direction;
  const double a0 = Dot(q0, w);
  const double a1 = Dot(u, w);
  // |q|^2 - (q.w)^2 = (r0 - k (q.w))^2, with q = q0 + s u.
  const double qa = Dot(u, u) - a1 * a1 - k * k * a1 * a1;
  const double qb = 2 * (Dot(q0, u) - a0 * a1) + 2 * k * a1 * (r0 - k * a0);
  const double qc = Dot(q0, q0) - a0 * a0 - (r0 - k * a0) * (r0 - k * a0);
  std::vector<double> roots;
  const double disc = qb * qb - 4 * qa * qc;
  if (disc < 0) return roots;
  for (double sign : {-1.0, 1.0}) {
    const double s = (-qb + sign * std::sqrt(disc)) / (2 * qa);
    if (r0 - k * (a0 + s * a1) >= 0) roots.push_back(s);
  }
  std::sort(roots.begin(), roots.end());
  return roots;
}

// The unit centre direction of face i of a faceted part.
inline TqmXYZArray FaceDirection(CritereonTyp& part, int face) {
  TklMDLSplitConduit* p = part.GetConduit().Piece(face);
  return Unit(VectorFromToXYZ(XyzOf(part.StartPointRec()), XyzOf(p->SurfacePoint(0, 0))));
}

// Turns the part about its axis until face 1 points along Wanted (which is
// square to the axis).
inline void TurnFaceTo(CritereonTyp& part, const TqmXYZArray& wanted) {
  part.GetConduit().SetAngleOffset(0);
  const TqmXYZArray d0 = FaceDirection(part, 1);
  const TqmXYZArray w = Unit(VectorFromToXYZ(XyzOf(part.StartPointRec()), XyzOf(part.FinishPointRec())));
  const double angle = std::atan2(Dot(Cross(d0, wanted), w), Dot(d0, wanted));
  for (double offset : {angle, -angle}) {
    part.GetConduit().SetAngleOffset(offset);
    if (Dot(FaceDirection(part, 1), wanted) > 1 - 1e-12) return;
  }
}

// A regular faceted section of N faces whose faces lie H from the axis.
inline void MakeRegular(CritereonTyp& part, int n, double h) {
  TklMDLMultiConduit& c = part.GetConduit();
  const double d = 2 * h / std::cos(kPi / n);
  c.SetSectionKind(3);
  c.SetSideCount(n);
  c.SetDiameter(0, d);
  c.SetDiameter(1, d);
}

// A plane through a point with its outward unit normal.
struct PlaneXYZ {
  TqmXYZArray Point;
  TqmXYZArray Normal;
};

// Where the line enters and leaves the convex region inside every plane:
// empty when it misses.
inline std::vector<double> LineMeetsPlanes(const GeneratorLineXYZ& g, const std::vector<PlaneXYZ>& planes) {
  double enter = -std::numeric_limits<double>::max();
  double leave = std::numeric_limits<double>::max();
  for (const PlaneXYZ& plane : planes) {
    const double at = Dot(VectorFromToXYZ(plane.Point, g.Origin), plane.Normal);
    const double rate = Dot(g.Direction, plane.Normal);
    if (rate == 0) {
      if (at > 0) return {};
      continue;
    }
    const double s = -at / rate;
    if (rate < 0) enter = std::max(enter, s);
    else leave = std::min(leave, s);
  }
  if (enter > leave) return {};
  return {enter, leave};
}

// The plane of a flat piece, from three of its surface points, its normal
// pointing away from the axis.
inline PlaneXYZ PiecePlane(CritereonTyp& part, int piece) {
  TklMDLSplitConduit* p = part.GetConduit().Piece(piece);
  const double length = part.GetConduit().AxisPointDistance(1);
  const TqmXYZArray a = XyzOf(p->SurfacePoint(0, 0));
  const TqmXYZArray b = XyzOf(p->SurfacePoint(length, 0));
  const TqmXYZArray c = XyzOf(p->SurfacePoint(0, 0.1));
  TqmXYZArray n = Unit(Cross(VectorFromToXYZ(a, b), VectorFromToXYZ(a, c)));
  if (Dot(n, VectorFromToXYZ(XyzOf(part.StartPointRec()), a)) < 0) n = {-n[0], -n[1], -n[2]};
  return {a, n};
}

// Where the line enters and leaves the prism of the faces (outward unit
// normals N at distance H from the axis through Start): empty when it
// misses.
inline std::vector<double> LineMeetsPrism(const GeneratorLineXYZ& g, const TqmXYZArray& start,
                                          const std::vector<TqmXYZArray>& normals, double h) {
  std::vector<PlaneXYZ> planes;
  for (const TqmXYZArray& n : normals) planes.push_back({Add(start, n, h), n});
  return LineMeetsPlanes(g, planes);
}
