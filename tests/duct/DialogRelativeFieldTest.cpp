/*
 * Builds small duct designs, reads and writes the relative values of a pair of parts, and checks
 * both the values and the axis points that follow from them. A write goes through ApplyRelative,
 * which finds or adds the pair's field in a DialogType, sets it and applies it, or straight
 * through TklRelativeValues::Write. Either way the design is the shared state: results are read
 * back from it and not from the field. Where a definition is used, the design is filled and linked
 * before the definition is constructed.
 */
#include "DialogTestDesigns.h"
#include "engine/KestDuct.h"
#include "foundation/KelDistance.h"
#include "shapes/KelDialogKinds.h"
#include "shapes/KelDialogRelativeValues.h"
#include "shapes/KelDialogType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Reads the design itself, so a value can be checked even where the pair offers no field for it.
// Float serves the numeric kinds only; texts and flags sit in other members of the record.
double ReadRelative(const Ductsetyp& design, int a, int b, const std::string& name) {
  return TklRelativeValues::Read(design, a, b, TklDialogKinds::FindRelativeKind(name)).Float;
}

// The pair's field of the name, made when the definition did not offer it.
DialogField* RelativeField(DialogType& definition, int a, int b, const std::string& name) {
  DialogGroup* group = DialogGroupOf(definition, TklDialogGroupKind::Relative, a, b);
  // The order of a and b counts, since DialogGroupOf compares a with the first element index and b
  // with the second. A missing group is reported with EXPECT because ASSERT cannot be used in a
  // function that returns a value.
  EXPECT_NE(group, nullptr);
  if (!group) return nullptr;
  DialogField* field = DialogFieldNamed(group, name);
  return field ? field : group->AddFieldByName(name);
}

void ApplyRelative(DialogType& definition, int a, int b, const std::string& name, double value) {
  DialogField* field = RelativeField(definition, a, b, name);
  ASSERT_NE(field, nullptr) << name;
  field->SetValue(TqmDialogValueRec::MakeFloat(value));
  field->ApplyAndMatch();
}

// Part 1 a main run along X from 0 to 1000; part 2 a branch from the main's
// middle, Lift above it, up Y by 600; part 3 on from the branch's end along
// Z; part 4 before the main.
void AddBranchedDesign(Ductsetyp& design, double lift) {
  AddDialogPart(design, {0, 0, 0}, {1000, 0, 0}, 200, 200);
  AddDialogPart(design, {500, 0, lift}, {500, 600, lift}, 100, 100);
  AddDialogPart(design, {500, 600, lift}, {500, 600, lift + 400}, 100, 100);
  AddDialogPart(design, {-400, 0, 0}, {0, 0, 0}, 200, 200);
  ASSERT_FALSE(design.LinkEndToPart(2, 0, 1, -1));
  // Here true names a part's finish and false its start, in line with the coordinates: part 2
  // finishes at (500, 600, lift), where part 3 starts, and part 4 finishes at the origin, where
  // part 1 starts.
  ASSERT_FALSE(design.LinkPartEnds(2, true, 3, false));
  ASSERT_FALSE(design.LinkPartEnds(4, true, 1, false));
}

TEST(DialogRelativeFields, ACollinearPairOffersItsEndDistancesOnly) {
  Ductsetyp design;
  AddDialogChain(design, {{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}});
  const DialogType definition(&design);
  const DialogGroup* group = DialogGroupOf(definition, TklDialogGroupKind::Relative, 1, 2);
  EXPECT_DOUBLE_EQ(ReadRelative(design, 1, 2, "Parallel Off"), 0.0);
  EXPECT_FALSE(OffersField(group, "Parallel Off"));
  for (const std::string name : {"End Dist 11", "End Dist 12", "End Dist 22"}) EXPECT_TRUE(OffersField(group, name)) << name;
  // The start of part 2 is where part 1 ends: no distance to offer.
  EXPECT_FALSE(OffersField(group, "End Dist 21"));
  // End Dist 11 is 500 - 0, part 2's start less part 1's. End Dist 22 is 500 - 1000, part 1's
  // finish less part 2's, so a second part reaching beyond the first gives a negative value.
  EXPECT_DOUBLE_EQ(ReadRelative(design, 1, 2, "End Dist 11"), 500.0);
  EXPECT_DOUBLE_EQ(ReadRelative(design, 1, 2, "End Dist 22"), -500.0);
  for (const std::string name : {"Distance1", "Distance2", "Beta 1-1", "Offset", "Link", "DistC1A"}) {
    EXPECT_FALSE(OffersField(group, name)) << name;
  }
  EXPECT_TRUE(OffersField(group, "Relation"));
  EXPECT_EQ(TklRelativeValues::Read(design, 1, 2, 1).ShortText, "BEND");
}

