/*
 * Checks how a radial part turns its two angular increments into lines over one full turn, and
 * what is then made of those lines. Tests build an ellipse, oval or plain radial part, edit it by
 * parameter or through its displayed dimensions, and call Rebuild before they read lines from
 * Radials(). The counts follow from the increments: a turn of n fine steps has n + 1 lines,
 * because the closing line is stored apart from the first. Pattern parts are compared with the
 * part's own drawing by their number of points.
 */
#include "ShapeTestSupport.h"
#include "drawing/KelLayer.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelWrapperEntity.h"
#include "engine/KestPattern.h"
#include "foundation/KelMath.h"
#include "shapes/KelEllipsePart.h"
#include "shapes/KelOvalPart.h"
#include "shapes/KelRadialPart.h"
#include "shapes/KelTriangulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr double kRadialPartPi = std::numbers::pi;

// The inner Radials() is the set of lines in space, so these counts do not depend on the flat
// lines.
int RadialLinesOfKind(RadialPartyp& part, std::uint8_t kind) { return part.Radials()->Radials().CountOfKind(kind); }

// ---- Stepping a full turn: 24 coarse steps of 15 fine steps each.

TEST(RadialPart, FifteenAndOneDegreesOverATurnGive361LinesWithBoundaryAndRadialKinds) {
  RadialPartyp part(false, 100, DegreesToRadians(15), DegreesToRadians(1));
  ASSERT_TRUE(part.Rebuild());
  const TklRadialsManager& radials = *part.Radials();
  // 360 fine steps of one degree, plus the line the stepping starts from.
  ASSERT_EQ(radials.Count(), 361);
  EXPECT_EQ(radials.Item(0)->Kind(), kRadialKindBoundary);
  EXPECT_EQ(radials.Item(360)->Kind(), kRadialKindBoundary);
  EXPECT_EQ(RadialLinesOfKind(part, kRadialKindBoundary), 2);
  EXPECT_EQ(RadialLinesOfKind(part, kRadialKindRadial), 23);
  EXPECT_EQ(RadialLinesOfKind(part, kRadialKindIntermediate), 361 - 25);
  // The radials lie on the coarse steps: every fifteenth line.
  for (int i = 15; i < 360; i += 15) EXPECT_EQ(radials.Item(i)->Kind(), kRadialKindRadial) << i;
  // Rebuild has flattened the lines too, giving one flat line for each line in space.
  EXPECT_EQ(radials.FlatCount(), 361);
}

TEST(RadialPart, AFineStepNoSmallerThanTheCoarseGivesOnlyTheCoarseLines) {
  // One fine step equals the coarse step and the other exceeds it. Both leave 360 / 15 = 24 steps,
  // so 25 lines: 2 boundaries, 23 radials and no intermediate line.
  for (double fine : {15.0, 40.0}) {
    RadialPartyp part(false, 100, DegreesToRadians(15), DegreesToRadians(fine));
    ASSERT_TRUE(part.Rebuild());
    EXPECT_EQ(part.Radials()->Count(), 25) << fine;
    EXPECT_EQ(RadialLinesOfKind(part, kRadialKindRadial), 23) << fine;
  }
}

TEST(RadialPart, ScalingDoublesTheLengthAndEccentricitiesOnly) {
  RadialPartyp part(true, 100, DegreesToRadians(15), DegreesToRadians(1));
  ASSERT_TRUE(part.EditParameter(RadialPartyp::WidthEccent, 7));
  ASSERT_TRUE(part.EditParameter(RadialPartyp::HeightEccent, -3));
  // The point scaled about must not matter to the parameters: they are sizes and angles, not
  // positions. Lengths double, and the angles have to stay or the number of lines would change.
  part.ScaleAbout(TqmPointRec{}.Make(5, 5, 5), 2);
  EXPECT_EQ(part.GetLength(), 200);
  EXPECT_EQ(part.GetWidthEccent(), 14);
  EXPECT_EQ(part.GetHeightEccent(), -6);
  EXPECT_DOUBLE_EQ(part.GetRadialIncrement(), DegreesToRadians(15));
  EXPECT_DOUBLE_EQ(part.GetFiniteIncrement(), DegreesToRadians(1));
  EXPECT_TRUE(part.IsTwisted());
}

