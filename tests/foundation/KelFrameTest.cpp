#include "foundation/KelGeometry.h"
#include "foundation/KelMath.h"

#include "GeometryExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

namespace arc_test_KelFrameTest {
namespace {

namespace {

constexpr double pi = std::numbers::pi;

TqmVectorRec V(double x, double y, double z) { return TqmVectorRec{}.Make(x, y, z); }
TqmPointRec P(double x, double y, double z) { return TqmPointRec{}.Make(x, y, z); }
const TqmVectorRec X = XAxisVector, Y = YAxisVector, Z = ZAxisVector;

TEST(KelFrame, FramesFromAnXAxisAndAPlaneDirection) {
  struct Case {
    const char* name;
    TqmMatrixRec frame;
    TqmVectorRec x, y, z;
  } cases[] = {
      {"MakeFrame in the XY plane", TqmMatrixRec{}.MakeFrame(OriginPoint, V(2, 0, 0), V(5, 7, 0)), X, Y, Z},
      {"MakeFrame towards Z", TqmMatrixRec{}.MakeFrame(OriginPoint, V(1, 0, 0), V(0, 0, 1)), X, Z, Y.Negated()},
      {"MakeFrameXZ towards Y", TqmMatrixRec{}.MakeFrameXZ(OriginPoint, V(1, 0, 0), V(0, 1, 0)), X, Z.Negated(), Y},
      {"MakeFrameAlong up", TqmMatrixRec{}.MakeFrameAlong(OriginPoint, V(0, 0, 5)), Z, Y, X.Negated()},
      {"MakeFrameAlong down", TqmMatrixRec{}.MakeFrameAlong(OriginPoint, V(0, 0, -5)), Z.Negated(), Y, X},
      {"MakeFrameAlong Y", TqmMatrixRec{}.MakeFrameAlong(OriginPoint, V(0, 1, 0)), Y, X.Negated(), Z},
      {"ZX plane", ZXPlaneFrame, Z, X, Y},
      {"YZ plane", YZPlaneFrame, Y, Z, X},
  };
  for (const auto& c : cases) EXPECT_TRUE(FrameAxes(c.frame, c.x, c.y, c.z)) << c.name;
  EXPECT_TRUE(TqmMatrixRec{}.MakeFrame(OriginPoint, V(2, 0, 0), V(5, 7, 0)).SameAs(IdentityMatrix));
  EXPECT_TRUE(XYPlaneFrame.EqualsExactly(IdentityMatrix));
  EXPECT_TRUE(ZXPlaneFrame.SameAs(TqmMatrixRec{}.MakeFrame(OriginPoint, Z, X)));
  EXPECT_TRUE(YZPlaneFrame.SameAs(TqmMatrixRec{}.MakeFrame(OriginPoint, Y, Z)));
}

// A frame as the full product of its turns and its move, each angle taken
// from the directions as the frame's definition gives it.
TqmMatrixRec FullFrame(const TqmPointRec& o, const TqmVectorRec& xAxis, const TqmVectorRec& planeDir, double quarter) {
  const TqmVectorRec x = xAxis.Normalized();
  const double az = TklMath::ArcTan2(x.Y, x.X);
  const double el = TklMath::ArcTan2(x.Z, std::hypot(x.X, x.Y));
  const TqmVectorRec p = TqmMatrixRec{}
                             .MakeRotationZ(-az)
                             .Multiply(TqmMatrixRec{}.MakeRotationY(el))
                             .TransformVector(planeDir.Normalized());
  const double roll = TklMath::ArcTan2(p.Z, p.Y) - quarter;
  return TqmMatrixRec{}
      .MakeRotationX(roll)
      .Multiply(TqmMatrixRec{}.MakeRotationY(-el))
      .Multiply(TqmMatrixRec{}.MakeRotationZ(az))
      .Multiply(TqmMatrixRec{}.MakeTranslationXYZ(o.X, o.Y, o.Z));
}

bool SameBits(const TqmMatrixRec& a, const TqmMatrixRec& b) { return std::memcmp(&a.M, &b.M, sizeof a.M) == 0; }

// A frame is the product of its rotations and translation taken in full:
// the inverse of T(-O) Rz(-az) Ry(el) Rx(-roll). Its elements, to the bit,
// also for signed zeros, directions along the axes and values not finite,
// and made one after another along the same or nearly the same direction.
TEST(KelFrame, FramesAreTheFullProductOfTheirTurnsToTheBit) {
  auto full = FullFrame;
  auto same = SameBits;
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<std::pair<TqmVectorRec, TqmVectorRec>> directions = {
      {V(1, 0, 0), V(0, 1, 0)},     {V(-0.0, 0, 1), V(1, -0.0, 0)}, {V(0, 0, -1), V(-0.0, -0.0, 1)},
      {V(-1, -0.0, 0), V(0, 0, 1)}, {V(1e-200, 0, 0), V(0, 1e200, 0)}, {V(1, 2, -2), V(-3, 1, 4)},
      {V(inf, 1, 0), V(0, 1, 0)},   {V(1, nan, 0), V(0, 1, 0)},     {V(1, 1, 0), V(0, inf, 0)},
      {V(0, 0, 0), V(0, 0, 0)},
      // One after another, directions that differ only in the sign of a zero.
      {V(0, 0, 1), V(1, 0, 0)},     {V(-0.0, 0, 1), V(1, 0, 0)},    {V(-0.0, -0.0, 1), V(1, 0, 0)},
  };
  std::mt19937_64 random(44);
  std::uniform_real_distribution<double> coordinate(-10, 10);
  for (int i = 0; i < 2000; ++i) {
    directions.push_back({V(coordinate(random), coordinate(random), coordinate(random)),
                          V(coordinate(random), coordinate(random), coordinate(random))});
  }
  const TqmPointRec origins[] = {OriginPoint, P(-0.0, 3, -7.25), P(1e300, -1e-300, 5), P(nan, 0, 0), P(0, inf, 0)};
  int k = 0;
  for (const auto& [x, plane] : directions) {
    const TqmPointRec& o = origins[k++ % std::size(origins)];
    EXPECT_TRUE(same(TqmMatrixRec{}.MakeFrame(o, x, plane), full(o, x, plane, 0))) << k;
    EXPECT_TRUE(same(TqmMatrixRec{}.MakeFrameXZ(o, x, plane), full(o, x, plane, pi / 2))) << k;
  }
}

// Frames of a few pairs of directions at many places, the pairs taken in
// turn as a grid's crossings take them: each has the bits of the full
// product, whichever pair came before it. Pairs share an X axis and differ
// in their plane direction, or in the sign of a zero only.
TEST(KelFrame, FramesOfPairsTakenInTurnAreTheFullProductToTheBit) {
  const std::pair<TqmVectorRec, TqmVectorRec> pairs[] = {
      {V(1, 0, 0), V(0, 1, 0)},  {V(0, 1, 0), V(1, 0, 0)},  {V(1, 0, 0), V(0, 0, 1)},
      {V(1, 0, 0), V(0, 1, 1)},  {V(0, 1, 0), V(-0.0, 0, 1)}, {V(0, 1, 0), V(0, 0, 1)},
      {V(3, -4, 1), V(1, 2, 5)}, {V(3, -4, 1), V(1, 2, -5)},
  };
  // Two pairs alternating, then three in a round, so that a pair comes back
  // after one other and after two.
  const int orders[][3] = {{0, 1, -1}, {2, 3, -1}, {4, 5, -1}, {6, 7, -1}, {0, 2, 3}, {1, 4, 5}, {6, 0, 7}};
  std::mt19937_64 random(45);
  std::uniform_real_distribution<double> coordinate(-1e5, 1e5);
  int k = 0;
  for (const auto& order : orders) {
    for (int round = 0; round < 6; ++round) {
      for (const int pair : order) {
        if (pair < 0) continue;
        const auto& [x, plane] = pairs[pair];
        const TqmPointRec o = P(coordinate(random), coordinate(random), coordinate(random));
        EXPECT_TRUE(SameBits(TqmMatrixRec{}.MakeFrame(o, x, plane), FullFrame(o, x, plane, 0))) << k;
        EXPECT_TRUE(SameBits(TqmMatrixRec{}.MakeFrameXZ(o, x, plane), FullFrame(o, x, plane, pi / 2))) << k;
        ++k;
      }
    }
  }
}

TEST(KelFrame, FramesAreRigidAndPlaceTheirOrigin) {
  const TqmMatrixRec frame = TqmMatrixRec{}.MakeFrame(P(1, 2, 3), V(1, 2, -2), V(-3, 1, 4));
  EXPECT_TRUE(SamePoint(frame.TransformPoint(OriginPoint), 1, 2, 3));
  const TqmVectorRec x = frame.TransformVector(X), y = frame.TransformVector(Y), z = frame.TransformVector(Z);
  EXPECT_NEAR(x.Length(), 1, 1e-12);
  EXPECT_NEAR(y.Length(), 1, 1e-12);
  TqmVectorRec xy = ZeroVector;
  x.Cross(y, xy);
  EXPECT_TRUE(xy.SameAs(z));
  EXPECT_TRUE(x.SameDirection(V(1, 2, -2)));
  // The plane direction lies in the local XY plane on the +Y side.
  const TqmVectorRec local = frame.Inverse().TransformVector(V(-3, 1, 4));
  EXPECT_NEAR(local.Z, 0, 1e-12);
  EXPECT_GT(local.Y, 0);
}

TEST(KelFrame, DegeneratePlaneDirectionsGiveTheUnrolledFrame) {
  const TqmMatrixRec zero = TqmMatrixRec{}.MakeFrame(P(1, 1, 1), V(0, 3, 4), ZeroVector);
  EXPECT_TRUE(TqmMatrixRec{}.MakeFrame(P(1, 1, 1), V(0, 3, 4), V(0, -6, -8)).SameAs(zero));
  // A zero X axis acts like +X: a plain translation.
  EXPECT_TRUE(TqmMatrixRec{}.MakeFrame(P(1, 2, 3), ZeroVector, ZeroVector).SameAs(TqmMatrixRec{}.MakeTranslationXYZ(1, 2, 3)));
  EXPECT_TRUE(TqmMatrixRec{}.MakeFrameAlong(P(1, 2, 3), ZeroVector).SameAs(TqmMatrixRec{}.MakeTranslationXYZ(1, 2, 3)));
  EXPECT_TRUE(TqmMatrixRec{}.MakeFrameAlong(P(4, 0, 0), V(1, 0, 0)).SameAs(TqmMatrixRec{}.MakeTranslationXYZ(4, 0, 0)));
}

TEST(KelFrame, RollAngleMeasuresTheTurnAboutLocalX) {
  EXPECT_NEAR(TqmMatrixRec{}.MakeFrameAlongRolled(OriginPoint, V(1, 1, 0), 0.3).RollAngle(), 0.3, 1e-12);
  EXPECT_NEAR(TqmMatrixRec{}.MakeFrameAlong(OriginPoint, V(1, 1, 0)).RollAngle(), 0, 1e-12);
  for (double a : {-3.0, -1.0, 0.5, 2.0, 3.1}) {
    for (const TqmVectorRec& d : {V(1, 1, 0), V(0, 0, 1), V(-2, 1, 5), V(0, 0, -1)})
      EXPECT_NEAR(TqmMatrixRec{}.MakeFrameAlongRolled(P(1, 2, 3), d, a).RollAngle(), a, 1e-12) << a;
  }
  // The turn runs from the unrolled +Z towards its +Y.
  const TqmMatrixRec rolled = TqmMatrixRec{}.MakeFrameAlongRolled(OriginPoint, X, pi / 2);
  EXPECT_TRUE(FrameAxes(rolled, X, Z.Negated(), Y));
}

TEST(KelFrame, NormalFramesCarryTheNormalOntoLocalZ) {
  EXPECT_TRUE(TqmMatrixRec{}.MakeFrameNormalTo(P(1, 2, 3), Z).EqualsExactly(TqmMatrixRec{}.MakeTranslationXYZ(1, 2, 3)));
  const TqmMatrixRec frame = TqmMatrixRec{}.MakeFrameNormalTo(P(1, 2, 3), V(1, -1, 2));
  EXPECT_TRUE(frame.ZAxis().SameDirection(V(1, -1, 2)));
  EXPECT_TRUE(SamePoint(frame.TransformPoint(OriginPoint), 1, 2, 3));
}

TEST(KelFrame, ArbitraryAxisFrames) {
  const TqmMatrixRec up = TqmMatrixRec{}.MakeFrameFromNormalPoint(P(3, 4, 0), Z);
  EXPECT_TRUE(up.SameAs(TqmMatrixRec{}.MakeTranslationXYZ(3, 4, 0)));
  const TqmMatrixRec down = TqmMatrixRec{}.MakeFrameFromNormalPoint(P(3, 4, 0), V(0, 0, -1));
  EXPECT_TRUE(FrameAxes(down, X.Negated(), Y, Z.Negated()));
  EXPECT_TRUE(SamePoint(down.TransformPoint(OriginPoint), -3, 4, 0));
  // Away from the Z axis the object X axis is world Z x N: for N = +X that is +Y.
  const TqmMatrixRec side = TqmMatrixRec{}.MakeFrameFromNormalPoint(OriginPoint, V(1, 0, 0));
  EXPECT_TRUE(FrameAxes(side, Y, Z, X));
  // A normal of any size is a direction: (1e200, 0, 0) is +X, never +Z.
  EXPECT_TRUE(FrameAxes(TqmMatrixRec{}.MakeFrameFromNormalPoint(OriginPoint, V(1e200, 0, 0)), Y, Z, X));
  EXPECT_TRUE(TqmMatrixRec{}.MakeFrameNormalTo(OriginPoint, V(1e200, 1e200, 1e200)).ZAxis().SameDirection(V(1, 1, 1)));
  // A zero normal gives a plain translation, never NaN.
  EXPECT_TRUE(TqmMatrixRec{}.MakeFrameFromNormalPoint(P(3, 4, 0), ZeroVector).SameAs(TqmMatrixRec{}.MakeTranslationXYZ(3, 4, 0)));
}

TEST(KelFrame, PlaneNormals) {
  EXPECT_TRUE(SameVector(TklGeometry::PlaneNormal(X, Y), 0, 0, 1));
  EXPECT_TRUE(SameVector(TklGeometry::PlaneNormal(Y, X), 0, 0, -1));
  EXPECT_TRUE(SameVector(TklGeometry::NormalOfPointPairs(P(1, 1, 1), P(1, 3, 1), P(1, 1, 1), P(1, 1, 4)), 1, 0, 0));
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelFrameTest
