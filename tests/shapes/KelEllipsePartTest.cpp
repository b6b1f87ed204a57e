/*
 * Tests a duct between two elliptical sections: first the section curve alone, then the part with
 * its editing rules, its development into the flat, and its defaults in either unit. The rule
 * behind most of the part tests is that an untwisted duct derives its far width from the near
 * proportions, while a twisted one keeps both sections independent. Rebuild fills the radial lines
 * and their flat counterparts; a change of diagonal mode takes effect through a further Flatten.
 * The bare ellipse takes width before height, but the part's constructor takes height before width
 * for each section.
 */
#include "ShapeTestSupport.h"
#include "foundation/KelMath.h"
#include "shapes/KelEllipse.h"
#include "shapes/KelEllipsePart.h"
#include "shapes/KelTriangulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kEllipsePi = std::numbers::pi;

// Z defaults to 0, which suits points of the near section and of the flat pattern; points on the
// far section pass the duct's length.
void ExpectEllipsePoint(const TqmPointRec& actual, double x, double y, double z = 0) {
  EXPECT_NEAR(actual.X, x, 1e-9);
  EXPECT_NEAR(actual.Y, y, 1e-9);
  EXPECT_NEAR(actual.Z, z, 1e-9);
}

double EllipseDistance(const TqmPointRec& a, const TqmPointRec& b) { return a.VectorTo(b).Length(); }

// ---- The section geometry.

TEST(Ellipse, PointsOnTheAxesAreTheHalfSizes) {
  const TklEllipse ellipse(205, 118);
  ExpectEllipsePoint(ellipse.PointAt(0), 102.5, 0);
  ExpectEllipsePoint(ellipse.PointAt(kEllipsePi / 2), 0, 59);
  ExpectEllipsePoint(ellipse.PointAt(kEllipsePi), -102.5, 0);
  ExpectEllipsePoint(ellipse.PointAt(3 * kEllipsePi / 2), 0, -59);
  // Angles outside one turn wrap: -90° gives the same point as 270°, and 360° the same as 0°.
  ExpectEllipsePoint(ellipse.PointAt(-kEllipsePi / 2), 0, -59);
  ExpectEllipsePoint(ellipse.PointAt(2 * kEllipsePi), 102.5, 0);
}

// The point lies on the ellipse and on the ray at its angle, in every
// quadrant.
TEST(Ellipse, EveryPointLiesOnTheEllipseAlongItsRay) {
  const TklEllipse ellipse(300, 80);
  for (int degrees = -360; degrees <= 720; degrees += 7) {
    const double t = DegreesToRadians(degrees);
    const TqmPointRec p = ellipse.PointAt(t);
    // The first check puts the point on the curve with half sizes 150 and 40. The cross product
    // then puts it on the line through the ray, and the dot product rules out the opposite end of
    // that line. The angle is therefore the true direction, not the ellipse's parameter: at 45°
    // the point is (38.65, 38.65), where the parametric form would give (106.07, 28.28).
    EXPECT_NEAR(p.X * p.X / (150.0 * 150) + p.Y * p.Y / (40.0 * 40), 1, 1e-9) << degrees;
    EXPECT_NEAR(p.X * std::sin(t) - p.Y * std::cos(t), 0, 1e-9) << degrees;
    EXPECT_GE(p.X * std::cos(t) + p.Y * std::sin(t), 0) << degrees;
  }
}

TEST(Ellipse, AFlatEllipseGivesFinitePoints) {
  // A zero width, a zero height and both at once are the cases where a radius formula could divide
  // zero by zero and give NaN.
  for (const TklEllipse& ellipse : {TklEllipse(0, 10), TklEllipse(10, 0), TklEllipse(0, 0)}) {
    for (int degrees = 0; degrees <= 360; degrees += 15) {
      const TqmPointRec p = ellipse.PointAt(DegreesToRadians(degrees));
      EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y)) << degrees;
    }
  }
}

// ---- The part.

EllipsePartyp UntwistedEllipse() {
  // The far width of 170 passed here has no effect while the duct is untwisted: the part reports
  // 205 / 118 × 98 = 170.25 instead.
  return EllipsePartyp(false, 118, 205, 98, 170, 182, DegreesToRadians(15), DegreesToRadians(1));
}

