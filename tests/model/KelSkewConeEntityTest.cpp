/*
 * Checks cones whose end circle may sit off the axis, and the transitions between two sections
 * that are built from them. A transition of circles draws as one cone; one of rectangles draws a
 * quarter cone for each corner, with the section edges between. The drawing tests send the result
 * to a stream that counts what arrives, with seams reported apart from ordinary lines. The last
 * test covers the range of an angle setting.
 */
#include "common/BoundedSettings.h"
#include "drawing/KelCADStream.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelWrapperEntity.h"
#include "foundation/KelMath.h"
#include "model/KelSectionExtrudeEntity.h"
#include "model/KelSkewConeEntity.h"
#include "model/KestSection.h"
#include "tests/drawing/DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// Counts pen moves (each arc starts with one), lines and the seams handed over.
class CountingStream : public TklCADStream {
 public:
  void MoveTo(const TqmPointRec&) override { ++moves; }
  void DrawLine(const TqmPointRec& a, const TqmPointRec& b) override { lines.push_back(a.DistanceTo(b)); }
  TklCADEntity* AddEntity(TklCADEntity* entity, bool keep) override {
    // A seam arrives as a line inside a colour wrapper. The casts give null for anything else,
    // which is then not counted as a seam.
    auto* wrapper = dynamic_cast<TklColorPacketWrapperEntity*>(entity);
    auto* line = wrapper ? dynamic_cast<TklLineEntity*>(wrapper->WrappedEntity()) : nullptr;
    if (line) {
      seams.push_back(line->GetLine());
      EXPECT_EQ(wrapper->ColorPacket(), TklSkewConeEntity::SeamColorPacket());
    }
    // Kept apart from the lines: the seam is not drawn here.
    if (!keep) entity->FreeEntity();
    return nullptr;
  }
  int moves = 0;
  std::vector<double> lines;
  std::vector<TqmLineRec> seams;
};

class ShowSeams : public ::testing::Test {
 protected:
  // The switch is static and shared by the whole program, so it is put back even when an assertion
  // ends a test early.
  void TearDown() override { TklSkewConeEntity::SetShowSeams(true); }
};

TEST(SkewCone, TheEndCircleIsCentredOnTheEndCentreInTheEndPlane) {
  auto cone = TklSkewConeEntity::Create(P(0, 0, 0), P(10, 0, 0), P(10, 3, 0), 0, 0, 2 * std::numbers::pi, 2, 1);
  EXPECT_NEAR(cone->AxisLength(), 10, 1e-9);
  // The end centre is 10 along the axis and 3 off it, so the centres are sqrt(100 + 9) apart while
  // the axis length stays 10.
  EXPECT_NEAR(cone->CentreDistance(), std::sqrt(109.0), 1e-9);
  EXPECT_NEAR(cone->SkewDistance(), 3, 1e-9);
  ExpectNear(cone->EndCentre(), 10, 3, 0);
  ExpectNear(cone->SkewedEndCentre(), 10, 3, 0);
  ExpectNear(cone->StartCentre(), 0, 0, 0);
  for (double angle : {0.0, 1.0, 2.5, 4.0}) {
    const TqmPointRec p = cone->PointOnEndCircle(1, angle);
    // Skewing shifts the end circle sideways without tilting it, so its points keep X = 10.
    EXPECT_NEAR(p.X, 10, 1e-9);
    EXPECT_NEAR(p.DistanceTo(P(10, 3, 0)), 1, 1e-9);
    EXPECT_NEAR(cone->PointOnEndCircle(0, angle).DistanceTo(P(0, 0, 0)), 2, 1e-9);
  }
  // A copy keeps the skew.
  auto copy = cone->Clone();
  ExpectNear(static_cast<TklSkewConeEntity&>(*copy).EndCentre(), 10, 3, 0);
}

TEST(SkewCone, AnEndCentreOnTheAxisGivesAPlainCone) {
  auto cone = TklSkewConeEntity::Create(P(1, 1, 1), P(1, 1, 5), P(1, 1, 8), 0.3, 0, 1, 1, 1);
  EXPECT_TRUE(cone->GetSkew().SameAs(IdentityMatrix));
  EXPECT_NEAR(cone->CentreDistance(), cone->AxisLength(), 1e-9);
  // The second point gives the direction of the axis and not its length: from Z = 1 to the end
  // centre at Z = 8 is 7, not the 4 to Z = 5.
  EXPECT_NEAR(cone->AxisLength(), 7, 1e-9);
  EXPECT_NEAR(cone->RollAngle(), 0.3, 1e-9);
}

TEST_F(ShowSeams, ACircularTransitionIsOneConeWithItsSeamWhileSeamsAreShown) {
  for (bool show : {true, false}) {
    TklSkewConeEntity::SetShowSeams(show);
    auto extrusion = TklSectionExtrudeEntity::Create(P(0, 0, 0), P(100, 0, 0), P(100, 20, 0), 0,
                                                     std::make_unique<CircleFourSectionPartyp>(60),
                                                     std::make_unique<CircleFourSectionPartyp>(40));
    ASSERT_TRUE(extrusion->IsCircular());
    CountingStream stream;
    extrusion->Draw(stream);
    // Two end circles; 25 generator positions of which the closed seam's two are left out.
    EXPECT_EQ(stream.moves, 2);
    // The seam goes through AddEntity and not DrawLine, so this count is the same with seams shown
    // or hidden.
    EXPECT_EQ(stream.lines.size(), 23u);
    ASSERT_EQ(stream.seams.size(), show ? 1u : 0u);
    if (show) {
      // The sections are given by diameter, so the seam begins 30 from the start centre and ends
      // 20 from the end centre.
      EXPECT_NEAR(stream.seams[0].StartPoint().DistanceTo(P(0, 0, 0)), 30, 1e-9);
      EXPECT_NEAR(stream.seams[0].EndPoint().DistanceTo(P(100, 20, 0)), 20, 1e-9);
    }
  }
}

