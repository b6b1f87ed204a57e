// Critical angles: the coupled iteration of a face pair checked against the
// geometry it stands for (each generator lies in the other surface's
// tangent plane), the piece walk over faceted conduits, and the bounds that
// answer "not found" instead of running on.

#include "FacePairFixture.h"
#include "engine/KestCriticalAngles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A cone pair crossing at a random angle and separation, in a random place.
struct ConePair {
  std::unique_ptr<TklMDLMultiConduit> A;
  std::unique_ptr<TklMDLMultiConduit> B;
};

ConePair RandomConePair(std::mt19937& random) {
  auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  const RigidMotion m = RigidMotion::Random(random);
  ConePair pair;
  pair.A = MovedConduit(m, {0, 0, 0}, {400, 0, 0}, {400, 0, 0}, uniform(60, 120), uniform(60, 120),
                        uniform(-kPi, kPi));
  const double gamma = uniform(0.5, kPi - 0.5);
  const double tau = uniform(-kPi, kPi);
  const CrossingAxis axis = CrossingAxisOf(gamma, tau, uniform(-20, 20));
  pair.B = MovedConduit(m, axis.Start, axis.End, axis.End, uniform(150, 250), uniform(150, 250), uniform(-kPi, kPi));
  return pair;
}

// A rounded rectangle: corners of 40, straight sides of 80 and 40.
std::unique_ptr<TklMDLMultiConduit> Rectangle(const TqmXYZArray& shift, double angleOffset) {
  RigidMotion m;
  m.Transform.Translation = shift;
  auto conduit = MovedConduit(m, {0, 0, 0}, {400, 0, 0}, {400, 0, 0}, 100, 100, angleOffset);
  conduit->MakeAdapter();
  for (int e = 0; e < 2; ++e) conduit->SetEndProfile(e, TqmEndProfileRec{40, 80, 40, 0});
  conduit->SetSectionKind(static_cast<std::uint8_t>(TklSectionKind::Rectangle));
  return conduit;
}

TqmCriticalRec Initial() {
  TqmCriticalRec critical{};
  return critical.InitCritical();
}

// The pair-frame angle taken in [0, 2 pi).
double Turned(double angle) { return NormalizeAngleFrom(1, 0.0, angle, 1); }

TEST(CriticalAngles, EqualCylindersCrossingSquarelyConvergeAtBothEnds) {
  std::mt19937 random(7201);
  for (int c = 0; c < 5; ++c) {
    const RigidMotion m = RigidMotion::Random(random);
    auto a = MovedConduit(m, {0, 0, 0}, {400, 0, 0}, {400, 0, 0}, 100, 100, 0.7 * c);
    auto b = MovedConduit(m, {200, -300, 0}, {200, 300, 0}, {200, 300, 0}, 100, 100, -0.3 * c);
    TqmFacePairRec rec{};
    ::Setup(rec, *a, *b);
    TqmSideCoefficientsRec sides{};
    CriticalAngles(rec, sides, 0, 1);
    ASSERT_EQ(rec.CriticalFound, 1) << c;
    // The generators along the common perpendicular of the axes, where the
    // two double roots are: end 0 above both axes, end 1 below.
    EXPECT_NEAR(Turned(rec.CriticalA[0]), kPi / 2, 1e-9) << c;
    EXPECT_NEAR(Turned(rec.CriticalA[1]), 3 * kPi / 2, 1e-9) << c;
    EXPECT_NEAR(Turned(rec.CriticalB[0]), kPi / 2, 1e-9) << c;
    EXPECT_NEAR(Turned(rec.CriticalB[1]), 3 * kPi / 2, 1e-9) << c;
    for (int e = 0; e < 2; ++e) {
      SetGenerator(rec, OwnAngleA(rec, rec.CriticalA[static_cast<std::size_t>(e)]), 1.0);
      TqmFacePairLineRec line{};
      IntersectionQuadratic(rec, line);
      EXPECT_NEAR(line.B * line.B - 4 * line.A * line.C, 0.0, 1e-6) << c << " end " << e;
    }
  }
}

