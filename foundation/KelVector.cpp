/*
 * Implements the larger operations of the vector and point records: conversion from and to arrays,
 * products, angles, direction tests and interpolation. Operations return new records, except for
 * the few that fill an argument or set one coordinate. Vectors built directly here get 0 as their
 * fourth value and points get 1. Angle and direction tests build on length and normalization, with
 * tolerant comparisons, and transformations are handed to the matrix.
 */
#include "foundation/KelVector.h"

#include "foundation/KelMath.h"
#include "foundation/KelMatrix.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

// ---- TqmVectorRec


TqmVectorRec TqmVectorRec::Clear() { return Make(0, 0, 0); }


// The array must be laid out by the axis index constants, as ToArray fills it; MakeFromXYZ takes
// the plain positions 0, 1 and 2.
TqmVectorRec TqmVectorRec::MakeFromArray(const TqmXYZArray& a) {
  return Make(a[XAxisIndex], a[YAxisIndex], a[ZAxisIndex]);
}

TqmVectorRec TqmVectorRec::MakeFromXYZ(const TqmXYZArray& a) { return Make(a[0], a[1], a[2]); }

TqmVectorRec TqmVectorRec::MakeFrom2D(const Tqm2DPointRec& p) { return Make(p.X, p.Y, 0); }

// The angle is in radians and the result has length 1: 0 gives (1, 0, 0).
TqmVectorRec TqmVectorRec::MakeFromAngle(double a) { return Make(std::cos(a), std::sin(a), 0); }

void TqmVectorRec::ToArray(TqmXYZArray& a) const {
  a[XAxisIndex] = X;
  a[YAxisIndex] = Y;
  a[ZAxisIndex] = Z;
}

double TqmVectorRec::LengthOutOfRange(double squares) const {
  // The squares left the range of a double (components beyond about 1e154,
  // or below 1e-154): scale by the largest before squaring. Lengths in
  // range keep the plain sum, to the last bit.
  const double largest = std::max({std::abs(X), std::abs(Y), std::abs(Z)});
  // A zero or infinite largest component cannot serve as a divisor, since 0/0 and
  // infinity/infinity are not numbers.
  if (largest == 0 || !std::isfinite(largest)) return std::sqrt(squares);
  const double x = X / largest, y = Y / largest, z = Z / largest;
  // For (3e200, 4e200, 0) the ratios are 0.75, 1 and 0, their root is 1.25, and the length is
  // 5e200 with no overflow on the way.
  return largest * std::sqrt(x * x + y * y + z * z);
}






TqmVectorRec TqmVectorRec::Plus(const TqmVectorRec& v) const { return {X + v.X, Y + v.Y, Z + v.Z, 0}; }

TqmVectorRec TqmVectorRec::Minus(const TqmVectorRec& v) const { return {X - v.X, Y - v.Y, Z - v.Z, 0}; }

void TqmVectorRec::Cross(const TqmVectorRec& v, TqmVectorRec& n) const {
  // The results wait in locals so that n may be the same object as either operand. (1, 0, 0)
  // crossed with (0, 1, 0) gives (0, 0, 1).
  const double x = Y * v.Z - Z * v.Y;
  const double y = Z * v.X - X * v.Z;
  const double z = X * v.Y - Y * v.X;
  n.X = x;
  n.Y = y;
  n.Z = z;
}

bool TqmVectorRec::TryCross(const TqmVectorRec& v, TqmVectorRec& n) const {
  // Clears the whole record, as Cross sets just three components. Here n must be a different
  // object from both operands, which are read after the clearing.
  n = ZeroVector;
  Cross(v, n);
  return !n.IsZero();
}

double TqmVectorRec::AngleTo(const TqmVectorRec& v) const {
  const double a = Length();
  const double b = v.Length();
  // A vector of no length has no direction; returning 0 also avoids dividing by zero below.
  if (SameFloat(a, 0) || SameFloat(b, 0)) return 0;
  const double c = v.Minus(*this).Length();
  // The law of cosines on the triangle of both vectors and their difference: for (1, 0, 0) and (0,
  // 1, 0) the squares give 1 + 1 - 2 = 0, hence a right angle.
  return TklMath::ArcCos((a * a + b * b - c * c) / (2 * a * b));
}


bool TqmVectorRec::SameDirection(const TqmVectorRec& v) const { return Normalized().SameAs(v.Normalized()); }

