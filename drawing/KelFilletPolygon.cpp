#include "drawing/KelFilletPolygon.h"

#include "foundation/KelDistance.h"
#include "foundation/KelCheckedCast.h"
#include "foundation/KelMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

bool SameXYZ(const TqmPointRec& a, const TqmPointRec& b) {
  TqmXYZArray pa{};
  TqmXYZArray pb{};
  a.ToXYZ(pa);
  b.ToXYZ(pb);
  return SamePointXYZ(pa, pb);
}

}  // namespace

// The connector's frame snaps its angles to the axes within the tolerance,
// and it and the closest approach computed here round in the last places of
// the coordinates and the length, magnified by 1 / sin^2 of the lines' angle
// at most: the margin is 1e-7 of that size so magnified.
bool DistanceToNearestWithin(const TqmLineRec& line, const TqmPointRec& a, const TqmPointRec& b, double& distance,
                             double& margin) {
  const TqmPointRec& s = line.Point;
  const TqmVectorRec& u = line.Direction;
  if (s.W != 1 || a.W != 1 || b.W != 1) return false;
  const double ex = b.X - a.X, ey = b.Y - a.Y, ez = b.Z - a.Z;
  const double edge = std::sqrt(ex * ex + ey * ey + ez * ez);
  const double unit = std::sqrt(u.X * u.X + u.Y * u.Y + u.Z * u.Z);
  if (!(edge >= 1e-6 && unit >= 0.5 && unit <= 2)) return false;
  const double wx = ex / edge, wy = ey / edge, wz = ez / edge;
  const double ux = u.X / unit, uy = u.Y / unit, uz = u.Z / unit;
  const double c = ux * wx + uy * wy + uz * wz;
  const double sin2 = 1 - c * c;
  if (!(sin2 >= 1e-6)) return false;
  const double dx = a.X - s.X, dy = a.Y - s.Y, dz = a.Z - s.Z;
  distance = ((dx * ux + dy * uy + dz * uz) - (dx * wx + dy * wy + dz * wz) * c) / sin2;
  const double size = std::abs(s.X) + std::abs(s.Y) + std::abs(s.Z) + std::abs(a.X) + std::abs(a.Y) + std::abs(a.Z) +
                      std::abs(b.X) + std::abs(b.Y) + std::abs(b.Z) + std::abs(line.Length) + 1;
  margin = 1e-7 * size / sin2 + 1e-8;
  return std::isfinite(distance) && std::isfinite(margin);
}

// The frame along the line (TqmMatrixRec::MakeFrameAlong) has its local Y
// along Z x D, which lies in XY and is perpendicular to D: a point's local Y
// is its distance from the line along the unit left normal of D's XY part.
// The frame's azimuth snaps to an axis when D's unit X or Y is within the
// tolerance of 0 (TklMath::ArcTan2), so the normal does too; near that
// threshold, on either side, the frame decides. Otherwise the frame's
// angles, products and inverse and the distance here each round by some
// tens of units in the last place of the coordinates' size, and a margin of
// 1e-12 of that size is some hundreds of times more: only a point within it
// of the tolerance goes through the frame. A line within a sixteenth of a
// degree of Z (whose frame turns on another axis), a point or start not of
// weight 1, and values not finite always go through the frame.
TklLineSides::TklLineSides(const TqmLineRec& line) : line_(line) {
  const TqmVectorRec& d = line.Direction;
  const TqmPointRec& s = line.Point;
  const double h = std::sqrt(d.X * d.X + d.Y * d.Y);
  const double size = std::sqrt(d.X * d.X + d.Y * d.Y + d.Z * d.Z);
  if (!(std::isfinite(h) && std::isfinite(size) && size >= 1e-6 && h >= 1e-3 * size) || s.W != 1 ||
      !std::isfinite(s.X) || !std::isfinite(s.Y) || !std::isfinite(s.Z)) {
    return;
  }
  const double ax = std::abs(d.X) / size;
  const double ay = std::abs(d.Y) / size;
  if ((ax >= 0.5 * FineTolerance && ax <= 2 * FineTolerance) || (ay >= 0.5 * FineTolerance && ay <= 2 * FineTolerance))
    return;
  direct_ = true;
  if (ax < FineTolerance) {
    uy_ = d.Y > 0 ? 1 : -1;
  } else if (ay < FineTolerance) {
    ux_ = d.X > 0 ? 1 : -1;
  } else {
    ux_ = d.X / h;
    uy_ = d.Y / h;
  }
  sx_ = s.X;
  sy_ = s.Y;
  startSize_ = std::abs(s.X) + std::abs(s.Y) + std::abs(s.Z) + 1;
}

