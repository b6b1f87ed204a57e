/*
 * Checks how the fields of a duct part are named, offered, locked, read and written. Most tests
 * build a small Ductsetyp design, turn a field name into its kind number and read or write the
 * part straight through TklElementValues, then compare diameters, axis points or the value read
 * back. The tests of what is offered build a DialogType over the design and list the field names
 * of a part's group. The last test goes through a DialogField, whose value has to be set and then
 * applied before the design changes.
 */
#include "DialogTestDesigns.h"
#include "engine/KestDuct.h"
#include "shapes/KelDialogElementValues.h"
#include "shapes/KelDialogKinds.h"
#include "shapes/KelDialogType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kElementTestPi = std::numbers::pi;

// The check does not stop the test: an unknown name is reported, and -1 is still handed on to the
// caller.
int ElementKindNamed(const std::string& name) {
  const int kind = TklDialogKinds::FindElementKind(name);
  EXPECT_GE(kind, 0) << name;
  return kind;
}

double ReadElement(const CritereonTyp& part, const std::string& name) {
  return TklElementValues::Read(part, ElementKindNamed(name)).Float;
}

void WriteElement(CritereonTyp& part, const std::string& name, double value) {
  TklElementValues::Write(part, ElementKindNamed(name), TqmDialogValueRec::MakeFloat(value));
}

// A rounded rectangle from the origin along X: corners C1 and C2, straight
// widths W1, W2 and heights H1, H2; the end leans by Lean across.
DuctPartyp* AddRectangle(Ductsetyp& design, double lean) {
  // The part starts as a round duct and is reshaped in place. With a lean of 120 the end lies at
  // (400, 120, 60). The first number of a profile is the corner, 40 at the start and 30 at the
  // end, and the test of negative sizes relies on both.
  DuctPartyp* part = AddDialogPart(design, {0, 0, 0}, {400, 0, 0}, 100, 100);
  TklMDLMultiConduit& conduit = part->GetConduit();
  conduit.SetAxisPoints(DialogAxis({0, 0, 0}, {400, 0, 0}, {400, lean, lean / 2}));
  conduit.MakeAdapter();
  conduit.SetEndProfile(0, {40, 200, 120, 0});
  conduit.SetEndProfile(1, {30, 160, 90, 0});
  conduit.Invalidate();
  return part;
}

// The element fields a definition offers for part i.
std::vector<std::string> Offered(Ductsetyp& design, int i) {
  // Parts are counted from 1. The definition ends with this function, so the names go back as
  // strings and not as pointers into its groups.
  const DialogType definition(&design);
  return DialogFieldNames(DialogGroupOf(definition, TklDialogGroupKind::Element, i));
}

TEST(DialogElementFields, TheKindTableNamesEveryKindButTheLastSeven) {
  EXPECT_EQ(TklDialogKinds::ElementName(0), "Object");
  EXPECT_EQ(TklDialogKinds::ElementName(9), "Width  Dia-H1");
  EXPECT_EQ(TklDialogKinds::ElementName(75), "OBLQ X-Slope ");
  EXPECT_EQ(TklDialogKinds::ElementName(97), "Tilt Y-Angle");
  for (int kind = 98; kind <= 104; ++kind) EXPECT_EQ(TklDialogKinds::ElementName(kind), "") << kind;
  // Names are found without their outer blanks, in the file and the table.
  EXPECT_EQ(TklDialogKinds::FindElementKind(" OBLQ X-Slope"), 75);
  EXPECT_EQ(TklDialogKinds::FindElementKind("Width Dia-H1"), -1);
  // Kinds 98 to 104 have empty names, yet a search for an empty name must fail and not land on one
  // of them.
  EXPECT_EQ(TklDialogKinds::FindElementKind(""), -1);
  EXPECT_EQ(TklDialogKinds::ElementLabel(46), "Length");
}

TEST(DialogElementFields, AStraightDuctOffersItsDiameterAndATaperBothEnds) {
  Ductsetyp design;
  AddDialogPart(design, {0, 0, 0}, {500, 0, 0}, 100, 100);
  // Ends of 200 and 100 make this part a taper, so the single diameter gives way to one per end
  // and two taper fields. The lists are compared whole, which also fixes the order of the fields.
  AddDialogPart(design, {0, 500, 0}, {500, 500, 0}, 200, 100);
  EXPECT_EQ(Offered(design, 1), (std::vector<std::string>{"Diameter", "Length"}));
  EXPECT_EQ(Offered(design, 2),
            (std::vector<std::string>{"Diameter-1", "Diameter-2", "Length", "Dia Taper-1", "Dia Taper-2"}));
}

