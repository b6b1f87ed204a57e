/*
 * Exercises a chute that winds round a vertical axis: a designer holds its values, steps the turn
 * into straight lines across the base or a wall, and develops those lines into flat patterns. A
 * draft and an output increment give two line counts for the same shape, and the expected numbers
 * follow from the default 540 degree turn. The base, the walls and their pattern parts all read
 * one designer, kept alive by a use count. Tests that make parts therefore release the designer
 * from its unique_ptr first, while tests without parts leave it there.
 */
#include "ShapeTestSupport.h"
#include "foundation/KelMath.h"
#include "model/KestAssembly.h"
#include "shapes/KelHelix.h"
#include "shapes/KelTriangulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kHelixPi = std::numbers::pi;

double HelixDistance(const TqmPointRec& a, const TqmPointRec& b) { return a.VectorTo(b).Length(); }

int HelixLineCount(const TklHelixDesigner& designer, bool output) {
  return designer.BuildManager(TklHelixDesigner::kBase, output)->Count();
}

// ---- Stepping the turn.

TEST(Helix, ATurnOfWholeStepsEndsOnItsLastStepOtherwiseOneMoreLineEndsIt) {
  // Lines stand at both ends of the steps, so n steps give n + 1 lines: 36 steps give 37 and 540
  // give 541.
  auto designer = TklHelixDesigner::CreateDefault();
  // 540 degrees: 36 draft steps of 15, 540 output steps of 1.
  EXPECT_EQ(HelixLineCount(*designer, false), 37);
  EXPECT_EQ(HelixLineCount(*designer, true), 541);
  // Steps of 15 reach 90 after six, which makes seven lines from 0 to 90. The remaining 10 degrees
  // are no whole step, so an eighth line closes the turn at 100.
  ASSERT_TRUE(designer->EditParameter(TklHelixDesigner::TurnAngle, DegreesToRadians(100)));
  EXPECT_EQ(HelixLineCount(*designer, false), 8);
  auto manager = designer->BuildManager(TklHelixDesigner::kBase, false);
  // The last line lies at the turn angle: the top of the rise.
  EXPECT_NEAR(manager->Last()->StartPoint().Z, 2800, 1e-9);
  // Item 6 lies at 6 x 15 = 90 degrees, so it has climbed 90/100 of the rise, to 2520. The short
  // last step must not shift the lines before it.
  EXPECT_NEAR(manager->Item(6)->StartPoint().Z, 2800 * 90.0 / 100, 1e-9);
  // The first and last lines are no exception: stepping marks no line of the base as a boundary or
  // a radial.
  for (int i = 0; i < manager->Count(); ++i) EXPECT_EQ(manager->Item(i)->Kind(), kRadialKindIntermediate);
}

// Coils are another view of the turn angle, not a value of their own: 540 / 360 reads as 1.5, and
// writing 2 stores 720 degrees. That is 48 draft steps and so 49 lines.
TEST(Helix, CoilsOfTwoMakeATurnOfFourPi) {
  auto designer = TklHelixDesigner::CreateDefault();
  EXPECT_DOUBLE_EQ(designer->Value(TklHelixDesigner::Coils), 1.5);
  ASSERT_TRUE(designer->EditParameter(TklHelixDesigner::Coils, 2));
  EXPECT_DOUBLE_EQ(designer->Value(TklHelixDesigner::TurnAngle), 4 * kHelixPi);
  EXPECT_EQ(HelixLineCount(*designer, false), 49);
}

// Increments of 0 or below would never end the stepping; turns of 0 have
// no lines to step.
TEST(Helix, RefusedEditsKeepTheValue) {
  auto designer = TklHelixDesigner::CreateDefault();
  // Some refused values are positive but would ask for far too many lines: an output increment of
  // 1e-9 radians over 3 pi is more than nine thousand million steps, and 1e9 coils are no better.
  // The last two rows hold a NaN and an infinity, which must not reach the geometry either.
  const std::vector<std::pair<int, double>> refused{
      {TklHelixDesigner::DraftIncrement, 0},    {TklHelixDesigner::DraftIncrement, -0.1},
      {TklHelixDesigner::OutputIncrement, 0},   {TklHelixDesigner::OutputIncrement, 1e-9},
      {TklHelixDesigner::TurnAngle, 0},         {TklHelixDesigner::Coils, 0},
      {TklHelixDesigner::Coils, 1e9},           {TklHelixDesigner::Direction, 2},
      {TklHelixDesigner::Rise, std::nan("")},   {TklHelixDesigner::InnerTopRadius, HUGE_VAL}};
  for (const auto& [parameter, value] : refused) {
    // The value is read anew for each row and compared exactly, since a refused edit may not even
    // round it.
    const double before = designer->Value(parameter);
    EXPECT_FALSE(designer->EditParameter(parameter, value)) << parameter << " " << value;
    EXPECT_EQ(designer->Value(parameter), before) << parameter;
  }
  EXPECT_TRUE(designer->EditParameter(TklHelixDesigner::Direction, 1));
  // A negative turn is accepted although 0 is refused. It steps no lines, so whoever uses a
  // manager must cope with an empty one.
  EXPECT_TRUE(designer->EditParameter(TklHelixDesigner::TurnAngle, -1));
  EXPECT_EQ(HelixLineCount(*designer, false), 0);
}

TEST(Helix, AnEditorEditOfTheTurnToZeroBeepsAndCoilsSetTheTurn) {
  // The part takes over the released designer. The raw pointer kept here is good for as long as
  // the part lives.
  TklHelixDesigner* designer = TklHelixDesigner::CreateDefault().release();
  HelixBasePartyp base(designer);
  ShapeDimensions dimensions(base);
  ShapeBeepScope beeps;
  // Each refused edit beeps once. The turn stays at its default of 3 pi even though two different
  // dimensions tried to make it 0.
  dimensions.Edit("Base/Turn Angle", 0);
  dimensions.Edit("Base/Coils", 0);
  dimensions.Edit("Base/Draft Increment", -1);
  EXPECT_EQ(beeps.Beeps(), 3);
  EXPECT_DOUBLE_EQ(designer->Value(TklHelixDesigner::TurnAngle), 3 * kHelixPi);
  // An accepted edit is silent, so the count stays at 3 while the new coils show up in the turn
  // angle.
  dimensions.Edit("Base/Coils", 2);
  EXPECT_EQ(beeps.Beeps(), 3);
  EXPECT_DOUBLE_EQ(designer->Value(TklHelixDesigner::TurnAngle), 4 * kHelixPi);
}

// ---- Geometry.

TEST(Helix, TheBaseRisesWithTheTurnAndTiltsUpOutwards) {
  auto designer = TklHelixDesigner::CreateDefault();
  const TqmLineRec start = designer->BaseLineAt(0);
  EXPECT_NEAR(start.StartPoint().X, 500, 1e-9);
  EXPECT_NEAR(start.EndPoint().X, 1500, 1e-9);
  // The base is 1500 - 500 = 1000 wide, measured level. Tilted by 30 degrees, its outer edge lies
  // 1000 x tan 30, about 577.35, above the inner one.
  EXPECT_NEAR(start.EndPoint().Z, 1000 * std::tan(DegreesToRadians(30)), 1e-9);
  // Anticlockwise seen from above on the way down: the angle falls as the
  // chute rises.
  const TqmLineRec quarter = designer->BaseLineAt(kHelixPi / 2);
  EXPECT_NEAR(quarter.StartPoint().X, 0, 1e-9);
  EXPECT_NEAR(quarter.StartPoint().Y, -500, 1e-9);
  // A quarter turn is 90 of 540 degrees, a sixth of the way, so the line has climbed 2800 / 6,
  // about 466.67.
  EXPECT_NEAR(quarter.StartPoint().Z, 2800.0 / 6, 1e-9);
  // Changing the direction mirrors the chute: the same angle now gives Y = 500 where it gave -500.
  ASSERT_TRUE(designer->EditParameter(TklHelixDesigner::Direction, TklHelixDesigner::kClockwise));
  EXPECT_NEAR(designer->BaseLineAt(kHelixPi / 2).StartPoint().Y, 500, 1e-9);
  // The walls stand on the base's edges.
  const TqmLineRec inner = designer->LineAt(TklHelixDesigner::kInnerSide, kHelixPi / 2);
  EXPECT_NEAR(HelixDistance(inner.StartPoint(), designer->BaseLineAt(kHelixPi / 2).StartPoint()), 0, 1e-9);
  // The wall height is measured straight up. Measured square to the tilted base, the Z difference
  // would be 250 x cos 30, about 216.5.
  EXPECT_NEAR(inner.EndPoint().Z - inner.StartPoint().Z, 250, 1e-9);
  const TqmLineRec outer = designer->LineAt(TklHelixDesigner::kOuterSide, kHelixPi / 2);
  EXPECT_NEAR(HelixDistance(outer.StartPoint(), designer->BaseLineAt(kHelixPi / 2).EndPoint()), 0, 1e-9);
}