bool TqmVectorRec::IsParallelTo(const TqmVectorRec& v) const {
  // Directions of sizes near 1 whose cross product is a thousandth long or
  // more lie at a thousandth of a radian apart at least, either way round:
  // their unit vectors differ by far more than the tolerance in some
  // coordinate, so neither comparison below could find them the same.
  const double a2 = X * X + Y * Y + Z * Z;
  const double b2 = v.X * v.X + v.Y * v.Y + v.Z * v.Z;
  // The bounds apply to squared lengths, so this quick test covers lengths from 0.5 to 2.
  if (a2 >= 0.25 && a2 <= 4 && b2 >= 0.25 && b2 <= 4 && W == 0 && v.W == 0) {
    const double cx = Y * v.Z - Z * v.Y, cy = Z * v.X - X * v.Z, cz = X * v.Y - Y * v.X;
    // The squared cross product equals a2 * b2 times the squared sine of the angle, so this asks
    // for a sine of 0.001 or more without a square root. (1, 0, 0) and (1, 0.01, 0) give 1e-4
    // against about 1e-6 and are rejected here.
    if (cx * cx + cy * cy + cz * cz >= 1e-6 * a2 * b2) return false;
  }
  // Opposite directions count as parallel too.
  return SameDirection(v) || SameDirection(v.Negated());
}

bool TqmVectorRec::IsWithinRightAngleOf(const TqmVectorRec& v) const {
  // An exact right angle is included, and a zero vector passes because AngleTo gives 0 for it.
  return FloatLessOrEqual(AngleTo(v), std::numbers::pi / 2);
}

double TqmVectorRec::AngleXY() const { return TklMath::ArcTan2(Y, X); }

double TqmVectorRec::AngleAboutX() const { return TklMath::ArcTan2(-Y, Z); }

int TqmVectorRec::QuadrantXY() const {
  constexpr double pi = std::numbers::pi;
  // The tests below need an angle from 0 to 2 pi, so it is moved to the turn centred on pi: -3/4
  // pi becomes 5/4 pi, quadrant 2. An angle on a boundary belongs to the lower quadrant.
  const double q = NormalizeAngleNear(pi, AngleXY());
  if (q <= pi / 2) return 0;
  if (q <= pi) return 1;
  if (q <= 3 * pi / 2) return 2;
  return 3;
}

TqmVectorRec TqmVectorRec::Transformed(const TqmMatrixRec& m) const { return m.TransformVector(*this); }

// ---- TqmPointRec


TqmPointRec TqmPointRec::SetOrigin() { return Make(0, 0, 0); }

// Passes on the three coordinates only; the fourth value comes from Make, not from the source
// point.
TqmPointRec TqmPointRec::InitFrom(const TqmPointRec& p) { return Make(p.X, p.Y, p.Z); }


TqmPointRec TqmPointRec::MakeFromArray(const TqmXYZArray& a) {
  return Make(a[XAxisIndex], a[YAxisIndex], a[ZAxisIndex]);
}

TqmPointRec TqmPointRec::MakeFromXYZ(const TqmXYZArray& a) { return Make(a[0], a[1], a[2]); }

TqmPointRec TqmPointRec::MakeFrom2D(const Tqm2DPointRec& p) { return Make(p.X, p.Y, 0); }

void TqmPointRec::ToArray(TqmXYZArray& a) const {
  a[XAxisIndex] = X;
  a[YAxisIndex] = Y;
  a[ZAxisIndex] = Z;
}

void TqmPointRec::ToXYZ(TqmXYZArray& a) const { a = {X, Y, Z}; }

double TqmPointRec::Coordinate(int index) const {
  switch (index) {
    case XAxisIndex: return X;
    case YAxisIndex: return Y;
    case ZAxisIndex: return Z;
    // An index that names no axis reads as 0, and SetCoordinate ignores it.
    default: return 0;
  }
}

void TqmPointRec::SetCoordinate(int index, double value) {
  switch (index) {
    case XAxisIndex: X = value; break;
    case YAxisIndex: Y = value; break;
    case ZAxisIndex: Z = value; break;
    default: break;
  }
}

TqmVectorRec TqmPointRec::AsVector() const { return {X, Y, Z, 0}; }



// Takes this point as the origin: seen from (2, 0, 0), the point (5, 0, 0) is (3, 0, 0).
TqmPointRec TqmPointRec::RelativeOf(const TqmPointRec& p) const { return {p.X - X, p.Y - Y, p.Z - Z, 1}; }



TqmPointRec TqmPointRec::ScaledAbout(const TqmPointRec& centre, double f) const {
  // The centre stays fixed: with centre (1, 0, 0) and factor 2, (3, 0, 0) moves to (5, 0, 0). A
  // negative factor puts the point on the other side of the centre.
  return centre.Plus(centre.VectorTo(*this).Scaled(f));
}

// 0 gives this point and 1 gives p. The parameter is not clamped, so values outside that range
// continue the line beyond the two points.
TqmPointRec TqmPointRec::Lerp(const TqmPointRec& p, double t) const { return Plus(VectorTo(p).Scaled(t)); }

// Turns about the Z axis through the origin. A matrix is built on each call; for many points,
// build it once and use Transformed.
TqmPointRec TqmPointRec::RotatedAboutZ(double a) const { return TqmMatrixRec{}.MakeRotationZ(a).TransformPoint(*this); }

TqmPointRec TqmPointRec::Transformed(const TqmMatrixRec& m) const { return m.TransformPoint(*this); }
