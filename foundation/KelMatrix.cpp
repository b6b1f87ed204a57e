#include "foundation/KelMatrix.h"

#include "foundation/KelMath.h"

#include <cmath>
#include <utility>

namespace {

// Below this the matrix counts as singular; frames are far from it.
constexpr double SingularDeterminant = 1e-100;

// The rows (or columns) left when one is taken out, in order.
constexpr int Kept[4][3] = {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}};

// The 3x3 minor of M without row r and column c. Inverses are made for
// every frame, so the elements are read by table, not gathered in a loop.
double Minor(const TqmMatrix4& m, int r, int c) {
  const int* rows = Kept[r];
  const int* cols = Kept[c];
  return Determinant3x3(m[rows[0]][cols[0]], m[rows[0]][cols[1]], m[rows[0]][cols[2]], m[rows[1]][cols[0]],
                        m[rows[1]][cols[1]], m[rows[1]][cols[2]], m[rows[2]][cols[0]], m[rows[2]][cols[1]],
                        m[rows[2]][cols[2]]);
}

// Minor with the row and column known where it is compiled: the same
// products and sums, without the table reads.
template <int r, int c>
inline double MinorAt(const TqmMatrix4& m) {
  constexpr int r0 = Kept[r][0], r1 = Kept[r][1], r2 = Kept[r][2];
  constexpr int c0 = Kept[c][0], c1 = Kept[c][1], c2 = Kept[c][2];
  return Determinant3x3(m[r0][c0], m[r0][c1], m[r0][c2], m[r1][c0], m[r1][c1], m[r1][c2], m[r2][c0], m[r2][c1],
                        m[r2][c2]);
}

// The determinant from the minors of row 0, as DeterminantMatrix4 sums it.
double DeterminantFromMinors(const TqmMatrix4& m, const double (&minors)[4][4]) {
  double d = 0;
  for (int j = 0; j < 4; ++j) d += ((j % 2 == 0) ? 1 : -1) * m[0][j] * minors[0][j];
  return d;
}

}  // namespace

// ---- Raw helpers

double VectorNorm3(const TqmCoords4& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

void AddCoords4(const TqmCoords4& a, const TqmCoords4& b, TqmCoords4& r) {
  for (int i = 0; i < 4; ++i) r[i] = a[i] + b[i];
}


double Determinant3x3(double a11, double a12, double a13, double a21, double a22, double a23, double a31, double a32,
                      double a33) {
  return a11 * (a22 * a33 - a23 * a32) - a12 * (a21 * a33 - a23 * a31) + a13 * (a21 * a32 - a22 * a31);
}

double DeterminantMatrix4(const TqmMatrix4& m) {
  double d = 0;
  for (int j = 0; j < 4; ++j) d += ((j % 2 == 0) ? 1 : -1) * m[0][j] * Minor(m, 0, j);
  return d;
}

void AdjugateMatrix4(TqmMatrix4& m) {
  TqmMatrix4 adjugate{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) adjugate[j][i] = (((i + j) % 2 == 0) ? 1 : -1) * Minor(m, i, j);
  }
  m = adjugate;
}

void ScaleMatrix4(TqmMatrix4& m, double f) {
  for (auto& row : m) {
    for (double& element : row) element *= f;
  }
}

void InvertMatrix4(TqmMatrix4& m) {
  // Each minor once: the determinant's are the adjugate's first row. The
  // sixteen are spelt out with their places known, so each reads its nine
  // elements straight from the matrix: inverses are made for every frame.
  double minors[4][4];
  [&]<int... k>(std::integer_sequence<int, k...>) {
    ((minors[k / 4][k % 4] = MinorAt<k / 4, k % 4>(m)), ...);
  }(std::make_integer_sequence<int, 16>{});
  const double d = DeterminantFromMinors(m, minors);
  if (std::abs(d) < SingularDeterminant) {
    m = IdentityMatrix.M;
    return;
  }
  TqmMatrix4 adjugate{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) adjugate[j][i] = (((i + j) % 2 == 0) ? 1 : -1) * minors[i][j];
  }
  m = adjugate;
  ScaleMatrix4(m, 1 / d);
}