TEST(EllipsePart, UntwistedTheFarSectionKeepsTheNearProportions) {
  EllipsePartyp part(false, 118, 205, 98, 170, 182, DegreesToRadians(15), DegreesToRadians(1));
  EXPECT_DOUBLE_EQ(part.Width(1), 205.0 / 118 * 98);
  EXPECT_DOUBLE_EQ(part.Ellipse(1).Width(), 205.0 / 118 * 98);
  // The scale of an end is its height over the other end's, so the two are reciprocals: 0.8305 for
  // the far end and 1.2041 for the near one.
  EXPECT_DOUBLE_EQ(part.Scale(1), 98.0 / 118);
  EXPECT_DOUBLE_EQ(part.Scale(0), 118.0 / 98);
  EllipsePartyp twisted(true, 118, 205, 98, 170, 182, DegreesToRadians(15), DegreesToRadians(1));
  EXPECT_EQ(twisted.Width(1), 170);
}

TEST(EllipsePart, EditingTheNearWidthUntwistedScalesTheFarSection) {
  EllipsePartyp part(false, 100, 200, 50, 100, 300, DegreesToRadians(15), DegreesToRadians(1));
  // Heights stay as they are and the far width follows: 400 / 100 × 50 = 200. The scale compares
  // the two sections and so remains 0.5.
  ASSERT_TRUE(part.EditParameter(EllipsePartyp::Width0, 400));
  EXPECT_EQ(part.Width(0), 400);
  EXPECT_DOUBLE_EQ(part.Width(1), 200);
  EXPECT_DOUBLE_EQ(part.Height(1), 50);
  EXPECT_DOUBLE_EQ(part.Ellipse(1).Width(), 200);
  EXPECT_DOUBLE_EQ(part.Scale(1), 0.5);
  // Twisted, the sections are independent.
  ASSERT_TRUE(part.EditParameter(RadialPartyp::Twisted, 1));
  ASSERT_TRUE(part.EditParameter(EllipsePartyp::Width0, 100));
  EXPECT_DOUBLE_EQ(part.Width(1), 200);
  // Untwisted again, the far width follows the near proportions.
  ASSERT_TRUE(part.EditParameter(RadialPartyp::Twisted, 0));
  // Turning the twist off discards the independent far width of 200 and derives it again: 100 /
  // 100 × 50 = 50.
  EXPECT_DOUBLE_EQ(part.Width(1), 100.0 / 100 * 50);
}

TEST(EllipsePart, ASizeOrScaleOfZeroBeepsAndKeepsTheValue) {
  EllipsePartyp part = UntwistedEllipse();
  // Kept to show that a refused edit leaves the derived width alone too, and that doubling the
  // near width later doubles it.
  const double farWidth = part.Width(1);
  ShapeDimensions dimensions(part);
  ShapeBeepScope beeps;
  dimensions.Edit("End1/Width", 0);
  // A size this close to zero is refused just like zero itself.
  dimensions.Edit("End2/Height", 1e-10);
  dimensions.Edit("End2/Scale", 0);
  EXPECT_EQ(beeps.Beeps(), 3);
  EXPECT_EQ(part.Width(0), 205);
  EXPECT_EQ(part.Ellipse(0).Width(), 205);
  EXPECT_EQ(part.Height(1), 98);
  EXPECT_EQ(part.Width(1), farWidth);
  dimensions.Edit("End1/Width", 410);
  EXPECT_EQ(beeps.Beeps(), 3);
  EXPECT_EQ(part.Width(0), 410);
  EXPECT_DOUBLE_EQ(part.Width(1), 2 * farWidth);
}

TEST(EllipsePart, ANegativeScaleIsTakenAsItsSize) {
  EllipsePartyp part = UntwistedEllipse();
  // The sign is dropped and the far section becomes half the near one: 205 × 0.5 = 102.5 wide and
  // 118 × 0.5 = 59 high.
  ASSERT_TRUE(part.EditParameter(EllipsePartyp::Scale1, -0.5));
  EXPECT_DOUBLE_EQ(part.Scale(1), 0.5);
  EXPECT_DOUBLE_EQ(part.Width(1), 102.5);
  EXPECT_DOUBLE_EQ(part.Height(1), 59);
}

TEST(EllipsePart, DimensionsNameEveryParameterAndTheScalesOnlyUntwisted) {
  EllipsePartyp part = UntwistedEllipse();
  const std::vector<std::string> untwisted{"Length",      "Seam",       "Width-Eccent", "Height-Eccent",
                                           "Twisted",     "Radial-Inc", "Finite-Inc",   "End1/Width",
                                           "End1/Height", "End1/Scale", "End2/Width",   "End2/Height",
                                           "End2/Scale"};
  // The list is built anew for each check, because the parameters offered change with the twist:
  // the two scales disappear, leaving 11 of 13 paths.
  EXPECT_EQ(ShapeDimensions(part).Paths(), untwisted);
  ASSERT_TRUE(part.EditParameter(RadialPartyp::Twisted, 1));
  const std::vector<std::string> twisted{"Length",     "Seam",       "Width-Eccent", "Height-Eccent",
                                         "Twisted",    "Radial-Inc", "Finite-Inc",   "End1/Width",
                                         "End1/Height", "End2/Width", "End2/Height"};
  EXPECT_EQ(ShapeDimensions(part).Paths(), twisted);
}

