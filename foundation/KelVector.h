#pragma once
// Vectors, points, two-dimensional points and bare coordinate triples.
//
// A point or vector is a row (X, Y, Z, W) multiplied from the left by a
// matrix; W is 0 for a direction and 1 for a position, so a vector is never
// translated. Every operation that produces a vector writes W = 0, and every
// one that produces a point writes W = 1. Operations named Make..., Assign,
// Clear and SetOrigin set the record and return a copy; the others leave it
// unchanged. The coordinates are the public fields X, Y, Z and W.

#include "foundation/KelMath.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

struct TqmMatrixRec;

using TqmXYZArray = std::array<double, 3>;

// Position of each coordinate in a TqmXYZArray.
inline constexpr std::uint8_t XAxisIndex = 0;
inline constexpr std::uint8_t YAxisIndex = 1;
inline constexpr std::uint8_t ZAxisIndex = 2;

struct Tqm2DPointRec {
  double X = 0;
  double Y = 0;
};

struct TqmVectorRec {
  double X = 0;
  double Y = 0;
  double Z = 0;
  double W = 0;

  TqmVectorRec Make(double x, double y, double z);
  TqmVectorRec Clear();
  TqmVectorRec Assign(const TqmVectorRec& v);
  TqmVectorRec CopyFrom(const TqmVectorRec& v) { return Assign(v); }
  TqmVectorRec MakeFromArray(const TqmXYZArray& a);
  TqmVectorRec MakeFromXYZ(const TqmXYZArray& a);
  TqmVectorRec MakeFrom2D(const Tqm2DPointRec& p);
  // (cos a, sin a, 0).
  TqmVectorRec MakeFromAngle(double a);

  void SetX(double value) { X = value; }
  void SetY(double value) { Y = value; }
  void SetZ(double value) { Z = value; }
  void ToArray(TqmXYZArray& a) const;

  // W is ignored.
  double Length() const {
    const double squares = X * X + Y * Y + Z * Z;
    if (std::isfinite(squares) && squares >= std::numeric_limits<double>::min()) return std::sqrt(squares);
    return LengthOutOfRange(squares);
  }
  bool IsZero() const;
  // The zero vector when IsZero.
  TqmVectorRec Normalized() const;
  // Normalized, with the vector's Length already measured.
  TqmVectorRec NormalizedBy(double length) const;
  TqmVectorRec Scaled(double f) const;
  TqmVectorRec WithLength(double l) const;
  TqmVectorRec NormalizedTimes(double l) const { return WithLength(l); }
  TqmVectorRec Negated() const;
  TqmVectorRec Plus(const TqmVectorRec& v) const;
  TqmVectorRec Minus(const TqmVectorRec& v) const;
  // N.X, N.Y, N.Z := Self x V; N.W is left as it was.
  void Cross(const TqmVectorRec& v, TqmVectorRec& n) const;
  // N := Self x V; false when it is zero (parallel or zero vectors).
  bool TryCross(const TqmVectorRec& v, TqmVectorRec& n) const;
  // In [0, pi], from the law of cosines; 0 when either vector is zero.
  double AngleTo(const TqmVectorRec& v) const;
  bool SameAs(const TqmVectorRec& v) const;
  // Two zero vectors count as the same direction.
  bool SameDirection(const TqmVectorRec& v) const;
  bool IsParallelTo(const TqmVectorRec& v) const;
  bool IsWithinRightAngleOf(const TqmVectorRec& v) const;
  // Direction of the projection on the XY plane.
  double AngleXY() const;
  // The turn about X that carries +Z onto the projection on the YZ plane.
  double AngleAboutX() const;
  // 0 to 3; a direction on a quadrant's upper bound belongs to that quadrant.
  int QuadrantXY() const;
  TqmVectorRec Transformed(const TqmMatrixRec& m) const;

 private:
  // Length where the squares leave the range of a double.
  double LengthOutOfRange(double squares) const;
};

struct TqmPointRec {
  double X = 0;
  double Y = 0;
  double Z = 0;
  double W = 1;

  TqmPointRec Make(double x, double y, double z);
  TqmPointRec SetOrigin();
  TqmPointRec InitFrom(const TqmPointRec& p);
  TqmPointRec Assign(const TqmPointRec& p);
  TqmPointRec CopyFrom(const TqmPointRec& p) { return Assign(p); }
  TqmPointRec MakeFromArray(const TqmXYZArray& a);
  TqmPointRec MakeFromXYZ(const TqmXYZArray& a);
  TqmPointRec MakeFrom2D(const Tqm2DPointRec& p);

