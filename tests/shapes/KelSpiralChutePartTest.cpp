/*
 * Tests a spiral chute design, which shows a single part but generates a separate chain of linked
 * round ducts. An edit passes from the displayed dimensions to the generator, which either builds
 * the chain again or refuses with a beep and leaves everything alone. The tests fetch the chain
 * through Generated() after an accepted edit, because the former chain may have been replaced.
 */
#include "shapes/KelSpiralChutePart.h"

#include "ShapeTestSupport.h"
#include "engine/KestConduit.h"
#include "engine/KestDuct.h"
#include "foundation/KelMath.h"
#include "shapes/HqdChute.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ShapeDimensions SpiralChuteDimensions(SpiralChuteAssemblytyp& design) {
  // The design is captured by reference and must outlive the dimensions returned.
  return ShapeDimensions([&design](TklCADStream& stream) { design.DrawDimensions(stream); });
}

}  // namespace

// The design stands as one part for a chain of linked round parts, each of
// which welds.
TEST(SpiralChutePart, TheDesignIsOnePartForAChainOfRoundPartsThatWeld) {
  SpiralChuteAssemblytyp design;
  ASSERT_EQ(design.PartCount(), 1);
  EXPECT_EQ(design.GetPart(1)->GetName(), "Spiral Chute");
  EXPECT_TRUE(design.MatchesDesignClass(typeid(Ductsetyp)));
  Ductsetyp* chain = design.Generated();
  ASSERT_NE(chain, nullptr);
  ASSERT_EQ(chain->PartCount(), 19);
  // Welding comes first, since the loop asks each part whether it is welded.
  chain->WeldAll();
  for (int i = 1; i <= 19; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(chain->GetDuctPart(i)->GetConduit().SectionKind(), static_cast<std::uint8_t>(TklSectionKind::Cylinder));
    EXPECT_TRUE(chain->GetDuctPart(i)->IsWelded());
    // The first part has no part before it, so 19 parts have 18 links.
    if (i > 1) {
      EXPECT_TRUE(chain->ArePartIndexesLinked(i - 1, i));
    }
  }
}

// The dimensions follow the drop type; an edit builds the chain again.
TEST(SpiralChutePart, EveryDimensionEditRebuildsTheChain) {
  SpiralChuteAssemblytyp design;
  {
    ShapeDimensions dimensions = SpiralChuteDimensions(design);
    EXPECT_EQ(dimensions.Paths(),
              (std::vector<std::string>{"Diameter", "Flats Radius", "Turn Angle", "Segments", "Drop Type",
                                        "Start Incline", "Mid Incline", "Finish Incline"}));
    dimensions.Edit("Segments", 10);
    EXPECT_EQ(design.Generated()->PartCount(), 10);
    dimensions.Edit("Diameter", 300);
    EXPECT_EQ(design.Generated()->GetDuctPart(1)->StartDiameter(), 300);
    // Drop type 0 describes the drop by a distance, so the three inclines give way to one
    // dimension.
    dimensions.Edit("Drop Type", 0);
  }
  // Drawn afresh, because the set above lists the dimensions of the former drop type.
  ShapeDimensions distance = SpiralChuteDimensions(design);
  EXPECT_EQ(distance.Paths(), (std::vector<std::string>{"Diameter", "Flats Radius", "Turn Angle", "Segments",
                                                         "Drop Type", "Drop Distance"}));
  distance.Edit("Drop Distance", 1000);
  const TqmPointRec top = design.Generated()->GetDuctPart(1)->StartPointRec();
  // The chain starts at the height of the whole drop.
  EXPECT_NEAR(top.Z, 1000, 1e-9);
}

// Fewer than two segments and an incline without a tangent are refused
// with the beep; the chain stays as it was.
TEST(SpiralChutePart, EditsWithoutAStepOrATangentBeepAndChangeNothing) {
  SpiralChuteAssemblytyp design;
  ShapeDimensions dimensions = SpiralChuteDimensions(design);
  ShapeBeepScope beeps;
  // Kept to show that a refused edit does not even build an equal chain again.
  Ductsetyp* chain = design.Generated();
  dimensions.Edit("Segments", 1);
  dimensions.Edit("Segments", 0);
  // The tangent of 90 degrees has no finite value. 135 degrees has one, but lies beyond the
  // vertical and is refused as well.
  dimensions.Edit("Mid Incline", DegreesToRadians(90));
  dimensions.Edit("Start Incline", DegreesToRadians(135));
  EXPECT_EQ(beeps.Beeps(), 4);
  EXPECT_EQ(design.Generated(), chain);
  EXPECT_EQ(design.Generated()->PartCount(), 19);
  EXPECT_EQ(design.Generator().Pieces(), 19);
  // Whether two segments are enough depends on the turn angle: at the default turn the edit beeps,
  // and after the turn is cut to 90 degrees the same edit passes. The order of these three edits
  // therefore matters.
  dimensions.Edit("Segments", 2);
  EXPECT_EQ(beeps.Beeps(), 5);
  dimensions.Edit("Turn Angle", DegreesToRadians(90));
  dimensions.Edit("Segments", 2);
  EXPECT_EQ(beeps.Beeps(), 5);
  EXPECT_EQ(design.Generated()->PartCount(), 2);
}
