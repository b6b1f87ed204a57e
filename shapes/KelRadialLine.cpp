#include "shapes/KelTriangulation.h"

#include "foundation/KelMath.h"

#include <cmath>

// Every triangulation builds its points in a plane frame where the previous
// line's end O2 is the origin and its start O1 lies at (Lp, 0), all of them
// at y >= 0, and then maps the segment S1 -> S2 into the pattern. Every
// frame involved lies in the XY plane, so each is a turn and a shift there.

namespace {

// The angle at the vertex between the sides B and C of the triangle whose
// third side is A (law of cosines). False when B or C is too short to
// divide by, or the three make no triangle, so no undefined angle is used.
bool RadialTriangleAngle(double b, double c, double a, double& angle) {
  if (!(b >= FineTolerance) || !(c >= FineTolerance)) return false;
  const double cosine = (b * b + c * c - a * a) / (2 * b * c);
  if (!std::isfinite(cosine) || !IsWithinUnitRange(cosine)) return false;
  angle = SafeArcCos(cosine);
  return true;
}

struct RadialPlanePoint {
  double x = 0;
  double y = 0;
};

// A frame of the XY plane: local X from the origin towards a point, local Y
// to its left (world Z x X, as for a horizontal frame along a direction).
class RadialPlaneFrame {
 public:
  // False when the point is too close to the origin to give a direction.
  bool Along(const RadialPlanePoint& origin, const RadialPlanePoint& towards) {
    const double dx = towards.x - origin.x, dy = towards.y - origin.y, length = std::hypot(dx, dy);
    if (!(length >= FineTolerance)) return false;
    origin_ = origin;
    ux_ = dx / length;
    uy_ = dy / length;
    return true;
  }
  RadialPlanePoint Apply(const RadialPlanePoint& p) const {
    return {origin_.x + p.x * ux_ - p.y * uy_, origin_.y + p.x * uy_ + p.y * ux_};
  }

