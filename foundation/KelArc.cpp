/*
 * Describes circles and arcs by a placement frame and plain numbers, and works out their points,
 * tangents and lengths. The making methods overwrite the object they are called on and also return
 * a copy, so a call on a temporary works as an expression. Point and tangent queries compute in
 * the local frame, where the centre is the origin, and apply Placement last. Sweep and Length read
 * the numbers alone.
 */
#include "foundation/KelArc.h"

#include "foundation/KelGeometry.h"
#include "foundation/KelMath.h"

#include <cmath>
#include <numbers>

namespace {

// Signs and axes here must match the angle read back in MakeFromPointsAndNormal. With a = pi/2 and
// r = 2 the point is (0, -2, 0).
TqmPointRec LocalArcPoint(double a, double r) { return TqmPointRec{}.Make(0, -r * std::sin(a), r * std::cos(a)); }

}  // namespace

// ---- TqmCircleRec

TqmCircleRec TqmCircleRec::MakeDefault() { return MakeFromCentreAndAxis(OriginPoint, ZAxisVector, 1); }

TqmCircleRec TqmCircleRec::MakeFromFrame(const TqmPointRec& origin, const TqmVectorRec& xAxis,
                                         const TqmVectorRec& planeDir, double radius) {
  Placement.MakeFrame(origin, xAxis, planeDir);
  Radius = radius;
  return *this;
}

TqmCircleRec TqmCircleRec::MakeFromCentreAndAxis(const TqmPointRec& centre, const TqmVectorRec& axis, double radius) {
  Placement.MakeFrameFromNormalPoint(centre, axis);
  Radius = radius;
  return *this;
}

TqmPointRec TqmCircleRec::Centre() const { return Placement.TransformPoint(OriginPoint); }

TqmVectorRec TqmCircleRec::Axis() const { return Placement.ZAxis(); }

TqmPointRec TqmCircleRec::PointAtAngleRadius(double a, double r) const {
  return Placement.TransformPoint(TqmPointRec{}.Make(r * std::cos(a), r * std::sin(a), 0));
}

TqmPointRec TqmCircleRec::PointAtAngle(double a) const { return PointAtAngleRadius(a, Radius); }

TqmDirectedLineRec TqmCircleRec::TangentLineRadius(double a, double r) const {
  // The tangent at angle 0, local (r, 0, 0) along +Y, turned by a about the
  // local Z axis; the turn about Z through the origin is MakeRotationZ.
  const TqmDirectedLineRec atZero = TqmDirectedLineRec{}.Make(TqmPointRec{}.Make(r, 0, 0), YAxisVector);
  // The turn comes before Placement, while the circle's axis is still the Z axis through the
  // origin; after it, the line would turn about the outer Z axis instead.
  return atZero.Transformed(TqmMatrixRec{}.MakeRotationZ(a)).Transformed(Placement);
}

TqmDirectedLineRec TqmCircleRec::TangentLine(double a) const { return TangentLineRadius(a, Radius); }

// ---- TqmArcRec

TqmArcRec TqmArcRec::MakeDefault() { return MakeFromPlacement(IdentityMatrix, 0, 2 * std::numbers::pi, 0); }

// The fields are filled in their declared order, radius before the angles, while the parameters
// have it last. All three are doubles, so a mix-up would still compile.
TqmArcRec TqmArcRec::MakeFromPlacement(const TqmMatrixRec& m, double startAngle, double endAngle, double radius) {
  *this = {m, radius, startAngle, endAngle};
  return *this;
}

TqmArcRec TqmArcRec::MakeFromDirection(const TqmPointRec& centre, const TqmVectorRec& normal,
                                       const TqmVectorRec& startDir, double startAngle, double endAngle,
                                       double radius) {
  return MakeFromPlacement(TqmMatrixRec{}.MakeFrameXZ(centre, normal, startDir), startAngle, endAngle, radius);
}

TqmArcRec TqmArcRec::MakeFromStartPoint(const TqmPointRec& centre, const TqmVectorRec& normal,
                                        const TqmPointRec& startPoint, double startAngle, double endAngle,
                                        double radius) {
  // The start point gives only the direction of angle 0; its distance from the centre is not used,
  // and startAngle is counted from that direction.
  return MakeFromDirection(centre, normal, centre.VectorTo(startPoint), startAngle, endAngle, radius);
}