TEST(DialogElementFields, SeamAndSidesAreOfferedWhereTheyMeanSomething) {
  Ductsetyp design;
  DuctPartyp* turned = AddDialogPart(design, {0, 0, 0}, {500, 0, 0}, 100, 100);
  turned->GetConduit().SetAngleOffset(0.25);
  DuctPartyp* polygon = AddDialogPart(design, {0, 500, 0}, {500, 500, 0}, 100, 100);
  polygon->GetConduit().SetSectionKind(static_cast<std::uint8_t>(TklSectionKind::RegularCylinder));
  polygon->GetConduit().SetSideCount(6);
  // A turned rectangle offers its angle as Z-Angle, where the turned round part offers Seam.
  AddRectangle(design, 0)->GetConduit().SetAngleOffset(0.5);
  // The temporary definition lives until the whole expression is evaluated, so the group pointer
  // is still valid inside OffersField.
  EXPECT_TRUE(OffersField(DialogGroupOf(DialogType(&design), TklDialogGroupKind::Element, 1), "Seam"));
  const std::vector<std::string> second = Offered(design, 2);
  EXPECT_NE(std::find(second.begin(), second.end(), "Sides"), second.end());
  EXPECT_EQ(std::find(second.begin(), second.end(), "Seam"), second.end());
  const std::vector<std::string> third = Offered(design, 3);
  EXPECT_NE(std::find(third.begin(), third.end(), "Z-Angle"), third.end());
  EXPECT_EQ(std::find(third.begin(), third.end(), "Seam"), third.end());
  EXPECT_EQ(std::find(third.begin(), third.end(), "Sides"), third.end());
}

TEST(DialogElementFields, MatchLinksLockTheDiameters) {
  Ductsetyp design;
  AddDialogChain(design, {{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}});
  // This is a copy of the link, so a change takes effect only once SetMatchLink puts it back.
  TqmMatchLinkRec link = design.GetConduit(2)->GetMatchLink();
  link.SetNeighbour(1, design.PartIDAt(1));
  link.SetSectionChange(static_cast<std::uint8_t>(TklSectionChange::Grow));
  design.GetConduit(2)->SetMatchLink(link);
  const CritereonTyp& part = *design.GetCriterion(2);
  EXPECT_TRUE(TklElementValues::IsLocked(part, &design, ElementKindNamed("Diameter")));
  EXPECT_TRUE(TklElementValues::IsLocked(part, &design, ElementKindNamed("Diameter-2")));
  EXPECT_FALSE(TklElementValues::IsLocked(part, &design, ElementKindNamed("Length")));
  // The lock falls on the part that holds the link; the neighbour it names stays free.
  EXPECT_FALSE(TklElementValues::IsLocked(*design.GetCriterion(1), &design, ElementKindNamed("Diameter")));
  // The part's relation to its neighbour decides under a taper.
  link.SetSectionChange(static_cast<std::uint8_t>(TklSectionChange::Taper));
  design.GetConduit(2)->SetMatchLink(link);
  // Part 2 meets part 1 at x = 500, its start, so the first diameter follows the neighbour while
  // the one at x = 1000 may still be chosen.
  EXPECT_TRUE(TklElementValues::IsLocked(part, &design, ElementKindNamed("Diameter-1")));
  EXPECT_FALSE(TklElementValues::IsLocked(part, &design, ElementKindNamed("Diameter-2")));
  // Booleans are always locked.
  EXPECT_TRUE(TklElementValues::IsLocked(part, &design, 103));
  EXPECT_FALSE(OffersField(DialogGroupOf(DialogType(&design), TklDialogGroupKind::Element, 2), "Diameter"));
}