// Cylinders crossing at any angle and separation: the critical points lie
// on the generators along the common perpendicular of the axes, end 0 on
// the side of B's direction crossed with A's, end 1 opposite; B's point of
// each end on the same side as A's.
TEST(CriticalAngles, EndZeroLiesOnTheSideOfBsDirectionCrossedWithAs) {
  std::mt19937 random(7207);
  auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  for (int c = 0; c < 12; ++c) {
    const RigidMotion m = c == 0 ? RigidMotion::Identity() : RigidMotion::Random(random);
    const double radiusA = uniform(30, 60);
    const double radiusB = uniform(70, 120);
    auto a = MovedConduit(m, {0, 0, 0}, {400, 0, 0}, {400, 0, 0}, 2 * radiusA, 2 * radiusA, uniform(-kPi, kPi));
    const CrossingAxis axis = CrossingAxisOf(uniform(0.3, kPi - 0.3), uniform(-kPi, kPi), uniform(-20, 20));
    auto b = MovedConduit(m, axis.Start, axis.End, axis.End, 2 * radiusB, 2 * radiusB, uniform(-kPi, kPi));
    const TqmXYZArray startA = m.Point({0, 0, 0});
    const TqmXYZArray dirA = Unit(VectorFromToXYZ(startA, m.Point({400, 0, 0})));
    const TqmXYZArray startB = m.Point(axis.Start);
    const TqmXYZArray dirB = Unit(VectorFromToXYZ(startB, m.Point(axis.End)));
    const TqmXYZArray up = Unit(Cross(dirB, dirA));
    auto along = [](const TqmXYZArray& p, const TqmXYZArray& d, double s) {
      return TqmXYZArray{p[0] + s * d[0], p[1] + s * d[1], p[2] + s * d[2]};
    };

    TqmFacePairRec rec{};
    ::Setup(rec, *a, *b);
    TqmSideCoefficientsRec sides{};
    CriticalAngles(rec, sides, 0, 1);
    ASSERT_EQ(rec.CriticalFound, 1) << c;
    for (std::size_t e = 0; e < 2; ++e) {
      const double sense = e == 0 ? 1.0 : -1.0;
      // A's critical generator at 100 along A, and B's at 100 along B.
      const TqmXYZArray onA = SurfaceAt(*a, 100, OwnAngleA(rec, rec.CriticalA[e]));
      const TqmXYZArray offA = VectorFromToXYZ(along(startA, dirA, 100), onA);
      const TqmXYZArray onB = SurfaceAt(*b, 100, OtherOwnAngle(rec, rec.CriticalB[e]));
      const TqmXYZArray offB = VectorFromToXYZ(along(startB, dirB, 100), onB);
      for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(offA[k], sense * radiusA * up[k], 1e-7) << c << " end " << e;
        EXPECT_NEAR(offB[k], sense * radiusB * up[k], 1e-7) << c << " end " << e;
      }
    }
  }
}

// At a critical point A's generator lies in B's tangent plane and B's
// generator in A's; the iteration converges to it for cones in any place.
TEST(CriticalAngles, ConesConvergeToMutualTangency) {
  std::mt19937 random(7202);
  for (int c = 0; c < 30; ++c) {
    ConePair cones = RandomConePair(random);
    TqmFacePairRec rec{};
    ::Setup(rec, *cones.A, *cones.B);
    TqmSideCoefficientsRec sides{};
    CriticalAngles(rec, sides, 0, 1);
    ASSERT_EQ(rec.CriticalFound, 1) << c;
    EXPECT_GT(std::abs(NormalizeAngleNear(0, rec.CriticalA[0] - rec.CriticalA[1])), 1.0) << c;
    for (std::size_t e = 0; e < 2; ++e) {
      const double ownA = OwnAngleA(rec, rec.CriticalA[e]);
      const double ownB = OtherOwnAngle(rec, rec.CriticalB[e]);
      EXPECT_NEAR(Dot(GeneratorDirectionAt(*cones.A, ownA), NormalAt(*cones.B, ownB)), 0.0, 1e-8) << c << " " << e;
      EXPECT_NEAR(Dot(GeneratorDirectionAt(*cones.B, ownB), NormalAt(*cones.A, ownA)), 0.0, 1e-8) << c << " " << e;
    }
  }
}

TEST(CriticalAngles, TheIterationAnswersNotFoundWhenItsRoundsRunOut) {
  std::mt19937 random(7203);
  ConePair cones = RandomConePair(random);
  TqmFacePairRec rec{};
  ::Setup(rec, *cones.A, *cones.B);
  TqmSideCoefficientsRec sides{};
  SideCoefficients(rec, sides);
  double criticalA = 0;
  double criticalB = 0;
  EXPECT_TRUE(CriticalIterate(0, rec, sides, criticalB, criticalA));
  EXPECT_NE(criticalA, 0.0);
  for (const int limit : {0, 1, 2}) {
    EXPECT_FALSE(CriticalIterate(0, rec, sides, criticalB, criticalA, limit)) << limit;
    EXPECT_EQ(criticalA, 0.0);
    EXPECT_EQ(criticalB, 0.0);
  }
  CriticalAngles(rec, sides, 0, 1, 2);
  EXPECT_EQ(rec.CriticalFound, 0);
  EXPECT_EQ(rec.CriticalA[1], 0.0);
}

TEST(CriticalAngles, RoundConduitsKeepPieceZeroAndTheIteratedAngles) {
  std::mt19937 random(7204);
  for (int c = 0; c < 6; ++c) {
    ConePair cones = RandomConePair(random);
    TqmFacePairRec direct{};
    ::Setup(direct, *cones.A->Piece(0), *cones.B->Piece(0));
    TqmSideCoefficientsRec sides{};
    CriticalAngles(direct, sides, 0, 1);
    ASSERT_EQ(direct.CriticalFound, 1);
    for (int e = 0; e < 2; ++e) {
      TqmEndRelationRec relation{};
      TqmFacePairRec pair{};
      TqmCriticalRec critical = Initial();
      EXPECT_EQ(TklCriticalAngles::Compute(*cones.A, *cones.B, e, relation, pair, critical), 0);
      EXPECT_EQ(pair.CriticalFound, 1) << c;
      EXPECT_EQ(critical.CriticalPieceA(e), 0);
      EXPECT_EQ(critical.CriticalPieceB(e), 0);
      EXPECT_EQ(critical.CriticalAngleA(e), direct.CriticalA[static_cast<std::size_t>(e)]) << c << " " << e;
      EXPECT_EQ(critical.CriticalAngleB(e), direct.CriticalB[static_cast<std::size_t>(e)]) << c << " " << e;
    }
  }
}

// A rounded rectangle crossing a cylinder squarely through its axis: the
// tangency is along the whole flat top and bottom, and the walk, started on
// a corner, ends on the corners at the edges of those faces.
TEST(CriticalAngles, ARectangleAgainstACylinderWalksTheCornersToTheFaceEdges) {
  std::mt19937 random(7205);
  std::uniform_real_distribution<double> shift(-300, 300);
  for (int c = 0; c < 8; ++c) {
    const TqmXYZArray at{shift(random), shift(random), shift(random)};
    auto a = Rectangle(at, (c % 4) * kPi / 2);
    RigidMotion m;
    m.Transform.Translation = at;
    auto b = MovedConduit(m, {200, -300, 0}, {200, 300, 0}, {200, 300, 0}, 200, 200);
    std::vector<double> anglesA;
    for (int e = 0; e < 2; ++e) {
      TqmEndRelationRec relation{};
      TqmFacePairRec pair{};
      TqmCriticalRec critical = Initial();
      TklCriticalAngles::Compute(*a, *b, e, relation, pair, critical);
      ASSERT_EQ(pair.CriticalFound, 1) << c << " " << e;
      EXPECT_EQ(critical.CriticalPieceA(e) % 2, 0) << c << " " << e;
      EXPECT_EQ(critical.CriticalPieceB(e), 0);
      // On the edge of the corner piece: its normal there is square to
      // both axes.
      EXPECT_NE(critical.RangeClassA[static_cast<std::size_t>(e)], 2) << c << " " << e;
      EXPECT_NEAR(std::abs(NormalizeAngleNear(0, critical.CriticalAngleA(e))), kPi / 2, 1e-9) << c << " " << e;
      EXPECT_NEAR(std::abs(critical.CriticalAngleB(e)), kPi / 2, 1e-9) << c << " " << e;
      anglesA.push_back(NormalizeAngleNear(0, critical.CriticalAngleA(e)));
    }
    // One on the top face's edge, one on the bottom's.
    EXPECT_NEAR(anglesA[0] + anglesA[1], 0.0, 1e-9) << c;
  }
}