const TqmMatrixRec& TklLineSides::ToLocal() const {
  if (!made_) {
    toLocal_ = line_.FrameMatrix().Inverse();
    made_ = true;
  }
  return toLocal_;
}

int TklLineSides::FrameSide(const TqmPointRec& p) const {
  const double y = ToLocal().TransformPoint(p).Y;
  if (SameFloat(y, 0)) return 0;
  return y > 0 ? 1 : 2;
}

int TklLineSides::SureSideOfBox(const TqmCoords4& low, const TqmCoords4& high) const {
  // Side's Y is the sum of each coordinate times its coefficient; its least
  // and greatest values over the box come from the ends of each term.
  double least = 0;
  double greatest = 0;
  double magnitude = 0;
  const TqmMatrixRec& toLocal = ToLocal();
  for (std::size_t k = 0; k < 4; ++k) {
    const double c = toLocal.M[k][1];
    const double a = c * low[k];
    const double b = c * high[k];
    least += std::min(a, b);
    greatest += std::max(a, b);
    magnitude += std::max(std::abs(a), std::abs(b));
  }
  // Either sum is off by a few units in the last place of the magnitude;
  // the margin is a thousand times that.
  const double margin = FineTolerance + 1e-12 * magnitude;
  if (least > margin) return 1;
  if (greatest < -margin) return 2;
  return 0;
}

void TklFilletPolygon::Assign(const TklVertexPolygon& other) {
  TklVertexPolygon::Assign(other);
  if (const auto* fillet = dynamic_cast<const TklFilletPolygon*>(&other)) closed_ = fillet->closed_;
}

void TklFilletPolygon::ReverseVertices() {
  if (VertexCount() < 1) return;
  if (closed_) {
    ReverseKeepingFirst();
  } else {
    ReverseList();
  }
}

int TklFilletPolygon::EdgeCount() const {
  const int n = VertexCount();
  if (n < 2) return 0;
  return closed_ ? n : n - 1;
}

bool TklFilletPolygon::IsOpenEnd(int index) const {
  if (closed_) return false;
  const int i = WrapIndex(index);
  return i == 0 || i == VertexCount() - 1;
}

// ---- Vertices

TklRadiusPolygonVertex* TklFilletPolygon::RadiusVertex(int index) const {
  return CheckedCast<TklRadiusPolygonVertex>(Vertex(index));
}

TqmPointRec TklFilletPolygon::VertexPoint(int index) const {
  const TklPolygonVertex* vertex = Vertex(index);
  return vertex ? vertex->Point() : OriginPoint;
}

double TklFilletPolygon::VertexRadius(int index) const {
  const TklRadiusPolygonVertex* vertex = RadiusVertex(index);
  return vertex ? vertex->Radius() : 0;
}

int TklFilletPolygon::AddRadiusVertex(const TqmPointRec& point, double radius) {
  return AddVertex(std::make_unique<TklRadiusPolygonVertex>(point, radius));
}

int TklFilletPolygon::AddRadiusVertexFromArray(const TqmXYZArray& xyz, double radius) {
  return AddRadiusVertex(TqmPointRec().MakeFromXYZ(xyz), radius);
}

int TklFilletPolygon::AddRadiusVertexXYZ(double x, double y, double z, double radius) {
  return AddRadiusVertex(TqmPointRec().Make(x, y, z), radius);
}

// ---- Edges and corners

TqmVectorRec TklFilletPolygon::EdgeDirection(int index) const {
  if (VertexCount() == 0) return ZeroVector;
  return VertexPoint(index).VectorTo(VertexPoint(index + 1)).Normalized();
}

TqmVectorRec TklFilletPolygon::ReversedIncomingDirection(int index) const {
  return EdgeDirection(index - 1).Negated();
}

TqmLineRec TklFilletPolygon::EdgeLine(int index) const {
  return TqmLineRec().MakeFromPoints(VertexPoint(index), VertexPoint(index + 1));
}