TqmArcRec TqmArcRec::MakeFromStartPointAndSweep(const TqmPointRec& centre, const TqmVectorRec& normal,
                                                const TqmPointRec& startPoint, double endAngle, double radius) {
  return MakeFromStartPoint(centre, normal, startPoint, 0, endAngle, radius);
}

TqmArcRec TqmArcRec::MakeFromRolledAxis(const TqmPointRec& centre, const TqmVectorRec& normal, double roll,
                                        double startAngle, double endAngle, double radius) {
  return MakeFromPlacement(TqmMatrixRec{}.MakeFrameAlongRolled(centre, normal, roll), startAngle, endAngle, radius);
}

TqmArcRec TqmArcRec::MakeFromPointsAndNormal(const TqmPointRec& centre, const TqmVectorRec& normal,
                                             const TqmPointRec& startPoint, const TqmPointRec& endPoint,
                                             double radius) {
  const TqmMatrixRec placement = TqmMatrixRec{}.MakeFrameXZ(centre, normal, centre.VectorTo(startPoint));
  // In the local frame -Y is r sin a and Z is r cos a, the reverse of LocalArcPoint: an end at (0,
  // -2, 0) passes 2 and 0, the parts of pi/2. Local X is left out, so height above the plane does
  // not count.
  const TqmPointRec end = placement.Inverse().TransformPoint(endPoint);
  return MakeFromPlacement(placement, 0, PolarAngle(-end.Y, end.Z), radius);
}

TqmArcRec TqmArcRec::MakeFromCentreStartEnd(const TqmPointRec& centre, const TqmPointRec& startPoint,
                                            const TqmPointRec& endPoint) {
  const TqmVectorRec normal = TklGeometry::NormalOfPointPairs(centre, startPoint, centre, endPoint);
  // The radius comes from the start point; the end point sets only the plane and the end angle, so
  // the arc misses it when its distance from the centre differs.
  return MakeFromPointsAndNormal(centre, normal, startPoint, endPoint, centre.DistanceTo(startPoint));
}

TqmArcRec TqmArcRec::Assign(const TqmArcRec& arc) {
  *this = arc;
  return *this;
}

double TqmArcRec::Sweep() const { return EndAngle - StartAngle; }

double TqmArcRec::AbsSweep() const { return std::abs(Sweep()); }

double TqmArcRec::Length() const { return AbsSweep() * Radius; }

double TqmArcRec::AngleForLength(double s) const {
  if (SameFloat(Radius, 0)) return 0;
  return s / Radius;
}

TqmPointRec TqmArcRec::Centre() const { return Placement.TransformPoint(OriginPoint); }

TqmPointRec TqmArcRec::PointAtAngle(double a) const { return Placement.TransformPoint(LocalArcPoint(a, Radius)); }

TqmPointRec TqmArcRec::PointAtOffset(double a) const { return PointAtAngle(StartAngle + a); }

// For an arc from 3 to 1 the sweep is -2, so an offset of 0.5 leads to angle 2.5, on the arc,
// where PointAtOffset would give 3.5, outside it.
TqmPointRec TqmArcRec::PointAlongSweep(double a) const { return PointAtAngle(StartAngle + FloatSign(Sweep()) * a); }

TqmPointRec TqmArcRec::PointAtLength(double s) const { return PointAtOffset(AngleForLength(s)); }

TqmVectorRec TqmArcRec::TangentAtAngle(int forward, double a) const {
  // The radius turned a quarter ahead is the derivative of the point.
  const int k = forward == 1 ? FloatSign(Sweep()) : -FloatSign(Sweep());
  // With a = 0, radius 2 and a positive sweep, forward 1 gives local (0, -2, 0) and any other
  // value (0, 2, 0). It is transformed as a vector because a direction must not pick up the
  // placement's translation.
  return Placement.TransformVector(LocalArcPoint(a + k * std::numbers::pi / 2, Radius).AsVector());
}

TqmVectorRec TqmArcRec::TangentAlongSweep(int forward, double a) const {
  return TangentAtAngle(forward, StartAngle + FloatSign(Sweep()) * a);
}

TqmArcRec TqmArcRec::Transformed(const TqmMatrixRec& m) const {
  TqmArcRec result = *this;
  // Only the frame takes up the matrix; radius and angles stay, so a scaling matrix moves the
  // points but leaves Length as it was.
  result.Placement = Placement.Multiply(m);
  return result;
}