// Counts the face pairs a walk solves.
class CountingCriticalAngles : public TklCriticalAngles {
 public:
  CountingCriticalAngles(TklMDLMultiConduit& a, TklMDLMultiConduit& b, int end)
      : TklCriticalAngles(a, b, end, TqmEndRelationRec{}, TqmFacePairRec{}, Initial(), TqmCriticalLimitsRec{}) {}
  int Solved = 0;
  void Walk() { Run(); }

 protected:
  void LoadResults() override {
    ++Solved;
    TklCriticalAngles::LoadResults();
  }
};

TEST(CriticalAngles, WithoutTangencyTheWalkPassesEveryPieceAndFindsNothing) {
  // A hexagon inside a steep cone along the same axis: no generator of one
  // ever lies in the other's tangent plane.
  auto a = MovedConduit(RigidMotion::Identity(), {0, 0, 0}, {400, 0, 0}, {400, 0, 0}, 60, 60);
  a->SetSideCount(6);
  a->SetSectionKind(static_cast<std::uint8_t>(TklSectionKind::RegularCylinder));
  auto b = MovedConduit(RigidMotion::Identity(), {0, 0, 0}, {400, 0, 0}, {400, 0, 0}, 300, 100);
  for (int e = 0; e < 2; ++e) {
    TqmEndRelationRec relation{};
    TqmFacePairRec pair{};
    TqmCriticalRec critical = Initial();
    TklCriticalAngles::Compute(*a, *b, e, relation, pair, critical);
    EXPECT_EQ(pair.CriticalFound, 0) << e;
    EXPECT_EQ(critical.CriticalAngleA(e), 0.0);
    CountingCriticalAngles walk(*a, *b, e);
    walk.Walk();
    // Every piece once, and one step more that passes the side count.
    EXPECT_EQ(walk.Solved, 7) << e;
  }
}

TEST(CriticalAngles, BoundedRoundsAnswerNotFound) {
  std::mt19937 random(7206);
  ConePair cones = RandomConePair(random);
  auto a = Rectangle({0, 0, 0}, 0.0);
  auto b = MovedConduit(RigidMotion::Identity(), {200, -300, 0}, {200, 300, 0}, {200, 300, 0}, 200, 200);
  struct Case {
    TklMDLMultiConduit* A;
    TklMDLMultiConduit* B;
    int End;
    TqmCriticalLimitsRec Limits;
  };
  const std::vector<Case> cases{
      {cones.A.get(), cones.B.get(), 0, {1, 1 << 16}},
      {cones.A.get(), cones.B.get(), 1, {2, 1 << 16}},
      // The critical point of end 0 lies two corners on from the start.
      {a.get(), b.get(), 0, {kCriticalIterateRounds, 1}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& k = cases[i];
    TqmEndRelationRec relation{};
    TqmFacePairRec pair{};
    TqmCriticalRec critical = Initial();
    TklCriticalAngles::Compute(*k.A, *k.B, k.End, relation, pair, critical);
    EXPECT_EQ(pair.CriticalFound, 1) << i;
    critical = Initial();
    TklCriticalAngles::Compute(*k.A, *k.B, k.End, relation, pair, critical, k.Limits);
    EXPECT_EQ(pair.CriticalFound, 0) << i;
  }
}

TEST(CriticalAngles, TheInitialRecordAndItsAccessors) {
  TqmCriticalRec critical{};
  const TqmCriticalRec copy = critical.InitCritical();
  EXPECT_EQ(copy.PieceA, (std::array<std::int32_t, 2>{1, 1}));
  EXPECT_EQ(copy.PieceB, (std::array<std::int32_t, 2>{1, 1}));
  EXPECT_EQ(copy.BothFound, 1);
  critical.SetCriticalPieceA(1, 4);
  critical.SetCriticalPieceB(0, 3);
  critical.SetCriticalAngleA(1, 0.25);
  critical.SetCriticalAngleB(0, -0.5);
  EXPECT_EQ(critical.CriticalPieceA(1), 4);
  EXPECT_EQ(critical.CriticalPieceA(0), 1);
  EXPECT_EQ(critical.CriticalPieceB(0), 3);
  EXPECT_EQ(critical.CriticalAngleA(1), 0.25);
  EXPECT_EQ(critical.CriticalAngleB(0), -0.5);
}

}  // namespace
