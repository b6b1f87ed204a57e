/*
 * Checks how a corner between two linked duct parts is replaced by a segmented bend, against plane
 * geometry worked out by hand. An Elbow builds a four-part design around the origin and hands out
 * a bend that points into it. CanCreate finds the radius limits and clamps the radius; Build then
 * alters the design and leaves the index range of its new segments, which Segments reads back for
 * the checks. The last tests go through the design manager's probe and through LobsterPartyp,
 * which previews on a clone and changes the design on PassDefinition.
 */
#include "common/WeldFixtureDesigns.h"
#include "duct/KelDuctDesignManager.h"
#include "engine/KestConduit.h"
#include "engine/KestDuct.h"
#include "shapes/KelLobster.h"
#include "shapes/KelLobsterPart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace lobster_bend_test {

constexpr double kPi = 3.14159265358979323846;

double Distance(const TqmXYZArray& a, const TqmXYZArray& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// Part A runs along X into the corner at the origin, part B leaves it along
// Y; each 1000 long with 300-diameter ends, and each with a neighbour at its
// far end. Either part may be drawn towards or away from the corner.
struct Elbow {
  Ductsetyp design;
  // Part indexes count from 1 in the order of adding and shift when an earlier part goes: after a
  // build at the maximum radius a and b are gone and afterB has moved from 4 to 2.
  int a = 0, b = 0, beforeA = 0, afterB = 0;
  // diameterB also sizes B's far neighbour, so a change of diameter lies at the corner and not at
  // B's far joint.
  Elbow(bool aFromCorner = false, bool bFromCorner = true, double diameterB = 300) {
    const TqmXYZArray corner{0, 0, 0}, farA{-1000, 0, 0}, farB{0, 1000, 0};
    beforeA = design.AddPart(WeldFixturePart({-1300, 0, 0}, farA, 300));
    a = design.AddPart(aFromCorner ? WeldFixturePart(corner, farA, 300) : WeldFixturePart(farA, corner, 300));
    b = design.AddPart(bFromCorner ? WeldFixturePart(corner, farB, diameterB) : WeldFixturePart(farB, corner, diameterB));
    afterB = design.AddPart(WeldFixturePart(farB, {0, 1300, 0}, diameterB));
    // The flag picks the end to link, true for the finish, and a false result means the link was
    // made. A part drawn from the corner has its finish at the far end, so aFromCorner itself is
    // the flag here and its negation is the flag at the corner.
    EXPECT_FALSE(design.LinkPartEnds(beforeA, true, a, aFromCorner));
    EXPECT_FALSE(design.LinkPartEnds(a, !aFromCorner, b, !bFromCorner));
    EXPECT_FALSE(design.LinkPartEnds(b, bFromCorner, afterB, false));
  }
  // The returned bend keeps a pointer to this elbow's design, so the elbow must outlive it and
  // must not be moved meanwhile.
  LobsterTyp Bend() {
    LobsterTyp bend;
    bend.SetDesign(&design);
    bend.PartA = a;
    bend.PartB = b;
    return bend;
  }
};

// The segments of the latest build, in order from A to B.
std::vector<DuctPartyp*> Segments(const Elbow& elbow, const LobsterTyp& bend) {
  std::vector<DuctPartyp*> segments;
  // Both indexes are inclusive and are read after Build. The pointers belong to the elbow's
  // design.
  for (int i = bend.FirstNewIndex; i <= bend.LastNewIndex; ++i) segments.push_back(elbow.design.GetDuctPart(i));
  return segments;
}

TEST(LobsterBend, TwoPartsAtRightAnglesLimitTheRadiusToTheirLengthAndHalfTheirEnds) {
  Elbow elbow;
  LobsterTyp bend = elbow.Bend();
  ASSERT_TRUE(bend.CanCreate());
  EXPECT_NEAR(bend.MaxRadiusValue, 1000, 1e-9);  // tan 45 x 1000
  EXPECT_NEAR(bend.MinRadiusValue, 150, 1e-12);
  // End 1 is a part's finish and end 0 its start: A runs into the corner, B runs out of it.
  EXPECT_EQ(bend.FacingEndA, 1);
  EXPECT_EQ(bend.FacingEndB, 0);
}

TEST(LobsterBend, ARadiusOutsideTheLimitsIsClamped) {
  struct Row {
    double radius;
    bool useMax;
    double expected;
  };
  // The rows lie above, on, between and below the limits 150 and 1000; the last shows UseMaxRadius
  // overriding a typed 500 that would itself be allowed.
  for (const Row& row : {Row{2000, false, 1000}, Row{1000, false, 1000}, Row{500, false, 500}, Row{150, false, 150},
                         Row{50, false, 150}, Row{500, true, 1000}}) {
    Elbow elbow;
    LobsterTyp bend = elbow.Bend();
    bend.Radius = row.radius;
    bend.UseMaxRadius = row.useMax;
    // CanCreate writes the clamped value back into Radius, so the check has to come after it. The
    // fresh elbow and bend keep one row's result out of the next.
    ASSERT_TRUE(bend.CanCreate());
    EXPECT_NEAR(bend.Radius, row.expected, 1e-9) << row.radius;
  }
}

// Relies on UseMaxRadius being on by default. At radius 1000 the arc begins 1000 x tan 45 = 1000
// from the corner, exactly at the far ends, so nothing is left of A or B: 4 - 2 + 5 = 7 parts.
TEST(LobsterBend, UseMaxRadiusReplacesBothPartsBySegmentsLinkedToTheirFarNeighbours) {
  Elbow elbow;
  LobsterTyp bend = elbow.Bend();
  ASSERT_TRUE(bend.Build());
  const Ductsetyp& design = elbow.design;
  ASSERT_EQ(design.PartCount(), 2 + 5);
  const std::vector<DuctPartyp*> segments = Segments(elbow, bend);
  ASSERT_EQ(segments.size(), 5u);
  // The two far neighbours stayed; the bend runs from one to the other.
  EXPECT_TRUE(design.ArePartsLinked(*design.GetPart(1), *segments.front()));
  EXPECT_TRUE(design.ArePartsLinked(*segments.back(), *design.GetPart(2)));
  EXPECT_NEAR(Distance(segments.front()->GetAxisPoint0(), {-1000, 0, 0}), 0, 1e-9);
  EXPECT_NEAR(Distance(segments.back()->GetAxisPoint2(), {0, 1000, 0}), 0, 1e-9);
}

// At radius 500 the arc begins 500 from the corner, so each 1000-long part keeps 500 and stays in
// the design: 4 + 5 = 9 parts, with a and b still valid indexes.
TEST(LobsterBend, ASmallerRadiusShortensBothPartsAndLinksThemToTheEndSegments) {
  Elbow elbow;
  LobsterTyp bend = elbow.Bend();
  bend.UseMaxRadius = false;
  bend.Radius = 500;
  ASSERT_TRUE(bend.Build());
  const Ductsetyp& design = elbow.design;
  ASSERT_EQ(design.PartCount(), 4 + 5);
  const std::vector<DuctPartyp*> segments = Segments(elbow, bend);
  const DuctPartyp& a = *design.GetDuctPart(elbow.a);
  const DuctPartyp& b = *design.GetDuctPart(elbow.b);
  EXPECT_NEAR(Distance(a.GetAxisPoint0(), a.GetAxisPoint2()), 500, 1e-9);
  EXPECT_NEAR(Distance(b.GetAxisPoint0(), b.GetAxisPoint2()), 500, 1e-9);
  EXPECT_TRUE(design.ArePartsLinked(a, *segments.front()));
  EXPECT_TRUE(design.ArePartsLinked(*segments.back(), b));
  // Shortening moves the corner ends alone; the links at the far ends have to survive it.
  EXPECT_TRUE(design.ArePartsLinked(*design.GetPart(elbow.beforeA), a));
  EXPECT_TRUE(design.ArePartsLinked(b, *design.GetPart(elbow.afterB)));
}

// The angle at the arc centre between two points.
double AngleAt(const TqmXYZArray& centre, const TqmXYZArray& p, const TqmXYZArray& q) {
  // Works in the XY plane and ignores Z. The remainder folds the difference into -pi to pi, so
  // directions of 170 and -170 degrees come out 20 apart, not 340.
  const double a = std::atan2(p[1] - centre[1], p[0] - centre[0]);
  const double b = std::atan2(q[1] - centre[1], q[0] - centre[0]);
  return std::abs(std::remainder(b - a, 2 * kPi));
}

// The pair holds aFromCorner and bFromCorner, in the order of Elbow's first two arguments.
class LobsterBendGeometry : public ::testing::TestWithParam<std::pair<bool, bool>> {};

TEST_P(LobsterBendGeometry, SegmentsTurnByHalfAndWholeStepsWithMitresOnTheCircleOfRadiusROverCosD) {
  Elbow elbow(GetParam().first, GetParam().second);
  LobsterTyp bend = elbow.Bend();
  bend.UseMaxRadius = false;
  bend.Radius = 500;
  ASSERT_TRUE(bend.Build());
  const std::vector<DuctPartyp*> segments = Segments(elbow, bend);
  ASSERT_EQ(segments.size(), 5u);
  // With half ends, five segments share the turn as 1 + 2 + 2 + 2 + 1 = 8 steps, so a step is 90 /
  // 8 = 11.25 degrees.
  const double d = (kPi / 2) / 8;
  // The arc touches A at (-500, 0, 0) and B at (0, 500, 0); the centre is 500 from both, square to
  // each part.
  const TqmXYZArray centre{-500, 500, 0};
  const std::vector<double> turns{d, 2 * d, 2 * d, 2 * d, d};
  double sum = 0;
  EXPECT_NEAR(Distance(segments.front()->GetAxisPoint0(), {-500, 0, 0}), 0, 1e-9);
  for (std::size_t k = 0; k < segments.size(); ++k) {
    const TqmXYZArray start = segments[k]->GetAxisPoint0(), end = segments[k]->GetAxisPoint2();
    EXPECT_NEAR(AngleAt(centre, start, end), turns[k], 1e-9) << k;
    sum += AngleAt(centre, start, end);
    if (k + 1 < segments.size()) {
      // Neighbouring axes touch the circle of radius R and cross outside it, here at 500 / cos
      // 11.25 = about 509.8 from the centre.
      EXPECT_NEAR(Distance(centre, end), 500 / std::cos(d), 1e-9) << k;
      // Compared without a tolerance: two neighbours must hold the very same joint point, not just
      // a close one.
      EXPECT_EQ(segments[k + 1]->GetAxisPoint0(), end);
    }
    if (k > 0 && k + 1 < segments.size()) {
      // An inner segment spans two steps, mitre to mitre, so its middle is R / cos d x cos d = R
      // from the centre. The end segments run from a tangent point to a mitre and are left out.
      const TqmXYZArray middle{(start[0] + end[0]) / 2, (start[1] + end[1]) / 2, (start[2] + end[2]) / 2};
      EXPECT_NEAR(Distance(centre, middle), 500, 1e-9) << k;
    }
  }
  EXPECT_NEAR(sum, kPi / 2, 1e-9);
  EXPECT_NEAR(Distance(centre, segments.back()->GetAxisPoint2()), 500, 1e-9);
  EXPECT_NEAR(Distance(segments.back()->GetAxisPoint2(), {0, 500, 0}), 0, 1e-9);
}

// Either part may run into the corner or out of it.
INSTANTIATE_TEST_SUITE_P(Directions, LobsterBendGeometry,
                         ::testing::Values(std::pair{false, true}, std::pair{true, true}, std::pair{false, false},
                                           std::pair{true, false}));

// Although radius 500 would leave half of each part, the end segments take over those straight
// lengths, so A and B go and just the two neighbours remain beside the seven segments.
TEST(LobsterBend, WithoutHalfEndsSevenSegmentsReachTheFormerFarEnds) {
  Elbow elbow;
  LobsterTyp bend = elbow.Bend();
  bend.UseMaxRadius = false;
  bend.Radius = 500;
  bend.HalfEnds = false;
  ASSERT_TRUE(bend.Build());
  const std::vector<DuctPartyp*> segments = Segments(elbow, bend);
  ASSERT_EQ(segments.size(), 7u);
  EXPECT_EQ(elbow.design.PartCount(), 2 + 7);
  EXPECT_NEAR(Distance(segments.front()->GetAxisPoint0(), {-1000, 0, 0}), 0, 1e-9);
  EXPECT_NEAR(Distance(segments.back()->GetAxisPoint2(), {0, 1000, 0}), 0, 1e-9);
  EXPECT_TRUE(elbow.design.ArePartsLinked(*elbow.design.GetPart(1), *segments.front()));
  EXPECT_TRUE(elbow.design.ArePartsLinked(*segments.back(), *elbow.design.GetPart(2)));
}

TEST(LobsterBend, StaggeredSeamsTurnEveryEvenSegmentByPi) {
  for (bool staggered : {true, false}) {
    Elbow elbow;
    LobsterTyp bend = elbow.Bend();
    bend.Staggered = staggered;
    bend.SeamAngle = 0.25;
    ASSERT_TRUE(bend.Build());
    const std::vector<DuctPartyp*> segments = Segments(elbow, bend);
    for (std::size_t k = 0; k < segments.size(); ++k) {
      // Segments are counted from 1 for the stagger, so k = 1 and k = 3 are the turned ones, at
      // 0.25 + pi.
      const bool even = (k + 1) % 2 == 0;
      EXPECT_NEAR(segments[k]->GetAxisAngle(), 0.25 + (staggered && even ? kPi : 0), 1e-12) << k;
    }
  }
}

TEST(LobsterBend, EqualEndsGiveNoTaperAndEveryRoundSegmentWeldsAndUnfolds) {
  Elbow elbow;
  LobsterTyp bend = elbow.Bend();
  bend.UseMaxRadius = false;
  bend.Radius = 500;
  ASSERT_TRUE(bend.Build());
  // Welding has to come first: the loop asks each segment for its welded state and its pattern
  // pieces.
  elbow.design.WeldAll();
  for (DuctPartyp* segment : Segments(elbow, bend)) {
    EXPECT_EQ(segment->Diameter(0), 300);
    EXPECT_EQ(segment->Diameter(1), 300);
    EXPECT_EQ(segment->GetConduit().SectionKind(), static_cast<std::uint8_t>(TklSectionKind::Cylinder));
    ASSERT_TRUE(segment->IsWelded());
    EXPECT_EQ(segment->PatternPieceCount(), 1);
  }
}

TEST(LobsterBend, DifferentEndsTaperBetweenStraightEndSegments) {
  Elbow elbow(false, true, 200);
  LobsterTyp bend = elbow.Bend();
  ASSERT_TRUE(bend.Build());
  const std::vector<DuctPartyp*> segments = Segments(elbow, bend);
  EXPECT_EQ(segments.front()->Diameter(0), 300);
  EXPECT_EQ(segments.front()->Diameter(1), 300);
  EXPECT_EQ(segments.back()->Diameter(0), 200);
  EXPECT_EQ(segments.back()->Diameter(1), 200);
  // Skips the first and last segments, which stay straight at 300 and 200; the whole change is
  // spread over the three between them, each narrowing from A towards B.
  for (std::size_t k = 1; k + 1 < segments.size(); ++k) {
    EXPECT_GT(segments[k]->Diameter(0), segments[k]->Diameter(1)) << k;
    EXPECT_EQ(segments[k]->GetConduit().SectionKind(), static_cast<std::uint8_t>(TklSectionKind::Cone)) << k;
  }
}

TEST(LobsterBend, PartsInLineOrNotLinkedGiveNoBendAndLeaveTheDesign) {
  Ductsetyp design;
  const int a = design.AddPart(WeldFixturePart({-1000, 0, 0}, {0, 0, 0}, 300));
  const int b = design.AddPart(WeldFixturePart({0, 0, 0}, {1000, 0, 0}, 300));
  LobsterTyp bend;
  bend.SetDesign(&design);
  bend.PartA = a;
  bend.PartB = b;
  EXPECT_FALSE(bend.CanCreate());  // not linked
  // The same two parts are asked again once linked, so the second refusal comes from their
  // direction and no longer from the missing link.
  ASSERT_FALSE(design.LinkPartEnds(a, true, b, false));
  EXPECT_FALSE(bend.CanCreate());  // in line: no angle to divide
  EXPECT_FALSE(bend.Build());
  EXPECT_EQ(design.PartCount(), 2);
  EXPECT_EQ(design.GetDuctPart(a)->GetAxisPoint2(), (TqmXYZArray{0, 0, 0}));
  EXPECT_TRUE(design.ArePartIndexesLinked(a, b));
}

TEST(LobsterBend, TheDesignManagersProbeAnswersForTwoLinkedParts) {
  const TklDuctDesignManager::LobsterProbe probe = TklDuctDesignManager::GetLobsterProbe();
  ASSERT_NE(probe, nullptr);
  Elbow elbow;
  EXPECT_TRUE(probe(elbow.design, *elbow.design.GetDuctPart(elbow.a), *elbow.design.GetDuctPart(elbow.b)));
  // beforeA and b both lie in the design but share no link, so the probe has to say no.
  EXPECT_FALSE(probe(elbow.design, *elbow.design.GetDuctPart(elbow.beforeA), *elbow.design.GetDuctPart(elbow.b)));
  EXPECT_EQ(elbow.design.PartCount(), 4);  // asking changes nothing
}

}  // namespace lobster_bend_test