  void SetX(double value) { X = value; }
  void SetY(double value) { Y = value; }
  void SetZ(double value) { Z = value; }
  void ToArray(TqmXYZArray& a) const;
  void ToXYZ(TqmXYZArray& a) const;
  // X, Y or Z for the index 0, 1 or 2; another index reads 0 and writes nothing.
  double Coordinate(int index) const;
  void SetCoordinate(int index, double value);

  TqmVectorRec AsVector() const;
  TqmPointRec Plus(const TqmVectorRec& v) const;
  // P - Self.
  TqmVectorRec VectorTo(const TqmPointRec& p) const;
  // P - Self as a point: P relative to Self.
  TqmPointRec RelativeOf(const TqmPointRec& p) const;
  double DistanceTo(const TqmPointRec& p) const;
  bool SameAs(const TqmPointRec& p) const;
  TqmPointRec ScaledAbout(const TqmPointRec& centre, double f) const;
  // T = 0 gives Self, T = 1 gives P.
  TqmPointRec Lerp(const TqmPointRec& p, double t) const;
  // About the world Z axis through the origin.
  TqmPointRec RotatedAboutZ(double a) const;
  TqmPointRec Transformed(const TqmMatrixRec& m) const;
};

// Two-dimensional values for the interactive code; never instantiated.
class Tqm2DPoint {
 public:
  Tqm2DPoint() = delete;
  static Tqm2DPointRec Origin() { return {0, 0}; }
  static Tqm2DPointRec Make(double x, double y) { return {x, y}; }
};

inline constexpr TqmPointRec OriginPoint{0, 0, 0, 1};
inline constexpr TqmVectorRec ZeroVector{0, 0, 0, 0};
inline constexpr TqmVectorRec XAxisVector{1, 0, 0, 0};
inline constexpr TqmVectorRec YAxisVector{0, 1, 0, 0};
inline constexpr TqmVectorRec ZAxisVector{0, 0, 1, 0};
inline constexpr std::array<TqmVectorRec, 3> AxisVectors{XAxisVector, YAxisVector, ZAxisVector};

// The steps of nearly every computation, inline.
inline TqmVectorRec TqmVectorRec::Make(double x, double y, double z) {
  *this = {x, y, z, 0};
  return *this;
}
inline TqmVectorRec TqmVectorRec::Assign(const TqmVectorRec& v) { return Make(v.X, v.Y, v.Z); }
inline bool TqmVectorRec::IsZero() const { return SameFloat(Length(), 0); }
inline TqmVectorRec TqmVectorRec::Normalized() const { return NormalizedBy(Length()); }
inline TqmVectorRec TqmVectorRec::NormalizedBy(double length) const {
  if (SameFloat(length, 0)) return ZeroVector;
  return {X / length, Y / length, Z / length, 0};
}
inline TqmVectorRec TqmVectorRec::Scaled(double f) const { return {X * f, Y * f, Z * f, 0}; }
inline TqmVectorRec TqmVectorRec::WithLength(double l) const { return Normalized().Scaled(l); }
inline TqmVectorRec TqmVectorRec::Negated() const { return {-X, -Y, -Z, 0}; }
inline bool TqmVectorRec::SameAs(const TqmVectorRec& v) const {
  return SameFloat(X, v.X) && SameFloat(Y, v.Y) && SameFloat(Z, v.Z) && SameFloat(W, v.W);
}
inline TqmPointRec TqmPointRec::Make(double x, double y, double z) {
  *this = {x, y, z, 1};
  return *this;
}
inline TqmPointRec TqmPointRec::Assign(const TqmPointRec& p) { return Make(p.X, p.Y, p.Z); }
inline TqmPointRec TqmPointRec::Plus(const TqmVectorRec& v) const { return {X + v.X, Y + v.Y, Z + v.Z, 1}; }
inline TqmVectorRec TqmPointRec::VectorTo(const TqmPointRec& p) const { return {p.X - X, p.Y - Y, p.Z - Z, 0}; }
inline double TqmPointRec::DistanceTo(const TqmPointRec& p) const { return VectorTo(p).Length(); }
inline bool TqmPointRec::SameAs(const TqmPointRec& p) const {
  return SameFloat(X, p.X) && SameFloat(Y, p.Y) && SameFloat(Z, p.Z) && SameFloat(W, p.W);
}

static_assert(sizeof(TqmVectorRec) == 32 && sizeof(TqmPointRec) == 32);
static_assert(sizeof(Tqm2DPointRec) == 16 && sizeof(TqmXYZArray) == 24);
