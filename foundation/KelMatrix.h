#pragma once
// 4x4 transformation matrices applied to row vectors.
//
// p' = p x M, so the translation of an affine matrix lies in the fourth row
// and A x B applies A first, then B. A frame matrix maps an object's local
// coordinates to world coordinates; its inverse maps world to local.
// Rotations are counterclockwise for a positive angle seen from the positive
// axis. The frame constructors are defined in KelFrame.cpp.

#include "foundation/KelVector.h"

#include <array>

using TqmCoords4 = std::array<double, 4>;
using TqmMatrix4 = std::array<TqmCoords4, 4>;

struct TqmMatrixRec {
  // Row by row: M[i][j] is m_ij.
  TqmMatrix4 M{};

  TqmMatrixRec Assign(const TqmMatrixRec& m);
  void CopyTo(TqmMatrixRec& m) const { m = *this; }
  TqmMatrixRec SetIdentity();
  TqmMatrixRec MakeTranslation(const TqmVectorRec& v);
  TqmMatrixRec MakeTranslationXYZ(double x, double y, double z);
  TqmMatrixRec MakeRotationX(double a);
  TqmMatrixRec MakeRotationY(double a);
  TqmMatrixRec MakeRotationZ(double a);

  // Self x M: applying the result equals applying Self, then M.
  TqmMatrixRec Multiply(const TqmMatrixRec& m) const;
  // The identity when the matrix is singular.
  TqmMatrixRec Inverse() const;
  // The full row (X, Y, Z, W) times the matrix, with W := 1 after.
  TqmPointRec TransformPoint(const TqmPointRec& p) const;
  // The full row (X, Y, Z, W) times the matrix, with W := 0 after.
  TqmVectorRec TransformVector(const TqmVectorRec& v) const;
  // The local Z axis of a frame in world terms.
  TqmVectorRec ZAxis() const;
  bool SameAs(const TqmMatrixRec& m) const;
  bool EqualsExactly(const TqmMatrixRec& m) const;
  // This placement after the whole scene is scaled about P by F: the origin
  // moves to P + (origin - P) * F, the axes keep their directions and lengths.
  TqmMatrixRec TranslateByOriginOffset(const TqmPointRec& p, double f) const;

  // ---- Frames: rigid transforms built from an origin and directions.
  // Local X along XAxis, local Y in the plane of XAxis and PlaneDir on
  // PlaneDir's side, local Z = X x Y. A PlaneDir parallel to XAxis, or zero,
  // gives the unrolled frame along XAxis; a zero XAxis acts like +X.
  TqmMatrixRec MakeFrame(const TqmPointRec& origin, const TqmVectorRec& xAxis, const TqmVectorRec& planeDir);
  // As MakeFrame, but PlaneDir lies in the local XZ plane on the +Z side.
  TqmMatrixRec MakeFrameXZ(const TqmPointRec& origin, const TqmVectorRec& xAxis, const TqmVectorRec& planeDir);
  TqmMatrixRec MakeFrameFromPoints(const TqmPointRec& origin, const TqmPointRec& xPoint, const TqmPointRec& planePoint);
  // Local X along Direction, local Y horizontal and to the left of it seen
  // from above (world +Y for a vertical Direction).
  TqmMatrixRec MakeFrameAlong(const TqmPointRec& origin, const TqmVectorRec& direction);
  // MakeFrameAlong turned about its own X axis so that RollAngle is Angle.
  TqmMatrixRec MakeFrameAlongRolled(const TqmPointRec& origin, const TqmVectorRec& direction, double angle);
  // Local Z along Normal, no control of the turn about Z.
  TqmMatrixRec MakeFrameNormalTo(const TqmPointRec& origin, const TqmVectorRec& normal);
  // The DXF object coordinate system of the extrusion direction Normal (the
  // arbitrary axis algorithm), its origin at Point read in that system.
  TqmMatrixRec MakeFrameFromNormalPoint(const TqmPointRec& point, const TqmVectorRec& normal);
  // The turn about the local X axis, measured from MakeFrameAlong of the same
  // X axis, in (-pi, pi].
  double RollAngle() const;
};

static_assert(sizeof(TqmMatrixRec) == 128);

inline constexpr TqmMatrixRec IdentityMatrix{{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}};

// ---- Raw helpers on four-element rows and 4x4 arrays.

double VectorNorm3(const TqmCoords4& v);
void AddCoords4(const TqmCoords4& a, const TqmCoords4& b, TqmCoords4& r);
// R_j = sum_i V_i * m_ij, each sum from +0 in the order of i.
// Spelt out: the same sums in the same order, without the loop counters of
// the sixteen products (every point of the kernel passes through here).
inline void TransformCoords4(const TqmCoords4& v, const TqmMatrix4& m, TqmCoords4& r) {
  TqmCoords4 result{};
#pragma GCC unroll 4
  for (int j = 0; j < 4; ++j) {
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) result[j] += v[i] * m[i][j];
  }
  r = result;
}
double Determinant3x3(double a11, double a12, double a13, double a21, double a22, double a23, double a31, double a32,
                      double a33);
double DeterminantMatrix4(const TqmMatrix4& m);
// M := its adjugate, the transposed matrix of cofactors.
void AdjugateMatrix4(TqmMatrix4& m);
void ScaleMatrix4(TqmMatrix4& m, double f);
// M := adjugate / determinant, or the identity when |determinant| < 1e-100.
void InvertMatrix4(TqmMatrix4& m);
// C = A x B; C may be the same variable as A or B.
void MultiplyMatrix4(const TqmMatrix4& a, const TqmMatrix4& b, TqmMatrix4& c);
void RotationXFromSinCos(TqmMatrix4& m, double s, double c);
void RotationYFromSinCos(TqmMatrix4& m, double s, double c);
void RotationZFromSinCos(TqmMatrix4& m, double s, double c);
// The identity with row 3 = (P.X, P.Y, P.Z, P.W).
void TranslationFromPoint(const TqmPointRec& p, TqmMatrix4& m);

// Every point and direction of the kernel passes through these: inline.
inline TqmPointRec TqmMatrixRec::TransformPoint(const TqmPointRec& p) const {
  TqmCoords4 r;
  TransformCoords4({p.X, p.Y, p.Z, p.W}, M, r);
  return {r[0], r[1], r[2], 1};
}

inline TqmVectorRec TqmMatrixRec::TransformVector(const TqmVectorRec& v) const {
  TqmCoords4 r;
  TransformCoords4({v.X, v.Y, v.Z, v.W}, M, r);
  return {r[0], r[1], r[2], 0};
}