TEST(DialogRelativeFields, TheKindTableNamesAllButFour) {
  EXPECT_EQ(TklDialogKinds::RelativeName(20), "Clock Angle");
  // A kind without a name can still be read by its number, as the clock angle test does with 22.
  for (int kind : {21, 22, 23, 28}) EXPECT_EQ(TklDialogKinds::RelativeName(kind), "") << kind;
  EXPECT_EQ(TklDialogKinds::FindRelativeKind("Offset 21"), 26);
}

TEST(DialogRelativeFields, ADistanceBeyondTheRunStopsAtItsEnds) {
  const struct {
    double value;
    double expected;
  } cases[] = {{5000, 1000}, {1000, 1000}, {250, 250}, {0, 0}, {-10, 0}};
  for (const auto& c : cases) {
    // A new design per case puts the branch back at 500. For 250 its foot moves to (250, 0, 0) and
    // Distance2 becomes 750; for 5000 the foot stops at (1000, 0, 0) and Distance2 is 0.
    Ductsetyp design;
    AddBranchedDesign(design, 0);
    DialogType definition(&design);
    EXPECT_DOUBLE_EQ(ReadRelative(design, 1, 2, "Distance1"), 500.0);
    ApplyRelative(definition, 1, 2, "Distance1", c.value);
    EXPECT_NEAR(ReadRelative(design, 1, 2, "Distance1"), c.expected, 1e-6) << c.value;
    ExpectSameXYZ(design.GetCriterion(2)->GetAxisPoint(0), {c.expected, 0, 0});
    EXPECT_NEAR(ReadRelative(design, 1, 2, "Distance2"), 1000 - c.expected, 1e-6) << c.value;
  }
}

TEST(DialogRelativeFields, AnOffsetMovesTheSecondPartAndWhatLiesBeyondIt) {
  Ductsetyp design;
  AddBranchedDesign(design, 50);
  DialogType definition(&design);
  EXPECT_NEAR(ReadRelative(design, 1, 2, "Offset"), 50.0, 1e-9);
  EXPECT_TRUE(OffersField(DialogGroupOf(definition, TklDialogGroupKind::Relative, 1, 2), "Offset"));
  ApplyRelative(definition, 1, 2, "Offset", 120);
  EXPECT_NEAR(ReadRelative(design, 1, 2, "Offset"), 120.0, 1e-9);
  ExpectSameXYZ(design.GetCriterion(2)->GetAxisPoint(0), {500, 0, 120});
  // The branch rises by 120 - 50 = 70 and part 3, linked to its finish, rises with it: its top
  // goes from 50 + 400 = 450 to 520. Axis point 0 is a part's start, 2 its finish.
  ExpectSameXYZ(design.GetCriterion(3)->GetAxisPoint(2), {500, 600, 520});
  ExpectSameXYZ(design.GetCriterion(1)->GetAxisPoint(0), {0, 0, 0});
  ExpectSameXYZ(design.GetCriterion(1)->GetAxisPoint(2), {1000, 0, 0});
  ExpectSameXYZ(design.GetCriterion(4)->GetAxisPoint(0), {-400, 0, 0});
}

TEST(DialogRelativeFields, TheClockAngleTurnsTheBranchAboutTheRun) {
  Ductsetyp design;
  AddBranchedDesign(design, 0);
  DialogType definition(&design);
  const double before = ReadRelative(design, 1, 2, "Clock Angle");
  ApplyRelative(definition, 1, 2, "Clock Angle", before + 1.0);
  EXPECT_NEAR(ReadRelative(design, 1, 2, "Clock Angle"), before + 1.0, 1e-6);
  // Turned about the run, the branch keeps its length and its foot.
  const CritereonTyp& branch = *design.GetCriterion(2);
  EXPECT_NEAR(DistanceXYZ(branch.GetAxisPoint(0), branch.GetAxisPoint(2)), 600, 1e-6);
  // The foot lies on the run's axis, which is the axis of the turn, so turning leaves it in place.
  ExpectSameXYZ(branch.GetAxisPoint(0), {500, 0, 0});
  // A quarter turn is square to the run, and then not offered.
  ApplyRelative(definition, 1, 2, "Clock Angle", std::numbers::pi / 2);
  EXPECT_TRUE(TklRelativeValues::Read(design, 1, 2, 22).Boolean);
  EXPECT_TRUE(TklRelativeValues::IsHidden(design, 1, 2, 20));
}

