/*
 * Checks a 4x4 matrix record and its free functions against results worked out by hand. Points and
 * vectors are row vectors multiplied from the left, so translation sits in row 3 and a product
 * applies its left factor first. A point carries 1 as its fourth coordinate and a vector 0, which
 * is why translation moves only points. Early tests compare rounded values; the last one compares
 * bit patterns with a plain reference calculation.
 */
#include "foundation/KelMatrix.h"

#include "GeometryExpect.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <numbers>
#include <random>

namespace arc_test_KelMatrixTest {
namespace {

namespace {

constexpr double pi = std::numbers::pi;

TqmMatrixRec Translation(double x, double y, double z) { return TqmMatrixRec{}.MakeTranslationXYZ(x, y, z); }
TqmMatrixRec RotationX(double a) { return TqmMatrixRec{}.MakeRotationX(a); }
TqmMatrixRec RotationY(double a) { return TqmMatrixRec{}.MakeRotationY(a); }
TqmMatrixRec RotationZ(double a) { return TqmMatrixRec{}.MakeRotationZ(a); }

TEST(KelMatrix, PointsAreTranslatedAndVectorsAreNot) {
  const TqmMatrixRec m = Translation(1, 2, 3);
  EXPECT_TRUE(SamePoint(m.TransformPoint(OriginPoint), 1, 2, 3));
  EXPECT_TRUE(SameVector(m.TransformVector(XAxisVector), 1, 0, 0));
}

TEST(KelMatrix, RotationsTurnTheUnitAxesCounterclockwise) {
  struct Case {
    const char* name;
    TqmMatrixRec rotation;
    TqmVectorRec from, to;
  } cases[] = {
      {"Z: X to Y", RotationZ(pi / 2), XAxisVector, YAxisVector},
      {"Z: Y to -X", RotationZ(pi / 2), YAxisVector, XAxisVector.Negated()},
      {"X: Y to Z", RotationX(pi / 2), YAxisVector, ZAxisVector},
      {"X: Z to -Y", RotationX(pi / 2), ZAxisVector, YAxisVector.Negated()},
      {"Y: Z to X", RotationY(pi / 2), ZAxisVector, XAxisVector},
      {"Y: X to -Z", RotationY(pi / 2), XAxisVector, ZAxisVector.Negated()},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(SameVector(c.rotation.TransformVector(c.from), c.to.X, c.to.Y, c.to.Z)) << c.name;
}

TEST(KelMatrix, AProductAppliesItsLeftFactorFirst) {
  // The origin first moves to (1, 0, 0), and the quarter turn then carries it to (0, 1, 0). With
  // the factors swapped, the turn leaves the origin where it is and only the shift shows.
  const TqmMatrixRec m = Translation(1, 0, 0).Multiply(RotationZ(pi / 2));
  EXPECT_TRUE(SamePoint(m.TransformPoint(OriginPoint), 0, 1, 0));
  const TqmMatrixRec n = RotationZ(pi / 2).Multiply(Translation(1, 0, 0));
  EXPECT_TRUE(SamePoint(n.TransformPoint(OriginPoint), 1, 0, 0));
}

TEST(KelMatrix, InverseUndoesAndSingularGivesTheIdentity) {
  const TqmMatrixRec m = RotationX(0.3).Multiply(RotationZ(-1.1)).Multiply(Translation(4, -2, 7));
  // The product differs from the identity by rounding, hence SameAs and not EqualsExactly.
  EXPECT_TRUE(m.Multiply(m.Inverse()).SameAs(IdentityMatrix));
  const TqmPointRec p = TqmPointRec{}.Make(3, 5, -8);
  EXPECT_TRUE(SamePoint(m.Inverse().TransformPoint(m.TransformPoint(p)), 3, 5, -8));
  EXPECT_TRUE(TqmMatrixRec{}.Inverse().EqualsExactly(IdentityMatrix));
  TqmMatrixRec flat = RotationZ(0.5);
  // A zero row makes the determinant 0, so no inverse exists. The exact comparison below requires
  // the identity itself, not something near it.
  flat.M[2] = {0, 0, 0, 0};
  EXPECT_TRUE(flat.Inverse().EqualsExactly(IdentityMatrix));
}

TEST(KelMatrix, DeterminantAndAdjugate) {
  TqmMatrixRec m = Translation(1, 2, 3);
  m.M[0][0] = 2;
  m.M[1][1] = 3;
  m.M[2][2] = 4;
  // The translation entries do not enter the determinant, which is 2 * 3 * 4 * 1 = 24.
  EXPECT_DOUBLE_EQ(DeterminantMatrix4(m.M), 24);
  TqmMatrix4 adjugate = m.M;
  // The adjugate replaces its argument, so it works on a copy and m stays usable as a factor. A
  // matrix times its adjugate is the determinant times the identity, so scaling by 1/24 must leave
  // the identity.
  AdjugateMatrix4(adjugate);
  TqmMatrix4 product;
  MultiplyMatrix4(m.M, adjugate, product);
  ScaleMatrix4(product, 1.0 / 24);
  EXPECT_TRUE(TqmMatrixRec{product}.SameAs(IdentityMatrix));
  // The product may be written over a factor.
  TqmMatrix4 a = RotationZ(0.25).M;
  // Here a is both left factor and result, so no element may be overwritten while it is still to
  // be read. Turns about one axis add up: 0.25 + 0.5 = 0.75.
  MultiplyMatrix4(a, RotationZ(0.5).M, a);
  EXPECT_TRUE(TqmMatrixRec{a}.SameAs(RotationZ(0.75)));
}

TEST(KelMatrix, SameAsToleratesRoundingAndEqualsExactlyDoesNot) {
  TqmMatrixRec m = IdentityMatrix;
  // The two offsets, 5e-10 and 2e-9, enclose the tolerance of SameAs from below and above.
  m.M[3][0] = 5e-10;
  EXPECT_TRUE(m.SameAs(IdentityMatrix));
  EXPECT_FALSE(m.EqualsExactly(IdentityMatrix));
  m.M[3][0] = 2e-9;
  EXPECT_FALSE(m.SameAs(IdentityMatrix));
}

TEST(KelMatrix, TranslateByOriginOffsetFollowsAScalingAboutAPoint) {
  // A placement at (5, 0, 0) turned a quarter about Z; the scene is scaled by 2 about (1, 0, 0).
  const TqmMatrixRec placement = RotationZ(pi / 2).Multiply(Translation(5, 0, 0));
  // The placement puts the origin at x = 5, which is 4 from the centre at x = 1. Doubling that
  // distance gives 1 + 2 * 4 = 9. Only the position is scaled: the X axis still turns into a Y
  // axis of length 1.
  const TqmMatrixRec scaled = placement.TranslateByOriginOffset(TqmPointRec{}.Make(1, 0, 0), 2);
  EXPECT_TRUE(SamePoint(scaled.TransformPoint(OriginPoint), 9, 0, 0));
  EXPECT_TRUE(SameVector(scaled.TransformVector(XAxisVector), 0, 1, 0));
  // A factor of 1 leaves the placement alone.
  EXPECT_TRUE(placement.TranslateByOriginOffset(TqmPointRec{}.Make(1, 2, 3), 1).SameAs(placement));
}

// The inverse and the transforms are spelt out for speed; they give the
// bits of the adjugate over the determinant and of the plain sums in order,
// for frames, rotations with translations and matrices of any numbers.
TEST(KelMatrix, InverseAndTransformsKeepTheirBits) {
  // Comparing bits also tells 0.0 from -0.0, which a comparison of values would accept as equal.
  auto bits = [](double d) { return std::bit_cast<std::uint64_t>(d); };
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int k = 0; k < 300; ++k) {
    TqmMatrixRec m;
    const TqmPointRec origin = TqmPointRec{}.Make(500 * unit(random), 500 * unit(random), 500 * unit(random));
    const TqmVectorRec x = TqmVectorRec{}.Make(unit(random), unit(random), unit(random));
    const TqmVectorRec y = TqmVectorRec{}.Make(unit(random), unit(random), unit(random));
    if (k % 3 == 0) {
      m.MakeFrame(origin, x, y);
    } else if (k % 3 == 1) {
      m = RotationX(4 * unit(random)).Multiply(RotationZ(4 * unit(random))).Multiply(
          Translation(origin.X, origin.Y, origin.Z));
    } else {
      for (auto& row : m.M) {
        for (double& element : row) element = 10 * unit(random);
      }
    }
    TqmMatrix4 expected = m.M;
    const double determinant = DeterminantMatrix4(m.M);
    AdjugateMatrix4(expected);
    // Multiplying by the reciprocal can round differently from dividing each element, so Inverse
    // has to take the same route to give the same bits.
    ScaleMatrix4(expected, 1 / determinant);
    const TqmMatrixRec inverse = m.Inverse();
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) EXPECT_EQ(bits(inverse.M[i][j]), bits(expected[i][j])) << k << " " << i << j;
    }
    // Even rounds transform a point and odd ones a vector. Together with k % 3, each kind of
    // matrix meets both.
    const TqmCoords4 v{100 * unit(random), 100 * unit(random), 100 * unit(random), k % 2 == 0 ? 1.0 : 0.0};
    TqmCoords4 sums{};
    for (int j = 0; j < 4; ++j) {
      // The order of the additions and the start from 0.0 belong to the expected result, because
      // floating-point sums depend on both.
      for (int i = 0; i < 4; ++i) sums[j] += v[i] * m.M[i][j];
    }
    TqmCoords4 r;
    TransformCoords4(v, m.M, r);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(bits(r[j]), bits(sums[j])) << k << " " << j;
  }
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelMatrixTest
