/*
 * Exercises a part that runs between two oval sections, each made of four arcs, and its
 * development into a flat pattern. The near section's values drive the far one through a scale
 * factor. The seam splits one arc, so four arcs become five segments, each swept on its own into
 * lines that the part gathers in its radials. Edits change the parameters, and the tests call
 * Rebuild before they read those lines. The tests also cover refused edits, the names of the
 * dimensions, length units, scaling, and a separate arc polygon part made of two circles.
 */
#include "ShapeTestSupport.h"
#include "drawing/KelSweeper.h"
#include "foundation/KelMath.h"
#include "model/KelArcPolygonEntity.h"
#include "model/KestTransformedPart.h"
#include "shapes/KelOvalPart.h"
#include "shapes/KelSweepManager.h"
#include "shapes/KelTriangulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

double OvalDistance(const TqmPointRec& a, const TqmPointRec& b) { return a.VectorTo(b).Length(); }

// Radii of 50 and 100, a width of 250 and a length of 200, with the far section at scale one. Many
// expected numbers below come from these values, so a change here changes them too.
std::unique_ptr<OvalPartyp> AsymmetricOval() {
  return OvalPartyp::CreateAsymmetric(50, 100, 250, -300, 250, 200, DegreesToRadians(15), DegreesToRadians(1));
}

TEST(OvalPart, ArcsRunRoundTheSectionEachFromTheEndOfTheLast) {
  // The parts are taken by reference because the list holds unique_ptrs, which cannot be copied.
  // The list lives until the loop ends.
  for (const auto& part : {AsymmetricOval(), OvalPartyp::CreateSymmetricDefault()}) {
    const TklOval& oval = part->Oval(1);
    for (int arc = 0; arc < 4; ++arc) {
      const TqmArcRec here = oval.ElementArc(arc);
      // The remainder takes arc 3 back to arc 0, so the check also proves that the ring closes.
      const TqmArcRec next = oval.ElementArc((arc + 1) % 4);
      EXPECT_LT(OvalDistance(here.PointAtAngle(here.EndAngle), next.PointAtAngle(next.StartAngle)), 1e-9) << arc;
    }
  }
}

// Option 1 (2-Rad) puts the seam on arc 2: the segments run from the seam
// to the end of arc 2, over arcs 3, 0 and 1, and from the start of arc 2
// back to the seam.
TEST(OvalPart, SeamSegmentTwoRadStepsFromTheSeamOnArcTwoRoundAndBack) {
  auto part = AsymmetricOval();
  ASSERT_TRUE(part->EditParameter(OvalPartyp::SeamSeg, 1));
  const TqmArcRec seamArc = part->Oval(1).ElementArc(2);
  // With no seam offset set, the seam sits at the middle of its arc.
  EXPECT_DOUBLE_EQ(part->SeamAngle(), (seamArc.StartAngle + seamArc.EndAngle) / 2);
  // Arc 2 appears twice because the seam cuts it: its second half opens the run and its first half
  // ends it.
  const std::vector<int> arcs{2, 3, 0, 1, 2};
  for (int segment = 0; segment < 5; ++segment) {
    EXPECT_EQ(part->SegmentArc(segment), arcs[static_cast<std::size_t>(segment)]);
    const TqmArcRec arc = part->Oval(1).ElementArc(arcs[static_cast<std::size_t>(segment)]);
    const std::unique_ptr<TklSweepManager> sweep = part->CreateSweepManager(segment);
    // Segment 0 alone begins at the seam and segment 4 alone ends there. The segments between
    // cover their arcs from end to end.
    EXPECT_DOUBLE_EQ(sweep->Coarse().StartAngle(), segment == 0 ? part->SeamAngle() : arc.StartAngle) << segment;
    EXPECT_DOUBLE_EQ(sweep->Coarse().EndAngle(), segment == 4 ? part->SeamAngle() : arc.EndAngle) << segment;
  }
  // The seam line starts and ends the run.
  ASSERT_TRUE(part->Rebuild());
  const TklRadialsManager& radials = *part->Radials();
  const TqmPointRec seam = seamArc.PointAtAngle(part->SeamAngle());
  EXPECT_LT(OvalDistance(radials.Item(0)->StartPoint(), seam), 1e-9);
  EXPECT_LT(OvalDistance(radials.Last()->StartPoint(), seam), 1e-9);
}

TEST(OvalPart, ASeamOffsetMovesAlongItsArcAndStaysOnIt) {
  auto part = AsymmetricOval();
  // The seam option is left at its default here, which puts the seam on arc 1.
  const TqmArcRec arc = part->Oval(1).ElementArc(1);
  const double middle = (arc.StartAngle + arc.EndAngle) / 2;
  // An arc may run towards falling angles, so the sign makes a positive offset move the seam
  // towards the arc's end either way.
  const double toEnd = arc.EndAngle > arc.StartAngle ? 1 : -1;
  ASSERT_TRUE(part->EditParameter(OvalPartyp::Seam, 0.01));
  EXPECT_DOUBLE_EQ(part->SeamAngle(), middle + toEnd * 0.01);
  // An offset of 100 radians is far beyond the arc. The edit is still accepted, and the seam angle
  // is held at the arc's end instead.
  ASSERT_TRUE(part->EditParameter(OvalPartyp::Seam, 100));
  EXPECT_DOUBLE_EQ(part->SeamAngle(), arc.EndAngle);
}

// Where two segments meet, two lines coincide; they are no degenerate
// input and develop to two coincident flat lines.
TEST(OvalPart, SegmentBoundariesDevelopToCoincidentFlatLines) {
  auto part = AsymmetricOval();
  // The eccentricity shifts the far section and the scale of 0.8 shrinks it, so the development is
  // tried on a skewed taper and not just on a plain, even strip.
  ASSERT_TRUE(part->EditParameter(OvalPartyp::WidthEccent, 30));
  ASSERT_TRUE(part->EditParameter(OvalPartyp::ParameterOf(2, OvalPartyp::Scale), 0.8));
  ASSERT_TRUE(part->Rebuild());
  const TklRadialsManager& radials = *part->Radials();
  // Flat lines are matched to space lines by index below, which needs equal counts. A line dropped
  // as a duplicate would break the pairing.
  ASSERT_EQ(radials.FlatCount(), radials.Count());
  int coincident = 0;
  for (int i = 1; i < radials.Count(); ++i) {
    const TklRadialLine& a = *radials.Item(i - 1);
    const TklRadialLine& b = *radials.Item(i);
    // Both ends must coincide. Lines that share one end but part at the other are skipped.
    if (OvalDistance(a.StartPoint(), b.StartPoint()) > 1e-9 || OvalDistance(a.EndPoint(), b.EndPoint()) > 1e-9)
      continue;
    ++coincident;
    EXPECT_LT(OvalDistance(radials.FlatItem(i - 1)->StartPoint(), radials.FlatItem(i)->StartPoint()), 1e-9) << i;
    EXPECT_LT(OvalDistance(radials.FlatItem(i - 1)->EndPoint(), radials.FlatItem(i)->EndPoint()), 1e-9) << i;
  }
  // Five segments meet at four places inside the run. The seam's first and last lines coincide in
  // space as well, but they are not neighbours in the list and so are not counted.
  EXPECT_EQ(coincident, 4);
  ShapePointStream pattern;
  part->DrawPattern(pattern);
  EXPECT_FALSE(pattern.Points.empty());
  EXPECT_TRUE(pattern.AllFinite());
}

