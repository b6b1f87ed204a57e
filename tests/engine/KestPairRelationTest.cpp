#include "PairRelationFixture.h"
#include "engine/KestFaceHits.h"
#include "engine/KestLineKindNames.h"
#include "engine/KestMatchPacket.h"
#include "drawing/KelView.h"
#include "foundation/KelText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

enum class Shape { Cylinder, Square, Cone };
// Unlinked, a branch ending on B, or a branch starting on B.
enum class Join { None, EndsOn, StartsOn };

struct Pair {
  CritereonSetTyp Design;
  int A = 0;
  int B = 0;
  CritereonTyp& PartA() { return *Design.GetCriterion(A); }
  CritereonTyp& PartB() { return *Design.GetCriterion(B); }
};

// B along the moved Y axis through x = 200, 600 long; A a cylinder of
// diameter 100 along the moved X axis at height 20, to 400 or, as a branch
// linked to B, ending at 200.
void BuildPair(Pair& pair, Shape shape, Join join, const RigidMotion& motion) {
  auto at = [&motion](double x, double y, double z) { return PointOf(motion.Point({x, y, z})); };
  pair.B = AddStraight(pair.Design, at(200, -300, 0), at(200, 300, 0), 200);
  CritereonTyp& b = pair.PartB();
  if (shape == Shape::Square) MakeRegular(b, 4, 100);
  if (shape == Shape::Cone) {
    b.GetConduit().SetSectionKind(2);
    b.GetConduit().SetDiameter(0, 260);
    b.GetConduit().SetDiameter(1, 140);
  }
  pair.A = AddStraight(pair.Design, at(join == Join::StartsOn ? 200 : 0, 0, 20),
                       at(join == Join::EndsOn ? 200 : 400, 0, 20), 100);
  if (join != Join::None) {
    ASSERT_FALSE(pair.Design.LinkEndToPart(pair.A, join == Join::EndsOn ? 1 : 0, pair.B, -1.0));
  }
}

// B's hit points of A's generator at the angle, in closed form.
std::vector<double> ExpectedHits(Pair& pair, Shape shape, double angle) {
  CritereonTyp& b = pair.PartB();
  const GeneratorLineXYZ g = GeneratorOf(pair.PartA(), 0, angle);
  const TqmXYZArray start = XyzOf(b.StartPointRec());
  const TqmXYZArray w = Unit(VectorFromToXYZ(start, XyzOf(b.FinishPointRec())));
  switch (shape) {
    case Shape::Cylinder: return LineMeetsRound(g, start, w, 100, 0);
    case Shape::Cone: return LineMeetsRound(g, start, w, 130, 0.1);
    case Shape::Square: break;
  }
  std::vector<TqmXYZArray> normals;
  for (int face = 1; face <= 4; ++face) normals.push_back(FaceDirection(b, face));
  return LineMeetsPrism(g, start, normals, 100);
}

struct KnownCase {
  const char* Name;
  Shape Form;
  Join Branch;
};

class PairRelationKnownCases : public ::testing::TestWithParam<KnownCase> {};