TqmLineRec TklFilletPolygon::TangentEdgeLine(int index) const {
  const TqmVectorRec e = EdgeDirection(index);
  const TqmPointRec start = VertexPoint(index).Plus(e.Scaled(TangentLength(index)));
  const TqmPointRec end =
      VertexPoint(index + 1).Plus(ReversedIncomingDirection(index + 1).Scaled(TangentLength(index + 1)));
  return TqmLineRec().MakeFromDirection(start, e, start.DistanceTo(end));
}

double TklFilletPolygon::CornerAngle(int index) const {
  return EdgeDirection(index).AngleTo(ReversedIncomingDirection(index));
}

double TklFilletPolygon::DeflectionAngle(int index) const { return std::numbers::pi - CornerAngle(index); }

double TklFilletPolygon::CentreDistance(int index) const {
  if (VertexCount() == 0 || IsOpenEnd(index)) return 0;
  const double a = CornerAngle(index);
  if (SameFloat(a, 0)) return 0;
  return VertexRadius(index) / std::sin(a / 2);
}

TqmVectorRec TklFilletPolygon::CentreOffset(int index) const {
  return EdgeDirection(index).Plus(ReversedIncomingDirection(index)).WithLength(CentreDistance(index));
}

TqmPointRec TklFilletPolygon::FilletCentre(int index) const { return VertexPoint(index).Plus(CentreOffset(index)); }

double TklFilletPolygon::TangentLength(int index) const {
  return CentreDistance(index) * std::cos(CornerAngle(index) / 2);
}

TqmArcRec TklFilletPolygon::FilletArc(int index) const {
  if (VertexCount() == 0) return TqmArcRec().MakeDefault();
  const TqmPointRec v = VertexPoint(index);
  const double t = TangentLength(index);
  return TqmArcRec().MakeFromCentreStartEnd(FilletCentre(index), v.Plus(ReversedIncomingDirection(index).Scaled(t)),
                                            v.Plus(EdgeDirection(index).Scaled(t)));
}

TqmVectorRec TklFilletPolygon::TransformedReversedIncoming(const TqmMatrixRec& m, int index) const {
  return m.TransformVector(ReversedIncomingDirection(index));
}

TqmPointRec TklFilletPolygon::TransformedVertexPoint(const TqmMatrixRec& m, int index) const {
  return m.TransformPoint(VertexPoint(index));
}

TqmVectorRec TklFilletPolygon::TransformedEdgeDirection(const TqmMatrixRec& m, int index) const {
  return m.TransformVector(EdgeDirection(index));
}

TqmLineRec TklFilletPolygon::TransformedEdgeLine(const TqmMatrixRec& m, int index) const {
  return EdgeLine(index).Transformed(m);
}

// ---- Plane, frames and winding

bool TklFilletPolygon::IsHorizontal() const { return IsFlatIn(IdentityMatrix); }

bool TklFilletPolygon::IsFlatIn(const TqmMatrixRec& m) const {
  if (VertexCount() < 2) return true;
  const double z = TransformedVertexPoint(m, 0).Z;
  for (int i = 1; i < VertexCount(); ++i) {
    if (!SameFloat(TransformedVertexPoint(m, i).Z, z)) return false;
  }
  return true;
}

TqmMatrixRec TklFilletPolygon::CornerFrame(int index) const {
  if (VertexCount() == 0) return IdentityMatrix;
  return TqmMatrixRec().MakeFrame(VertexPoint(index), EdgeDirection(index), ReversedIncomingDirection(index));
}

TqmMatrixRec TklFilletPolygon::FirstCornerFrameOfPoints(const TqmPointRec* points, int n) {
  // EdgeDirection(0) and ReversedIncomingDirection(0), from the same points.
  const TqmVectorRec edge = points[0].VectorTo(points[n > 1 ? 1 : 0]).Normalized();
  const TqmVectorRec incoming = points[n - 1].VectorTo(points[0]).Normalized().Negated();
  return TqmMatrixRec().MakeFrame(points[0], edge, incoming);
}