// ---- Increments that would never end the stepping are refused.

TEST(RadialPart, IncrementsOfZeroOrBelowAreRefusedAndKept) {
  RadialPartyp part(false, 100, DegreesToRadians(15), DegreesToRadians(1));
  for (int parameter : {RadialPartyp::RadialInc, RadialPartyp::FiniteInc}) {
    // 1e-12 is positive but far below the smallest step, so a test for the sign alone would let it
    // through. NaN compares false with everything, so a check of the form value <= 0 would not
    // catch it either.
    for (double value : {0.0, -0.25, 1e-12, std::nan(""), HUGE_VAL}) {
      EXPECT_FALSE(part.EditParameter(parameter, value)) << parameter << " " << value;
    }
    // The smallest step taken is a 65536th of a turn.
    EXPECT_FALSE(part.EditParameter(parameter, 2 * kRadialPartPi / 65536 * 0.999));
  }
  // Ten values and two near misses were refused above, and none of them may have reached the
  // stored increments.
  EXPECT_DOUBLE_EQ(part.GetRadialIncrement(), DegreesToRadians(15));
  EXPECT_DOUBLE_EQ(part.GetFiniteIncrement(), DegreesToRadians(1));
  // The limit itself is still accepted; only steps below it are refused.
  EXPECT_TRUE(part.EditParameter(RadialPartyp::FiniteInc, 2 * kRadialPartPi / 65536));
  EXPECT_TRUE(part.EditParameter(RadialPartyp::RadialInc, DegreesToRadians(90)));
  ASSERT_TRUE(part.Rebuild());
  // 65536 fine steps make 65537 lines. The coarse step of 90 degrees then spans 16384 of them.
  EXPECT_EQ(part.Radials()->Count(), 65537);
}

TEST(RadialPart, ARefusedIncrementFromTheEditorBeepsAndTheLinesStay) {
  // The four sizes are height and width of the first section, then height and width of the second,
  // followed by the length.
  EllipsePartyp part(false, 100, 200, 100, 200, 300, DegreesToRadians(15), DegreesToRadians(5));
  ShapeDimensions dimensions(part);
  ShapeBeepScope beeps;
  dimensions.Edit("Radial-Inc", 0);
  EXPECT_EQ(beeps.Beeps(), 1);
  dimensions.Edit("Finite-Inc", -1);
  EXPECT_EQ(beeps.Beeps(), 2);
  ASSERT_TRUE(part.Rebuild());
  // The refused edits left the fine step at 5 degrees: 360 / 5 + 1 = 73 lines.
  EXPECT_EQ(part.Radials()->Count(), 73);
  dimensions.Edit("Finite-Inc", DegreesToRadians(3));
  // The count runs on over the whole scope, so an accepted edit shows as an unchanged 2.
  EXPECT_EQ(beeps.Beeps(), 2);
  EXPECT_DOUBLE_EQ(part.GetFiniteIncrement(), DegreesToRadians(3));
}

// ---- Dimensions and the seam.

TEST(RadialPart, ARadialPartShowsItsLengthEccentricitiesTwistAndIncrements) {
  RadialPartyp part(false, 100, DegreesToRadians(15), DegreesToRadians(1));
  ShapeDimensions dimensions(part);
  EXPECT_EQ(dimensions.Paths(), (std::vector<std::string>{"Length", "Width-Eccent", "Height-Eccent", "Twisted",
                                                          "Radial-Inc", "Finite-Inc"}));
  dimensions.Edit("Length", 250);
  dimensions.Edit("Height-Eccent", -12);
  // Find returns a general dimension, and the cast is unchecked: it relies on "Twisted" being
  // shown as a boolean dimension.
  static_cast<TklBooleanDimensionEntity*>(dimensions.Find("Twisted"))->SetValue(true);
  EXPECT_EQ(part.GetLength(), 250);
  EXPECT_EQ(part.GetHeightEccent(), -12);
  EXPECT_TRUE(part.IsTwisted());
  // The axis ends at the height eccentricity along Y and the length along Z, so both edits must
  // show in its end point.
  const TqmLineRec axis = part.AxisLine();
  EXPECT_NEAR(axis.EndPoint().Y, -12, 1e-12);
  EXPECT_NEAR(axis.EndPoint().Z, 250, 1e-12);
}

// Writes down the layers opened.
class SeamLayerSpy : public TklCADStream {
 public:
  void BeginLayer(TklLayer* layer) override { Layers.push_back(layer->Name()); }
  std::vector<std::string> Layers;
};

TEST(RadialPart, TheSeamIsTheLineAtTheSeamAngleInTheSeamColourAndLayer) {
  EllipsePartyp part(true, 100, 200, 60, 80, 300, DegreesToRadians(15), DegreesToRadians(1));
  // At a quarter turn the seam lies on the Y axis of both sections, at half their heights: 100 / 2
  // = 50 at the start and 60 / 2 = 30 at the end.
  ASSERT_TRUE(part.EditParameter(EllipsePartyp::Seam, kRadialPartPi / 2));
  auto recorded = TklDesignCADStream::RecordEntities([&part](TklCADStream& s) { part.DrawSeam(s); });
  ASSERT_EQ(recorded->Count(), 1);
  // The recorded entity is a colour wrapper round the line. A wrong type gives null here, and the
  // ASSERT stops the test before the pointer is used.
  auto* seam = dynamic_cast<TklColorPacketWrapperEntity*>(recorded->Items(0));
  ASSERT_NE(seam, nullptr);
  auto* line = dynamic_cast<TklLineEntity*>(seam->WrappedEntity());
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(line->StartPoint().Y, 50, 1e-9);
  EXPECT_NEAR(line->EndPoint().Y, 30, 1e-9);
  EXPECT_NEAR(line->EndPoint().Z, 300, 1e-9);
  // The layer is checked in a second drawing, through the stream calls. The comparison below also
  // fails if the seam opens more than one layer.
  SeamLayerSpy layers;
  part.DrawSeam(layers);
  EXPECT_EQ(layers.Layers, std::vector<std::string>{"Seam"});
}

// ---- The pattern part shows the part's development and forgets it.

TEST(RadialPart, PatternPartDrawsTheDevelopmentAndForgetsAPartThatGoes) {
  // Held by pointer so that the part can be destroyed in the middle of the test while its pattern
  // part lives on.
  auto part = std::make_unique<EllipsePartyp>(false, 100, 200, 100, 200, 300, DegreesToRadians(15),
                                              DegreesToRadians(5));
  std::unique_ptr<Partyp> pattern = part->CreatePatternPart();
  auto* radialPattern = dynamic_cast<RadialPatternPartyp*>(pattern.get());
  ASSERT_NE(radialPattern, nullptr);
  EXPECT_EQ(radialPattern->PatternSource(), part.get());
  ShapePointStream drawn;
  radialPattern->DrawContent(drawn);
  ShapePointStream direct;
  part->DrawPattern(direct);
  EXPECT_FALSE(drawn.Points.empty());
  EXPECT_EQ(drawn.Points.size(), direct.Points.size());
  // The pattern part does not own its source. When the source goes, its pointer must become null,
  // or the next DrawContent would read a destroyed part.
  part.reset();
  EXPECT_EQ(radialPattern->PatternSource(), nullptr);
  ShapePointStream none;
  radialPattern->DrawContent(none);
  EXPECT_TRUE(none.Points.empty());
}

TEST(RadialPart, ALayoutOfTheDesignHoldsOnePatternPartPerRadialPart) {
  Assemblytyp design;
  design.AddPart(std::make_unique<EllipsePartyp>(false, 100, 200, 100, 200, 300, DegreesToRadians(15),
                                                 DegreesToRadians(5)));
  std::unique_ptr<LayoutAssemblytyp> layout = LayoutAssemblytyp::CreateFromDesign(design);
  // A single-piece development gives one pattern part, and parts are counted from 1.
  ASSERT_EQ(layout->PartCount(), 1);
  EXPECT_NE(dynamic_cast<RadialPatternPartyp*>(layout->GetPart(1)), nullptr);
}

// A radial part whose lines, as the section angle goes once round, sweep a
// plane ring from radius 100 to 300 one and a half times round: its pattern
// is that ring, which sweeps past itself unless it is cut.
class RingOfOneAndAHalfTurnsPartyp : public RadialPartyp {
 public:
  // The part's length of 0 does no harm here, because the lines come from RadialLineAt below and
  // are each 300 - 100 = 200 long.
  RingOfOneAndAHalfTurnsPartyp() : RadialPartyp(false, 0, DegreesToRadians(15), DegreesToRadians(1)) {}
  TqmLineRec RadialLineAt(int /*segment*/, double angle) const override {
    // The section angle runs to 360 degrees, so the line itself turns to 540: past a whole turn,
    // which is what forces a cut.
    const double a = 1.5 * angle;
    return TqmLineRec{}.MakeFromPoints(TqmPointRec{}.Make(100 * std::cos(a), 100 * std::sin(a), 0),
                                       TqmPointRec{}.Make(300 * std::cos(a), 300 * std::sin(a), 0));
  }
};

TEST(RadialPart, APatternThatWouldSweepPastItselfUnfoldsToOnePatternPartPerPiece) {
  Assemblytyp design;
  auto owned = std::make_unique<RingOfOneAndAHalfTurnsPartyp>();
  // The design takes ownership on the next line. This plain pointer stays usable as long as the
  // design keeps the part.
  RingOfOneAndAHalfTurnsPartyp* ring = owned.get();
  design.AddPart(std::move(owned));
  EXPECT_EQ(ring->PatternPieceCount(), 2);
  // One pattern part cannot stand for two pieces, so the part returns null and the layout makes
  // one pattern part per piece instead.
  EXPECT_EQ(ring->CreatePatternPart(), nullptr);
  std::unique_ptr<LayoutAssemblytyp> layout = LayoutAssemblytyp::CreateFromDesign(design);
  ASSERT_EQ(layout->PartCount(), 2);
  // Each piece is half the ring, 270 degrees, drawn with its radials: the
  // 361 lines cut at line 180, each piece's 181 lines round its outline.
  for (int i = 1; i <= 2; ++i) {
    auto* piece = dynamic_cast<RadialPatternPartyp*>(layout->GetPart(i));
    ASSERT_NE(piece, nullptr);
    // Parts count from 1 but pieces from 0.
    EXPECT_EQ(piece->Piece(), i - 1);
    ShapePointStream drawn;
    piece->DrawContent(drawn);
    // The outline alone passes both ends of 181 lines and returns to its first point: 363 points.
    // The radials drawn inside it only add to that.
    ASSERT_GE(drawn.Points.size(), 2u * 181 + 1) << i;
    EXPECT_TRUE(drawn.AllFinite());
  }
  // The whole pattern draws both pieces.
  ShapePointStream whole;
  ring->DrawPattern(whole);
  ShapePointStream first;
  dynamic_cast<RadialPatternPartyp&>(*layout->GetPart(1)).DrawContent(first);
  ShapePointStream second;
  dynamic_cast<RadialPatternPartyp&>(*layout->GetPart(2)).DrawContent(second);
  EXPECT_EQ(whole.Points.size(), first.Points.size() + second.Points.size());
}

// ---- A copy is the same duct.

void ExpectSameDevelopment(RadialPartyp& a, RadialPartyp& b) {
  ShapePointStream first;
  a.DrawPattern(first);
  ShapePointStream second;
  b.DrawPattern(second);
  // An ASSERT in a helper leaves only the helper, not the calling test. It is needed here because
  // the loop indexes both lists by the size of the first.
  ASSERT_FALSE(first.Points.empty());
  ASSERT_EQ(first.Points.size(), second.Points.size());
  for (std::size_t i = 0; i < first.Points.size(); ++i) {
    // Compared exactly, without a tolerance: the same parameters put through the same calculation
    // must give the same numbers.
    EXPECT_EQ(first.Points[i].X, second.Points[i].X) << i;
    EXPECT_EQ(first.Points[i].Y, second.Points[i].Y) << i;
  }
}

TEST(RadialPart, ACloneOfAnEllipseOrOvalDuctDevelopsTheSame) {
  EllipsePartyp ellipse(true, 100, 200, 60, 80, 300, DegreesToRadians(15), DegreesToRadians(5));
  // Edited after construction, so that a copy made only from the constructor's values would
  // develop differently.
  ASSERT_TRUE(ellipse.EditParameter(EllipsePartyp::Seam, 0.3));
  ASSERT_TRUE(ellipse.EditParameter(RadialPartyp::WidthEccent, 25));
  std::unique_ptr<Partyp> ellipseCopy = ellipse.Clone();
  auto* ellipseClone = dynamic_cast<EllipsePartyp*>(ellipseCopy.get());
  ASSERT_NE(ellipseClone, nullptr);
  EXPECT_EQ(ellipseClone->Width(1), 80);
  EXPECT_EQ(ellipseClone->GetSeam(), 0.3);
  EXPECT_TRUE(ellipseClone->IsTwisted());
  ExpectSameDevelopment(ellipse, *ellipseClone);

  auto oval = OvalPartyp::CreateAsymmetric(50, 100, 250, -300, 250, 200, DegreesToRadians(15), DegreesToRadians(5));
  ASSERT_TRUE(oval->EditParameter(OvalPartyp::SeamSeg, 3));
  // The scale of 0.5 shows in the copy as a section width of 250 x 0.5 = 125.
  ASSERT_TRUE(oval->EditParameter(OvalPartyp::ParameterOf(2, OvalPartyp::Scale), 0.5));
  std::unique_ptr<Partyp> ovalCopy = oval->Clone();
  auto* ovalClone = dynamic_cast<OvalPartyp*>(ovalCopy.get());
  ASSERT_NE(ovalClone, nullptr);
  EXPECT_EQ(ovalClone->GetSeamSegment(), 3);
  EXPECT_EQ(ovalClone->SectionValue(2, OvalPartyp::Width), 125);
  EXPECT_FALSE(ovalClone->IsSymmetric());
  ExpectSameDevelopment(*oval, *ovalClone);
}

// ---- Degenerate input develops to nothing, never to undefined numbers.

TEST(RadialPart, ADuctOfNoLengthIsRefusedAndDrawsNoUndefinedNumber) {
  // Both sections are equal and the length is 0, so every line starts and ends in the same point.
  // Such lines cannot be flattened, and Rebuild reports it.
  EllipsePartyp part(false, 100, 200, 100, 200, 0, DegreesToRadians(15), DegreesToRadians(5));
  EXPECT_FALSE(part.Rebuild());
  EXPECT_EQ(part.Radials()->FlatCount(), 0);
  // Drawing after a refused Rebuild is still allowed, and must not pass on a NaN or an infinity.
  ShapePointStream pattern;
  part.DrawPattern(pattern);
  EXPECT_TRUE(pattern.AllFinite());
  ShapePointStream surface;
  part.Draw(surface);
  EXPECT_TRUE(surface.AllFinite());
}

}  // namespace