// Each segment ends on a boundary line; the coarse steps are radials only
// on the arcs chosen.
TEST(OvalPart, ShowRadialChoosesTheArcsWhoseCoarseLinesAreRadials) {
  auto part = AsymmetricOval();
  std::vector<int> radialCounts;
  for (int show : {0, 1, 2, 3}) {
    ASSERT_TRUE(part->EditParameter(OvalPartyp::ShowRadial, show));
    ASSERT_TRUE(part->Rebuild());
    // The number of boundary lines is the same for each choice, so choosing arcs changes the
    // coarse lines alone.
    EXPECT_EQ(part->Radials()->Radials().CountOfKind(kRadialKindBoundary), 6) << show;
    radialCounts.push_back(part->Radials()->Radials().CountOfKind(kRadialKindRadial));
  }
  EXPECT_EQ(radialCounts[0], 0);
  EXPECT_GT(radialCounts[1], 0);
  EXPECT_GT(radialCounts[2], 0);
  // Choices 1 and 2 pick arcs that do not overlap, and choice 3 takes both sets, so the counts add
  // up.
  EXPECT_EQ(radialCounts[3], radialCounts[1] + radialCounts[2]);
  // A choice past the last, a negative one and a fraction are all refused. The loop left the show
  // option at 3, and that value must survive the refused 4.
  EXPECT_FALSE(part->EditParameter(OvalPartyp::ShowRadial, 4));
  EXPECT_FALSE(part->EditParameter(OvalPartyp::SeamSeg, -1));
  EXPECT_FALSE(part->EditParameter(OvalPartyp::Symmetry, 0.5));
  EXPECT_EQ(part->GetShowRadial(), OvalPartyp::kShowAll);
}

TEST(OvalPart, DoublingTheNearWidthDoublesTheFarWidthAtScaleOne) {
  auto part = AsymmetricOval();
  EXPECT_EQ(part->SectionValue(2, OvalPartyp::Scale), 1);
  // One edit of the near width moves both sections: at scale one the far width is the near one, so
  // both go from 250 to 500.
  ASSERT_TRUE(part->EditParameter(OvalPartyp::ParameterOf(1, OvalPartyp::Width), 500));
  EXPECT_DOUBLE_EQ(part->SectionValue(1, OvalPartyp::Width), 500);
  EXPECT_DOUBLE_EQ(part->SectionValue(2, OvalPartyp::Width), 500);
  EXPECT_DOUBLE_EQ(part->Oval(2).Length(), 500);
  // At scale one half, the far section is the near one halved.
  ASSERT_TRUE(part->EditParameter(OvalPartyp::ParameterOf(2, OvalPartyp::Scale), -0.5));
  EXPECT_DOUBLE_EQ(part->SectionValue(2, OvalPartyp::Width), 250);
  EXPECT_DOUBLE_EQ(part->SectionValue(2, OvalPartyp::Radius2), part->SectionValue(1, OvalPartyp::Radius2) / 2);
  // Each section's scale is relative to the other, so halving the far one makes the near one read
  // 1 / 0.5 = 2.
  EXPECT_DOUBLE_EQ(part->SectionValue(1, OvalPartyp::Scale), 2);
}

TEST(OvalPart, ANegativeEndRadiusBeepsAndANegativeSideRadiusIsTaken) {
  auto part = AsymmetricOval();
  ShapeDimensions dimensions(*part);
  ShapeBeepScope beeps;
  // Four values are refused, one beep each: a negative end radius, and a width, a side radius and
  // a scale of 0. The checks after them show the old values still in place.
  dimensions.Edit("End1/Radius-1", -10);
  dimensions.Edit("End1/Width", 0);
  dimensions.Edit("End2/Arc-2", 0);
  dimensions.Edit("End2/Scale", 0);
  EXPECT_EQ(beeps.Beeps(), 4);
  EXPECT_EQ(part->SectionValue(1, OvalPartyp::Radius1), 50);
  EXPECT_EQ(part->SectionValue(1, OvalPartyp::Width), 250);
  EXPECT_EQ(part->SectionValue(2, OvalPartyp::Scale), 1);
  const double before = part->SectionValue(1, OvalPartyp::Arc2);
  dimensions.Edit("End1/Arc-2", -400);
  EXPECT_EQ(beeps.Beeps(), 4);
  // The side radius has to be negative and changed, but the check does not ask for exactly -400.
  EXPECT_LT(part->SectionValue(1, OvalPartyp::Arc2), 0);
  EXPECT_NE(part->SectionValue(1, OvalPartyp::Arc2), before);
  // The far section follows.
  EXPECT_DOUBLE_EQ(part->SectionValue(2, OvalPartyp::Arc2), part->SectionValue(1, OvalPartyp::Arc2));
}

TEST(OvalPart, DimensionsOfAnAsymmetricOvalNameBothRadiiOfEachKind) {
  auto part = AsymmetricOval();
  const std::vector<std::string> asymmetric{
      "Symmetry",      "Show-Radial",    "Length",       "Seam",        "Seam-Seg",      "Width-Eccent",
      "Height-Eccent", "Radial-Inc",     "Finite-Inc",   "End1/Width",  "End1/Radius-1", "End1/Arc-1",
      "End1/Radius-2", "End1/Arc-2",     "End1/Scale",   "End2/Width",  "End2/Radius-1", "End2/Arc-1",
      "End2/Radius-2", "End2/Arc-2",     "End2/Scale"};
  EXPECT_EQ(ShapeDimensions(*part).Paths(), asymmetric);
  // Made symmetric, both ovals copy their first radii to the second.
  ASSERT_TRUE(part->EditParameter(OvalPartyp::Symmetry, 0));
  EXPECT_TRUE(part->IsSymmetric());
  EXPECT_TRUE(part->Oval(2).IsSymmetric());
  // The second radius was 100 and is now the first one's 50, in the far section too.
  EXPECT_EQ(part->SectionValue(2, OvalPartyp::Radius2), 50);
  const std::vector<std::string> symmetric{"Symmetry",   "Show-Radial", "Length",        "Seam",
                                           "Seam-Seg",   "Width-Eccent", "Height-Eccent", "Radial-Inc",
                                           "Finite-Inc", "End1/Width",  "End1/Radius",   "End1/Arc",
                                           "End1/Scale", "End2/Width",  "End2/Radius",   "End2/Arc",
                                           "End2/Scale"};
  // With one radius and one arc per section the names lose their numbers and the second pair goes,
  // which takes the list from 21 names to 17.
  EXPECT_EQ(ShapeDimensions(*part).Paths(), symmetric);
}

TEST(OvalPart, DefaultsAreMillimetresInTheLengthUnitAndAnglesStay) {
  // The scope comes before both parts are made, as the defaults are converted to inches on
  // creation. The increments are angles and must come out the same as in millimetres.
  InchDesignScope inches;
  const auto asymmetric = OvalPartyp::CreateAsymmetricDefault();
  EXPECT_FALSE(asymmetric->IsSymmetric());
  EXPECT_DOUBLE_EQ(asymmetric->SectionValue(1, OvalPartyp::Width), 250 / 25.4);
  EXPECT_DOUBLE_EQ(asymmetric->SectionValue(2, OvalPartyp::Radius1), 50 / 25.4);
  EXPECT_DOUBLE_EQ(asymmetric->SectionValue(1, OvalPartyp::Radius2), 100 / 25.4);
  EXPECT_DOUBLE_EQ(asymmetric->GetLength(), 200 / 25.4);
  EXPECT_DOUBLE_EQ(asymmetric->GetRadialIncrement(), DegreesToRadians(15));
  EXPECT_DOUBLE_EQ(asymmetric->GetFiniteIncrement(), DegreesToRadians(1));
  const auto symmetric = OvalPartyp::CreateSymmetricDefault();
  EXPECT_TRUE(symmetric->IsSymmetric());
  EXPECT_DOUBLE_EQ(symmetric->SectionValue(1, OvalPartyp::Width), 250 / 25.4);
  // In a symmetric oval the second radius repeats the first, 50, where the asymmetric default has
  // 100.
  EXPECT_DOUBLE_EQ(symmetric->SectionValue(1, OvalPartyp::Radius2), 50 / 25.4);
  EXPECT_DOUBLE_EQ(symmetric->GetLength(), 200 / 25.4);
}