TqmMatrixRec TklFilletPolygon::OrientedCornerFrame(int index) const {
  const TqmMatrixRec frame = CornerFrame(index);
  TqmVectorRec normal;
  if (index == 0 && SurelyConvex(normal)) return frame;
  if (Orientation(frame.Inverse()) != kClockwise) return frame;
  return TqmMatrixRec().MakeRotationX(std::numbers::pi).Multiply(frame);
}

TqmMatrixRec TklFilletPolygon::PlaneFrame() const { return OrientedCornerFrame(0); }

// In the first corner's frame the vertices of such a polygon, seen from
// vertex 0, turn from the X axis to R(0) one after another, the corner's
// bisector well between them: the walk of OrientationFrom finds them on its
// right and then on its left, at most one near it, and one crossing ahead,
// the far side at a tenth of a percent of the polygon's size at least.
// The frame's angles, snapped within the tolerance, and the sums here are
// far finer than the thousandths the tests keep.
bool TklFilletPolygon::SurelyConvex(TqmVectorRec& normal) const {
  constexpr int kMost = 16;
  const int n = VertexCount();
  if (n < 3 || n > kMost) return false;
  TqmPointRec points[kMost];
  for (int i = 0; i < n; ++i) points[i] = VertexPoint(i);
  return SurelyConvexPoints(points, n, normal);
}

bool TklFilletPolygon::SurelyConvexPoints(const TqmPointRec* points, int n, TqmVectorRec& normal) {
  constexpr int kMost = 16;
  if (n < 3 || n > kMost) return false;
  // Coordinates relative to vertex 0.
  double x[kMost], y[kMost], z[kMost];
  const TqmPointRec p0 = points[0];
  double size = std::max({std::abs(p0.X), std::abs(p0.Y), std::abs(p0.Z)});
  double diameter2 = 0;
  for (int i = 0; i < n; ++i) {
    const TqmPointRec q = points[i];
    if (q.W != 1) return false;
    size = std::max({size, std::abs(q.X), std::abs(q.Y), std::abs(q.Z)});
    x[i] = q.X - p0.X;
    y[i] = q.Y - p0.Y;
    z[i] = q.Z - p0.Z;
    diameter2 = std::max(diameter2, x[i] * x[i] + y[i] * y[i] + z[i] * z[i]);
  }
  // Not finite fails here too.
  if (!(size <= 1e7 && diameter2 >= 1e-6)) return false;
  const int last = n - 1;
  const double cx = y[1] * z[last] - z[1] * y[last];
  const double cy = z[1] * x[last] - x[1] * z[last];
  const double cz = x[1] * y[last] - y[1] * x[last];
  const double c2 = cx * cx + cy * cy + cz * cz;
  const double e2 = x[1] * x[1] + y[1] * y[1] + z[1] * z[1];
  const double r2 = x[last] * x[last] + y[last] * y[last] + z[last] * z[last];
  if (!(c2 > 0 && c2 >= 1e-6 * e2 * r2)) return false;
  const double lc = std::sqrt(c2);
  const double ux = cx / lc, uy = cy / lc, uz = cz / lc;
  for (int i = 0; i < n; ++i) {
    const int k = (i + 1) % n;
    const double dx = x[k] - x[i], dy = y[k] - y[i], dz = z[k] - z[i];
    const double d2 = dx * dx + dy * dy + dz * dz;
    if (!(d2 >= 1e-6 * diameter2)) return false;
    const double height = x[i] * ux + y[i] * uy + z[i] * uz;
    if (!(height * height <= 1e-14 * diameter2)) return false;
    for (int j = 0; j < n; ++j) {
      if (j == i || j == k) continue;
      const double wx = x[j] - x[i], wy = y[j] - y[i], wz = z[j] - z[i];
      // Left by a sine of 1e-3 at least.
      const double left = (dy * wz - dz * wy) * ux + (dz * wx - dx * wz) * uy + (dx * wy - dy * wx) * uz;
      if (!(left > 0 && left * left >= 1e-6 * d2 * (wx * wx + wy * wy + wz * wz))) return false;
    }
  }
  normal = TqmVectorRec().Make(ux, uy, uz);
  return true;
}

TqmVectorRec TklFilletPolygon::Normal() const {
  if (VertexCount() < 3) return ZeroVector;
  return PlaneFrame().ZAxis();
}

