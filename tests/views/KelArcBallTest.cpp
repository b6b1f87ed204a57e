#include "foundation/KelMatrix.h"
#include "views/KelArcBall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kArcBallTestRadius = 100;

double ArcBallDegrees(double degrees) { return degrees * std::numbers::pi / 180; }

void ExpectSameArcBallMatrix(const TqmMatrixRec& actual, const TqmMatrixRec& expected) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(actual.M[i][j], expected.M[i][j], 1e-12) << i << ", " << j;
}

void ExpectSameArcBallVector(const TqmVectorRec& actual, const TqmVectorRec& expected) {
  EXPECT_NEAR(actual.X, expected.X, 1e-12);
  EXPECT_NEAR(actual.Y, expected.Y, 1e-12);
  EXPECT_NEAR(actual.Z, expected.Z, 1e-12);
}

// The pixel where the ball point (U, V) of the unit disk lies: its X grows
// to the left of the screen and its Y upwards.
void ArcBallMouseAt(TArcBall& ball, double u, double v) {
  ball.Mouse(kArcBallTestRadius * (1 - u), kArcBallTestRadius * (1 - v));
}

// A press at the ball's centre and a release where the ball has turned half
// of Degrees away from it, along its X (Horizontal) or its Y.
void ArcBallDrag(TArcBall& ball, double degrees, bool horizontal) {
  ArcBallMouseAt(ball, 0, 0);
  ball.BeginDrag();
  const double s = std::sin(ArcBallDegrees(degrees / 2));
  ArcBallMouseAt(ball, horizontal ? s / 2 : 0, horizontal ? 0 : s / 2);
  ArcBallMouseAt(ball, horizontal ? s : 0, horizontal ? 0 : s);
  ball.EndDrag();
}

TEST(ArcBall, PressAndReleaseAtOnePointLeaveTheRotationUnchanged) {
  TArcBall ball;
  EXPECT_TRUE(ball.DrawEnabled());
  ball.Place(kArcBallTestRadius);
  ball.Mouse(70, 140);
  ball.BeginDrag();
  ball.Mouse(70, 140);
  ball.EndDrag();
  ExpectSameArcBallMatrix(ball.CurrentMatrix(), IdentityMatrix);

  // And after a turn, that turn stays.
  ball.Mouse(50, 50);
  ball.BeginDrag();
  ball.Mouse(80, 30);
  ball.Mouse(120, 60);
  ball.EndDrag();
  const TqmMatrixRec turned = ball.CurrentMatrix();
  EXPECT_GT(std::abs(turned.M[0][0] - 1), 1e-3);
  ball.Mouse(170, 20);
  ball.BeginDrag();
  ball.Mouse(170, 20);
  ball.EndDrag();
  ExpectSameArcBallMatrix(ball.CurrentMatrix(), turned);

  ball.Place(50);
  ExpectSameArcBallMatrix(ball.CurrentMatrix(), IdentityMatrix);
  ExpectSameArcBallMatrix(ball.DragStartMatrix(), IdentityMatrix);
}

struct ArcBallSphereCase {
  const char* name;
  double x, y;  // pixels on a ball of radius 100
  TqmVectorRec expected;
};

TEST(ArcBall, MousePointsOutsideTheBallMapToItsRim) {
  const double half = std::sqrt(0.5);
  const std::vector<ArcBallSphereCase> cases{
      {"centre", 100, 100, TqmVectorRec{}.Make(0, 0, 1)},
      {"inside", 40, 100, TqmVectorRec{}.Make(0.6, 0, 0.8)},
      {"on the rim", 0, 100, TqmVectorRec{}.Make(1, 0, 0)},
      {"right of the ball", 300, 100, TqmVectorRec{}.Make(-1, 0, 0)},
      {"above the ball", 100, -100, TqmVectorRec{}.Make(0, 1, 0)},
      {"corner of the view", 0, 0, TqmVectorRec{}.Make(half, half, 0)},
  };
  for (const ArcBallSphereCase& c : cases) {
    SCOPED_TRACE(c.name);
    TArcBall ball;
    ball.Place(kArcBallTestRadius);
    ball.BeginDrag();
    ball.Mouse(c.x, c.y);
    ExpectSameArcBallVector(ball.ToPoint(), c.expected);
    EXPECT_NEAR(ball.ToPoint().Length(), 1, 1e-12);
  }
}

