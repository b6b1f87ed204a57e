/*
 * Exercises two branch-pipe designs, a vessel lying along X and a conical feeder standing on the
 * origin, from creation through dimension edits to welding and unfolding. An edit goes through a
 * ShapeDimensions built over the DrawDimensions of the design or of one pipe, and its effect is
 * read back from the pipe records and from the ducts that Generated() returns. The two count
 * differently: Pipe() and PipePart() start at 0, parts start at 1 with the main part first, so
 * Pipe(2) is duct part 4. An inch scope has to exist before the design is created, or the defaults
 * stay millimetres.
 */
#include "shapes/KelFeeder.h"
#include "shapes/KelPressureVessel.h"

#include "ShapeTestSupport.h"
#include "engine/KestBookKinds.h"
#include "engine/KestConduit.h"
#include "engine/KestConstants.h"
#include "engine/KestDuct.h"
#include "engine/KestIntersectRepresent.h"
#include "engine/KestPattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

namespace {

constexpr double kPipesTestDegree = std::numbers::pi / 180;

// The design is captured by reference, so it must outlive the returned object.
ShapeDimensions PipeDesignDimensions(BranchPipeAssemblytyp& design) {
  return ShapeDimensions([&design](TklCADStream& stream) { design.DrawDimensions(stream); });
}

// The generators of a part's welded solid that end on the other part.
int PipesGeneratorsCutBy(const DuctPartyp& part, const CritereonTyp* other) {
  // The addresses serve as identities: a generator reached through several points counts once.
  std::set<const void*> cut;
  for (TklPCKPack* pack = part.Solid()->ResultPacks()->FirstPack(); pack != nullptr; pack = pack->NextPack()) {
    // Packs of another kind are passed over, so their points add nothing to the count.
    if (pack->Kind() != static_cast<std::uint8_t>(LineKind::Plate)) continue;
    for (TklPCTPoint* p = pack->FirstPoint(); p != nullptr; p = p->NextIn(*pack))
      if (p->PagePart() == other) cut.insert(p->Angle());
  }
  return static_cast<int>(cut.size());
}

// Every part welds, each pipe cut where it meets the main part, and the
// design unfolds to the main part's and every pipe's pattern.
void ExpectWeldsAndUnfolds(BranchPipeAssemblytyp& design) {
  Ductsetyp& ducts = design.Generated();
  ducts.WeldAll();
  for (int i = 1; i <= ducts.PartCount(); ++i) {
    SCOPED_TRACE(i);
    // A failed ASSERT returns from this helper, not from the test that called it. Here it ends the
    // loop before the solid of an unwelded part is read.
    ASSERT_TRUE(ducts.GetDuctPart(i)->IsWelded());
    // Part 1 is the main part itself, so cuts against it are looked for from part 2 on.
    if (i > 1) {
      EXPECT_GT(PipesGeneratorsCutBy(*ducts.GetDuctPart(i), design.MainPart()), 0);
    }
  }
  std::unique_ptr<LayoutAssemblytyp> layout = LayoutAssemblytyp::CreateFromDesign(design);
  EXPECT_GE(layout->PartCount(), ducts.PartCount());
}

TEST(PressureVessel, TheDefaultVesselAndItsTwoPipes) {
  std::unique_ptr<PressureVesselAssemblytyp> vessel = PressureVesselAssemblytyp::CreateDefault();
  Ductsetyp& ducts = vessel->Generated();
  ASSERT_EQ(ducts.PartCount(), 3);
  ASSERT_EQ(vessel->PartCount(), 3);
  EXPECT_EQ(vessel->GetPart(1)->GetName(), "Vessel");
  EXPECT_EQ(vessel->GetPart(2)->GetName(), "Pipe-1");
  EXPECT_EQ(vessel->GetPart(3)->GetName(), "Pipe-2");
  ExpectShapePoint(vessel->MainPart()->StartPointRec(), 0, 0, 0);
  ExpectShapePoint(vessel->MainPart()->FinishPointRec(), 600, 0, 0);
  // Upright at 100, moved sideways by 50; the other turned 30 degrees about
  // the vessel axis through it.
  const DuctPartyp* first = ducts.GetDuctPart(2);
  // The expected Y is the start's own, which shows the pipe upright whichever side the offset goes
  // to; the next check fixes its size at 50 and leaves the sign open.
  ExpectShapePoint(first->FinishPointRec(), 100, first->StartPointRec().Y, 90);
  EXPECT_NEAR(std::abs(first->StartPointRec().Y), 50, 1e-9);
  const DuctPartyp* second = ducts.GetDuctPart(3);
  ExpectShapePoint(second->StartPointRec(), 200, 0, 0);
  // The turn tips the pipe towards -Y: its end lies at Y = -90 × sin 30° = -45 and Z = 90 × cos
  // 30° = 77.94.
  ExpectShapePoint(second->FinishPointRec(), 200, -90 * std::sin(30 * kPipesTestDegree),
                   90 * std::cos(30 * kPipesTestDegree));
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(ducts.GetDuctPart(i)->HasSection()) << i;
  EXPECT_EQ(second->StartDiameter(), 50);
  ExpectWeldsAndUnfolds(*vessel);
}

TEST(PressureVessel, AddedPipesCopyTheLastOneSpacingFurtherOnInEitherUnit) {
  for (const bool inches : {false, true}) {
    SCOPED_TRACE(inches);
    // Declared ahead of the vessel, so the unit is set when the defaults are made and is given
    // back only after the vessel is gone, at the end of each pass.
    std::unique_ptr<InchDesignScope> unit = inches ? std::make_unique<InchDesignScope>() : nullptr;
    const double mm = inches ? 1 / 25.4 : 1;
    std::unique_ptr<PressureVesselAssemblytyp> vessel = PressureVesselAssemblytyp::CreateDefault();
    PipeDesignDimensions(*vessel).Edit("Pipes", 3);
    ASSERT_EQ(vessel->PipeCount(), 3);
    // The last default pipe stands at 200, so its copy comes 60 further on, at 260 mm or 10.236
    // inches. The rotation is an angle and is copied without conversion.
    EXPECT_NEAR(vessel->Pipe(2)->Distance, 260 * mm, 1e-9);
    EXPECT_NEAR(vessel->Pipe(2)->Rotation, 30 * kPipesTestDegree, 1e-12);
    EXPECT_NEAR(vessel->Generated().GetDuctPart(4)->StartPointRec().X, 260 * mm, 1e-9);
    EXPECT_EQ(vessel->PipePartCount(), 3);
    PipeDesignDimensions(*vessel).Edit("Pipes", 1);
    EXPECT_EQ(vessel->PipeCount(), 1);
    EXPECT_EQ(vessel->PartCount(), 2);
    EXPECT_EQ(vessel->Generated().PartCount(), 2);
  }
}

TEST(PressureVessel, AFirstPipeOnAnEmptyVesselAndTheOffsetAxis) {
  PressureVesselAssemblytyp vessel(600, 150);
  ShapeBeepScope beeps;
  PipeDesignDimensions(vessel).Edit("Pipes", 1);
  ASSERT_EQ(vessel.PipeCount(), 1);
  // There is no pipe to copy here, so the values come from elsewhere: 37.5 is a quarter and 112.5
  // three quarters of the vessel's 150.
  EXPECT_EQ(vessel.Pipe(0)->Diameter, 37.5);
  EXPECT_EQ(vessel.Pipe(0)->Length, 112.5);
  EXPECT_EQ(vessel.Pipe(0)->Distance, 60);
  // Offset 0: the pipe's axis passes through the vessel's.
  const DuctPartyp* pipe = vessel.Generated().GetDuctPart(2);
  ExpectShapePoint(pipe->StartPointRec(), 60, 0, 0);
  ExpectShapePoint(pipe->FinishPointRec(), 60, 0, 112.5);
  // A pipe's values are edited through its part.
  ShapeDimensions pipeValues([&vessel](TklCADStream& s) { vessel.PipePart(0)->DrawDimensions(s); });
  EXPECT_EQ(pipeValues.Paths(), (std::vector<std::string>{"Pipe-1/Distance", "Pipe-1/Offset", "Pipe-1/Rotation",
                                                          "Pipe-1/Diameter", "Pipe-1/Length"}));
  pipeValues.Edit("Pipe-1/Distance", 300);
  // The duct is fetched again because the pointer above was taken before the edit; the new
  // distance must reach the generated part as well as the record.
  ExpectShapePoint(vessel.Generated().GetDuctPart(2)->StartPointRec(), 300, 0, 0);
  // Three edits that must be refused, one beep each: a zero diameter, a negative count and a zero
  // length. The values checked below are those from before.
  pipeValues.Edit("Pipe-1/Diameter", 0);
  PipeDesignDimensions(vessel).Edit("Pipes", -1);
  PipeDesignDimensions(vessel).Edit("Length", 0);
  EXPECT_EQ(beeps.Beeps(), 3);
  EXPECT_EQ(vessel.Pipe(0)->Diameter, 37.5);
  EXPECT_EQ(vessel.PipeCount(), 1);
  EXPECT_EQ(vessel.VesselLength(), 600);
}

TEST(Feeder, TheDefaultFeederStandsOnTheOrigin) {
  std::unique_ptr<FeederAssemblytyp> feeder = FeederAssemblytyp::CreateDefault();
  Ductsetyp& ducts = feeder->Generated();
  ASSERT_EQ(ducts.PartCount(), 3);
  EXPECT_EQ(feeder->GetPart(1)->GetName(), "Main");
  const DuctPartyp* main = feeder->MainPart();
  ExpectShapePoint(main->StartPointRec(), 0, 0, 0);
  ExpectShapePoint(main->FinishPointRec(), 0, 0, 300);
  EXPECT_EQ(main->StartDiameter(), 200);
  EXPECT_EQ(main->FinishDiameter(), 350);
  EXPECT_EQ(main->GetConduit().SectionKind(), static_cast<std::uint8_t>(TklSectionKind::Cone));
  // Horizontal branches at the foot, along (cos r, sin r, 0).
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const DuctPartyp* branch = ducts.GetDuctPart(i + 2);
    // The second branch, at 60°, ends at (150 × cos 60°, 150 × sin 60°, 0) = (75, 129.9, 0).
    const double r = i * 60 * kPipesTestDegree;
    ExpectShapePoint(branch->StartPointRec(), 0, 0, 0);
    ExpectShapePoint(branch->FinishPointRec(), 150 * std::cos(r), 150 * std::sin(r), 0);
    EXPECT_EQ(branch->GetConduit().SectionKind(), static_cast<std::uint8_t>(TklSectionKind::Cylinder));
  }
  ExpectWeldsAndUnfolds(*feeder);
}