TEST(EllipsePart, RadialLinesRunFromTheNearToTheOffsetFarSectionFromTheSeam) {
  EllipsePartyp part(true, 100, 200, 60, 80, 300, DegreesToRadians(15), DegreesToRadians(1));
  ASSERT_TRUE(part.EditParameter(RadialPartyp::WidthEccent, 10));
  ASSERT_TRUE(part.EditParameter(RadialPartyp::HeightEccent, -20));
  // Line positions are counted from the seam, so moving it to 90° makes position 0 the top of the
  // section.
  ASSERT_TRUE(part.EditParameter(EllipsePartyp::Seam, kEllipsePi / 2));
  const TqmLineRec line = part.RadialLineAt(0, 0);
  // The near point is half the height of 100 up, at (0, 50). The far one is 60 / 2 = 30 up, moved
  // by the eccentricities 10 and -20 to (10, 10), at the duct's length of 300.
  ExpectEllipsePoint(line.StartPoint(), 0, 50);
  ExpectEllipsePoint(line.EndPoint(), 10, 10, 300);
}

TEST(EllipsePart, ScalingScalesBothSectionsTheLengthAndTheEccentricities) {
  EllipsePartyp part = UntwistedEllipse();
  ASSERT_TRUE(part.EditParameter(RadialPartyp::WidthEccent, 5));
  part.ScaleAbout(TqmPointRec{}, 2);
  EXPECT_EQ(part.Width(0), 410);
  EXPECT_EQ(part.Height(1), 196);
  EXPECT_EQ(part.GetLength(), 364);
  EXPECT_EQ(part.GetWidthEccent(), 10);
  // The scale is a ratio of the two sections, so it must not change when both are doubled.
  EXPECT_DOUBLE_EQ(part.Scale(1), 98.0 / 118);
}

// ---- Development.

// A straight duct of equal sections unrolls to a rectangle as long as the
// duct and as wide as the perimeter of its section polygon.
TEST(EllipsePart, AStraightDuctDevelopsToARectangleAsWideAsItsSectionPolygon) {
  EllipsePartyp part(false, 118, 205, 118, 205, 182, DegreesToRadians(15), DegreesToRadians(1));
  // Rebuild has to succeed before Radials() is used, since the loops below read both the lines in
  // space and the flat ones.
  ASSERT_TRUE(part.Rebuild());
  const TklRadialsManager& radials = *part.Radials();
  double perimeter = 0;
  for (int i = 1; i < radials.Count(); ++i)
    perimeter += EllipseDistance(radials.Item(i - 1)->StartPoint(), radials.Item(i)->StartPoint());
  // Guards against an empty or partial set of lines, which would let the loop below pass with
  // little to check. The polygon falls just short of the ellipse's own perimeter of about 517.
  EXPECT_GT(perimeter, 500);
  double y = 0;
  for (int i = 0; i < radials.FlatCount(); ++i) {
    if (i > 0) y += EllipseDistance(radials.Item(i - 1)->StartPoint(), radials.Item(i)->StartPoint());
    // The pattern puts the near end at x = 182 and the far end at x = 0, and each line moves up in
    // y by the section side between it and the line before.
    ExpectEllipsePoint(radials.FlatItem(i)->StartPoint(), 182, y);
    ExpectEllipsePoint(radials.FlatItem(i)->EndPoint(), 0, y);
  }
  ExpectEllipsePoint(radials.LastFlat()->StartPoint(), 182, perimeter);
}