 private:
  RadialPlanePoint origin_;
  double ux_ = 1;
  double uy_ = 0;
};

RadialPlanePoint RadialPolar(double radius, double angle) {
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

// The local segment S1 -> S2 through the frame of the previous flat line:
// origin at its end, X towards its start.
bool RadialPlaceInPattern(const RadialPlanePoint& s1, const RadialPlanePoint& s2, const TklRadialLine& previousFlat,
                          TqmLineRec& flat) {
  const TqmPointRec start = previousFlat.StartPoint(), end = previousFlat.EndPoint();
  RadialPlaneFrame frame;
  if (!frame.Along({end.X, end.Y}, {start.X, start.Y})) return false;
  const RadialPlanePoint a = frame.Apply(s1), b = frame.Apply(s2);
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return false;
  flat = TqmLineRec{}.MakeFromPoints(TqmPointRec{}.Make(a.x, a.y, 0), TqmPointRec{}.Make(b.x, b.y, 0));
  return true;
}

}  // namespace

TklRadialLine::TklRadialLine(const TqmPointRec& start, const TqmPointRec& end)
    : line_(TqmLineRec{}.MakeFromPoints(start, end)) {}

TklRadialLine::TklRadialLine(const TqmLineRec& line) : line_(line) {}

std::unique_ptr<TklRadialLine> TklRadialLine::CreateFromPoints(const TqmPointRec& start, const TqmPointRec& end) {
  return std::make_unique<TklRadialLine>(start, end);
}

std::unique_ptr<TklRadialLine> TklRadialLine::CreateFromLine(const TqmLineRec& line) {
  return std::make_unique<TklRadialLine>(line);
}

std::unique_ptr<TklFlatRadialLine> TklRadialLine::CreateFlat(const TklRadialLine& previous,
                                                             const TklRadialLine& previousFlat) const {
  TqmLineRec flat;
  if (!FlatLine(previous, previousFlat, flat)) return nullptr;
  auto result = std::make_unique<TklFlatRadialLine>(flat);
  result->SetMode(mode_);
  result->SetKind(kind_);
  return result;
}

bool TklRadialLine::FlatLine(const TklRadialLine& previous, const TklRadialLine& previousFlat,
                             TqmLineRec& flat) const {
  // A line repeated where two runs of a shape meet repeats its flat line.
  // Laid out by the triangles instead, it would miss it in mode 2, whose
  // flat lines need not keep the length the next step builds on.
  if (StartPoint().SameAs(previous.StartPoint()) && EndPoint().SameAs(previous.EndPoint())) {
    flat = previousFlat.GetLine();
    return true;
  }
  switch (mode_) {
    case kRadialModeStartDiagonal:
      return FlattenStartDiagonal(previous, previousFlat, flat);
    case kRadialModeEndDiagonal:
      return FlattenEndDiagonal(previous, previousFlat, flat);
    default:
      return FlattenBothDiagonals(previous, previousFlat, flat);
  }
}

bool TklRadialLine::FlattenStartDiagonal(const TklRadialLine& previous, const TklRadialLine& previousFlat,
                                         TqmLineRec& flat) const {
  const TqmPointRec o1 = previous.StartPoint(), o2 = previous.EndPoint(), s1 = StartPoint(), s2 = EndPoint();
  const double lp = previous.Length(), lc = Length(), diagonal = o1.DistanceTo(s2);
  double t1 = 0, t2 = 0;
  if (!RadialTriangleAngle(lp, diagonal, o2.DistanceTo(s2), t1)) return false;
  if (!RadialTriangleAngle(diagonal, lc, o1.DistanceTo(s1), t2)) return false;
  const RadialPlanePoint flatS2{lp - diagonal * std::cos(t1), diagonal * std::sin(t1)};
  // S1 turns off the diagonal S2 -> O1, away from O2.
  RadialPlaneFrame atS2;
  if (!atS2.Along(flatS2, {lp, 0})) return false;
  return RadialPlaceInPattern(atS2.Apply(RadialPolar(lc, t2)), flatS2, previousFlat, flat);
}

bool TklRadialLine::FlattenEndDiagonal(const TklRadialLine& previous, const TklRadialLine& previousFlat,
                                       TqmLineRec& flat) const {
  const TqmPointRec o1 = previous.StartPoint(), o2 = previous.EndPoint(), s1 = StartPoint(), s2 = EndPoint();
  const double lp = previous.Length(), lc = Length(), diagonal = o2.DistanceTo(s1);
  double t1 = 0, t2 = 0;
  if (!RadialTriangleAngle(lp, diagonal, o1.DistanceTo(s1), t1)) return false;
  if (!RadialTriangleAngle(diagonal, lc, o2.DistanceTo(s2), t2)) return false;
  const RadialPlanePoint flatS1 = RadialPolar(diagonal, t1);
  // S2 turns off the diagonal S1 -> O2, away from O1.
  RadialPlaneFrame alongDiagonal;
  if (!alongDiagonal.Along({0, 0}, flatS1)) return false;
  const RadialPlanePoint flatS2 = alongDiagonal.Apply({diagonal - lc * std::cos(t2), lc * std::sin(t2)});
  return RadialPlaceInPattern(flatS1, flatS2, previousFlat, flat);
}

bool TklRadialLine::FlattenBothDiagonals(const TklRadialLine& previous, const TklRadialLine& previousFlat,
                                         TqmLineRec& flat) const {
  const TqmPointRec o1 = previous.StartPoint(), o2 = previous.EndPoint(), s1 = StartPoint(), s2 = EndPoint();
  const double lp = previous.Length(), toS1 = o2.DistanceTo(s1), toS2 = o1.DistanceTo(s2);
  double t1 = 0, t2 = 0;
  if (!RadialTriangleAngle(lp, toS1, o1.DistanceTo(s1), t1)) return false;
  if (!RadialTriangleAngle(lp, toS2, o2.DistanceTo(s2), t2)) return false;
  const RadialPlanePoint flatS2{lp - toS2 * std::cos(t2), toS2 * std::sin(t2)};
  return RadialPlaceInPattern(RadialPolar(toS1, t1), flatS2, previousFlat, flat);
}
