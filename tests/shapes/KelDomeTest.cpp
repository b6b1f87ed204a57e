/*
 * Checks a dome made of flat panels round a cap against worked geometry: its three profiles
 * (round, two-radius and strips), the unrolling of a panel, the refusal of impossible edits and
 * the finished pattern. A segment's BuildManager gives the lines across one panel from cap to rim,
 * and Flatten must run on that manager before its flat lines are read. Edits go through a
 * dimension list written by the designer; the list depends on the chosen dome type and strip
 * count, so the tests ask for a new one after changing either.
 */
#include "shapes/KelDome.h"

#include "ShapeTestSupport.h"
#include "engine/KestPattern.h"
#include "shapes/KelSlotPart.h"
#include "shapes/KelTriangulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr double kDomeTestDegree = std::numbers::pi / 180;

// The creator's dome held by a design, as a window holds it.
struct DefaultDome {
  DefaultDome() : Designer(TklDOMDomeDesigner::CreateDefault()), Design(Designer) {}
  // Each call makes a new list, which captures this dome and so must not outlive it.
  ShapeDimensions Dimensions() {
    return ShapeDimensions([this](TklCADStream& s) { Designer->WriteSlots(s); });
  }
  // Must stay declared before Design: members are initialised in the order of declaration, and
  // Design is constructed from this pointer.
  TklDOMDomeDesigner* Designer;
  SlotAssemblytyp Design;
};

TEST(Dome, RoundDefaultsGiveTheKnownProfile) {
  DefaultDome dome;
  TklDOMRoundDomeSegment& round = dome.Designer->RoundSegment();
  // Eight panels share the circumference of a 1000 circle, so a panel is 392.699 wide at the rim
  // and lies 196.35 / tan 22.5° = 474.03 from the axis. The cap's apothem is 150 × cos 22.5° =
  // 138.58, the start angle asin(138.58 / 474.03) = 17°, and the height 474.03 × cos 17° plus the
  // rim of 50 = 503.32.
  EXPECT_NEAR(round.EquivalentRadius(), 474.0297, 1e-4);
  EXPECT_NEAR(round.CapApothem(), 138.5819, 1e-4);
  EXPECT_NEAR(round.StartAngle() / kDomeTestDegree, 16.9986, 1e-4);
  EXPECT_NEAR(round.Height(), 503.3202, 1e-4);
  EXPECT_NEAR(dome.Designer->CapHeight(), 503.3202, 1e-4);
  std::unique_ptr<TklRadialsManager> manager = round.BuildManager();
  // Seven coarse steps of 10.4288 degrees: a radial line at each step's end,
  // the last marked again by the rim.
  EXPECT_EQ(manager->Radials().CountOfKind(kRadialKindRadial), 7 + 1);
  TklRadialLine* first = manager->Item(0);
  EXPECT_NEAR(first->StartPoint().X, round.CapApothem(), 1e-9);
  EXPECT_NEAR(first->StartPoint().Z, round.Height(), 1e-9);
  // The rim's chord is pi * 1000 / 8 wide, at x = R and z = 0.
  TklRadialLine* last = manager->Last();
  EXPECT_NEAR(last->Length(), std::numbers::pi * 1000 / 8, 1e-4);
  EXPECT_NEAR(last->StartPoint().X, round.EquivalentRadius(), 1e-9);
  EXPECT_NEAR(last->StartPoint().Z, 0, 1e-9);
  // The second radial line ends the first coarse step.
  int radial = 0;
  for (int i = 0; i < manager->Count(); ++i) {
    if (manager->Item(i)->Kind() != kRadialKindRadial) continue;
    const TqmPointRec p = manager->Item(i)->StartPoint();
    // The angle is taken from the vertical at the centre of the arc, which lies on the axis at the
    // height of the rim, not at z = 0.
    const double angle = std::atan2(p.X, p.Z - round.Rim());
    // The eighth radial line repeats the angle of the seventh, 16.9986 + 7 × 10.4288 = 90°, so the
    // step number is held at 7.
    EXPECT_NEAR(angle / kDomeTestDegree, 16.9986 + 10.4288 * std::min(++radial, 7), 1e-3);
  }
}

