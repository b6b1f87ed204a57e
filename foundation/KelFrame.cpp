// Frame constructors of TqmMatrixRec.
//
// Each frame is built from the Euler angles of its directions: azimuth and
// elevation carry the X direction onto +X, a roll about X places the second
// direction. The world-to-local product T(-O) Rz(-az) Ry(el) Rx(-roll) is
// inverted factor by factor, which is exact for these rigid transforms, and
// degenerate directions fall out of the angle functions (a zero direction
// has azimuth and elevation 0 and acts like +X).

#include "foundation/KelMatrix.h"

#include "foundation/KelMath.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double HalfPi = std::numbers::pi / 2;

TqmMatrixRec Rx(double a) { return TqmMatrixRec{}.MakeRotationX(a); }
TqmMatrixRec Ry(double a) { return TqmMatrixRec{}.MakeRotationY(a); }
TqmMatrixRec Rz(double a) { return TqmMatrixRec{}.MakeRotationZ(a); }
TqmMatrixRec T(const TqmPointRec& p) { return TqmMatrixRec{}.MakeTranslationXYZ(p.X, p.Y, p.Z); }

double Azimuth(const TqmVectorRec& d) { return TklMath::ArcTan2(d.Y, d.X); }
// Hypot keeps directions of any size: squaring 1e200 would give infinity
// and turn a steep direction flat.
double Elevation(const TqmVectorRec& d) { return TklMath::ArcTan2(d.Z, std::hypot(d.X, d.Y)); }

// The roll that brings PlaneDir, seen in the unrolled frame along XAxis, onto
// the local +Y side of the XY plane.
double RollTowards(double azimuth, double elevation, const TqmVectorRec& planeDir) {
  const TqmVectorRec p = Rz(-azimuth).Multiply(Ry(elevation)).TransformVector(planeDir.Normalized());
  return TklMath::ArcTan2(p.Z, p.Y);
}

// The inverse of T(-Origin) x Rz(-az) x Ry(el) x Rx(-roll).
TqmMatrixRec FrameFromAngles(const TqmPointRec& origin, double azimuth, double elevation, double roll) {
  return Rx(roll).Multiply(Ry(-elevation)).Multiply(Rz(azimuth)).Multiply(T(origin));
}

}  // namespace

TqmMatrixRec TqmMatrixRec::MakeFrame(const TqmPointRec& origin, const TqmVectorRec& xAxis,
                                     const TqmVectorRec& planeDir) {
  const TqmVectorRec x = xAxis.Normalized();
  const double azimuth = Azimuth(x);
  const double elevation = Elevation(x);
  return Assign(FrameFromAngles(origin, azimuth, elevation, RollTowards(azimuth, elevation, planeDir)));
}

TqmMatrixRec TqmMatrixRec::MakeFrameXZ(const TqmPointRec& origin, const TqmVectorRec& xAxis,
                                       const TqmVectorRec& planeDir) {
  const TqmVectorRec x = xAxis.Normalized();
  const double azimuth = Azimuth(x);
  const double elevation = Elevation(x);
  // A quarter turn less than MakeFrame: PlaneDir ends on local +Z, not +Y.
  return Assign(FrameFromAngles(origin, azimuth, elevation, RollTowards(azimuth, elevation, planeDir) - HalfPi));
}

TqmMatrixRec TqmMatrixRec::MakeFrameFromPoints(const TqmPointRec& origin, const TqmPointRec& xPoint,
                                               const TqmPointRec& planePoint) {
  return MakeFrame(origin, origin.VectorTo(xPoint), origin.VectorTo(planePoint));
}

TqmMatrixRec TqmMatrixRec::MakeFrameAlong(const TqmPointRec& origin, const TqmVectorRec& direction) {
  TqmVectorRec d = direction.Normalized();
  TqmVectorRec up = ZAxisVector;
  // Straight up or down, world Z x D vanishes: take world +Y as local Y.
  if (d.SameAs(ZAxisVector)) {
    d = ZAxisVector;
    up = XAxisVector.Negated();
  } else if (d.SameAs(ZAxisVector.Negated())) {
    d = ZAxisVector.Negated();
    up = XAxisVector;
  }
  TqmVectorRec left = ZeroVector;
  up.Cross(d, left);
  return MakeFrame(origin, d, left);
}

TqmMatrixRec TqmMatrixRec::MakeFrameAlongRolled(const TqmPointRec& origin, const TqmVectorRec& direction,
                                                double angle) {
  return Assign(Rx(-angle).Multiply(TqmMatrixRec{}.MakeFrameAlong(origin, direction)));
}

TqmMatrixRec TqmMatrixRec::MakeFrameNormalTo(const TqmPointRec& origin, const TqmVectorRec& normal) {
  const double azimuth = Azimuth(normal);
  const double elevation = Elevation(normal);
  // The inverse of T(-Origin) x Rz(-az) x Ry(el - pi/2).
  return Assign(Ry(HalfPi - elevation).Multiply(Rz(azimuth)).Multiply(T(origin)));
}

TqmMatrixRec TqmMatrixRec::MakeFrameFromNormalPoint(const TqmPointRec& point, const TqmVectorRec& normal) {
  // The arbitrary axis algorithm: near the world Z axis the object X axis is
  // world Y x N, elsewhere world Z x N.
  constexpr double nearZ = 1.0 / 64;
  const TqmVectorRec n = normal.Normalized();
  TqmVectorRec a = ZeroVector;
  if (std::abs(n.X) < nearZ && std::abs(n.Y) < nearZ) YAxisVector.Cross(n, a);
  else ZAxisVector.Cross(n, a);
  a = a.Normalized();
  TqmVectorRec b = ZeroVector;
  n.Cross(a, b);
  b = b.Normalized();
  const TqmMatrixRec rotation = TqmMatrixRec{}.MakeFrame(OriginPoint, a, b);
  return MakeFrame(rotation.TransformPoint(point), a, b);
}

double TqmMatrixRec::RollAngle() const {
  const TqmVectorRec x = TransformVector(XAxisVector);
  const TqmVectorRec z = TransformVector(ZAxisVector);
  const TqmVectorRec local = TqmMatrixRec{}.MakeFrameAlong(OriginPoint, x).Inverse().TransformVector(z);
  return std::atan2(local.Y, local.Z);
}