TEST(DialogRelativeFields, EveryWrittenValueReadsBack) {
  // A parallel pair beside each other, and a skew pair crossing above.
  auto parallel = [](Ductsetyp& design) {
    AddDialogPart(design, {0, 0, 0}, {1000, 0, 0}, 100, 100);
    AddDialogPart(design, {200, 300, 0}, {700, 300, 0}, 100, 100);
  };
  auto skew = [](Ductsetyp& design) {
    // The second part passes nearest the run's axis about 0.4 of the way along its length, at X
    // near 440 and some 225 away. Writing 300 to Distance1 or 90 to Offset therefore needs a real
    // move.
    AddDialogPart(design, {0, 0, 0}, {1000, 0, 0}, 100, 100);
    AddDialogPart(design, {400, -300, 200}, {500, 400, 260}, 100, 100);
  };
  const struct {
    std::function<void(Ductsetyp&)> make;
    std::string name;
    double value;
  } cases[] = {
      {parallel, "Parallel Off", 450}, {parallel, "End Dist 11", 100},  {parallel, "End Dist 12", 900},
      {parallel, "End Dist 21", 650},  {parallel, "End Dist 22", -80},  {parallel, "Nearest C1", 120},
      {parallel, "Nearest C2", 500},   {skew, "Offset", 90},            {skew, "Distance1", 300},
      {skew, "Distance2", 250},        {skew, "Offset 11", 150},        {skew, "Offset 22", 330},
      {skew, "Clock Angle", 2.5},      {skew, "Nearest C1", 700},       {skew, "Beta 1-2", 0.8},
  };
  for (const auto& c : cases) {
    Ductsetyp design;
    c.make(design);
    const int kind = TklDialogKinds::FindRelativeKind(c.name);
    // No definition takes part here: Write changes the design directly, and the pair is given as 1
    // then 2 so that part 2 is the one to move.
    TklRelativeValues::Write(design, 1, 2, kind, TqmDialogValueRec::MakeFloat(c.value));
    EXPECT_NEAR(ReadRelative(design, 1, 2, c.name), c.value, 1e-6) << c.name;
    // Element 1 stays where it is.
    ExpectSameXYZ(design.GetCriterion(1)->GetAxisPoint(0), {0, 0, 0});
    ExpectSameXYZ(design.GetCriterion(1)->GetAxisPoint(2), {1000, 0, 0});
  }
}

// Parts 1, 2 and 3 in the XY plane: along X, then Y, then X again.
void AddStepDesign(Ductsetyp& design) {
  AddDialogChain(design, {{0, 0, 0}, {500, 0, 0}, {500, 500, 0}, {900, 500, 0}});
}

TEST(DialogRelativeFields, ABetaAngleTurnsTheSecondPartAboutTheJoint) {
  Ductsetyp design;
  AddStepDesign(design);
  DialogType definition(&design);
  EXPECT_NEAR(ReadRelative(design, 1, 2, "Beta 1-2"), std::numbers::pi / 2, 1e-9);
  ApplyRelative(definition, 1, 2, "Beta 1-2", 2.0);
  EXPECT_NEAR(ReadRelative(design, 1, 2, "Beta 1-2"), 2.0, 1e-6);
  const CritereonTyp& second = *design.GetCriterion(2);
  ExpectSameXYZ(second.GetAxisPoint(0), {500, 0, 0});
  EXPECT_NEAR(DistanceXYZ(second.GetAxisPoint(0), second.GetAxisPoint(2)), 500, 1e-6);
  EXPECT_NEAR(second.GetAxisPoint(2)[2], 0, 1e-9);
  // Part 3 follows part 2's end by translation: it still runs along X.
  const CritereonTyp& third = *design.GetCriterion(3);
  ExpectSameXYZ(third.GetAxisPoint(0), second.GetAxisPoint(2));
  const TqmXYZArray along = VectorFromToXYZ(third.GetAxisPoint(0), third.GetAxisPoint(2));
  ExpectSameXYZ(along, {400, 0, 0});
}

TEST(DialogRelativeFields, ABetaFieldOnTheNextPairCarriesItRigidly) {
  Ductsetyp design;
  AddStepDesign(design);
  DialogType definition(&design);
  // Adding the field is enough to tie parts 2 and 3 together; no value is written to it.
  ASSERT_NE(RelativeField(definition, 2, 3, "Beta 1-1"), nullptr);
  // Asked as 3, 2 although the field belongs to 2, 3: the answer must not depend on the order. The
  // check on 1, 2 has to come before ApplyRelative, which may add a field to that pair.
  EXPECT_TRUE(definition.IsPairConstrained(3, 2));
  EXPECT_FALSE(definition.IsPairConstrained(1, 2));
  ApplyRelative(definition, 1, 2, "Beta 1-2", 2.0);
  const CritereonTyp& second = *design.GetCriterion(2);
  const CritereonTyp& third = *design.GetCriterion(3);
  ExpectSameXYZ(third.GetAxisPoint(0), second.GetAxisPoint(2));
  // Part 3 turned with part 2: the angle between them stays a right angle
  // and part 3 keeps its length.
  const double angle = AngleBetweenLinesXYZ(second.GetAxisPoint(0), second.GetAxisPoint(2), third.GetAxisPoint(0),
                                            third.GetAxisPoint(2));
  // Without the constraint part 3 would only shift and go on running along X, as in the test
  // before.
  EXPECT_NEAR(angle, std::numbers::pi / 2, 1e-6);
  EXPECT_NEAR(DistanceXYZ(third.GetAxisPoint(0), third.GetAxisPoint(2)), 400, 1e-6);
  EXPECT_NEAR(third.GetAxisPoint(2)[2], 0, 1e-6);
}

}  // namespace