TEST(DialogElementFields, EveryWrittenValueReadsBack) {
  const std::vector<std::pair<std::string, double>> cases{
      {"Length", 650},        {"Slope Length", 900},   {"OBLQ Radius", 75},     {"OBLQ Angle", 1.2},
      {"OBLQ Angle", -2.5},   {"OBLQ X-Offset", 33},   {"OBLQ Y-Offset", -12},  {"OBLQ Width", 25},
      {"OBLQ Height", -40},   {"Oblique Slope", 0.3},  {"Diameter-1", 55},      {"Radius-2", 20},
      {"Width-1", 180},       {"Height-2", 70},        {"Outer Width-1", 260},  {"Inner Hght-2", 60},
      {"Delta Width-L", 15},  {"Delta Hght-H", -8},    {"Breadth-1L", 230},     {"Depth-2H", 150},
      {"Dia Taper-1", 0.05},  {"Wid Taper-2", -0.02},  {"Hght Taper-1", 0.04},  {"Seam", 0.7},
      {"Width  Dia-H1", 60},  {"Cnr Rad-LL2", 12},     {"Proport-2", 333},      {"Diameter", 45},
  };
  for (const auto& [name, value] : cases) {
    Ductsetyp design;
    // Each case gets a fresh part, because writing one field can alter what others read. The lean
    // gives the OBLQ fields an offset other than zero to start from.
    CritereonTyp& part = *AddRectangle(design, 120);
    WriteElement(part, name, value);
    EXPECT_NEAR(ReadElement(part, name), value, 1e-6) << name;
  }
}

TEST(DialogElementFields, LengthMovesTheAxisPointAndCarriesTheEnd) {
  Ductsetyp design;
  AddDialogPart(design, {0, 0, 0}, {500, 0, 0}, 100, 100);
  design.GetConduit(1)->SetAxisPoints(DialogAxis({0, 0, 0}, {500, 0, 0}, {500, 300, 0}));
  CritereonTyp& part = *design.GetCriterion(1);
  // The step from P0 to P1 is stretched from 500 to 1000, and P2 moves along by the same 500, so
  // its offset of 300 across is kept.
  WriteElement(part, "Length", 1000);
  ExpectSameXYZ(part.GetAxisPoint(0), {0, 0, 0});
  ExpectSameXYZ(part.GetAxisPoint(1), {1000, 0, 0});
  ExpectSameXYZ(part.GetAxisPoint(2), {1000, 300, 0});
  // Slope Length scales the whole axis about P0.
  WriteElement(part, "Slope Length", 2 * std::hypot(1000, 300));
  ExpectSameXYZ(part.GetAxisPoint(1), {2000, 0, 0});
  ExpectSameXYZ(part.GetAxisPoint(2), {2000, 600, 0});
}

TEST(DialogElementFields, LengthsWithoutADirectionChangeNothing) {
  Ductsetyp design;
  AddDialogPart(design, {0, 0, 0}, {0, 0, 0}, 100, 100);
  design.GetConduit(1)->SetAxisPoints(DialogAxis({0, 0, 0}, {0, 0, 0}, {0, 0, 0}));
  CritereonTyp& part = *design.GetCriterion(1);
  // With all three points at the origin there is no direction to stretch along, and dividing by
  // the zero length would spoil the points. One part serves all four names, since each write must
  // leave it as it was.
  for (const std::string name : {"Length", "Slope Length", "OBLQ Radius", "OBLQ Angle"}) {
    WriteElement(part, name, 300);
    for (int i = 0; i < 3; ++i) ExpectSameXYZ(part.GetAxisPoint(i), {0, 0, 0});
  }
}

TEST(DialogElementFields, ATaperOfAQuarterTurnOrMoreIsIgnored) {
  // The angle itself has to be tested, not its tangent: 2.0 and -4.0 have ordinary tangents, about
  // -2.19 and -1.16, and pi / 2 as a double still gives a huge finite one.
  for (const double angle : {kElementTestPi / 2, kElementTestPi / 2 + 1e-10, 2.0, -kElementTestPi / 2, -4.0}) {
    Ductsetyp design;
    CritereonTyp& part = *AddDialogPart(design, {0, 0, 0}, {500, 0, 0}, 100, 100);
    WriteElement(part, "Dia Taper-1", angle);
    EXPECT_DOUBLE_EQ(part.Diameter(0), 100) << angle;
    EXPECT_DOUBLE_EQ(part.Diameter(1), 100) << angle;
  }
  Ductsetyp design;
  CritereonTyp& part = *AddDialogPart(design, {0, 0, 0}, {500, 0, 0}, 100, 100);
  // 1.5 is just short of a quarter turn (about 1.571), so it still counts: the end grows to
  // roughly 14201.
  WriteElement(part, "Dia Taper-1", 1.5);
  EXPECT_NEAR(part.Diameter(1), 100 + 2 * std::tan(1.5) * 500, 1e-6);
}