void MultiplyMatrix4(const TqmMatrix4& a, const TqmMatrix4& b, TqmMatrix4& c) {
  TqmMatrix4 product{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      for (int k = 0; k < 4; ++k) product[i][j] += a[i][k] * b[k][j];
    }
  }
  c = product;
}

void RotationXFromSinCos(TqmMatrix4& m, double s, double c) {
  m = {};
  m[0][0] = 1;
  m[1][1] = c;
  m[1][2] = s;
  m[2][1] = -s;
  m[2][2] = c;
  m[3][3] = 1;
}

void RotationYFromSinCos(TqmMatrix4& m, double s, double c) {
  m = {};
  m[0][0] = c;
  m[0][2] = -s;
  m[1][1] = 1;
  m[2][0] = s;
  m[2][2] = c;
  m[3][3] = 1;
}

void RotationZFromSinCos(TqmMatrix4& m, double s, double c) {
  m = {};
  m[0][0] = c;
  m[0][1] = s;
  m[1][0] = -s;
  m[1][1] = c;
  m[2][2] = 1;
  m[3][3] = 1;
}

void TranslationFromPoint(const TqmPointRec& p, TqmMatrix4& m) {
  m = IdentityMatrix.M;
  m[3] = {p.X, p.Y, p.Z, p.W};
}

// ---- TqmMatrixRec

TqmMatrixRec TqmMatrixRec::Assign(const TqmMatrixRec& m) {
  *this = m;
  return *this;
}

TqmMatrixRec TqmMatrixRec::SetIdentity() { return Assign(IdentityMatrix); }

TqmMatrixRec TqmMatrixRec::MakeTranslation(const TqmVectorRec& v) { return MakeTranslationXYZ(v.X, v.Y, v.Z); }

TqmMatrixRec TqmMatrixRec::MakeTranslationXYZ(double x, double y, double z) {
  TranslationFromPoint(TqmPointRec{x, y, z, 1}, M);
  return *this;
}

TqmMatrixRec TqmMatrixRec::MakeRotationX(double a) {
  RotationXFromSinCos(M, std::sin(a), std::cos(a));
  return *this;
}

TqmMatrixRec TqmMatrixRec::MakeRotationY(double a) {
  RotationYFromSinCos(M, std::sin(a), std::cos(a));
  return *this;
}

TqmMatrixRec TqmMatrixRec::MakeRotationZ(double a) {
  RotationZFromSinCos(M, std::sin(a), std::cos(a));
  return *this;
}

TqmMatrixRec TqmMatrixRec::Multiply(const TqmMatrixRec& m) const {
  TqmMatrixRec result;
  MultiplyMatrix4(M, m.M, result.M);
  return result;
}

TqmMatrixRec TqmMatrixRec::Inverse() const {
  TqmMatrixRec result = *this;
  InvertMatrix4(result.M);
  return result;
}


TqmVectorRec TqmMatrixRec::ZAxis() const { return TransformVector(ZAxisVector); }

bool TqmMatrixRec::SameAs(const TqmMatrixRec& m) const {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (!SameFloat(M[i][j], m.M[i][j])) return false;
    }
  }
  return true;
}

bool TqmMatrixRec::EqualsExactly(const TqmMatrixRec& m) const { return M == m.M; }

TqmMatrixRec TqmMatrixRec::TranslateByOriginOffset(const TqmPointRec& p, double f) const {
  // Scaling about P moves the origin O to P + (O - P) * F, a world offset of
  // (O - P) * (F - 1); the rotation rows stay as they are.
  const TqmPointRec origin = TransformPoint(OriginPoint);
  const TqmVectorRec offset = p.VectorTo(origin).Scaled(f - 1);
  return Multiply(TqmMatrixRec{}.MakeTranslation(offset));
}