TqmMatrixRec TklFilletPolygon::CornerFrameWithDirections(int index, const TqmPointRec& point,
                                                         const TqmVectorRec& planeDirection,
                                                         const TqmVectorRec& xDirection) const {
  const TqmVectorRec plane = IsReflex(index) ? planeDirection.Negated() : planeDirection;
  return TqmMatrixRec().MakeFrame(point, xDirection, plane);
}

TqmMatrixRec TklFilletPolygon::CornerFrameOnEdge(int index) const {
  return CornerFrameWithDirections(index, VertexPoint(index), ReversedIncomingDirection(index),
                                   EdgeDirection(index));
}

TqmMatrixRec TklFilletPolygon::CornerFrameOnIncomingEdge(int index) const {
  return CornerFrameWithDirections(index, VertexPoint(index), EdgeDirection(index),
                                   ReversedIncomingDirection(index));
}

TklWinding TklFilletPolygon::OrientationFrom(const TqmMatrixRec& m, int startIndex) const {
  const int n = VertexCount();
  if (n <= 2) return kWindingUnknown;
  const double a1 = TransformedEdgeDirection(m, startIndex).AngleXY();
  const double a2 = TransformedReversedIncoming(m, startIndex).AngleXY();
  const TqmLineRec bisector = TqmLineRec().MakeFromDirection(TransformedVertexPoint(m, startIndex),
                                                             TqmVectorRec().MakeFromAngle((a1 + a2) / 2), 1);
  const TklLineSides sides(bisector);
  // Visits each edge whose ends lie on the two sides of the bisector, with
  // the side it goes to.
  auto walk = [&](auto&& visit) {
    int last = 0;
    TqmPointRec previous = TransformedVertexPoint(m, startIndex);
    for (int v = startIndex + 1; v < startIndex + n; ++v) {
      const TqmPointRec p = TransformedVertexPoint(m, v);
      const int side = sides.Side(p);
      if (side != 0) {
        if (last != 0 && side != last) visit(previous, p, side);
        last = side;
      }
      previous = p;
    }
  };
  auto winding = [](bool ahead, int side) {
    const bool counterClockwise = (ahead && side == 1) || (!ahead && side == 2);
    return counterClockwise ? kCounterClockwise : kClockwise;
  };
  // One crossing, as a convex outline has: only the sign of its distance
  // along the bisector counts, and it is read directly where it is sure.
  int crossings = 0;
  TqmPointRec from, to;
  int toSide = 0;
  walk([&](const TqmPointRec& a, const TqmPointRec& b, int side) {
    if (crossings++ > 0) return;
    from = a;
    to = b;
    toSide = side;
  });
  if (crossings == 0) return kWindingUnknown;
  double distance = 0;
  double margin = 0;
  if (crossings == 1 && DistanceToNearestWithin(bisector, from, to, distance, margin) &&
      std::abs(distance) > margin) {
    return winding(distance > 0, toSide);
  }
  bool crossed = false;
  double farthest = 0;
  int farthestSide = 0;
  walk([&](const TqmPointRec& a, const TqmPointRec& b, int side) {
    const TqmPointRec x = bisector.ConnectorTo(TqmLineRec().MakeFromPoints(a, b)).StartPoint();
    const double g = bisector.DistanceAlong(x);
    if (!crossed || g > farthest) {
      crossed = true;
      farthest = g;
      farthestSide = side;
    }
  });
  return winding(farthest >= 0, farthestSide);
}

TklWinding TklFilletPolygon::OrientationAt(int index) const { return OrientationFrom(PlaneFrame().Inverse(), index); }

TklWinding TklFilletPolygon::OwnOrientation() const { return Orientation(PlaneFrame().Inverse()); }

double TklFilletPolygon::InteriorAngle(int index) const {
  const TqmMatrixRec toPlane = PlaneFrame().Inverse();
  const double a1 = TransformedEdgeDirection(toPlane, index).AngleXY();
  const double a2 = NormalizeAngleNear(a1 + std::numbers::pi, TransformedReversedIncoming(toPlane, index).AngleXY());
  return a2 - a1;
}

bool TklFilletPolygon::IsReflex(int index) const { return std::abs(InteriorAngle(index)) > std::numbers::pi; }

bool TklFilletPolygon::CheckCorners() const {
  for (int i = 0; i < VertexCount(); ++i) OrientationAt(i);
  return true;
}