TEST(DialogElementFields, ATaperBelowNothingRaisesBothEnds) {
  Ductsetyp design;
  CritereonTyp& part = *AddDialogPart(design, {0, 0, 0}, {500, 0, 0}, 100, 100);
  WriteElement(part, "Dia Taper-1", -0.5);
  // The fall is about 546, which would take the end from 100 down to -446. Both ends are raised by
  // 446 instead, so the end is 0, the start is 546 and the slope is kept.
  const double fall = 2 * std::tan(0.5) * 500;
  EXPECT_NEAR(part.Diameter(1), 0, 1e-9);
  EXPECT_NEAR(part.Diameter(0), fall, 1e-9);
}

TEST(DialogElementFields, NegativeWidthsAndHeightsBecomeNothing) {
  for (const std::string name : {"Width", "Width-1", "Width-2", "Inner Width-1", "Outer Width-2", "Height",
                                 "Height-1", "Inner Hght-2", "Outer Hght-1"}) {
    Ductsetyp design;
    CritereonTyp& part = *AddRectangle(design, 0);
    WriteElement(part, name, -50);
    const bool outer = name.rfind("Outer", 0) == 0;
    // An outer size is the straight size plus the corner.
    const int kind = ElementKindNamed(name);
    // Once the straight part is cut to 0, an outer size reads as the corner alone: 30 for Outer
    // Width-2 at the second end, 40 for Outer Hght-1 at the first.
    const double corner = kind == ElementKindNamed("Outer Width-2") ? 30 : 40;
    EXPECT_NEAR(ReadElement(part, name), outer ? corner : 0.0, 1e-9) << name;
  }
}

TEST(DialogElementFields, ACornerDiameterKeepsTheOffsetsItNames) {
  Ductsetyp design;
  CritereonTyp& part = *AddRectangle(design, 120);
  // Both offsets are read before the write, as there would be nothing to compare with afterwards.
  const double heightH = ReadElement(part, "Delta Hght-H");
  const double widthL = ReadElement(part, "Delta Width-L");
  WriteElement(part, "Cnr Dia-HL1", 70);
  EXPECT_NEAR(ReadElement(part, "Cnr Dia-HL1"), 70, 1e-9);
  EXPECT_NEAR(ReadElement(part, "Delta Hght-H"), heightH, 1e-6);
  EXPECT_NEAR(ReadElement(part, "Delta Width-L"), widthL, 1e-6);
}

TEST(DialogElementFields, ALongerPartCarriesTheChainBeyondIt) {
  Ductsetyp design;
  AddDialogChain(design, {{0, 0, 0}, {500, 0, 0}, {500, 400, 0}, {900, 400, 0}});
  DialogType definition(&design);
  DialogGroup* group = DialogGroupOf(definition, TklDialogGroupKind::Element, 1);
  DialogField* length = DialogFieldNamed(group, "Length");
  ASSERT_NE(length, nullptr);
  // SetValue changes the field alone; Apply is what carries the value into the design.
  length->SetValue(TqmDialogValueRec::MakeFloat(1000));
  length->Apply();
  ExpectSameXYZ(design.GetCriterion(1)->GetAxisPoint(2), {1000, 0, 0});
  // Part 1 grows by 500, so the parts after it shift by 500 along X and keep their own lengths:
  // the last end goes from 900 to 1400.
  ExpectSameXYZ(design.GetCriterion(2)->GetAxisPoint(0), {1000, 0, 0});
  ExpectSameXYZ(design.GetCriterion(2)->GetAxisPoint(2), {1000, 400, 0});
  ExpectSameXYZ(design.GetCriterion(3)->GetAxisPoint(0), {1000, 400, 0});
  ExpectSameXYZ(design.GetCriterion(3)->GetAxisPoint(2), {1400, 400, 0});
  // A refresh reads the new value and marks the field whose value moved.
  length->SetValue(TqmDialogValueRec::MakeFloat(0));
  definition.RefreshValues();
  EXPECT_DOUBLE_EQ(length->Value().Float, 1000);
  EXPECT_TRUE(length->IsChanged());
  EXPECT_FALSE(DialogFieldNamed(DialogGroupOf(definition, TklDialogGroupKind::Element, 2), "Length")->IsChanged());
}

}  // namespace
