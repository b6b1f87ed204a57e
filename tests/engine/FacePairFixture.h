#pragma once
// Conduits for the face-pair and critical-angle tests: built in a local
// frame where the expected geometry is known, then moved as a whole by a
// seeded rigid motion, so that every result is checked in a general
// position.

#include "engine/KestConduit.h"
#include "engine/KestFacePair.h"
#include "foundation/KelDistance.h"
#include "foundation/KelMath.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <random>

inline constexpr double kPi = std::numbers::pi;

// A rotation (three turn angles) and a translation.
struct RigidMotion {
  TqmEulerTransformRec Transform{};

  TqmXYZArray Point(const TqmXYZArray& p) const { return Transform.TransformPoint(p); }

  static RigidMotion Identity() { return {}; }
  static RigidMotion Random(std::mt19937& random) {
    std::uniform_real_distribution<double> angle(-kPi, kPi);
    std::uniform_real_distribution<double> shift(-300, 300);
    RigidMotion m;
    m.Transform.Translation = {shift(random), shift(random), shift(random)};
    m.Transform.AngleX = angle(random);
    m.Transform.AngleY = angle(random) / 2;
    m.Transform.AngleZ = angle(random);
    return m;
  }
};

// A conduit from local points moved by the motion; the angle offset is the
// conduit's own, so its generators start anywhere around the axis.
inline std::unique_ptr<TklMDLMultiConduit> MovedConduit(const RigidMotion& motion, const TqmXYZArray& start,
                                                        const TqmXYZArray& axisPoint, const TqmXYZArray& end,
                                                        double d0, double d1, double angleOffset = 0.0) {
  auto conduit = std::make_unique<TklMDLMultiConduit>();
  conduit->SetAxisPoints({motion.Point(start), motion.Point(axisPoint), motion.Point(end)});
  conduit->SetAngleOffset(angleOffset);
  conduit->SetSectionKind(d0 == d1 ? 1 : 2);
  conduit->SetDiameter(0, d0);
  conduit->SetDiameter(1, d1);
  return conduit;
}

inline TqmXYZArray Xyz(const TqmPointRec& p) { return {p.X, p.Y, p.Z}; }

inline double Dot(const TqmXYZArray& a, const TqmXYZArray& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

inline TqmXYZArray Cross(const TqmXYZArray& a, const TqmXYZArray& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

inline TqmXYZArray Unit(const TqmXYZArray& v) { return UnitDirectionXYZ(ZeroXYZ, v); }

// The conduit's surface point at axial distance D and own angle.
inline TqmXYZArray SurfaceAt(TklMDLMultiConduit& conduit, double d, double angle) {
  return Xyz(conduit.Piece(0)->SurfacePoint(d, angle));
}

// A's own angle of a pair-frame generator angle.
inline double OwnAngleA(const TqmFacePairRec& rec, double pairAngle) { return pairAngle - PairAngle(rec, 0.0); }

// The unit direction of the generator at the own angle, from start to end.
inline TqmXYZArray GeneratorDirectionAt(TklMDLMultiConduit& conduit, double angle) {
  const double length = conduit.AxisPointDistance(1);
  return Unit(VectorFromToXYZ(SurfaceAt(conduit, 0, angle), SurfaceAt(conduit, length, angle)));
}

// The unit surface normal at the own angle, by central differences.
inline TqmXYZArray NormalAt(TklMDLMultiConduit& conduit, double angle) {
  const double length = conduit.AxisPointDistance(1);
  const double h = 1e-6;
  const TqmXYZArray along = VectorFromToXYZ(SurfaceAt(conduit, 0, angle), SurfaceAt(conduit, length, angle));
  const TqmXYZArray around =
      VectorFromToXYZ(SurfaceAt(conduit, length / 2, angle - h), SurfaceAt(conduit, length / 2, angle + h));
  return Unit(Cross(along, around));
}

// Distance of P from the line through A and B, by the cross product (free of
// the cancellation of Pythagoras on long lines).
inline double DistanceFromLine(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& p) {
  const TqmXYZArray c = Cross(VectorFromToXYZ(a, p), Unit(VectorFromToXYZ(a, b)));
  return std::sqrt(Dot(c, c));
}

// B's axis against an A along local +X from 0 to 400: 500 long, crossing
// A's axis at x = 200 under the angle Gamma, 250 from B's start, turned by
// Tau about A's axis and lifted by Separation along the common
// perpendicular.
struct CrossingAxis {
  TqmXYZArray Start;
  TqmXYZArray End;
};

inline CrossingAxis CrossingAxisOf(double gamma, double tau, double separation) {
  const TqmXYZArray normal{0, -std::sin(tau), std::cos(tau)};
  const TqmXYZArray dir{std::cos(gamma), std::sin(gamma) * std::cos(tau), std::sin(gamma) * std::sin(tau)};
  const TqmXYZArray s{200 - 250 * dir[0] + separation * normal[0], -250 * dir[1] + separation * normal[1],
                      -250 * dir[2] + separation * normal[2]};
  return {s, {s[0] + 500 * dir[0], s[1] + 500 * dir[1], s[2] + 500 * dir[2]}};
}