TEST_F(ShowSeams, ARectangularTransitionIsFourCornerConesEightEdgesAndASeam) {
  auto extrusion = TklSectionExtrudeEntity::Create(P(0, 0, 0), P(1000, 0, 0), P(1000, 0, 0), 0,
                                                   std::make_unique<RectangleSectionPartyp>(600, 800),
                                                   std::make_unique<RectangleSectionPartyp>(300, 400));
  CountingStream stream;
  extrusion->Draw(stream);
  // Each quarter cone of radius 0: two empty arcs and 7 generators from
  // corner to corner; then the corner's edge of each section.
  ASSERT_EQ(stream.lines.size(), 4u * (7 + 2));
  // Half sizes shrink from 300 by 400 to 150 by 200, so each corner moves 150 and 200 across while
  // running 1000 along, about 1030.8 in all.
  const double corner = std::hypot(1000.0, std::hypot(200.0, 150.0));
  // Nine lines belong to a corner: its 7 generators, then the edge of the start section and that
  // of the end section. The edges alternate between the long and the short side from corner to
  // corner.
  for (int c = 0; c < 4; ++c) {
    for (int g = 0; g < 7; ++g) EXPECT_NEAR(stream.lines[static_cast<std::size_t>(c * 9 + g)], corner, 1e-9);
    EXPECT_NEAR(stream.lines[static_cast<std::size_t>(c * 9 + 7)], c % 2 == 0 ? 800 : 600, 1e-9);
    EXPECT_NEAR(stream.lines[static_cast<std::size_t>(c * 9 + 8)], c % 2 == 0 ? 400 : 300, 1e-9);
  }
  ASSERT_EQ(stream.seams.size(), 1u);
  // From the middle of the start's top edge to the middle of the end's.
  const TqmLineRec seam = stream.seams[0];
  // The section is 600 high, so the middle of its top edge is 300 from the centre; at the end it
  // is 150.
  EXPECT_NEAR(seam.StartPoint().DistanceTo(P(0, 0, 0)), 300, 1e-9);
  EXPECT_NEAR(seam.EndPoint().DistanceTo(P(1000, 0, 0)), 150, 1e-9);
  EXPECT_NEAR(seam.StartPoint().X, 0, 1e-9);
  EXPECT_NEAR(seam.EndPoint().X, 1000, 1e-9);
}

TEST(SectionExtrude, TheAngleStepSetsTheGeneratorsOfEveryCorner) {
  auto extrusion = TklSectionExtrudeEntity::Create(P(0, 0, 0), P(10, 0, 0), P(10, 0, 0), 0,
                                                   std::make_unique<SharedRadiusRectangleSectionPartyp>(6, 8, 1),
                                                   std::make_unique<SharedRadiusRectangleSectionPartyp>(6, 8, 2));
  // Both ends of the quarter turn count: 90 / 15 + 1 = 7 by default, and 90 / 30 + 1 = 4 once the
  // step is 30 degrees.
  EXPECT_EQ(extrusion->CornerCone(2, DegreesToRadians(90)).GeneratorCount(), 7);
  extrusion->SetAngleStep(DegreesToRadians(30));
  EXPECT_EQ(extrusion->CornerCone(3, DegreesToRadians(90)).GeneratorCount(), 4);
  // Corner 3's cone joins the two bottom-right corner arcs.
  TklSkewConeEntity& cone = extrusion->CornerCone(3, DegreesToRadians(90));
  EXPECT_NEAR(cone.Radius(0), 1, 1e-9);
  EXPECT_NEAR(cone.Radius(1), 2, 1e-9);
  // A corner arc's centre lies one radius in from both sides: 4 - 1 = 3 and 3 - 1 = 2 at the
  // start, then 2 and 1 at the end, where the radius is 2.
  EXPECT_NEAR(cone.StartCentre().DistanceTo(P(0, 0, 0)), std::hypot(3.0, 2.0), 1e-9);
  EXPECT_NEAR(cone.EndCentre().DistanceTo(P(10, 0, 0)), std::hypot(2.0, 1.0), 1e-9);

  // A clone has sections of its own.
  auto clone = extrusion->Clone();
  auto& copy = static_cast<TklSectionExtrudeEntity&>(*clone);
  EXPECT_NE(copy.Section(0), extrusion->Section(0));
  EXPECT_EQ(copy.Section(1)->Radius(1), 2);
  // The angle step set above travels with the clone, so the copy divides its corners in the same
  // way.
  EXPECT_EQ(copy.AngleStep(), DegreesToRadians(30));
}

// "Global Net Angle" sizes the flat books' work: from a 4096th of a turn to
// one turn, each bound as the file writes it with 10 decimals.
TEST(SkewConeEntity, TheGlobalNetAngleKeepsToItsRange) {
  const double fiveDegrees = 5 * std::numbers::pi / 180;
  ExpectBoundedFloatSettings({{"Global Net Angle",
                               fiveDegrees,
                               {{"0.0015339808", 0.0015339808},
                                {"6.2831853072", 2 * std::numbers::pi},
                                {"0.0872664626", 0.0872664626}},
                               {"0.0015339807", "6.2831853073", "0", "-0.1", "1000000", "2000000000"}}});
}

}  // namespace
