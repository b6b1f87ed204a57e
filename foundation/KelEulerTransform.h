#pragma once
// Rigid transforms kept as a translation and three turn angles, and the
// helpers on point triples that fit them.
//
// A point is mapped by: add Translation; turn the (x, y) pair
// counterclockwise by AngleZ; then the (x, z) pair by AngleY; then the
// (y, z) pair by AngleX. Inverse and composition go through the images of
// the reference triple (0,0,0), (1,0,0), (1,-1,0), without matrices.

#include "foundation/KelMatrix.h"
#include "foundation/KelVector.h"

#include <array>

using TqmXYZTriple = std::array<TqmXYZArray, 3>;

struct TqmEulerTransformRec {
  TqmXYZArray Translation{};
  double AngleX = 0;
  double AngleY = 0;
  double AngleZ = 0;

  TqmEulerTransformRec MakeTranslation(const TqmXYZArray& v);
  // Axis (its low seven bits): 0 X, 1 Y, 2 Z; another axis turns nothing.
  TqmEulerTransformRec MakeRotation(int axis, double angle);
  // A to the origin, B onto +X.
  TqmEulerTransformRec MakeFromTwoPoints(const TqmXYZArray& a, const TqmXYZArray& b);
  // A to the origin, B onto +X, C into the XY plane on the -Y side (as two
  // points when C lies on the line AB).
  TqmEulerTransformRec MakeFromThreePoints(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& c);
  // A to the origin, B onto +X, and the direction from D to C, seen along X,
  // onto +Y.
  TqmEulerTransformRec MakeFromAxisAndDirection(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& c,
                                                const TqmXYZArray& d);

  TqmXYZArray TransformPoint(const TqmXYZArray& p) const;
  void TransformVector(TqmXYZArray& v) const;
  void TransformXYZTriple(TqmXYZTriple& t) const;
  // The same mapping as a matrix.
  TqmMatrixRec ToMatrix() const;
  TqmEulerTransformRec Inverse() const;
  // Applying Self, then F2.
  TqmEulerTransformRec Then(const TqmEulerTransformRec& f2) const;
  // Applying Self, then the inverse of F2.
  TqmEulerTransformRec ThenInverseOf(const TqmEulerTransformRec& f2) const;
  // The point at Angle on the circle of Radius around the transform's local
  // X axis through Base, with the arc's angle convention (0 on local +Z).
  // Only AngleZ and AngleY are used.
  TqmXYZArray RadialPointAboutX(const TqmXYZArray& base, double angle, double radius) const;
  TqmXYZArray RadialPoint(const TqmXYZArray& base, double angle, double radius) const {
    return RadialPointAboutX(base, angle, radius);
  }
};

static_assert(sizeof(TqmEulerTransformRec) == 48 && sizeof(TqmXYZTriple) == 72);

// Turns (U, V) counterclockwise by Angle, in polar form.
void RotateCoordinatePair(double& u, double& v, double angle);
// Turns the coordinate pair of the plane index (0: (y, z), 1: (x, z),
// 2: (x, y)) of each point; another index turns nothing.
void RotateXYZTripleInPlane(int planeIndex, TqmXYZTriple& t, double angle);
TqmXYZTriple TranslateXYZTriple(const TqmXYZTriple& t, const TqmXYZArray& v);
// Each point plus Factor * V.
void OffsetXYZTriple(double factor, const TqmXYZArray& v, TqmXYZTriple& t);
TqmXYZTriple MakeReferenceXYZTriple();
// F takes T[0] to the origin and T[1] onto +X, with AngleX 0; Moved is T
// under F.
void FitEulerTransformToXAxis(const TqmXYZTriple& t, TqmXYZTriple& moved, TqmEulerTransformRec& f);
// Sets F.AngleX so that Q[0], moved by F without AngleX, turns onto +Z when
// Q[0] and Q[1] agree in y and z, else so that the direction from Q[1] to
// Q[0] turns onto +Y; Moved is Q under the completed F.
void FitEulerTransformXAngle(const TqmXYZTriple& q, TqmXYZTriple& moved, TqmEulerTransformRec& f);
// The angle of P around the segment A->B (0 on its frame's +Z side); false
// when A and B coincide or P lies on their line.
bool AngleOfPointAboutLineXYZ(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& p, double& angle);
// P and Q as ClosestPointsOfLinesXYZ, and N a unit vector perpendicular to
// both lines (to AB alone when they are parallel).
void ClosestPointsAndCommonNormalXYZ(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& c,
                                     const TqmXYZArray& d, TqmXYZArray& p, TqmXYZArray& q, TqmXYZArray& n);