namespace lobster_part_test {

using lobster_bend_test::Elbow;

TEST(LobsterPart, ThePreviewIsBuiltIntoACloneAndOkBuildsItIntoTheDesign) {
  Elbow elbow;
  LobsterPartyp part;
  part.SetDuctDesign(&elbow.design);
  part.SetPartB(elbow.design.GetDuctPart(elbow.b));
  part.SetPartA(elbow.design.GetDuctPart(elbow.a));
  ASSERT_TRUE(part.CanCreate());
  ASSERT_NE(part.GetGenerated(), nullptr);
  EXPECT_EQ(part.GetGenerated()->PartCount(), 2 + 5);
  EXPECT_EQ(elbow.design.PartCount(), 4);  // the design waits for OK
  EXPECT_TRUE(part.MatchesDesignClass(typeid(Ductsetyp)));
  // Changing the count alone leaves the preview as it is; Regenerate builds it anew from the
  // untouched design, which gives 2 + 3 parts and not segments added to the earlier five.
  part.Bend().Segments = 3;
  ASSERT_TRUE(part.Regenerate());
  EXPECT_EQ(part.GetGenerated()->PartCount(), 2 + 3);
  ASSERT_TRUE(part.PassDefinition());
  EXPECT_EQ(elbow.design.PartCount(), 2 + 3);
}

TEST(LobsterPart, PartsThatCannotBendPreviewAnUnchangedCopyAndOkAppliesNothing) {
  Elbow elbow;
  LobsterPartyp part;
  part.SetDuctDesign(&elbow.design);
  // Part A's neighbour is not linked to part B.
  part.SetPartB(elbow.design.GetDuctPart(elbow.b));
  part.SetPartA(elbow.design.GetDuctPart(elbow.beforeA));
  EXPECT_FALSE(part.CanCreate());
  ASSERT_NE(part.GetGenerated(), nullptr);
  EXPECT_EQ(part.GetGenerated()->PartCount(), 4);
  // The result is not checked here; what counts is that the design keeps its four parts and the
  // link at the corner.
  part.PassDefinition();
  EXPECT_EQ(elbow.design.PartCount(), 4);
  EXPECT_TRUE(elbow.design.ArePartIndexesLinked(elbow.a, elbow.b));
}

}  // namespace lobster_part_test