// ---- Points

bool TklFilletPolygon::FindEdgeContaining(const TqmPointRec& p, int& index) const {
  for (int i = 0; i < EdgeCount(); ++i) {
    const TqmLineRec edge = EdgeLine(i);
    if (edge.Contains(p)) {
      index = SameXYZ(p, edge.EndPoint()) ? WrapIndex(i + 1) : i;
      return true;
    }
  }
  index = -1;
  return false;
}

TklPointClass TklFilletPolygon::ClassifyPoint(const TqmMatrixRec& m, const TqmPointRec& p, int& index) const {
  if (FindEdgeContaining(p, index)) return kPointOnBoundary;
  const int n = VertexCount();
  if (n <= 2) return kPointOutside;
  const TqmLineRec ray = TqmLineRec().MakeFromDirection(m.TransformPoint(p), XAxisVector, 1);
  const TklLineSides sides(ray);
  std::vector<TqmPointRec> points;
  std::vector<int> side;
  points.reserve(static_cast<std::size_t>(n));
  side.reserve(static_cast<std::size_t>(n));
  int first = -1;
  for (int i = 0; i < n; ++i) {
    points.push_back(TransformedVertexPoint(m, i));
    side.push_back(sides.Side(points.back()));
    if (first < 0 && side.back() != 0) first = i;
  }
  if (first < 0) return kPointOutside;
  int current = side[static_cast<std::size_t>(first)];
  int crossings = 0;
  for (int v = first + 1; v <= first + n; ++v) {
    const auto at = static_cast<std::size_t>(v % n);
    const int h = side[at];
    if (h == 0 || h == current) continue;
    current = h;
    const TqmLineRec edge = TqmLineRec().MakeFromPoints(points[static_cast<std::size_t>((v - 1) % n)], points[at]);
    if (ray.DistanceAlong(ray.ConnectorTo(edge).StartPoint()) >= 0) ++crossings;
  }
  return crossings % 2 == 1 ? kPointInside : kPointOutside;
}

TklPointClass TklFilletPolygon::ContainsPointInPlane(const TqmPointRec& p, int& index) const {
  return ClassifyPoint(PlaneFrame().Inverse(), p, index);
}

bool TklFilletPolygon::ClassifyPointIn(const TqmMatrixRec& m, const TqmPointRec& p, int& index,
                                       TklPointClass& pointClass, TklPointClassSet allowed) const {
  pointClass = ClassifyPoint(m, p, index);
  return (allowed & PointClassBit(pointClass)) != 0;
}

bool TklFilletPolygon::ClassifyPointInPlane(const TqmPointRec& p, int& index, TklPointClass& pointClass,
                                            TklPointClassSet allowed) const {
  return ClassifyPointIn(PlaneFrame().Inverse(), p, index, pointClass, allowed);
}

// ---- The outline walk

int TklFilletPolygon::SegmentCount() const {
  const int n = VertexCount();
  if (n < 2) return 0;
  return closed_ ? 2 * n : 2 * n - 1;
}

double TklFilletPolygon::SegmentLength(int segment) const {
  return IsLineSegment(segment) ? SegmentLine(segment).Length : SegmentArc(segment).Length();
}

double TklFilletPolygon::LengthBefore(int segment) const {
  double length = 0;
  for (int k = 0; k < segment; ++k) length += SegmentLength(k);
  return length;
}

int TklFilletPolygon::SegmentAt(double length) const {
  int found = 0;
  double before = 0;
  for (int k = 0; k < SegmentCount(); ++k) {
    if (before <= length) found = k;
    before += SegmentLength(k);
  }
  return found;
}

TqmPointRec TklFilletPolygon::PointOnSegment(int segment, double length) const {
  if (IsLineSegment(segment)) return SegmentLine(segment).PointAtDistance(length);
  return SegmentArc(segment).PointAtLength(length);
}

TqmPointRec TklFilletPolygon::PointAtLength(double length) const {
  if (SegmentCount() == 0) return VertexPoint(0);
  const int segment = SegmentAt(length);
  return PointOnSegment(segment, length - LengthBefore(segment));
}

double TklFilletPolygon::TotalLength() const {
  double length = 0;
  for (int k = 0; k < SegmentCount(); ++k) length += SegmentLength(k);
  return length;
}