// The inner wall is a cylinder: at the output increment its development is
// a straight strip, 250 wide, whose bottom edge is the inner helix's chord
// polygon, as long as the helix sqrt((500 x 3 pi)^2 + 2800^2).
TEST(Helix, TheDefaultInnerSideDevelopsToAStripAsLongAsItsHelix) {
  auto designer = TklHelixDesigner::CreateDefault();
  ShapePointStream output;
  // The flag on the stream picks the increment: with it the outline has 541 lines, and the draft
  // stream below, which leaves it unset, gets 37.
  output.SetOutputFlag(1);
  designer->DrawFlatOutline(output, TklHelixDesigner::kInnerSide);
  // Both ends of each line are on the outline, 2 x 541 points, and one more brings it back to its
  // start.
  EXPECT_EQ(output.Points.size(), 2u * 541 + 1);
  const auto manager = designer->BuildManager(TklHelixDesigner::kInnerSide, true);
  ASSERT_EQ(manager->FlatCount(), 541);
  double chords = 0;
  double flat = 0;
  // Space lines and flat lines are walked by the same index, which holds because their counts
  // agree. Both sums run over neighbouring bottom points, so a development that keeps lengths
  // makes them equal.
  for (int i = 1; i < manager->Count(); ++i) {
    chords += HelixDistance(manager->Item(i - 1)->StartPoint(), manager->Item(i)->StartPoint());
    flat += HelixDistance(manager->FlatItem(i - 1)->StartPoint(), manager->FlatItem(i)->StartPoint());
    EXPECT_NEAR(manager->FlatItem(i)->Length(), 250, 1e-9);
  }
  // Unrolled, the helix is the hypotenuse of a right triangle with sides 500 x 3 pi = 4712.39 and
  // 2800.
  const double helix = std::hypot(500 * 3 * kHelixPi, 2800);
  EXPECT_NEAR(helix, 5481.48, 0.005);
  EXPECT_NEAR(flat, chords, 1e-6);
  // A chord of 1 degree falls short of its arc by about 1.3e-5 of its length, well inside the 1e-4
  // allowed.
  EXPECT_NEAR(flat / helix, 1, 1e-4);
  // Straight: every bottom point lies on the line from the first to the last.
  const TqmLineRec edge =
      TqmLineRec{}.MakeFromPoints(manager->FlatItem(0)->StartPoint(), manager->LastFlat()->StartPoint());
  // The distance from end to end can equal the sum of the steps only if the bottom edge does not
  // bend.
  EXPECT_NEAR(edge.Length, flat, 1e-6 * flat);
  for (int i = 0; i < manager->FlatCount(); ++i) {
    const TqmPointRec p = manager->FlatItem(i)->StartPoint();
    EXPECT_LT(HelixDistance(p, edge.ProjectPoint(p)), 1e-6) << i;
  }
  // In a draft the same strip has 37 lines.
  ShapePointStream draft;
  designer->DrawFlatOutline(draft, TklHelixDesigner::kInnerSide);
  EXPECT_EQ(draft.Points.size(), 2u * 37 + 1);
}

// ---- The parts.

