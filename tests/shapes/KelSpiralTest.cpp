/*
 * Compares a spiral duct chain with stations worked out by hand. The default spiral turns 270
 * degrees in 11 pieces while its radius falls from 500 to 400 and its height from 1200 to 0. Edits
 * go through the displayed dimensions and build the chain again, or beep and keep the old values.
 * Other tests cover inch designs, welding and unfolding.
 */
#include "shapes/KelSpiral.h"

#include "ShapeTestSupport.h"
#include "engine/KestConduit.h"
#include "engine/KestDuct.h"
#include "engine/KestPattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kSpiralTestDegree = std::numbers::pi / 180;

ShapeDimensions SpiralDimensions(SpiralAssemblytyp& design) {
  // The design is captured by reference. Tests call this anew for each edit, so each edit works on
  // freshly drawn dimensions.
  return ShapeDimensions([&design](TklCADStream& stream) { design.DrawDimensions(stream); });
}

TEST(Spiral, HalfEndsTouchTheSpiralAtThePiecesMiddles) {
  SpiralAssemblytyp design;
  Ductsetyp& ducts = design.DuctDesign();
  ASSERT_EQ(ducts.PartCount(), 11);
  const DuctPartyp* first = ducts.GetDuctPart(1);
  ExpectShapePoint(first->StartPointRec(), 500, 0, 1200);
  // Half ends give the first and last piece half a step each, so 11 pieces cover 10 steps of 27
  // degrees. Half a step in, the radius is 500 - 5 = 495 and the height 1200 - 60 = 1140. Dividing
  // by cos 13.5 moves the corner out to about 509.1, so that the pieces touch the spiral instead
  // of cutting inside it.
  const double r = 495 / std::cos(13.5 * kSpiralTestDegree);
  ExpectShapePoint(first->FinishPointRec(), r * std::cos(13.5 * kSpiralTestDegree),
                    r * std::sin(13.5 * kSpiralTestDegree), 1140);
  // Step 27 degrees: the second piece ends at 13.5 + 27.
  const TqmPointRec second = ducts.GetDuctPart(2)->FinishPointRec();
  EXPECT_NEAR(std::atan2(second.Y, second.X) / kSpiralTestDegree, 40.5, 1e-9);
  // Each piece is linked and tapers from the diameter before it.
  for (int i = 1; i <= 11; ++i) {
    SCOPED_TRACE(i);
    const DuctPartyp* part = ducts.GetDuctPart(i);
    EXPECT_EQ(part->GetConduit().SectionKind(), static_cast<std::uint8_t>(TklSectionKind::Cone));
    if (i > 1) {
      EXPECT_TRUE(ducts.ArePartIndexesLinked(i - 1, i));
    }
  }
  // At 270 degrees the end radius of 400 points along -Y, on the floor.
  ExpectShapePoint(ducts.GetDuctPart(11)->FinishPointRec(), 0, -400, 0);
}

TEST(Spiral, FullEndsClockwiseAndSegmentLimits) {
  SpiralAssemblytyp design;
  ShapeBeepScope beeps;
  // With full ends the 11 pieces are equal, 270 / 11 degrees each.
  SpiralDimensions(design).Edit("End-Type", 1);
  Ductsetyp& ducts = design.DuctDesign();
  ASSERT_EQ(ducts.PartCount(), 11);
  // Twelve stations on the spiral, the last at 270 degrees, radius 400, on
  // the floor.
  ExpectShapePoint(ducts.GetDuctPart(11)->FinishPointRec(), 0, -400, 0);
  // Copied by value, because the next edit builds the chain again. Turning the other way mirrors
  // the point in Y and leaves X and Z.
  const TqmPointRec anticlockwise = ducts.GetDuctPart(1)->FinishPointRec();
  SpiralDimensions(design).Edit("Turn-Direction", 1);
  ExpectShapePoint(design.DuctDesign().GetDuctPart(1)->FinishPointRec(), anticlockwise.X, -anticlockwise.Y,
                    anticlockwise.Z);
  EXPECT_EQ(beeps.Beeps(), 0);
  SpiralDimensions(design).Edit("Segments", 2);
  EXPECT_EQ(beeps.Beeps(), 1);
  EXPECT_EQ(design.DuctDesign().PartCount(), 11);
  // Three is the smallest number of segments accepted.
  SpiralDimensions(design).Edit("Segments", 3);
  EXPECT_EQ(design.DuctDesign().PartCount(), 3);
  for (const char* name : {"Start-Dia", "Top-Radius", "Turn-Angle"}) {
    SpiralDimensions(design).Edit(name, 0);
  }
  // One beep from the two segments and one from each of the three zeros.
  EXPECT_EQ(beeps.Beeps(), 4);
  // Half ends with two pieces of a full turn each would divide by cos 90.
  SpiralDimensions(design).Edit("Turn-Angle", 4 * std::numbers::pi);
  SpiralDimensions(design).Edit("End-Type", 0);
  EXPECT_EQ(beeps.Beeps(), 5);
  // The change of end type was refused, so the generator still has full ends.
  EXPECT_EQ(design.Generator().Value(TklSpiralSplineGenerator::EndTypeParameter), 1);
}

TEST(Spiral, AnInchDesignHasTheMillimetreDefaultsConverted) {
  // Must be in force before the design is built, since that is when the defaults are converted.
  InchDesignScope inches;
  SpiralAssemblytyp design;
  EXPECT_NEAR(design.DuctDesign().GetDuctPart(1)->StartPointRec().Z, 1200 / 25.4, 1e-9);
  // The same height as a written-out figure, so that the check does not rest on the formula alone.
  EXPECT_NEAR(design.DuctDesign().GetDuctPart(1)->StartPointRec().Z, 47.2441, 1e-4);
  EXPECT_NEAR(design.DuctDesign().GetDuctPart(1)->StartDiameter(), 800 / 25.4, 1e-9);
}

TEST(Spiral, TheChainWeldsAndUnfolds) {
  SpiralAssemblytyp design;
  Ductsetyp& ducts = design.DuctDesign();
  ducts.WeldAll();
  for (int i = 1; i <= ducts.PartCount(); ++i) EXPECT_TRUE(ducts.GetDuctPart(i)->IsWelded()) << i;
  std::unique_ptr<LayoutAssemblytyp> layout = LayoutAssemblytyp::CreateFromDesign(design);
  // Each piece gives at least one pattern part; the count is left open upwards because a piece may
  // be cut into several.
  EXPECT_GE(layout->PartCount(), 11);
}

}  // namespace
