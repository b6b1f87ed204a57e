// Connectors between two lines, plane intersections and merging of segments.

#include "foundation/KelLine.h"
#include "foundation/KelLineConnector.h"

#include "foundation/KelFrameInverse.h"
#include "foundation/KelMath.h"

#include <algorithm>
#include <cmath>

TqmMatrixRec FrameInverseForTransforms(const TqmMatrixRec& frame) {
  const TqmMatrix4& m = frame.M;
  bool plain = m[0][3] == 0 && m[1][3] == 0 && m[2][3] == 0 && m[3][3] == 1;
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
#pragma GCC unroll 3
    for (int j = 0; j < 3; ++j) plain = plain && std::abs(m[i][j]) <= 1e100;
  }
  if (!plain) return frame.Inverse();
  // Determinant3x3's sums, inline.
  auto det3 = [](double a11, double a12, double a13, double a21, double a22, double a23, double a31, double a32,
                 double a33) {
    return a11 * (a22 * a33 - a23 * a32) - a12 * (a21 * a33 - a23 * a31) + a13 * (a21 * a32 - a22 * a31);
  };
  // Rows and columns 0 to 2 left with one taken out, in order.
  constexpr int kKept[3][2] = {{1, 2}, {0, 2}, {0, 1}};
  double minors[4][4];
#pragma GCC unroll 3
  for (int i = 0; i < 3; ++i) {
    const int p = kKept[i][0], q = kKept[i][1];
#pragma GCC unroll 3
    for (int j = 0; j < 3; ++j) {
      const int u = kKept[j][0], v = kKept[j][1];
      minors[i][j] = m[p][u] * m[q][v] - m[p][v] * m[q][u];
    }
    minors[i][3] = det3(m[p][0], m[p][1], m[p][2], m[q][0], m[q][1], m[q][2], m[3][0], m[3][1], m[3][2]);
    minors[3][i] = 0;
  }
  minors[3][3] = det3(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
  double d = 0;
#pragma GCC unroll 4
  for (int j = 0; j < 4; ++j) d += ((j % 2 == 0) ? 1 : -1) * m[0][j] * minors[0][j];
  if (!(std::abs(d) >= 1e-100)) return frame.Inverse();
  // The adjugate scaled by 1 / d element by element, as InvertMatrix4 does.
  const double f = 1 / d;
  TqmMatrixRec inverse;
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) inverse.M[j][i] = (((i + j) % 2 == 0) ? 1 : -1) * minors[i][j] * f;
  }
  return inverse;
}

bool TqmLineRec::IntersectFramePlane(const TqmMatrixRec& m, TqmPointRec& p) const {
  return IntersectFramePlane(m, m.Inverse(), p);
}

bool TqmLineRec::IntersectFramePlane(const TqmMatrixRec& m, const TqmMatrixRec& toLocal, TqmPointRec& p) const {
  const TqmLineRec local = Transformed(toLocal);
  const double z0 = local.StartPoint().Z;
  const double z1 = local.EndPoint().Z;
  // Parallel to the plane, or of length 0.
  if (SameFloat(z1, z0)) return false;
  TqmPointRec onPlane;
  if (SameFloat(z0, 0)) onPlane = local.StartPoint();
  else if (SameFloat(z1, 0)) onPlane = local.EndPoint();
  // A negative factor reverses the segment when the plane lies behind its start.
  else onPlane = local.ScaledLength(z0 / (z0 - z1)).EndPoint();
  p = m.TransformPoint(onPlane);
  return true;
}

bool TqmLineRec::CommonPerpendicular(const TqmLineRec& other, TqmMatrixRec& m, TqmLineRec& c) const {
  // A line without direction has no perpendicular to share.
  if (Direction.IsZero() || other.Direction.IsZero()) return false;
  if (Direction.IsParallelTo(other.Direction)) return false;
  m.MakeFrame(StartPoint(), Direction, other.Direction);
  // Other's line runs parallel to the local XY plane at height z; where it
  // crosses the local X axis in projection follows from its direction, so a
  // segment of length 0 has its crossing too. The directions are not
  // parallel, so the direction's local y is not 0.
  const TqmLineRec local = other.Transformed(m.Inverse());
  const TqmPointRec s = local.StartPoint();
  const TqmVectorRec d = local.Direction;
  if (SameFloat(d.Y, 0)) return false;
  const double x0 = s.X - s.Y * d.X / d.Y;
  c = TqmLineRec{}.MakeFromDirection(TqmPointRec{}.Make(x0, 0, 0), ZAxisVector, s.Z).Transformed(m);
  return true;
}