TEST(Helix, ThePartsShareTheirDesignerUntilTheLastGoes) {
  auto* designer = TklHelixDesigner::CreateDefault().release();
  auto base = std::make_unique<HelixBasePartyp>(designer);
  auto inner = std::make_unique<HelixSidePartyp>(designer, TklHelixDesigner::kInnerSide);
  auto outer = std::make_unique<HelixSidePartyp>(designer, TklHelixDesigner::kOuterSide);
  // Each part adds one use of the designer, whichever kind of part it is.
  EXPECT_EQ(designer->UseCount(), 3);
  EXPECT_EQ(base->GetName(), "Base");
  EXPECT_EQ(inner->GetName(), "Inner Side");
  EXPECT_EQ(outer->GetName(), "Outer Side");
  inner.reset();
  EXPECT_EQ(designer->UseCount(), 2);
  ShapePointStream surface;
  outer->Draw(surface);
  // Neighbouring lines bound one face, so the 37 draft lines give 36. Drawing after the inner side
  // has gone shows that the designer outlived it.
  EXPECT_EQ(surface.Faces, 36);
  EXPECT_TRUE(surface.AllFinite());
  base.reset();
  EXPECT_EQ(outer->Designer()->UseCount(), 1);
  // A copy shares it too.
  auto copy = outer->Create();
  // Create makes a part of the same kind and Assign gives it the content. The use count goes from
  // 1 to 2, so the copy joins the designer instead of cloning it.
  copy->Assign(*outer);
  EXPECT_EQ(designer->UseCount(), 2);
  EXPECT_EQ(copy->GetName(), "Outer Side");
}

TEST(Helix, DimensionsOfEachPartAreItsOwnGroup) {
  auto* designer = TklHelixDesigner::CreateDefault().release();
  HelixBasePartyp base(designer);
  HelixSidePartyp inner(designer, TklHelixDesigner::kInnerSide);
  const std::vector<std::string> baseNames{
      "Base/Inner Top Radius", "Base/Outer Top Radius", "Base/Inner Bottom Radius", "Base/Outer Bottom Radius",
      "Base/Rise",             "Base/Turn Angle",       "Base/Coils",               "Base/Draft Increment",
      "Base/Output Increment", "Base/Tilt",             "Base/Turn-Direction"};
  // The whole vectors are compared, so the order in which the dimensions are listed counts as well
  // as their names.
  EXPECT_EQ(ShapeDimensions(base).Paths(), baseNames);
  ShapeDimensions innerDimensions(inner);
  EXPECT_EQ(innerDimensions.Paths(), (std::vector<std::string>{"Inner Side/Top Height", "Inner Side/Bottom Height"}));
  // The edit goes through the inner side's own group into the shared designer, where the outer
  // height is a separate value and keeps its 250.
  innerDimensions.Edit("Inner Side/Top Height", 400);
  EXPECT_EQ(designer->Value(TklHelixDesigner::InnerTopHeight), 400);
  EXPECT_EQ(designer->Value(TklHelixDesigner::OuterTopHeight), 250);
}

TEST(Helix, ThePatternPartDrawsItsPartsDevelopment) {
  auto* designer = TklHelixDesigner::CreateDefault().release();
  auto side = std::make_unique<HelixSidePartyp>(designer, TklHelixDesigner::kInnerSide);
  std::unique_ptr<Partyp> pattern = side->CreatePatternPart();
  auto* helixPattern = dynamic_cast<HelixPatternPartyp*>(pattern.get());
  ASSERT_NE(helixPattern, nullptr);
  ShapePointStream drawn;
  helixPattern->DrawContent(drawn);
  EXPECT_EQ(drawn.Points.size(), 2u * 37 + 1);
  EXPECT_TRUE(drawn.AllFinite());
  // The pattern outlives its source here. It must then report null and not a pointer to the
  // destroyed part.
  side.reset();
  EXPECT_EQ(helixPattern->PatternSource(), nullptr);
}

