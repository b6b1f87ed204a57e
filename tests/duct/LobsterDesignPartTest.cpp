/*
 * Checks a bend that needs no existing ducts: LobsterDesignPartyp makes its own two end parts from
 * an angle, a radius and two diameters, and generates a segmented bend from them. OwnDesign gives
 * the two parts and Generated the segments, so the tests can follow a parameter through both
 * stages. Parameters are changed either through ShapeDimensions, where an edit rebuilds at once or
 * is refused with a beep, or by assigning fields and then calling Regenerate.
 */
#include "../shapes/ShapeTestSupport.h"
#include "engine/KestDuct.h"
#include "shapes/KelLobsterDesignPart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace lobster_design_part_test {

constexpr double kPi = std::numbers::pi;

double Apart(const TqmXYZArray& a, const TqmXYZArray& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// The bend's generated design, every part a duct part.
const Ductsetyp& Generated(const LobsterDesignPartyp& part) {
  // GetGenerated hands back a more general design type, hence the cast. The design stays the
  // bend's, so the tests fetch it again after changing a parameter.
  const auto* design = dynamic_cast<const Ductsetyp*>(part.GetGenerated());
  EXPECT_NE(design, nullptr);
  return *design;
}

TEST(LobsterDesignPart, TheDefaultBendTurnsNinetyDegreesAtRadius150Between75And150MillimetreEnds) {
  LobsterDesignPartyp bend;
  EXPECT_NEAR(bend.BendAngle, kPi / 2, 1e-15);
  EXPECT_NEAR(bend.Bend().Radius, 150.0, 1e-12);
  EXPECT_EQ(bend.End1Diameter, 75.0);
  EXPECT_EQ(bend.End2Diameter, 150.0);
  // The two end parts meet at the origin, each tan 45 x 150 long, round.
  const Ductsetyp& own = *bend.OwnDesign();
  ASSERT_EQ(own.PartCount(), 2);
  EXPECT_TRUE(own.ArePartIndexesLinked(1, 2));
  EXPECT_NEAR(Apart(own.GetDuctPart(1)->GetAxisPoint2(), {150, 0, 0}), 0, 1e-9);
  EXPECT_NEAR(Apart(own.GetDuctPart(2)->GetAxisPoint2(), {0, 150, 0}), 0, 1e-9);
  for (int i : {1, 2}) {
    EXPECT_TRUE(own.GetDuctPart(i)->HasSection()) << i;
    // Both parts are drawn away from the corner, so end 0 of each is at the origin and end 1 is
    // where the arc begins.
    EXPECT_NEAR(Apart(own.GetDuctPart(i)->GetAxisPoint0(), {0, 0, 0}), 0, 1e-12) << i;
  }
  EXPECT_EQ(own.GetDuctPart(1)->Diameter(0), 75.0);
  EXPECT_EQ(own.GetDuctPart(2)->Diameter(1), 150.0);

  // The bend uses both parts whole: five round segments from (150, 0, 0) to
  // (0, 150, 0), their mitres R / cos(M / 8) from the arc centre.
  const Ductsetyp& generated = Generated(bend);
  // Nothing is left of the two end parts and they have no neighbours, so the segments are the
  // whole design and carry indexes 1 to 5.
  ASSERT_EQ(generated.PartCount(), 5);
  const TqmXYZArray centre{150, 150, 0};
  // M is the bend angle, so M / 8 is 11.25 degrees here and the mitres lie about 152.94 from the
  // centre.
  const double mitre = 150 / std::cos(kPi / 16);
  for (int i = 1; i <= 5; ++i) {
    const DuctPartyp& segment = *generated.GetDuctPart(i);
    EXPECT_TRUE(segment.HasSection()) << i;
    // Segment 1 begins on the arc itself, at 150 from the centre, and not at a mitre.
    if (i > 1) {
      EXPECT_NEAR(Apart(segment.GetAxisPoint0(), centre), mitre, 1e-9) << i;
    }
    if (i < 5) {
      EXPECT_TRUE(generated.ArePartIndexesLinked(i, i + 1)) << i;
    }
  }
  EXPECT_NEAR(Apart(generated.GetDuctPart(1)->GetAxisPoint0(), {150, 0, 0}), 0, 1e-9);
  EXPECT_NEAR(Apart(generated.GetDuctPart(5)->GetAxisPoint2(), {0, 150, 0}), 0, 1e-9);
  // Straight ends keep each end's diameter.
  EXPECT_NEAR(generated.GetDuctPart(1)->Diameter(0), 75, 1e-9);
  EXPECT_NEAR(generated.GetDuctPart(1)->Diameter(1), 75, 1e-9);
  EXPECT_NEAR(generated.GetDuctPart(5)->Diameter(0), 150, 1e-9);
  EXPECT_NEAR(generated.GetDuctPart(5)->Diameter(1), 150, 1e-9);
}

TEST(LobsterDesignPart, EverySegmentOfTheTaperedDefaultBendWeldsAndUnfolds) {
  LobsterDesignPartyp bend;
  auto* generated = dynamic_cast<Ductsetyp*>(bend.GetGenerated());
  ASSERT_NE(generated, nullptr);
  ASSERT_EQ(generated->PartCount(), 5);
  generated->WeldAll();
  for (int i = 1; i <= 5; ++i) {
    // Stops at the first segment that is not welded, before its pattern pieces are counted.
    ASSERT_TRUE(generated->GetDuctPart(i)->IsWelded()) << i;
    EXPECT_EQ(generated->GetDuctPart(i)->PatternPieceCount(), 1) << i;
  }
  // The taper runs between the straight end segments.
  for (int i = 2; i <= 4; ++i) {
    EXPECT_LT(generated->GetDuctPart(i)->Diameter(0), generated->GetDuctPart(i)->Diameter(1)) << i;
  }
}

TEST(LobsterDesignPart, InInchesTheMillimetreDefaultsAreScaled) {
  // Must be declared before the bend, whose constructor sets the defaults: radius 150 becomes 150
  // / 25.4 = about 5.906.
  InchDesignScope inches;
  LobsterDesignPartyp bend;
  EXPECT_NEAR(bend.End1Diameter, 75 / 25.4, 1e-12);
  EXPECT_NEAR(bend.End2Diameter, 150 / 25.4, 1e-12);
  EXPECT_NEAR(bend.Bend().Radius, 150 / 25.4, 1e-12);
  const Ductsetyp& generated = Generated(bend);
  ASSERT_EQ(generated.PartCount(), 5);
  EXPECT_NEAR(Apart(generated.GetDuctPart(1)->GetAxisPoint0(), {150 / 25.4, 0, 0}), 0, 1e-9);
  EXPECT_NEAR(Apart(generated.GetDuctPart(5)->GetAxisPoint2(), {0, 150 / 25.4, 0}), 0, 1e-9);
}

TEST(LobsterDesignPart, UseMaxRadiusIsAParameterOnlyWhenOffered) {
  for (bool offered : {false, true}) {
    LobsterDesignPartyp bend(offered);
    const ShapeDimensions dimensions(bend);
    std::vector<std::string> expected{"Segments",       "Half Ends",      "Straight Ends", "Bend Angle", "Radius",
                                      "End-1 Diameter", "End-2 Diameter", "Seam Angle",    "Staggered"};
    // The order of the parameters is checked too: the extra one belongs after Straight Ends and
    // before Bend Angle.
    if (offered) expected.insert(expected.begin() + 3, "Use Max Radius");
    EXPECT_EQ(dimensions.Paths(), expected) << offered;
  }
}

TEST(LobsterDesignPart, AnEditedBendAngleRebuildsThePartsAndTheBend) {
  LobsterDesignPartyp bend;
  const ShapeDimensions dimensions(bend);
  // One edit has to refresh both stages; no Regenerate is called before the checks.
  dimensions.Edit("Bend Angle", kPi / 3);
  EXPECT_NEAR(bend.BendAngle, kPi / 3, 1e-15);
  // Part 2 leaves the corner at 180 - 60 degrees, tan 30 x 150 long.
  const double tangent = std::tan(kPi / 6) * 150;
  // The tangent length is about 86.60, so part 2 ends near (-43.30, 75, 0).
  const TqmXYZArray end{tangent * std::cos(2 * kPi / 3), tangent * std::sin(2 * kPi / 3), 0};
  EXPECT_NEAR(Apart(bend.OwnDesign()->GetDuctPart(2)->GetAxisPoint2(), end), 0, 1e-9);
  const Ductsetyp& generated = Generated(bend);
  ASSERT_EQ(generated.PartCount(), 5);
  EXPECT_NEAR(Apart(generated.GetDuctPart(5)->GetAxisPoint2(), end), 0, 1e-9);
}

TEST(LobsterDesignPart, ARefusedEditBeepsAndKeepsTheValue) {
  struct Row {
    const char* name;
    double value;
  };
  // Both ends of the angle's range are excluded: at 0 there is no turn to divide, and at pi the
  // tangent length tan(M / 2) x R has no finite value.
  for (const Row& row : {Row{"Bend Angle", kPi}, Row{"Bend Angle", 0}, Row{"End-1 Diameter", 0},
                         Row{"End-2 Diameter", -10}}) {
    ShapeBeepScope beeps;
    LobsterDesignPartyp bend;
    const ShapeDimensions dimensions(bend);
    dimensions.Edit(row.name, row.value);
    EXPECT_EQ(beeps.Beeps(), 1) << row.name << " " << row.value;
    EXPECT_NEAR(bend.BendAngle, kPi / 2, 1e-15);
    EXPECT_EQ(bend.End1Diameter, 75.0);
    EXPECT_EQ(bend.End2Diameter, 150.0);
    // The bend generated before the refused edit must still be there, not an empty design.
    EXPECT_EQ(Generated(bend).PartCount(), 5);
  }
}

TEST(LobsterDesignPart, ACloneKeepsTheParametersAndBuildsTheSameBend) {
  LobsterDesignPartyp bend(true);
  bend.End2Diameter = 100;
  bend.Bend().Segments = 3;
  // Assigned fields do not pass through a dimension edit, so the bend is rebuilt by hand before it
  // is cloned.
  ASSERT_TRUE(bend.Regenerate());
  const auto clone = bend.Clone();
  auto* copy = dynamic_cast<LobsterDesignPartyp*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->End2Diameter, 100.0);
  EXPECT_EQ(copy->Bend().Segments, 3);
  // The copy must hold a built bend as well as the copied values: three segments, the last ending
  // at diameter 100.
  ASSERT_EQ(Generated(*copy).PartCount(), 3);
  EXPECT_NEAR(Generated(*copy).GetDuctPart(3)->Diameter(1), 100, 1e-9);
  // Each keeps its own design.
  EXPECT_NE(copy->OwnDesign(), bend.OwnDesign());
}

}  // namespace lobster_design_part_test