TEST(Feeder, NewBranchesShareOutTheRestOfTheTurn) {
  std::unique_ptr<FeederAssemblytyp> feeder = FeederAssemblytyp::CreateDefault();
  PipeDesignDimensions(*feeder).Edit("Pipes", 4);
  ASSERT_EQ(feeder->PipeCount(), 4);
  // The last default branch is at 60°, which leaves 300° of the turn. Two new branches cut that
  // into three gaps of 100°, giving 160° and 260°; two gaps would put the last one on top of the
  // first at 360°.
  EXPECT_NEAR(feeder->Pipe(2)->Rotation, 160 * kPipesTestDegree, 1e-12);
  EXPECT_NEAR(feeder->Pipe(3)->Rotation, 260 * kPipesTestDegree, 1e-12);
  EXPECT_EQ(feeder->Pipe(3)->Diameter, 100);
  FeederAssemblytyp empty;
  PipeDesignDimensions(empty).Edit("Pipes", 1);
  ASSERT_EQ(empty.PipeCount(), 1);
  // By the same rule a single branch on an empty feeder halves the full turn and lands at 180°.
  EXPECT_NEAR(empty.Pipe(0)->Rotation, std::numbers::pi, 1e-12);
  EXPECT_EQ(empty.Pipe(0)->Diameter, 150);
  EXPECT_EQ(empty.Pipe(0)->Length, 200);
  ShapeDimensions branch([&empty](TklCADStream& s) { empty.PipePart(0)->DrawDimensions(s); });
  // Unlike a vessel's pipe, a feeder branch lists Down-Rotation and has no Offset.
  EXPECT_EQ(branch.Paths(), (std::vector<std::string>{"Pipe-1/Distance", "Pipe-1/Rotation", "Pipe-1/Down-Rotation",
                                                      "Pipe-1/Diameter", "Pipe-1/Length"}));
}

TEST(Feeder, AnInchFeederIsTheMillimetreOneConverted) {
  InchDesignScope inches;
  std::unique_ptr<FeederAssemblytyp> feeder = FeederAssemblytyp::CreateDefault();
  ExpectShapePoint(feeder->MainPart()->FinishPointRec(), 0, 0, 300 / 25.4);
  EXPECT_NEAR(feeder->Pipe(1)->Length, 150 / 25.4, 1e-12);
}

}  // namespace