// The base of one and a half turns is cut in two at half its turn: no one
// pattern part for it, but one for each piece, each drawing its half of
// the 37 draft lines (the line at 270 degrees in both).
TEST(Helix, TheBasesPatternPartsDrawOnePieceEach) {
  auto* designer = TklHelixDesigner::CreateDefault().release();
  auto base = std::make_unique<HelixBasePartyp>(designer);
  EXPECT_EQ(base->CreatePatternPart(), nullptr);
  Assemblytyp layout;
  base->AddPatternPartsTo(layout);
  ASSERT_EQ(layout.PartCount(), 2);
  // Parts in a layout count from 1 but pieces from 0, hence the i - 1.
  for (int i = 1; i <= 2; ++i) {
    auto* piece = dynamic_cast<HelixPatternPartyp*>(layout.GetPart(i));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->Piece(), i - 1);
    ShapePointStream drawn;
    piece->DrawContent(drawn);
    // Half the turn is 270 / 15 = 18 steps, so 19 lines. Two halves make 38, one more than the 37
    // of the whole, because the line at the cut belongs to both.
    EXPECT_EQ(drawn.Points.size(), 2u * 19 + 1) << i;
    EXPECT_TRUE(drawn.AllFinite());
  }
  // The cut lies on the line at 270 degrees, half the rise up.
  const auto manager = designer->BuildPattern(TklHelixDesigner::kBase, false);
  ASSERT_EQ(manager->PieceCount(), 2);
  EXPECT_NEAR(manager->Item(manager->Pieces()[0].Last)->StartPoint().Z, 1400, 1e-9);
  // A copy of a piece shows the same piece.
  auto copy = layout.GetPart(2)->Create();
  // The second piece is copied on purpose: a copy that lost its piece number and fell back to 0
  // would go unnoticed with the first.
  copy->Assign(*layout.GetPart(2));
  EXPECT_EQ(dynamic_cast<HelixPatternPartyp&>(*copy).Piece(), 1);
}

TEST(Helix, DefaultsAreMillimetresInTheLengthUnitAndAnglesStay) {
  // The inch scope has to be in place before the designer is made, because the defaults take on
  // the length unit at that moment.
  InchDesignScope inches;
  auto designer = TklHelixDesigner::CreateDefault();
  EXPECT_NEAR(designer->Value(TklHelixDesigner::Rise), 110.236, 5e-4);
  EXPECT_DOUBLE_EQ(designer->Value(TklHelixDesigner::Rise), 2800 / 25.4);
  EXPECT_DOUBLE_EQ(designer->Value(TklHelixDesigner::InnerBottomRadius), 500 / 25.4);
  EXPECT_DOUBLE_EQ(designer->Value(TklHelixDesigner::OuterTopRadius), 1500 / 25.4);
  EXPECT_DOUBLE_EQ(designer->Value(TklHelixDesigner::OuterBottomHeight), 250 / 25.4);
  EXPECT_DOUBLE_EQ(designer->Value(TklHelixDesigner::TurnAngle), DegreesToRadians(540));
  EXPECT_DOUBLE_EQ(designer->Value(TklHelixDesigner::Tilt), DegreesToRadians(30));
  EXPECT_DOUBLE_EQ(designer->Value(TklHelixDesigner::OutputIncrement), DegreesToRadians(1));
}

// Three parts share one designer: scaling the design scales it once.
TEST(Helix, ScalingAChuteScalesItsDesignerOnce) {
  auto* designer = TklHelixDesigner::CreateDefault().release();
  Assemblytyp design;
  design.AddPart(std::make_unique<HelixBasePartyp>(designer));
  design.AddPart(std::make_unique<HelixSidePartyp>(designer, TklHelixDesigner::kInnerSide));
  design.AddPart(std::make_unique<HelixSidePartyp>(designer, TklHelixDesigner::kOuterSide));
  // If each of the three parts scaled the designer, the rise would grow eightfold to 22400 instead
  // of doubling to 5600.
  design.ScaleAllAbout(TqmPointRec{}, 2);
  EXPECT_EQ(designer->Value(TklHelixDesigner::Rise), 5600);
  EXPECT_EQ(designer->Value(TklHelixDesigner::OuterTopRadius), 3000);
}

TEST(Helix, ScalingTheDesignerScalesItsLengthsOnly) {
  auto designer = TklHelixDesigner::CreateDefault();
  // Called directly, with no part involved, the scale doubles radii, rise and wall heights. Angles
  // have no length in them and stay.
  designer->Scale(2);
  EXPECT_EQ(designer->Value(TklHelixDesigner::Rise), 5600);
  EXPECT_EQ(designer->Value(TklHelixDesigner::InnerTopHeight), 500);
  EXPECT_EQ(designer->Value(TklHelixDesigner::OuterBottomRadius), 3000);
  EXPECT_DOUBLE_EQ(designer->Value(TklHelixDesigner::TurnAngle), DegreesToRadians(540));
}

}  // namespace
