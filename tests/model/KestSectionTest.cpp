/*
 * Checks the section shapes: the sizes, radii and frames they derive from their constructor
 * values, how they inflate, draw, report and take edited dimensions, and the designs the factories
 * build around them. Shapes are made with the height before the width. Two frames are in play: in
 * the drawing plane x runs along the height and y along the width from a corner, while corner
 * centres and edge lines lie in a centred frame with y across and z up. Corners and edges are
 * numbered from 1.
 */
#include "PartDrawingSpy.h"
#include "ReportLines.h"
#include "drawing/KelDesignCADStream.h"
#include "drawing/KelEntities.h"
#include "drawing/KelFloatDimensionEntity.h"
#include "model/KestSection.h"
#include "model/KestSectionDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Edits the dimension of the label as the parameter editor would.
void EditDimension(SectionPartyp& section, const std::string& label, double value) {
  // Drawing into a recording stream yields the dimensions as entities that still lead back to the
  // section, so setting a value on one changes the shape. The section is drawn anew on each call,
  // so a second edit starts from the values the first one left.
  auto recorded = TklDesignCADStream::RecordEntities([&section](TklCADStream& s) { section.DrawRepresentation(s); });
  for (int i = 0; i < recorded->Count(); ++i) {
    auto* dimension = dynamic_cast<TklFloatDimensionEntity*>(recorded->Items(i));
    if (dimension && dimension->GetName() == label) {
      dimension->SetValue(value);
      return;
    }
  }
  // Without this a misspelt label would pass as an edit that did nothing. The test goes on after
  // it.
  ADD_FAILURE() << "no dimension " << label;
}

