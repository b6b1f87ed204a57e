/*
 * Fits, applies, inverts and chains rigid transforms held as a translation and three turn angles.
 * TransformPoint adds the translation, then turns about Z, Y and X; the fitting helpers assume
 * that same order, so they must change together. FitEulerTransformToXAxis has to run before
 * FitEulerTransformXAngle, which reads the translation and the two angles stored by the first.
 * Inverse and Then move a reference triple and fit its images. The Make methods overwrite the
 * object they are called on and also return a copy.
 */
#include "foundation/KelEulerTransform.h"

#include "foundation/KelDistance.h"
#include "foundation/KelLine.h"
#include "foundation/KelMath.h"

#include <cmath>
#include <numbers>

namespace {

// The coordinate pair turned about each axis: 0 (y, z), 1 (x, z), 2 (x, y).
constexpr int AxisPairs[3][2] = {{1, 2}, {0, 2}, {0, 1}};

void RotatePair(TqmXYZArray& p, int axis, double angle) {
  RotateCoordinatePair(p[AxisPairs[axis][0]], p[AxisPairs[axis][1]], angle);
}

TqmPointRec AsPoint(const TqmXYZArray& a) { return TqmPointRec{}.MakeFromXYZ(a); }

}  // namespace

// ---- Triple helpers

void RotateCoordinatePair(double& u, double& v, double angle) {
  const double r = std::sqrt(u * u + v * v);
  // PolarAngle takes the second coordinate first. The pair (1, 0) turned by pi / 2 has r = 1 and p
  // = pi / 2 and becomes (0, 1).
  const double p = PolarAngle(v, u) + angle;
  u = r * std::cos(p);
  v = r * std::sin(p);
}

void RotateXYZTripleInPlane(int planeIndex, TqmXYZTriple& t, double angle) {
  if (planeIndex < 0 || planeIndex > 2) return;
  for (TqmXYZArray& p : t) RotatePair(p, planeIndex, angle);
}

TqmXYZTriple TranslateXYZTriple(const TqmXYZTriple& t, const TqmXYZArray& v) {
  TqmXYZTriple result = t;
  OffsetXYZTriple(1, v, result);
  return result;
}

// V must not refer to a point of T, because the loop would change it midway; TranslateXYZTriple
// works on a copy.
void OffsetXYZTriple(double factor, const TqmXYZArray& v, TqmXYZTriple& t) {
  for (TqmXYZArray& p : t) {
    for (int i = 0; i < 3; ++i) p[i] += factor * v[i];
  }
}

// The third point lies on the -Y side, where MakeFromThreePoints puts C, so fitting this triple
// itself gives the identity.
TqmXYZTriple MakeReferenceXYZTriple() { return {{{0, 0, 0}, {1, 0, 0}, {1, -1, 0}}}; }

void FitEulerTransformToXAxis(const TqmXYZTriple& t, TqmXYZTriple& moved, TqmEulerTransformRec& f) {
  f = TqmEulerTransformRec{};
  f.Translation = ScaleXYZ(t[0], -1);
  moved = TranslateXYZTriple(t, f.Translation);
  // Point 1 into the XZ plane with x >= 0, then onto +X.
  const double v = PolarAngle(moved[1][1], moved[1][0]);
  // For T[1] - T[0] = (0, 3, 4), v is pi / 2 and the point becomes (3, 0, 4); w is then about
  // 0.927 and it ends at (5, 0, 0). The second turn leaves y at 0.
  f.AngleZ = -v;
  RotateXYZTripleInPlane(2, moved, -v);
  const double w = PolarAngle(moved[1][2], moved[1][0]);
  f.AngleY = -w;
  RotateXYZTripleInPlane(1, moved, -w);
  f.AngleX = 0;
}

void FitEulerTransformXAngle(const TqmXYZTriple& q, TqmXYZTriple& moved, TqmEulerTransformRec& f) {
  moved = TranslateXYZTriple(q, f.Translation);
  RotateXYZTripleInPlane(2, moved, f.AngleZ);
  RotateXYZTripleInPlane(1, moved, f.AngleY);
  const TqmXYZArray& q0 = moved[0];
  const TqmXYZArray& q1 = moved[1];
  double angleX;
  // Seen along X the points coincide and give no direction, so Q[0] sets the angle: (y, z) = (1,
  // 0) gives pi / 2 and turns onto (0, 1). On the axis itself the angle is 0.
  if (SameFloat(q1[2], q0[2]) && SameFloat(q1[1], q0[1])) {
    angleX = SameFloat(q0[1], 0) && SameFloat(q0[2], 0) ? 0 : PolarAngle(q0[1], q0[2]);
  } else {
    angleX = -PolarAngle(q0[2] - q1[2], q0[1] - q1[1]);
  }
  f.AngleX = angleX;
  RotateXYZTripleInPlane(0, moved, angleX);
}

bool AngleOfPointAboutLineXYZ(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& p, double& angle) {
  const TqmLineRec line = TqmLineRec{}.MakeFromPoints(AsPoint(a), AsPoint(b));
  if (AsPoint(a).SameAs(AsPoint(b)) || line.LineContains(AsPoint(p))) return false;
  angle = line.AngleAround(AsPoint(p));
  return true;
}