TEST_P(PairRelationKnownCases, HitsMatchTheClosedForm) {
  const KnownCase& c = GetParam();
  std::mt19937 random(20261214);
  for (int round = 0; round < 3; ++round) {
    const RigidMotion motion = round == 0 ? RigidMotion::Identity() : RigidMotion::Random(random);
    Pair pair;
    BuildPair(pair, c.Form, c.Branch, motion);
    TqmPairRelationRec rec;
    NewRelation(rec, &pair.Design, pair.PartA(), 0, pair.PartB());
    EXPECT_EQ(rec.Relation.Related, c.Branch != Join::None);
    for (int k = 0; k < 12; ++k) {
      const double angle = k * kPi / 6 + 0.1;
      SCOPED_TRACE(std::string(c.Name) + " round " + std::to_string(round) + " angle " + std::to_string(k));
      const std::vector<double> expected = ExpectedHits(pair, c.Form, angle);
      ASSERT_EQ(expected.size(), 2u);
      ASSERT_TRUE(Evaluate(rec, 0, angle));
      double first = 0;
      double second = 0;
      GetHitPositions(rec, first, second);
      if (c.Branch == Join::EndsOn) {
        // The near wall stays; the far wall lies beyond the branch's end.
        EXPECT_NEAR(first, expected[0], 1e-6);
        EXPECT_EQ(GetStatuses(rec), (std::array<std::uint8_t, 2>{kHitValid, kHitRejected}));
        EXPECT_EQ(second, kRejectedAfter);
        EXPECT_GT(expected[1], pair.PartA().Length());
      } else if (c.Branch == Join::StartsOn) {
        // The wall the branch leaves through stays; the other lies behind
        // its start.
        EXPECT_EQ(GetStatuses(rec), (std::array<std::uint8_t, 2>{kHitRejected, kHitValid}));
        EXPECT_EQ(first, kRejectedBefore);
        EXPECT_NEAR(second, expected[1], 1e-6);
        EXPECT_LT(expected[0], 0);
      } else {
        EXPECT_NEAR(first, expected[0], 1e-6);
        EXPECT_EQ(GetStatuses(rec), (std::array<std::uint8_t, 2>{kHitValid, kHitValid}));
        EXPECT_NEAR(second, expected[1], 1e-6);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(KestPairRelation, PairRelationKnownCases,
                         ::testing::Values(KnownCase{"cylinder through cylinder", Shape::Cylinder, Join::None},
                                           KnownCase{"cylinder through square duct", Shape::Square, Join::None},
                                           KnownCase{"cylinder through cone", Shape::Cone, Join::None},
                                           KnownCase{"cylinder ending on cylinder", Shape::Cylinder, Join::EndsOn},
                                           KnownCase{"cylinder ending on square duct", Shape::Square, Join::EndsOn},
                                           KnownCase{"cylinder ending on cone", Shape::Cone, Join::EndsOn},
                                           KnownCase{"cylinder starting on cylinder", Shape::Cylinder, Join::StartsOn},
                                           KnownCase{"cylinder starting on square duct", Shape::Square, Join::StartsOn},
                                           KnownCase{"cylinder starting on cone", Shape::Cone, Join::StartsOn}),
                         [](const auto& info) {
                           std::string name = info.param.Name;
                           for (char& ch : name) {
                             if (ch == ' ') ch = '_';
                           }
                           return name;
                         });

// A main part with a branch ending on it, seen from the main part: its
// generators meet the branch's tube where the branch comes from, and the
// branch's extension beyond its end elsewhere, which gives no hits.
TEST(KestPairRelation, AMainPartMeetsABranchOnlyOnTheBranchSide) {
  std::mt19937 random(7);
  for (int end = 0; end < 2; ++end) {
    for (int round = 0; round < 3; ++round) {
      const RigidMotion motion = round == 0 ? RigidMotion::Identity() : RigidMotion::Random(random);
      auto at = [&motion](double x, double y, double z) { return PointOf(motion.Point({x, y, z})); };
      CritereonSetTyp design;
      const int a = AddStraight(design, at(0, 0, 0), at(400, 0, 0), 200);
      // The branch comes from y < 0 and ends on the main part's axis.
      const int b = end == 1 ? AddStraight(design, at(200, -300, 20), at(200, 0, 20), 100)
                             : AddStraight(design, at(200, 0, 20), at(200, -300, 20), 100);
      ASSERT_FALSE(design.LinkEndToPart(b, end, a, -1.0));
      CritereonTyp& main = *design.GetCriterion(a);
      CritereonTyp& branch = *design.GetCriterion(b);
      TqmPairRelationRec rec;
      NewRelation(rec, &design, main, 0, branch);
      const TqmXYZArray start = XyzOf(branch.StartPointRec());
      const TqmXYZArray w = Unit(VectorFromToXYZ(start, XyzOf(branch.FinishPointRec())));
      int met = 0;
      int removed = 0;
      for (int k = 0; k < 24; ++k) {
        const double angle = k * kPi / 12 + 0.05;
        SCOPED_TRACE(std::to_string(end) + " " + std::to_string(round) + " " + std::to_string(k));
        const GeneratorLineXYZ g = GeneratorOf(main, 0, angle);
        // The generator's side of the main part: its moved y.
        const TqmXYZArray o = motion.Point({0, 0, 0});
        const double side = Dot(VectorFromToXYZ(o, g.Origin), VectorFromToXYZ(o, motion.Point({0, 1, 0})));
        const std::vector<double> expected = LineMeetsRound(g, start, w, 50, 0);
        if (expected.size() != 2 || std::abs(side) < 1) continue;
        const bool hits = Evaluate(rec, 0, angle);
        if (side > 0) {
          EXPECT_FALSE(hits);
          ++removed;
          continue;
        }
        ASSERT_TRUE(hits);
        ++met;
        double first = 0;
        double second = 0;
        GetHitPositions(rec, first, second);
        EXPECT_EQ(GetStatuses(rec), (std::array<std::uint8_t, 2>{kHitValid, kHitValid}));
        EXPECT_NEAR(first, expected[0], 1e-6);
        EXPECT_NEAR(second, expected[1], 1e-6);
      }
      EXPECT_GT(met, 2);
      EXPECT_GT(removed, 2);
    }
  }
}

// A rectangular taper's apex limits bound positions along it from below by
// the apex ahead of its start and from above by the apex beyond its finish:
// hits between them stand.
TEST(KestFaceHits, HitsOnATaperedRectangleLieBetweenItsApexLimits) {
  CritereonSetTyp design;
  const int b = AddStraight(design, P(200, -300, 0), P(200, 300, 0), 200);
  CritereonTyp& taper = *design.GetCriterion(b);
  MakeRegular(taper, 4, 100);
  taper.GetConduit().SetDiameter(1, taper.Diameter(0) / 2);
  taper.MakeAdapter();
  ASSERT_EQ(taper.GetConduit().SideCount(), 8);
  const int a = AddStraight(design, P(0, -50, 10), P(400, -50, 10), 40);
  TqmPairRelationRec rec;
  NewRelation(rec, &design, *design.GetCriterion(a), 0, taper);
  // Beyond the finish only: the taper narrows towards it.
  EXPECT_EQ(rec.RangeFound[2], 0);
  ASSERT_EQ(rec.RangeFound[3], 1);
  EXPECT_GT(rec.Range[3], 600);
  std::vector<PlaneXYZ> planes;
  for (int piece = 1; piece <= 8; piece += 2) planes.push_back(PiecePlane(taper, piece));
  for (int k = 0; k < 8; ++k) {
    const double angle = k * kPi / 4 + 0.15;
    SCOPED_TRACE(k);
    const std::vector<double> expected = LineMeetsPlanes(GeneratorOf(*design.GetCriterion(a), 0, angle), planes);
    ASSERT_EQ(expected.size(), 2u);
    ASSERT_TRUE(Evaluate(rec, 0, angle));
    EXPECT_EQ(GetStatuses(rec), (std::array<std::uint8_t, 2>{kHitValid, kHitValid}));
    EXPECT_NEAR(rec.Hit[0].PointPosA, expected[0], 1e-6);
    EXPECT_NEAR(rec.Hit[1].PointPosA, expected[1], 1e-6);
    EXPECT_EQ(rec.PieceB[0] % 2, 1);
    EXPECT_EQ(rec.PieceB[1] % 2, 1);
  }
}

// A rounded rectangle: flat sides and round corners, each hit found on the
// piece that holds it. The section is the inner rectangle widened by the
// corner radius, so a point's signed distance from the surface is its
// distance from that rectangle less the radius; the hits are where the
// generator's distance changes sign.
TEST(KestFaceHits, ACylinderThroughARoundedRectangleMeetsItsSidesAndCorners) {
  std::mt19937 random(11);
  const double corner = 60;
  const double width = 120;
  const double height = 80;
  for (int round = 0; round < 3; ++round) {
    const RigidMotion motion = round == 0 ? RigidMotion::Identity() : RigidMotion::Random(random);
    auto at = [&motion](double x, double y, double z) { return PointOf(motion.Point({x, y, z})); };
    CritereonSetTyp design;
    const int b = AddStraight(design, at(200, -300, 0), at(200, 300, 0), 200);
    CritereonTyp& duct = *design.GetCriterion(b);
    MakeRegular(duct, 4, 100);
    duct.MakeAdapter();
    for (int end = 0; end < 2; ++end) duct.GetConduit().SetEndProfile(end, {corner, width, height, 0});
    ASSERT_EQ(duct.GetConduit().SideCount(), 8);
    const int a = AddStraight(design, at(0, 0, 15), at(400, 0, 15), 80);
    TqmPairRelationRec rec;
    NewRelation(rec, &design, *design.GetCriterion(a), 0, duct);

    const TqmXYZArray centre = XyzOf(duct.StartPointRec());
    const TqmXYZArray e1 = FaceDirection(duct, 1);
    const TqmXYZArray e2 = FaceDirection(duct, 3);
    auto outside = [&](const TqmXYZArray& p) {
      const TqmXYZArray q = VectorFromToXYZ(centre, p);
      const double x = std::max(std::abs(Dot(q, e1)) - height / 2, 0.0);
      const double y = std::max(std::abs(Dot(q, e2)) - width / 2, 0.0);
      return std::hypot(x, y) - corner / 2;
    };
    // The model of the section holds the duct's own surface points.
    for (int piece = 1; piece <= 8; ++piece) {
      TklMDLSplitConduit* p = duct.GetConduit().Piece(piece);
      for (double f : {0.0, 0.5, 1.0}) {
        const double angle = p->StartAngle() + f * (p->EndAngle() - p->StartAngle());
        ASSERT_NEAR(outside(XyzOf(p->SurfacePoint(100, angle))), 0, 1e-9) << piece << " " << f;
      }
    }
    std::array<int, 2> pieceKinds{};
    for (int k = 0; k < 16; ++k) {
      const double angle = k * kPi / 8 + 0.05;
      SCOPED_TRACE(std::to_string(round) + " " + std::to_string(k));
      const GeneratorLineXYZ g = GeneratorOf(*design.GetCriterion(a), 0, angle);
      auto along = [&g, &outside](double s) { return outside(Add(g.Origin, g.Direction, s)); };
      // Inside at the crossing of B's axis, outside far either way.
      ASSERT_LT(along(200), 0);
      std::array<double, 2> expected{};
      for (std::size_t side = 0; side < 2; ++side) {
        double in = 200;
        double out = side == 0 ? -800 : 1200;
        for (int step = 0; step < 200; ++step) {
          const double middle = (in + out) / 2;
          (along(middle) < 0 ? in : out) = middle;
        }
        expected[side] = (in + out) / 2;
      }
      ASSERT_TRUE(Evaluate(rec, 0, angle));
      EXPECT_EQ(GetStatuses(rec), (std::array<std::uint8_t, 2>{kHitValid, kHitValid}));
      EXPECT_NEAR(rec.Hit[0].PointPosA, expected[0], 1e-6);
      EXPECT_NEAR(rec.Hit[1].PointPosA, expected[1], 1e-6);
      for (std::size_t i = 0; i < 2; ++i) ++pieceKinds[static_cast<std::size_t>(rec.PieceB[i] % 2)];
    }
    // Both flat sides (odd pieces) and corners (even pieces) took hits.
    EXPECT_GT(pieceKinds[0], 0);
    EXPECT_GT(pieceKinds[1], 0);
  }
}

TEST(KestPairRelation, GeneratorOutsideTheNeighbourHasNoHits) {
  CritereonSetTyp design;
  const int b = AddStraight(design, P(200, -300, 0), P(200, 300, 0), 200);
  const int a = AddStraight(design, P(0, 0, 300), P(400, 0, 300), 100);
  for (bool square : {false, true}) {
    if (square) MakeRegular(*design.GetCriterion(b), 4, 100);
    TqmPairRelationRec rec;
    NewRelation(rec, &design, *design.GetCriterion(a), 0, *design.GetCriterion(b));
    for (int k = 0; k < 8; ++k) {
      EXPECT_FALSE(Evaluate(rec, 0, k * kPi / 4));
      EXPECT_FALSE(HasHits(rec));
      double first = 1;
      double second = 1;
      GetHitPositions(rec, first, second);
      EXPECT_EQ(first, 0);
      EXPECT_EQ(second, 0);
    }
  }
}

// A cylinder along a cone's axis: the quadratic's leading term is negative,
// so its roots come out in the wrong order along A; the far root lies on the
// cone's other nappe, beyond its apex.
TEST(KestPairRelation, HitsOutOfOrderAreSwappedAndAHitBeyondTheApexIsRejected) {
  CritereonSetTyp design;
  // Radius 150 - x/6: the apex lies at x = 900.
  const int b = AddStraight(design, P(0, 0, 0), P(600, 0, 0), 300);
  design.GetCriterion(b)->GetConduit().SetSectionKind(2);
  design.GetCriterion(b)->GetConduit().SetDiameter(1, 100);
  const int a = AddStraight(design, P(-100, 0, 20), P(1900, 0, 20), 60);
  TqmPairRelationRec rec;
  NewRelation(rec, &design, *design.GetCriterion(a), 0, *design.GetCriterion(b));
  for (int k = 0; k < 8; ++k) {
    const double angle = k * kPi / 4 + 0.2;
    const GeneratorLineXYZ g = GeneratorOf(*design.GetCriterion(a), 0, angle);
    // The generator's distance from the cone's axis.
    const double delta = std::hypot(g.Origin[1], g.Origin[2]);
    bool oneRoot = true;
    RoundHits(rec, angle, 1.0, oneRoot);
    ASSERT_FALSE(oneRoot);
    EXPECT_GT(rec.Hit[0].PointPosA, rec.Hit[1].PointPosA);

    ASSERT_TRUE(Evaluate(rec, 0, angle));
    double first = 0;
    double second = 0;
    GetHitPositions(rec, first, second);
    // Radius delta at x = 6 (150 - delta), measured from A's start at -100.
    EXPECT_NEAR(first, 6 * (150 - delta) + 100, 1e-6);
    EXPECT_EQ(second, kRejectedAfter);
    EXPECT_EQ(GetStatuses(rec), (std::array<std::uint8_t, 2>{kHitValid, kHitRejected}));
    EXPECT_EQ(rec.Hit[1].ApexSideB, -1);
    EXPECT_EQ(rec.Hit[0].ApexSideB, 1);
  }
}

// Every generator of a cylinder parallel to a cylinder is parallel to it:
// the nudged generators are single-root too, so B is tilted into a slight
// cone for the evaluation and restored afterwards.
TEST(KestPairRelation, ParallelCylindersAreNudgedThenTilted) {
  CritereonSetTyp design;
  const int b = AddStraight(design, P(-100, 20, 0), P(500, 20, 0), 200);
  const int a = AddStraight(design, P(0, 0, 0), P(400, 0, 0), 40);
  TqmPairRelationRec rec;
  NewRelation(rec, &design, *design.GetCriterion(a), 0, *design.GetCriterion(b));
  const TqmFacePairRec built = rec.Hit[0];
  const double sigma = rec.Relation.OtherFacingEnd == 0 ? -1.0 : 1.0;
  for (int k = 0; k < 6; ++k) {
    const double angle = k * kPi / 3 + 0.3;
    SCOPED_TRACE(k);
    const GeneratorLineXYZ g = GeneratorOf(*design.GetCriterion(a), 0, angle);
    const double delta = DistanceFromLine({-100, 20, 0}, {500, 20, 0}, g.Origin);
    ASSERT_TRUE(Evaluate(rec, 0, angle));
    for (const TqmFacePairRec& hit : rec.Hit) {
      EXPECT_EQ(hit.Degenerate, 1);
      EXPECT_EQ(hit.OtherSlope, built.OtherSlope);
      EXPECT_EQ(hit.RadiusB, built.RadiusB);
      EXPECT_EQ(hit.ApexB, built.ApexB);
    }
    int valid = 0;
    for (std::size_t i = 0; i < 2; ++i) {
      if (rec.Status[i] != kHitValid) continue;
      ++valid;
      // On the tilted cone, whose radius is B's at the overlap middle.
      const double radius =
          built.RadiusB + 0.001 * sigma * (rec.Relation.OtherPosition - rec.Hit[i].PointPosB);
      EXPECT_NEAR(radius, delta, 1e-6);
    }
    EXPECT_EQ(valid, 1);
  }
}

// Two coaxial parts linked end to end: every generator is parallel to the
// neighbour, and the one hit at the joint bounds each part's own side, so
// the first part is cut from the joint on and the second up to it.
TEST(KestPairRelation, CoaxialPartsEndToEndAreCutBeyondTheJoint) {
  CritereonSetTyp design;
  const int first = AddStraight(design, P(0, 0, 0), P(300, 0, 0), 100);
  const int second = AddStraight(design, P(300, 0, 0), P(600, 0, 0), 100);
  ASSERT_FALSE(design.LinkPartEnds(first, true, second, false));
  struct Side {
    int A, B;
    std::array<double, 2> Positions;
    std::array<std::uint8_t, 2> Statuses;
  };
  for (const Side& side : {Side{first, second, {300, kRejectedAfter}, {kHitValid, kHitRejected}},
                           Side{second, first, {kRejectedBefore, 0}, {kHitRejected, kHitValid}}}) {
    TqmPairRelationRec rec;
    NewRelation(rec, &design, *design.GetCriterion(side.A), 0, *design.GetCriterion(side.B));
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      ASSERT_TRUE(Evaluate(rec, 0, k * kPi / 2 + 0.1));
      double p0 = 0;
      double p1 = 0;
      GetHitPositions(rec, p0, p1);
      EXPECT_NEAR(p0, side.Positions[0], 1e-6);
      EXPECT_NEAR(p1, side.Positions[1], 1e-6);
      EXPECT_EQ(GetStatuses(rec), side.Statuses);
    }
  }
}

// A 90 degree elbow of two equal cylinders: each generator keeps the one
// hit on the mitre plane x + y = 300, including the two generators in the
// plane of both axes, whose hits lie a quarter turn from the critical
// points on the neighbour (the outer one keeps the far root).
TEST(KestPairRelation, ElbowGeneratorsKeepTheHitOnTheMitre) {
  CritereonSetTyp design;
  const int first = AddStraight(design, P(0, 0, 0), P(300, 0, 0), 100);
  const int second = AddStraight(design, P(300, 0, 0), P(300, 300, 0), 100);
  ASSERT_FALSE(design.LinkPartEnds(first, true, second, false));
  for (const auto& [a, b] : {std::pair{first, second}, std::pair{second, first}}) {
    TqmPairRelationRec rec;
    NewRelation(rec, &design, *design.GetCriterion(a), 0, *design.GetCriterion(b));
    for (int k = 0; k < 12; ++k) {
      const double angle = k * kPi / 6;
      SCOPED_TRACE(std::to_string(a) + " " + std::to_string(k));
      ASSERT_TRUE(Evaluate(rec, 0, angle));
      const std::size_t kept = rec.Status[0] == kHitValid ? 0 : 1;
      ASSERT_EQ(rec.Status[1 - kept], kHitRejected);
      const GeneratorLineXYZ g = GeneratorOf(*design.GetCriterion(a), 0, angle);
      const double t = rec.Hit[kept].PointPosA;
      EXPECT_NEAR(g.Origin[0] + t * g.Direction[0] + g.Origin[1] + t * g.Direction[1], 300, 1e-6);
    }
  }
}

// Square B with face 1 facing A's start.
struct SquareNeighbour {
  CritereonSetTyp Design;
  int A = 0;
  int B = 0;
  TqmPairRelationRec Rec;

  explicit SquareNeighbour(double height) {
    B = AddStraight(Design, P(200, -300, 0), P(200, 300, 0), 200);
    MakeRegular(*Design.GetCriterion(B), 4, 100);
    TurnFaceTo(*Design.GetCriterion(B), {-1, 0, 0});
    A = AddStraight(Design, P(0, 0, height), P(400, 0, height), 40);
    NewRelation(Rec, &Design, *Design.GetCriterion(A), 0, *Design.GetCriterion(B));
  }
};

TEST(KestFaceHits, AGeneratorNearAFaceMiddleIsFoundOnTheFirstPiece) {
  SquareNeighbour s(10);
  TqmPairRelationRec& rec = s.Rec;
  for (double angle : {0.0, 1.0, 2.5, 4.0}) {
    rec.GeneratorAngle = angle;
    rec.GeneratorScale = 1;
    rec.PieceB = {1, 1};
    ::Setup(rec.Hit[0], *rec.FacePieceA, *rec.ConduitB->Piece(1));
    rec.Moved = 0;
    TklFaceHits hits(rec);
    SetGenerator(rec.Hit[0], angle, 1);
    int code = -7;
    EXPECT_TRUE(hits.FindOnPiece(0, code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(rec.PieceB[0], 1);
    EXPECT_EQ(rec.Moved, 0);
    EXPECT_NEAR(rec.Hit[0].PointPosA, 100, 1e-9);

    // Through the search: the exit is found by walking from face 1 in steps
    // of minus the rejection code, on the opposite face.
    ASSERT_TRUE(Evaluate(rec, 0, angle));
    EXPECT_EQ(rec.Moved, 0);
    EXPECT_EQ(rec.PieceB, (std::array<std::int32_t, 2>{1, 3}));
    EXPECT_NEAR(rec.Hit[0].PointPosA, 100, 1e-9);
    EXPECT_NEAR(rec.Hit[1].PointPosA, 300, 1e-9);
    EXPECT_EQ(GetStatuses(rec), (std::array<std::uint8_t, 2>{kHitValid, kHitValid}));
  }
}

TEST(KestFaceHits, AGeneratorThatMissesLeavesNoHits) {
  SquareNeighbour s(160);
  for (int k = 0; k < 8; ++k) {
    EXPECT_FALSE(Evaluate(s.Rec, 0, k * kPi / 4));
    EXPECT_EQ(s.Rec.Critical.HasHits, 0);
  }
}

// An L-bend of two equal square ducts whose top faces lie in one plane: a
// generator on A's top face runs parallel to B's top face. The edges of A's
// face meet B's side faces at the outer and inner corner, and the edge solve
// places the hit on the mitre x + y = 200 between them, in the other record.
TEST(KestFaceHits, AFlatGeneratorParallelToAFaceTakesTheEdgeSolve) {
  CritereonSetTyp design;
  const int b = AddStraight(design, P(200, 0, 0), P(200, 300, 0), 200);
  MakeRegular(*design.GetCriterion(b), 4, 100);
  TurnFaceTo(*design.GetCriterion(b), {0, 0, 1});
  const int a = AddStraight(design, P(0, 0, 0), P(200, 0, 0), 200);
  MakeRegular(*design.GetCriterion(a), 4, 100);
  TurnFaceTo(*design.GetCriterion(a), {0, 0, 1});
  ASSERT_FALSE(design.LinkPartEnds(a, true, b, false));
  CritereonTyp& partA = *design.GetCriterion(a);
  TqmPairRelationRec rec;
  NewRelation(rec, &design, partA, 1, *design.GetCriterion(b));
  for (double angle : {0.0, 0.3, -0.5, 0.7}) {
    SCOPED_TRACE(angle);
    const GeneratorLineXYZ g = GeneratorOf(partA, 1, angle);
    ASSERT_NEAR(g.Origin[2], 100, 1e-9);
    rec.PieceB = {1, 1};
    ::Setup(rec.Hit[0], *rec.FacePieceA, *rec.ConduitB->Piece(1));
    ::Setup(rec.Hit[1], *rec.FacePieceA, *rec.ConduitB->Piece(1));
    ASSERT_TRUE(Evaluate(rec, 1, angle));
    EXPECT_EQ(rec.Moved, 1);
    const int kept = rec.Status[0] == kHitValid ? 0 : 1;
    EXPECT_EQ(rec.Status[static_cast<std::size_t>(1 - kept)], kHitRejected);
    const TqmFacePairRec& hit = rec.Hit[static_cast<std::size_t>(kept)];
    EXPECT_EQ(hit.EdgesComputed, 1);
    EXPECT_EQ(hit.EdgeSolveAllowed, 1);
    EXPECT_EQ(hit.BothEdgesFound, 1);
    EXPECT_NEAR(std::min(hit.EdgePosition[0], hit.EdgePosition[1]), 100, 1e-9);
    EXPECT_NEAR(std::max(hit.EdgePosition[0], hit.EdgePosition[1]), 300, 1e-9);
    EXPECT_NEAR(hit.PointPosA, 200 - g.Origin[1], 1e-9);
  }
}

TEST(KestPairRelation, ClearAndRejectSetTheSentinels) {
  TqmPairRelationRec rec;
  rec.Critical.HasHits = 1;
  rec.Hit[0].PointPosA = 3;
  rec.Hit[1].PointPosA = 4;
  RejectHit(rec, 0);
  EXPECT_EQ(rec.Hit[0].PointPosA, kRejectedBefore);
  RejectHit(rec, 1);
  EXPECT_EQ(rec.Hit[1].PointPosA, kRejectedAfter);
  EXPECT_EQ(GetStatuses(rec), (std::array<std::uint8_t, 2>{kHitRejected, kHitRejected}));
  TqmPairRelationRec copy;
  AssignRelation(copy, rec);
  EXPECT_EQ(copy.Hit[1].PointPosA, kRejectedAfter);
  ClearHits(rec);
  EXPECT_FALSE(HasHits(rec));
  EXPECT_EQ(rec.Hit[0].PointPosA, 0);
  EXPECT_EQ(rec.Hit[1].PointPosA, 0);
}

TEST(KestPairRelation, FreeRelationsKeepsOnlyTheExceptedPart) {
  CritereonSetTyp design;
  TklPairRelationCache cache;
  cache.Resize(3);
  for (int part = 1; part <= 3; ++part) {
    for (int n = 0; n < part; ++n) cache.Push(part, &design).Working[0].PieceA = n;
    cache.Computed[static_cast<std::size_t>(part)] = 1;
  }
  EXPECT_EQ(cache.CountNodes(3), 3);
  FreeRelations(&design, cache, 2);
  EXPECT_EQ(cache.CountNodes(1), 0);
  EXPECT_EQ(cache.CountNodes(2), 2);
  EXPECT_EQ(cache.CountNodes(3), 0);
  for (std::uint8_t flag : cache.Computed) EXPECT_EQ(flag, 0);
}

TEST(TklLineKindNames, RegisteredUnderTheirKeys) {
  const std::array<std::pair<const char*, const char*>, kLineKindCount> names{{
      {"PLATE_STR", "Plate"},
      {"HOLE_STR", "Hole"},
      {"FOLD_LINE_STR", "Fold Line"},
      {"RADIAL_LINE_STR", "Radial Line"},
      {"NET_LINE_STR", "Net Line"},
      {"EDGE_LINE_STR", "Edge Line"},
      {"SEAM_LINE_STR", "Seam Line"},
      {"FACE_STR", "Face"},
      {"OFFSET_LINE_STR", "Offset Line"},
      {"TRIPLE_POINT_LINE_STR", "Triple Point Line"},
      {"OPPOSITE_SEAM_LINE_STR", "Opposite Seam Line"},
      {"CENTER_LINE_STR", "Center Line"},
  }};
  for (std::size_t k = 0; k < names.size(); ++k) {
    const auto kind = static_cast<LineKind>(k);
    const TklGlobalText* text = TklGlobalText::Find(names[k].first);
    ASSERT_NE(text, nullptr) << names[k].first;
    EXPECT_EQ(text->GetText(), names[k].second);
    EXPECT_EQ(TklLineKindNames::Name(kind), names[k].second);
    EXPECT_STREQ(TklLineKindNames::Key(kind), names[k].first);
  }
  TklGlobalText* mesh = TklGlobalText::Find("MESH_STR");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(TklLineKindNames::MeshName(), "Mesh");
  // A translation reaches the name.
  mesh->SetTranslatedText("Netz");
  EXPECT_EQ(TklLineKindNames::MeshName(), "Netz");
  mesh->SetTranslatedText("");
  EXPECT_EQ(TklLineKindNames::MeshName(), "Mesh");
}

TEST(TklMatchPacket, HoldsItsDesignViewAndMode) {
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(100, 0, 0));
  const int b = AddStraight(design, P(100, 0, 0), P(200, 0, 0));
  std::unique_ptr<TklMatchPacket> packet(new TklMatchPacket(&design, TklMatchPacket::kAutomaticMode));
  EXPECT_EQ(packet->GetDesign(), &design);
  ASSERT_NE(packet->GetView(), nullptr);
  EXPECT_EQ(packet->GetView()->Canvas(), nullptr);
  EXPECT_EQ(packet->GetMode(), 2);
  design.GetCriterion(a)->SetShownRepresentationIndex(2);
  design.GetCriterion(b)->SetShownRepresentationIndex(1);
  EXPECT_TRUE(packet->PartShowsMode(a));
  EXPECT_FALSE(packet->PartShowsMode(b));
  EXPECT_FALSE(packet->PartShowsMode(3));
  packet->SetMode(1);
  EXPECT_TRUE(packet->PartShowsMode(b));
  TklView* view = packet->GetView();
  packet->SetView(nullptr);
  EXPECT_EQ(packet->GetView(), view);
  packet->SetView(std::make_unique<TklView>());
  EXPECT_NE(packet->GetView(), nullptr);
  packet->SetDesign(nullptr);
  EXPECT_FALSE(packet->PartShowsMode(a));
  EXPECT_EQ(packet->PacketHookB(), 0);
  EXPECT_EQ(packet->PacketHookC(1, 2, 3, 4, 5, 6), 0);
}

}  // namespace

// A line across a cylinder of radius 100 at right angles through its axis
// enters and leaves 100 either side of the axis, at distances along the line
// whatever the length of its direction; one missing it has no hits.
TEST(KestPairRelation, ALineMeetsAPartWhereItCrossesItsSurface) {
  CritereonSetTyp design;
  CritereonTyp& part = *design.GetCriterion(AddStraight(design, P(0, 0, 0), P(600, 0, 0), 200));
  struct Case {
    TqmPointRec from;
    TqmVectorRec direction;
    bool meets;
    double first;
    double second;
  };
  const Case cases[] = {
      {P(300, -500, 0), TqmVectorRec{0, 1, 0}, true, 400, 600},
      {P(300, -500, 0), TqmVectorRec{0, 2, 0}, true, 400, 600},
      {P(250, 0, 400), TqmVectorRec{0, 0, -1}, true, 300, 500},
      {P(300, -500, 150), TqmVectorRec{0, 1, 0}, false, 0, 0},
  };
  for (const Case& c : cases) {
    TqmDirectedLineRec line;
    line.Point = c.from;
    line.Direction = c.direction;
    TqmPairRelationRec rec;
    ASSERT_EQ(part.IntersectWithLine(line, rec), c.meets) << c.first;
    EXPECT_EQ(rec.PartA, nullptr);
    if (!c.meets) continue;
    double first = 0;
    double second = 0;
    GetHitPositions(rec, first, second);
    EXPECT_NEAR(first, c.first, 1e-9);
    EXPECT_NEAR(second, c.second, 1e-9);
  }
}