TEST(Sections, ShapesDeriveTheirValues) {
  struct Case {
    const char* name;
    // Each shape is handed out as the four-radius rectangle, so the loop can ask all of them the
    // same questions.
    std::function<std::unique_ptr<RadiusRectangleSectionPartyp>()> make;
    double width, height;
    std::vector<double> radii;
    bool circle;
  };
  // Width and height are swapped against the constructor arguments: (600, 800) gives height 600
  // and width 800. The ovals take their long side and a radius, and the short side is twice the
  // radius, so 250 gives 500.
  const std::vector<Case> cases{
      {"circle", [] { return std::make_unique<CircleFourSectionPartyp>(600); }, 600, 600, {300, 300, 300, 300}, true},
      {"rectangle", [] { return std::make_unique<RectangleSectionPartyp>(600, 800); }, 800, 600, {0, 0, 0, 0}, false},
      {"shared",
       [] { return std::make_unique<SharedRadiusRectangleSectionPartyp>(600, 800, 200); },
       800,
       600,
       {200, 200, 200, 200},
       false},
      {"high oval",
       [] { return std::make_unique<HighOvalSectionPartyp>(800, 250); },
       500,
       800,
       {250, 250, 250, 250},
       false},
      {"wide oval",
       [] { return std::make_unique<WideOvalSectionPartyp>(800, 250); },
       800,
       500,
       {250, 250, 250, 250},
       false},
      {"corners",
       [] {
         return std::make_unique<RadiusRectangleSectionPartyp>(600, 800, std::vector<double>{1, 2, 3, 4});
       },
       800,
       600,
       {1, 2, 3, 4},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto section = c.make();
    EXPECT_EQ(section->Width(), c.width);
    EXPECT_EQ(section->Height(), c.height);
    // Radius counts corners from 1, the vector from 0.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(section->Radius(i), c.radii[static_cast<std::size_t>(i - 1)]);
    EXPECT_EQ(section->IsCircle(), c.circle);
    // The centre is in the drawing plane, half the height along x and half the width along y:
    // (300, 400, 0) for the 600 by 800 rectangle.
    ExpectNear(section->Centre(), c.height / 2, c.width / 2, 0);
    // A copy has the same shape; a resized one has not.
    auto copy = section->Clone();
    EXPECT_TRUE(section->SameShapeAs(static_cast<SectionPartyp&>(*copy)));
    EXPECT_EQ(copy->GetName(), section->GetName());
    copy->ScaleAbout(TqmPointRec(), 2);
    EXPECT_FALSE(section->SameShapeAs(static_cast<SectionPartyp&>(*copy)));
  }
  // A circle's extent is its diameter, not the diagonal of its square, which would be about 849.
  // The rectangle's is the root of 600² + 800², which is 1000.
  EXPECT_EQ(CircleFourSectionPartyp(600).DiagonalExtent(), 600);
  EXPECT_NEAR(RectangleSectionPartyp(600, 800).DiagonalExtent(), 1000, 1e-9);
}

// The half sizes are 400 across and 300 up, and a corner centre lies inside the corner by its
// radius. Corner 3, bottom right with radius 50, gives y = 400 - 50 = 350 and z = -300 + 50 =
// -250. Edge 3 runs between the centres' y values of corners 3 and 4, so it ends at -(400 - 40) =
// -360.
TEST(Sections, CornersEdgesAndTheSectionFrame) {
  RadiusRectangleSectionPartyp section(600, 800, {10, 20, 50, 40});
  ExpectNear(section.CornerCentre(3), 0, 350, -250);
  ExpectNear(section.CornerCentre(1), 0, -390, 290);
  // A corner number out of range gives the origin, and edge 0 below gives a line of length 1.
  ExpectNear(section.CornerCentre(9), 0, 0, 0);
  const TqmLineRec bottom = section.EdgeLine(3);
  ExpectNear(bottom.StartPoint(), 0, 350, -300);
  ExpectNear(bottom.EndPoint(), 0, -360, -300);
  EXPECT_EQ(section.EdgeLine(0).Length, 1);
  // (x, y, 0) of the drawing plane is (0, y - W/2, H/2 - x) in the centred frame.
  ExpectNear(section.SectionFrame().TransformPoint(TqmPointRec().Make(100, 700, 0)), 0, 300, 200);
}

// With a shared radius the amount goes into the radius and the sizes stay. The plain rectangle has
// no radius to grow, so its sizes take the amount once in all, not once per side: 800 becomes 810.
TEST(Sections, InflatingGrowsRadiiOrSizesAndRefusesTooMuchShrinking) {
  SharedRadiusRectangleSectionPartyp shared(600, 800, 200);
  EXPECT_TRUE(shared.Inflate(10));
  EXPECT_EQ(shared.Radius(2), 210);
  EXPECT_EQ(shared.Width(), 800);
  EXPECT_EQ(shared.Height(), 600);

  RectangleSectionPartyp rectangle(600, 800);
  EXPECT_TRUE(rectangle.Inflate(10));
  EXPECT_EQ(rectangle.Width(), 810);
  EXPECT_EQ(rectangle.Height(), 610);
  // The height would become 610 - 611 = -1, so the call is refused, although the width would still
  // be 199.
  EXPECT_FALSE(rectangle.Inflate(-611));
  EXPECT_EQ(rectangle.Height(), 610);

  RadiusRectangleSectionPartyp corners(600, 800, {50, 50, 20, 50});
  // Corner 3 would go to 20 - 30 = -10. The refusal covers the whole shape, so corner 1 keeps its
  // 50 too. Shrinking by 20 reaches exactly 0, which is allowed.
  EXPECT_FALSE(corners.Inflate(-30));
  EXPECT_EQ(corners.Radius(3), 20);
  EXPECT_EQ(corners.Radius(1), 50);
  EXPECT_TRUE(corners.Inflate(-20));
  EXPECT_EQ(corners.Radius(3), 0);

  CircleFourSectionPartyp circle(600);
  // For a circle the amount goes into the diameter: 600 - 100 = 500, and a further -501 would make
  // it negative.
  EXPECT_TRUE(circle.Inflate(-100));
  EXPECT_EQ(circle.Height(), 500);
  EXPECT_FALSE(circle.Inflate(-501));
  EXPECT_EQ(circle.Width(), 500);
}

TEST(Sections, ARectangleDrawsFourEdgesAndFourEmptyArcsThenItsDimensions) {
  RectangleSectionPartyp rectangle(6, 8);
  LineSpy spy;
  rectangle.DrawRepresentation(spy);
  // The outline is one closed loop, each edge starting where the arc before it ended. Arcs of
  // radius 0 are still drawn, so the calls keep the same pattern with and without rounding. The
  // match is exact, so the dimensions must add nothing to the spy's list.
  EXPECT_EQ(spy.Calls, (std::vector<std::string>{"line(0,0,0)(0,8,0)", "arc(0,8,0)(0,8,0)(0,8,0) r0",
                                                 "line(0,8,0)(6,8,0)", "arc(6,8,0)(6,8,0)(6,8,0) r0",
                                                 "line(6,8,0)(6,0,0)", "arc(6,0,0)(6,0,0)(6,0,0) r0",
                                                 "line(6,0,0)(0,0,0)", "arc(0,0,0)(0,0,0)(0,0,0) r0"}));
}

TEST(Sections, EditedDimensionsGoBackIntoTheShape) {
  HighOvalSectionPartyp oval(800, 250);
  // The width follows as 2 * 300 = 600.
  EditDimension(oval, "Radius", 300);
  EXPECT_EQ(oval.Width(), 600);
  EditDimension(oval, "Height", 900);
  EXPECT_EQ(oval.Height(), 900);

  CircleFourSectionPartyp circle(600);
  EditDimension(circle, "Diameter", 500);
  EXPECT_EQ(circle.Width(), 500);
  EXPECT_EQ(circle.Height(), 500);
  EXPECT_TRUE(circle.IsCircle());

  RadiusRectangleSectionPartyp corners(600, 800, {10, 20, 30, 40});
  // The label's corner is number 3, the one with positive y and negative z in the centred frame.
  EditDimension(corners, "BR-Radius", 35);
  EXPECT_EQ(corners.Radius(3), 35);
}

TEST(Sections, ASectionReportsItsTypeAndDimensions) {
  // The number of decimals is shared by all reports in the process, so it is put back at the end.
  // The EXPECT before that line does not end the test, so a mismatch still reaches it.
  const int decimals = TklStream::ReportDecimals();
  TklStream::SetReportDecimals(0);
  RootRadiusRectangleSectionPartyp root(600, 800, 20);
  ReportLines lines;
  root.WriteReport("", lines);
  EXPECT_EQ(lines.Lines, (std::vector<std::string>{"  Object: Root Radius Rectangle", "    Type: Root Radius Rectangle",
                                                   "    Width: 800", "    Height: 600", "    Root-Radius: 20"}));
  TklStream::SetReportDecimals(decimals);
}

TEST(Sections, FactoriesBuildNamedDesigns) {
  struct Case {
    std::function<std::unique_ptr<SectionAssemblytyp>()> make;
    const char* name;
    double width, height, radius;
  };
  const std::vector<Case> cases{
      {CreateCircleSectionDesign, "Circle", 600, 600, 300},
      {CreateRectangleSectionDesign, "Rectangle", 0.8, 0.6, 0},
      {CreateSharedRadiusSectionDesign, "Rectangle, Shared Radius", 800, 600, 200},
      {CreateRootRadiusSectionDesign, "Rectangle, Root Radius", 800, 600, 20},
      {CreateHighOvalSectionDesign, "High Oval", 500, 800, 250},
      {CreateWideOvalSectionDesign, "Wide Oval", 800, 500, 250},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto design = c.make();
    EXPECT_EQ(design->PartCount(), 1);
    EXPECT_EQ(design->GetSectionName(), c.name);
    EXPECT_EQ(design->GetSectionFlag(), 1);
    // The design hands out its part as a general section; the radii need the derived class. A null
    // ends the test before it is used.
    auto* section = dynamic_cast<RadiusRectangleSectionPartyp*>(design->SectionPart());
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->Width(), c.width);
    EXPECT_EQ(section->Height(), c.height);
    EXPECT_EQ(section->Radius(4), c.radius);
  }
  SectionAssemblytyp empty;
  EXPECT_EQ(empty.SectionPart(), nullptr);
  EXPECT_EQ(empty.GetSectionName(), "");
}

TEST(Sections, ATransformedSectionShowsItsSectionMoved) {
  RectangleSectionPartyp rectangle(6, 8);
  // Holds the given section itself, not a copy, as the next check shows. The rectangle is declared
  // first and so outlives it.
  SectionTransformedPartyp shown(&rectangle, true, TqmMatrixRec().MakeTranslationXYZ(0, 0, 5));
  EXPECT_EQ(shown.GetSection(), &rectangle);
  LineSpy spy;
  shown.DrawRepresentation(spy);
  ASSERT_FALSE(spy.Calls.empty());
  // The rectangle's first edge, (0,0,0) to (0,8,0), moved up by the 5 of the matrix.
  EXPECT_EQ(spy.Calls[0], "line(0,0,5)(0,8,5)");
}

}  // namespace