TEST(ArcBall, TenDegreeDragSpinsTenDegreesMorePerTick) {
  TArcBall ball;
  ball.Place(kArcBallTestRadius);
  ArcBallDrag(ball, 10, true);
  // From the centre towards +X: a turn about +Y.
  ExpectSameArcBallMatrix(ball.CurrentMatrix(), TqmMatrixRec{}.MakeRotationY(ArcBallDegrees(10)));
  ExpectSameArcBallMatrix(ball.LastDragMatrix(), TqmMatrixRec{}.MakeRotationY(ArcBallDegrees(10)));
  for (int tick = 1; tick <= 3; ++tick) {
    ball.Spin();
    SCOPED_TRACE(tick);
    ExpectSameArcBallMatrix(ball.CurrentMatrix(), TqmMatrixRec{}.MakeRotationY(ArcBallDegrees(10 * (tick + 1))));
  }
  // The ball point under the press follows the solid round.
  ExpectSameArcBallVector(TqmVectorRec{}.Make(0, 0, 1).Transformed(ball.CurrentMatrix()),
                   TqmVectorRec{}.Make(std::sin(ArcBallDegrees(40)), 0, std::cos(ArcBallDegrees(40))));
}

TEST(ArcBall, DragsAccumulateInTheOrderMade) {
  TArcBall ball;
  ball.Place(kArcBallTestRadius);
  ArcBallDrag(ball, 10, true);
  // From the centre upwards: a turn about -X.
  ArcBallDrag(ball, 20, false);
  ExpectSameArcBallMatrix(ball.CurrentMatrix(), TqmMatrixRec{}
                                             .MakeRotationY(ArcBallDegrees(10))
                                             .Multiply(TqmMatrixRec{}.MakeRotationX(ArcBallDegrees(-20))));
  ball.Spin();
  ExpectSameArcBallMatrix(ball.CurrentMatrix(), TqmMatrixRec{}
                                             .MakeRotationY(ArcBallDegrees(10))
                                             .Multiply(TqmMatrixRec{}.MakeRotationX(ArcBallDegrees(-40))));
}

TEST(ArcBall, PresetDragMatrixIsWhatSpinApplies) {
  TArcBall ball;
  ball.Place(kArcBallTestRadius);
  ball.SetDragMatrix(TqmMatrixRec{}.MakeRotationZ(ArcBallDegrees(15)));
  ball.Spin();
  ball.Spin();
  ExpectSameArcBallMatrix(ball.CurrentMatrix(), TqmMatrixRec{}.MakeRotationZ(ArcBallDegrees(30)));
}

TEST(ArcBall, BallOfNoSizeTurnsNothing) {
  TArcBall ball;
  ball.Place(0);
  ball.Mouse(10, 10);
  ball.BeginDrag();
  ball.Mouse(40, 70);
  ball.EndDrag();
  ExpectSameArcBallMatrix(ball.CurrentMatrix(), IdentityMatrix);
}

TEST(ArcBall, QuaternionProductIsHamiltons) {
  const TklQuaternion i{1, 0, 0, 0}, j{0, 1, 0, 0};
  const TklQuaternion k = i.Times(j), minusK = j.Times(i);
  EXPECT_EQ(std::vector<double>({k.X, k.Y, k.Z, k.W}), std::vector<double>({0, 0, 1, 0}));
  EXPECT_EQ(std::vector<double>({minusK.X, minusK.Y, minusK.Z, minusK.W}), std::vector<double>({0, 0, -1, 0}));
  // The zero quaternion turns nothing.
  ExpectSameArcBallMatrix(TklQuaternion{0, 0, 0, 0}.ToMatrix(), IdentityMatrix);
}

// The drag arc of 60 degrees from the pole towards +X: point i lies at
// i x 60 / 16 degrees on that great circle.
TEST(ArcBall, DragArcSplitsTheGreatArcEvenly) {
  const double end = ArcBallDegrees(60);
  const auto arc = ArcBallArc(TqmVectorRec{}.Make(0, 0, 1), TqmVectorRec{}.Make(std::sin(end), 0, std::cos(end)));
  for (int i = 0; i <= kArcBallArcSegments; ++i) {
    SCOPED_TRACE(i);
    const double a = end * i / kArcBallArcSegments;
    ExpectSameArcBallVector(arc[i], TqmVectorRec{}.Make(std::sin(a), 0, std::cos(a)));
  }
  const auto rim = ArcBallRim();
  ExpectSameArcBallVector(rim[0], TqmVectorRec{}.Make(1, 0, 0));
  ExpectSameArcBallVector(rim[16], TqmVectorRec{}.Make(0, 1, 0));
  ExpectSameArcBallVector(rim[kArcBallRimPoints - 1], TqmVectorRec{}.Make(std::cos(ArcBallDegrees(-360.0 / 64)),
                                                                    std::sin(ArcBallDegrees(-360.0 / 64)), 0));
}

}  // namespace