// Each flat chord keeps its width at its distance from the axis, and the
// flat centre line is as long as the profile it unrolls.
TEST(Dome, GoresDevelopExactly) {
  DefaultDome dome;
  TklDOMRoundDomeSegment& round = dome.Designer->RoundSegment();
  std::unique_ptr<TklRadialsManager> manager = round.BuildManager();
  ASSERT_TRUE(manager->Flatten());
  ASSERT_EQ(manager->FlatCount(), manager->Count());
  // Half a panel spans 22.5° seen from the axis, so a chord at distance x is 2 × x × tan 22.5°
  // wide: 392.7 at x = 474.03.
  const double tangent = std::tan(std::numbers::pi / 8);
  double flatLength = 0;
  double profileLength = 0;
  for (int i = 0; i < manager->Count(); ++i) {
    const TklRadialLine* line = manager->Item(i);
    const TklRadialLine* flat = manager->FlatItem(i);
    EXPECT_NEAR(flat->Length(), 2 * line->StartPoint().X * tangent, 1e-9);
    if (i == 0) continue;
    const auto middle = [](const TklRadialLine* l) { return l->StartPoint().Lerp(l->EndPoint(), 0.5); };
    flatLength += middle(manager->FlatItem(i - 1)).DistanceTo(middle(flat));
    profileLength += middle(manager->Item(i - 1)).DistanceTo(middle(line));
  }
  EXPECT_NEAR(flatLength, profileLength, 1e-9);
  // The true profile is the arc over the remaining 73° plus the straight rim of 50: 603.968 + 50.
  // The flat length follows chords of that arc and is slightly shorter, hence the relative
  // tolerance below.
  const double arc = round.EquivalentRadius() * (std::numbers::pi / 2 - round.StartAngle()) + 50;
  EXPECT_NEAR(arc, 653.968, 1e-3);
  EXPECT_NEAR(flatLength / arc, 1, 1e-4);
}

TEST(Dome, TwoRadiusDefaultsAndTheirLimits) {
  DefaultDome dome;
  TklDOMDoubleRadiusDomeSegment& two = dome.Designer->TwoRadiusSegment();
  // These values agree with a top radius of 700 and an edge radius of 150. The edge centre lies at
  // 474.03 - 150 = 324.03, the two centres are 700 - 150 = 550 apart, and the knuckle angle is
  // asin(324.03 / 550) = 36.1°. The start angle is asin(138.58 / 700) = 11.42°, and the height 700
  // × cos 11.42° - 394.42 = 291.73.
  EXPECT_NEAR(two.KnuckleAngle() / kDomeTestDegree, 36.0964, 1e-4);
  EXPECT_NEAR(two.TopCentre().Z, -394.4151, 1e-4);
  EXPECT_NEAR(two.EdgeCentre().X, 324.0297, 1e-4);
  EXPECT_NEAR(two.TopStartAngle() / kDomeTestDegree, 11.4185, 1e-4);
  EXPECT_NEAR(two.Height(), 291.7300, 1e-4);
  ShapeBeepScope beeps;
  dome.Dimensions().Edit("Dome-Type", 1);
  EXPECT_EQ(dome.Designer->CurrentSegment(), &two);
  EXPECT_NEAR(dome.Designer->CapHeight(), 291.7300, 1e-4);
  // The two arcs meet where the knuckle's lines start.
  std::unique_ptr<TklRadialsManager> manager = two.BuildManager();
  EXPECT_NEAR(manager->Last()->StartPoint().X, two.EquivalentRadius(), 1e-9);
  // 335.4478 = R - cap apothem: from there on the knuckle reaches the cap.
  dome.Dimensions().Edit("Segment/Edge-Radius", 335.4478);
  // Both the limit itself and a value beyond it are refused, while 335.4, just below it, is taken
  // without a beep.
  dome.Dimensions().Edit("Segment/Edge-Radius", 400);
  EXPECT_EQ(beeps.Beeps(), 2);
  EXPECT_EQ(two.EdgeRadius(), 150);
  dome.Dimensions().Edit("Segment/Edge-Radius", 335.4);
  EXPECT_EQ(beeps.Beeps(), 2);
  EXPECT_EQ(two.EdgeRadius(), 335.4);
}

TEST(Dome, StripsFollowTheirCountAndACapOfZeroIsNone) {
  DefaultDome dome;
  ShapeBeepScope beeps;
  dome.Dimensions().Edit("Dome-Type", 2);
  TklDOMSmartDomeSegment& smart = dome.Designer->SmartSegment();
  EXPECT_EQ(dome.Designer->CurrentSegment(), &smart);
  EXPECT_EQ(dome.Designer->CapHeight(), 0);
  ASSERT_EQ(smart.StripCount(), 2);
  dome.Dimensions().Edit("Segment/Strips", 4);
  ASSERT_EQ(smart.StripCount(), 4);
  // Indices 2 and 3 are the strips just added. The cast is unchecked and relies on added strips
  // being of this type.
  for (int i = 2; i < 4; ++i) {
    auto* copy = static_cast<TklDOMContainedSmartStrip*>(smart.Strip(i));
    EXPECT_EQ(copy->ArcStrip().Radius(), -600);
    EXPECT_NEAR(copy->ArcStrip().Angle(), 45 * kDomeTestDegree, 1e-12);
  }
  ShapeDimensions listed = dome.Dimensions();
  // Paths number the strips from 1, so the strip at index 3 is listed as Strip-4.
  EXPECT_EQ(listed.Paths().back(), "Strip-4/Fine-Inc");
  dome.Dimensions().Edit("Segment/Strips", 0);
  EXPECT_EQ(beeps.Beeps(), 1);
  EXPECT_EQ(smart.StripCount(), 4);
  dome.Dimensions().Edit("Segment/Strips", 1);
  EXPECT_EQ(smart.StripCount(), 1);
  // The profile starts at the cap edge in the plane z = 0.
  std::unique_ptr<TklRadialsManager> manager = smart.BuildManager();
  EXPECT_NEAR(manager->Item(0)->StartPoint().X, smart.CapApothem(), 1e-9);
  EXPECT_NEAR(manager->Item(0)->StartPoint().Z, 0, 1e-9);
  // Zero is a valid cap diameter and means no cap, so the beep count stays at 1; a negative one is
  // refused in the test below.
  dome.Dimensions().Edit("Cap/Cap-Diameter", 0);
  EXPECT_FALSE(dome.Designer->Cap().HasCap());
  EXPECT_EQ(beeps.Beeps(), 1);
}