// With one diagonal, every line and every side of both triangles keeps its
// length in space, over a skewed, twisted duct.
TEST(EllipsePart, OneDiagonalKeepsEveryLineAndTriangleSideOfTheDuct) {
  EllipsePartyp part(true, 118, 205, 60, 170, 182, DegreesToRadians(15), DegreesToRadians(1));
  ASSERT_TRUE(part.EditParameter(RadialPartyp::WidthEccent, 40));
  ASSERT_TRUE(part.EditParameter(RadialPartyp::HeightEccent, -25));
  for (std::uint8_t mode : {kRadialModeStartDiagonal, kRadialModeEndDiagonal}) {
    ASSERT_TRUE(part.Rebuild());
    TklRadialsManager& radials = *part.Radials();
    // The mode must be set before Flatten, which is called again here so that the flat lines
    // follow the chosen diagonal.
    radials.SetMode(mode);
    ASSERT_TRUE(radials.Flatten());
    ASSERT_EQ(radials.FlatCount(), radials.Count());
    for (int i = 0; i < radials.Count(); ++i) {
      const TklRadialLine& c = *radials.Item(i);
      const TklRadialLine& f = *radials.FlatItem(i);
      // The line's reported length and the distance between its end points are checked separately,
      // so that neither can drift from the line in space.
      EXPECT_NEAR(f.Length(), c.Length(), 1e-9);
      EXPECT_NEAR(EllipseDistance(f.StartPoint(), f.EndPoint()), c.Length(), 1e-9);
      EXPECT_EQ(f.StartPoint().Z, 0);
      if (i == 0) continue;
      const TklRadialLine& p = *radials.Item(i - 1);
      const TklRadialLine& fp = *radials.FlatItem(i - 1);
      // Two neighbouring lines, the sides joining their starts and their ends, and one diagonal
      // fix both triangles of a panel. The fifth length depends on the mode, so only that diagonal
      // is compared; on a skewed, twisted duct the four corners need not lie in one plane, and the
      // other diagonal may change its length.
      EXPECT_NEAR(EllipseDistance(fp.StartPoint(), f.StartPoint()), EllipseDistance(p.StartPoint(), c.StartPoint()),
                  1e-9);
      EXPECT_NEAR(EllipseDistance(fp.EndPoint(), f.EndPoint()), EllipseDistance(p.EndPoint(), c.EndPoint()), 1e-9);
      if (mode == kRadialModeStartDiagonal) {
        EXPECT_NEAR(EllipseDistance(fp.StartPoint(), f.EndPoint()), EllipseDistance(p.StartPoint(), c.EndPoint()),
                    1e-9);
      } else {
        EXPECT_NEAR(EllipseDistance(fp.EndPoint(), f.StartPoint()), EllipseDistance(p.EndPoint(), c.StartPoint()),
                    1e-9);
      }
    }
  }
}

// ---- Millimetre defaults in the user's unit.

TEST(EllipsePart, DefaultsAreMillimetresInTheLengthUnitAndAnglesStay) {
  // Must come before CreateDefault, which reads the unit when it converts its millimetre values.
  InchDesignScope inches;
  const std::unique_ptr<EllipsePartyp> part = EllipsePartyp::CreateDefault();
  EXPECT_NEAR(part->Width(0), 8.0709, 5e-5);
  EXPECT_DOUBLE_EQ(part->Width(0), 205 / 25.4);
  EXPECT_DOUBLE_EQ(part->Height(0), 118 / 25.4);
  EXPECT_DOUBLE_EQ(part->Height(1), 98 / 25.4);
  // The far width is derived, not stored as a default: 205 / 118 × 98 = 170.25 mm, or 6.703
  // inches. The wizard's part is twisted, so its far width of 165 stands by itself.
  EXPECT_DOUBLE_EQ(part->Width(1), 205.0 / 118 * 98 / 25.4);
  EXPECT_DOUBLE_EQ(part->GetLength(), 182 / 25.4);
  EXPECT_DOUBLE_EQ(part->GetRadialIncrement(), DegreesToRadians(15));
  EXPECT_DOUBLE_EQ(part->GetFiniteIncrement(), DegreesToRadians(1));
  EXPECT_FALSE(part->IsTwisted());
  const std::unique_ptr<EllipsePartyp> wizard = EllipsePartyp::CreateWizardDefault();
  EXPECT_TRUE(wizard->IsTwisted());
  EXPECT_DOUBLE_EQ(wizard->Width(0), 200 / 25.4);
  EXPECT_DOUBLE_EQ(wizard->Width(1), 165 / 25.4);
  EXPECT_DOUBLE_EQ(wizard->Height(1), 98 / 25.4);
  EXPECT_DOUBLE_EQ(wizard->GetLength(), 182 / 25.4);
  EXPECT_DOUBLE_EQ(wizard->GetFiniteIncrement(), DegreesToRadians(1));
}

TEST(EllipsePart, DefaultsInMillimetresAreTheGivenSizes) {
  const std::unique_ptr<EllipsePartyp> part = EllipsePartyp::CreateDefault();
  // Exact equality is meant: without an inch scope the sizes must come through with no rounding
  // from a conversion.
  EXPECT_EQ(part->Width(0), 205);
  EXPECT_EQ(part->GetLength(), 182);
}

}  // namespace