void ClosestPointsAndCommonNormalXYZ(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& c,
                                     const TqmXYZArray& d, TqmXYZArray& p, TqmXYZArray& q, TqmXYZArray& n) {
  ClosestPointsOfLinesXYZ(a, b, c, d, p, q);
  TqmEulerTransformRec f;
  TqmXYZTriple moved;
  FitEulerTransformToXAxis({a, b, b}, moved, f);
  // A quarter turn ahead of the other line's direction, around AB.
  double w = 0;
  // The offset point is A moved by D - C. If it falls on AB, the lines are parallel and any
  // perpendicular will do, so w = 0 picks local +Z.
  if (AngleOfPointAboutLineXYZ(a, b, OffsetPointXYZ(c, d, a), w)) w += std::numbers::pi / 2;
  else w = 0;
  n = f.RadialPointAboutX(ZeroXYZ, w, 1);
}

// ---- TqmEulerTransformRec

TqmEulerTransformRec TqmEulerTransformRec::MakeTranslation(const TqmXYZArray& v) {
  *this = {v, 0, 0, 0};
  return *this;
}

TqmEulerTransformRec TqmEulerTransformRec::MakeRotation(int axis, double angle) {
  *this = {};
  switch (axis & 0x7F) {
    case 0: AngleX = angle; break;
    case 1: AngleY = angle; break;
    case 2: AngleZ = angle; break;
    default: break;
  }
  return *this;
}

TqmEulerTransformRec TqmEulerTransformRec::MakeFromTwoPoints(const TqmXYZArray& a, const TqmXYZArray& b) {
  TqmXYZTriple moved;
  FitEulerTransformToXAxis({a, b, b}, moved, *this);
  return *this;
}

TqmEulerTransformRec TqmEulerTransformRec::MakeFromThreePoints(const TqmXYZArray& a, const TqmXYZArray& b,
                                                               const TqmXYZArray& c) {
  const TqmXYZArray foot = ProjectPointOnLineXYZ(a, b, c, false);
  if (SamePointXYZ(c, foot)) return MakeFromTwoPoints(a, b);
  // E lies off B as C lies off the line AB; turning E -> A onto +Y sends C to -Y.
  const TqmXYZArray e = OffsetPointXYZ(foot, c, b);
  TqmXYZTriple moved;
  // This fit reads only the first two points, so B is repeated as filler; the next one completes
  // the angles in the same object.
  FitEulerTransformToXAxis({a, b, b}, moved, *this);
  FitEulerTransformXAngle({a, e, e}, moved, *this);
  return *this;
}

TqmEulerTransformRec TqmEulerTransformRec::MakeFromAxisAndDirection(const TqmXYZArray& a, const TqmXYZArray& b,
                                                                    const TqmXYZArray& c, const TqmXYZArray& d) {
  TqmXYZTriple moved;
  FitEulerTransformToXAxis({a, b, b}, moved, *this);
  FitEulerTransformXAngle({c, d, d}, moved, *this);
  return *this;
}

TqmXYZArray TqmEulerTransformRec::TransformPoint(const TqmXYZArray& p) const {
  TqmXYZArray r = {p[0] + Translation[0], p[1] + Translation[1], p[2] + Translation[2]};
  RotatePair(r, 2, AngleZ);
  RotatePair(r, 1, AngleY);
  RotatePair(r, 0, AngleX);
  return r;
}

void TqmEulerTransformRec::TransformVector(TqmXYZArray& v) const {
  // Subtracting the image of the origin cancels the translation, leaving only the turns.
  v = VectorFromToXYZ(TransformPoint(ZeroXYZ), TransformPoint(v));
}

void TqmEulerTransformRec::TransformXYZTriple(TqmXYZTriple& t) const {
  for (TqmXYZArray& p : t) p = TransformPoint(p);
}

TqmMatrixRec TqmEulerTransformRec::ToMatrix() const {
  // Turning (x, z) by AngleY is the rotation about Y by -AngleY.
  return TqmMatrixRec{}
      .MakeTranslationXYZ(Translation[0], Translation[1], Translation[2])
      .Multiply(TqmMatrixRec{}.MakeRotationZ(AngleZ))
      .Multiply(TqmMatrixRec{}.MakeRotationY(-AngleY))
      .Multiply(TqmMatrixRec{}.MakeRotationX(AngleX));
}

TqmEulerTransformRec TqmEulerTransformRec::Inverse() const {
  // Fitting the images of the reference triple back onto it gives exactly
  // the inverse of a rigid transform.
  TqmXYZTriple images = MakeReferenceXYZTriple();
  // A pure translation by (5, 0, 0) gives the images (5, 0, 0), (6, 0, 0) and (6, -1, 0), whose
  // fit has the translation (-5, 0, 0) and no turns.
  TransformXYZTriple(images);
  return TqmEulerTransformRec{}.MakeFromThreePoints(images[0], images[1], images[2]);
}

TqmEulerTransformRec TqmEulerTransformRec::Then(const TqmEulerTransformRec& f2) const {
  TqmXYZTriple images = MakeReferenceXYZTriple();
  TransformXYZTriple(images);
  f2.TransformXYZTriple(images);
  // The fit leads from the final images back to the reference triple, so it must be inverted once
  // more to give the forward mapping.
  return TqmEulerTransformRec{}.MakeFromThreePoints(images[0], images[1], images[2]).Inverse();
}

TqmEulerTransformRec TqmEulerTransformRec::ThenInverseOf(const TqmEulerTransformRec& f2) const {
  return Then(f2.Inverse());
}

TqmXYZArray TqmEulerTransformRec::RadialPointAboutX(const TqmXYZArray& base, double angle, double radius) const {
  // Angle 0 points to +Z and pi / 2 to -Y. The turns are then undone in the reverse order of
  // TransformPoint, for the base as well; the translation is not undone.
  TqmXYZArray r = {base[0], base[1] - radius * std::sin(angle), base[2] + radius * std::cos(angle)};
  RotatePair(r, 1, -AngleY);
  RotatePair(r, 2, -AngleZ);
  return r;
}