// Edits that leave an angle without a value are refused with the beep.
TEST(Dome, ImpossibleEditsBeepAndKeepTheValue) {
  struct Case {
    const char* Type;
    const char* Path;
    double Value;
  };
  // Some values are refused because of others: a cap of 1000 is as wide as the dome, a top radius
  // of 100 is less than the edge radius of 150, and a diameter of 1500 moves the panels out to
  // 711, beyond the top radius of 700.
  const Case cases[] = {
      {"0", "Segments", 0},
      {"0", "Segments", 2},
      {"0", "Segment/Radial-Inc", 0},
      {"0", "Segment/Fine-Inc", -1 * kDomeTestDegree},
      {"0", "Cap/Cap-Diameter", 1000},
      {"0", "Cap/Cap-Diameter", -1},
      {"0", "Segment/Diameter", 300},
      {"1", "Segment/Top-Radius", 474.0297},
      {"1", "Segment/Top-Radius", 100},
      {"1", "Segment/Edge-Radius", 0},
      {"1", "Segment/Diameter", 1500},
      {"1", "Segment/Top-Fine-Inc", 0},
      {"2", "Strip-1/Radius", 0},
      {"2", "Strip-2/Radial-Inc", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    DefaultDome dome;
    dome.Dimensions().Edit("Dome-Type", std::atoi(c.Type));
    ShapeDimensions dimensions = dome.Dimensions();
    auto* entity = dynamic_cast<TklFloatDimensionEntity*>(dimensions.Find(c.Path));
    // The panel count is not a float entity, so the cast gives null for that path and the
    // designer's own count is compared instead.
    const double before = entity ? entity->Value() : dome.Designer->SegmentCount();
    // Opened after the switch of dome type, so that only the edit under test is counted.
    ShapeBeepScope beeps;
    dimensions.Edit(c.Path, c.Value);
    EXPECT_EQ(beeps.Beeps(), 1);
    ShapeDimensions after = dome.Dimensions();
    if (auto* again = dynamic_cast<TklFloatDimensionEntity*>(after.Find(c.Path))) {
      EXPECT_EQ(again->Value(), before);
    } else {
      EXPECT_EQ(dome.Designer->SegmentCount(), before);
    }
  }
  // At exactly three panels the dome stands.
  DefaultDome dome;
  ShapeBeepScope beeps;
  dome.Dimensions().Edit("Segments", 3);
  EXPECT_EQ(beeps.Beeps(), 0);
  EXPECT_EQ(dome.Designer->SegmentCount(), 3);
}

// One cap and N panels in the pattern; an inch design is the millimetre
// dome scaled.
TEST(Dome, UnfoldsToTheCapAndOnePatternPerPanelInEitherUnit) {
  DefaultDome dome;
  std::unique_ptr<LayoutAssemblytyp> layout = LayoutAssemblytyp::CreateFromDesign(dome.Design);
  ASSERT_EQ(layout->PartCount(), 1 + 8);
  ShapePointStream pattern;
  // The cast is unchecked: it relies on the layout's second part being a slot pattern.
  static_cast<SlotPatternPartyp*>(layout->GetPart(2))->DrawContent(pattern);
  EXPECT_GT(pattern.Points.size(), 40u);
  EXPECT_TRUE(pattern.AllFinite());
  // Starts here so that the dome and pattern above are still made in millimetres.
  InchDesignScope inches;
  std::unique_ptr<TklDOMDomeDesigner, void (*)(TklDOMDomeDesigner*)> inch(
      TklDOMDomeDesigner::CreateDefault(), [](TklDOMDomeDesigner* d) {
        // No design holds this dome, so nothing else would release it. The deleter takes a
        // reference and gives it back, which lets the reference count free the object.
        d->AddRef();
        d->Release();
      });
  EXPECT_NEAR(inch->RoundSegment().Height(), 503.3202 / 25.4, 1e-4);
  EXPECT_NEAR(inch->TwoRadiusSegment().EdgeRadius(), 150 / 25.4, 1e-12);
}

}  // namespace