// Two circles joined by straight bridges tangent to both, in the length
// unit.
TEST(OvalPart, TheArcPolygonEntryIsTwoCirclesJoinedByTangentLines) {
  for (double unit : {1.0, 25.4}) {
    // A null pointer leaves the unit at millimetres for the first pass. In the second the scope
    // lives to the end of the loop body, so the part is both made and checked in inches.
    std::unique_ptr<InchDesignScope> inches = unit == 1 ? nullptr : std::make_unique<InchDesignScope>();
    const std::unique_ptr<EntityPartyp> part = OvalPartyp::CreateArcPolygonPart();
    auto* entity = dynamic_cast<TklArcPolygonEntity*>(part->GetEntity());
    ASSERT_NE(entity, nullptr);
    const TklArcPolygon& polygon = entity->Polygon();
    ASSERT_EQ(polygon.VertexCount(), 2);
    const TqmPointRec c1 = TqmPointRec{}.Make(0, -150 / unit, 0);
    const TqmPointRec c2 = TqmPointRec{}.Make(0, 150 / unit, 0);
    EXPECT_LT(OvalDistance(polygon.Vertex(0)->Point(), c1), 1e-9);
    EXPECT_NEAR(polygon.Vertex(0)->Radius(), 300 / unit, 1e-9);
    EXPECT_LT(OvalDistance(polygon.Vertex(1)->Point(), c2), 1e-9);
    EXPECT_NEAR(polygon.Vertex(1)->Radius(), 100 / unit, 1e-9);
    for (int bridge = 0; bridge < 2; ++bridge) {
      ASSERT_TRUE(entity->BridgeIsLine(bridge));
      const TqmLineRec line = polygon.BridgeLine(bridge);
      const TqmPointRec ends[2] = {line.StartPoint(), line.EndPoint()};
      // Which way a bridge line runs is not assumed: the end nearer the first centre is taken as
      // that circle's. In millimetres the tangent point is 300 from that centre and the line's
      // other end about 374, so the choice is clear.
      const TqmPointRec& atFirst = OvalDistance(ends[0], c1) < OvalDistance(ends[1], c1) ? ends[0] : ends[1];
      // The reference points into the array, so comparing addresses tells which end was taken and
      // leaves the other for the second circle.
      const TqmPointRec& atSecond = &atFirst == &ends[0] ? ends[1] : ends[0];
      EXPECT_NEAR(OvalDistance(atFirst, c1), 300 / unit, 1e-9) << bridge;
      EXPECT_NEAR(OvalDistance(atSecond, c2), 100 / unit, 1e-9) << bridge;
      // Tangent: the radius meets the line square.
      const TqmVectorRec radius = atFirst.VectorTo(c1);
      // The dot product of the radius and the line's direction is 0 when they are square to each
      // other.
      EXPECT_NEAR(radius.X * line.Direction.X + radius.Y * line.Direction.Y + radius.Z * line.Direction.Z, 0, 1e-9)
          << bridge;
    }
  }
}

TEST(OvalPart, ScalingScalesBothOvalsTheLengthAndTheEccentricities) {
  auto part = AsymmetricOval();
  // The eccentricity needs a value other than 0, since 0 times 3 would still be 0 and the check
  // would prove nothing.
  ASSERT_TRUE(part->EditParameter(OvalPartyp::HeightEccent, 4));
  // The far side radius is read before scaling so that the check rests on the part's own value,
  // whatever that is.
  const double arc1 = part->SectionValue(2, OvalPartyp::Arc1);
  part->ScaleAbout(TqmPointRec{}, 3);
  EXPECT_DOUBLE_EQ(part->SectionValue(1, OvalPartyp::Width), 750);
  EXPECT_DOUBLE_EQ(part->SectionValue(2, OvalPartyp::Radius2), 300);
  EXPECT_DOUBLE_EQ(part->SectionValue(2, OvalPartyp::Arc1), 3 * arc1);
  EXPECT_DOUBLE_EQ(part->GetLength(), 600);
  EXPECT_DOUBLE_EQ(part->GetHeightEccent(), 12);
  // The scale is a ratio of the two sections. Both grew threefold, so it stays at 1.
  EXPECT_DOUBLE_EQ(part->SectionValue(2, OvalPartyp::Scale), 1);
}

}  // namespace