void TqmLineRec::ConnectorWithFrame(const TqmLineRec& other, TqmMatrixRec& m, TqmLineRec& c) const {
  if (CommonPerpendicular(other, m, c)) return;
  // Parallel: the own segment runs along local X from 0 to L, Other lies in
  // the local XZ plane on the +Z side.
  m.MakeFrameXZ(StartPoint(), Direction, StartPoint().VectorTo(other.StartPoint()));
  const TqmLineRec local = other.Transformed(m.Inverse());
  const double l = Length;
  const double s = local.StartPoint().X;
  const double e = local.EndPoint().X;
  const double h = local.StartPoint().Z;
  double q;
  if (s > l && e > l) q = (l + std::min(s, e)) / 2;        // beyond the end: middle of the gap
  else if (s < 0 && e < 0) q = std::max(s, e) / 2;         // before the start: middle of the gap
  else if (s < l && e < l) q = (s + e) / 2;                // ends before the own end: middle of Other
  else if (s < 0 && e > l) q = l / 2;                      // Other covers the own segment
  else if (e < 0 && s > l) q = l / 2;
  else if (s > l || e > l) q = (l + (e <= l ? e : s)) / 2;  // reaches past the own end only
  else q = (s >= 0 ? s : e) / 2;                           // an end lies exactly at L
  c = TqmLineRec{}.MakeFromDirection(TqmPointRec{}.Make(q, 0, 0), ZAxisVector, h).Transformed(m);
}

TqmLineRec TqmLineRec::ConnectorTo(const TqmLineRec& other) const {
  TqmMatrixRec m;
  TqmLineRec c;
  ConnectorWithFrame(other, m, c);
  return c;
}

TqmPointRec TqmLineRec::ConnectorStartTo(const TqmLineRec& other) const {
  TqmPointRec start;
  double length = 0;
  TqmConnectorStartAndLength(*this, other, start, length);
  return start;
}

void TqmConnectorStartAndLength(const TqmLineRec& line, const TqmLineRec& other, TqmPointRec& start,
                                double& length) {
  // CommonPerpendicular up to its connector, whose start the frame takes
  // from the local X axis and whose length is the other line's local
  // height; the parallel case makes the whole connector.
  if (!line.Direction.IsZero() && !other.Direction.IsZero() && !line.Direction.IsParallelTo(other.Direction)) {
    TqmMatrixRec m;
    m.MakeFrame(line.StartPoint(), line.Direction, other.Direction);
    const TqmLineRec local = other.Transformed(FrameInverseForTransforms(m));
    const TqmPointRec s = local.StartPoint();
    const TqmVectorRec d = local.Direction;
    if (!SameFloat(d.Y, 0)) {
      start = m.TransformPoint(TqmPointRec{}.Make(s.X - s.Y * d.X / d.Y, 0, 0));
      length = std::abs(s.Z);
      return;
    }
  }
  const TqmLineRec connector = line.ConnectorTo(other);
  start = connector.StartPoint();
  length = connector.Length;
}

double TqmLineRec::ConnectorLengthTo(const TqmLineRec& other) const { return ConnectorTo(other).Length; }

bool TqmLineRec::PassesClearOf(const TqmLineRec& other, double tolerance) const {
  const TqmVectorRec& u = Direction;
  const TqmVectorRec& v = other.Direction;
  const double nx = u.Y * v.Z - u.Z * v.Y;
  const double ny = u.Z * v.X - u.X * v.Z;
  const double nz = u.X * v.Y - u.Y * v.X;
  const double n = std::sqrt(nx * nx + ny * ny + nz * nz);
  // Near parallel lines, at less than about a sixteenth of a degree, are
  // left to the connector: its frame and its parallel case turn on them.
  if (!(n >= 1e-3 * std::sqrt(u.X * u.X + u.Y * u.Y + u.Z * u.Z) * std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z))) {
    return false;
  }
  const double gap =
      std::fabs((other.Point.X - Point.X) * nx + (other.Point.Y - Point.Y) * ny + (other.Point.Z - Point.Z) * nz) / n;
  // The connector's frame and this measure each round by a few units in the
  // last place of the largest coordinate or length, magnified by at most a
  // thousand at the steepest angle taken: a margin of 1e-10 of that size
  // is some hundreds of times more.
  double size = std::max(std::fabs(Length), std::fabs(other.Length));
  for (const double c : {Point.X, Point.Y, Point.Z, other.Point.X, other.Point.Y, other.Point.Z})
    size = std::max(size, std::fabs(c));
  return gap > 2 * tolerance + 1e-10 * size;
}

bool TqmLineRec::MergeWith(const TqmLineRec& other, TqmLineRec& merged) const {
  merged = *this;
  if (!IsCollinearWith(other)) return false;
  double s1 = DistanceAlong(other.StartPoint());
  double s2 = DistanceAlong(other.EndPoint());
  if (s1 > s2) std::swap(s1, s2);
  // Touching ends merge.
  if (s1 > Length || s2 < 0) return false;
  const double a = std::min(0.0, s1);
  const double b = std::max(Length, s2);
  merged = TqmLineRec{}.MakeFromDirection(PointAtDistance(a), Direction, b - a);
  return true;
}
