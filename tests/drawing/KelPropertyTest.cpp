/*
 * Checks how properties turn text into values and back, when they signal a change, and how groups
 * of them behave as a tree. One table drives the text conversion: every row builds a fresh
 * property, feeds it one text, then compares acceptance, shown text and signal count. Further
 * tests build properties in place for options, units, decimals, bound attributes, tags and dialog
 * handlers. The tree tests share a fixture in which groups own their members, so freeing or
 * clearing members there also tests who deletes what.
 */
#include "drawing/KelDialogProperty.h"
#include "drawing/KelFloatProperty.h"
#include "drawing/KelProperties.h"
#include "drawing/KelValueProperties.h"
#include "drawing/KelVectorProperty.h"
#include "foundation/KelMeasurement.h"
#include "foundation/KelOptionStrings.h"
#include "foundation/KelUnitSystem.h"

#include "DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace arc_test_KelPropertyTest {
namespace {

namespace {

// Counts signals from the moment Watch connects it, so it must be attached before the change under
// test.
class ValueChangedCounter : public TklEventObject {
 public:
  // The key joins this property's address to the signal's operation, which keeps the counts of two
  // watched properties apart.
  void Watch(TklProperty& property) {
    property.ConnectHandler(this, TklSignalKey(&property, TKL_OPERATION(TklProperty, SignalValueChanged)),
                            TklHandler(this, TKL_OPERATION(ValueChangedCounter, Count)));
  }
  void Count(TklEventObject* sender, TklSIGArgs* args) {
    ++Calls;
    // The signal's first argument has to be the very property that sent it.
    EXPECT_EQ(args->Item(0).Object(), sender);
  }
  int Calls = 0;
};

// A property state and a text given to SetText: whether it reads, the text
// shown afterwards and whether the value-changed signal fired.
struct SetTextCase {
  // Printed with every failed check, because all rows run inside a single test.
  const char* Label;
  // A factory rather than a ready property: each run gets a fresh state, and the vector copies its
  // rows from the initializer list, which a move-only unique_ptr member would forbid.
  std::function<std::unique_ptr<TklProperty>()> Make;
  const char* Text;
  bool Accepted;
  const char* Shown;
  // Zero covers two situations: the text was refused, or it was accepted but equals the value
  // already held.
  int Signals;
};

std::unique_ptr<TklProperty> Integer(int value) { return std::make_unique<TklIntegerProperty>("Count", value); }
std::unique_ptr<TklProperty> Boolean(bool value) { return std::make_unique<TklBooleanProperty>("Open", value); }
std::unique_ptr<TklProperty> Float(double value) { return std::make_unique<TklFloatProperty>("Gap", value); }
std::unique_ptr<TklProperty> Vector(double x, double y, double z) {
  return std::make_unique<TklVectorProperty>("Offset", V(x, y, z));
}

// Static because properties are handed its address and must not outlive it. "A" stands at both 0
// and 2, so a search by name has to choose between them.
TklStringListOptionStrings& ABA() {
  static TklStringListOptionStrings options{"A", "B", "A"};
  return options;
}

// Lengths held in millimetres and shown in inches.
std::unique_ptr<TklProperty> Millimetres(double value) {
  // Static so that the units stay alive after the returned property has left this function.
  // Repeated calls just set the same display unit again.
  static TklUnitSystem units;
  TklMeasurement* length = units.MeasurementNamed("Length");
  length->SetDisplayUnit(length->UnitNamed("in"));
  return std::make_unique<TklUnitFloatProperty>("Gap", value, length->UnitNamed("mm"), nullptr);
}

// In the option row the property starts at index 1, "B", and "A" moves it to another entry, hence
// one signal. In the vector rows "4, 5" replaces X and Y while Z stays 3, and a Z that is off by
// 1e-10 counts as unchanged, so the text is accepted without a signal.
const std::vector<SetTextCase>& SetTextCases() {
  static const std::vector<SetTextCase> cases{
      {"integer refuses trailing letters", [] { return Integer(5); }, "12a", false, "5", 0},
      {"integer reads", [] { return Integer(5); }, "12", true, "12", 1},
      {"integer already 12", [] { return Integer(12); }, "12", true, "12", 0},
      {"boolean True", [] { return Boolean(false); }, "True", true, "True", 1},
      {"boolean False", [] { return Boolean(true); }, "False", true, "False", 1},
      {"boolean lower case", [] { return Boolean(false); }, "true", false, "False", 0},
      {"boolean blank", [] { return Boolean(false); }, "True ", false, "False", 0},
      {"boolean same", [] { return Boolean(true); }, "True", true, "True", 0},
      {"float reads", [] { return Float(1); }, "2.5", true, "2.50", 1},
      {"float refuses a comma", [] { return Float(1); }, "2,5", false, "1.00", 0},
      {"float same", [] { return Float(2.5); }, "2.50", true, "2.50", 0},
      {"string", [] { return std::make_unique<TklStringProperty>("Name", "a"); }, "b", true, "b", 1},
      {"string same", [] { return std::make_unique<TklStringProperty>("Name", "b"); }, "b", true, "b", 0},
      {"option last equal name wins",
       [] { return std::make_unique<TklOptionProperty>("Kind", &ABA(), 1); }, "A", true, "A", 1},
      {"option unknown", [] { return std::make_unique<TklOptionProperty>("Kind", &ABA(), 1); }, "C", false, "B", 0},
      {"unit float shows inches", [] { return Millimetres(25.4); }, "1.000", true, "1.000", 0},
      {"unit float reads inches", [] { return Millimetres(0); }, "1", true, "1.000", 1},
      {"unit float refuses a unit name", [] { return Millimetres(0); }, "1 in", false, "0.000", 0},
      {"vector keeps Z", [] { return Vector(1, 2, 3); }, "4, 5", true, "4.00, 5.00, 3.00", 1},
      {"vector refuses text", [] { return Vector(1, 2, 3); }, "4; 5", false, "1.00, 2.00, 3.00", 0},
      {"vector same within tolerance", [] { return Vector(1, 2, 3); }, "1, 2, 3.0000000001", true,
       "1.00, 2.00, 3.00", 0},
  };
  return cases;
}

TEST(KelProperty, SetTextReadsOnlyItsOwnTextFormAndSignalsOnlyChanges) {
  for (const SetTextCase& c : SetTextCases()) {
    std::unique_ptr<TklProperty> property = c.Make();
    ValueChangedCounter counter;
    counter.Watch(*property);
    EXPECT_EQ(property->SetText(c.Text), c.Accepted) << c.Label;
    // Checked for refused texts as well: a failed read must leave the old value showing.
    EXPECT_EQ(property->GetText(), c.Shown) << c.Label;
    EXPECT_EQ(counter.Calls, c.Signals) << c.Label;
  }
}

TEST(KelProperty, OptionsOfChoicesAndBooleans) {
  TklOptionProperty kind("Kind", &ABA(), 0);
  // Index 0 already reads "A", yet the choice moves on to 2, the last entry with that name.
  kind.SetText("A");
  EXPECT_EQ(kind.OptionIndex(), 2);
  // The old entry proves that GetOptions replaces the list instead of appending to it.
  std::vector<std::string> options{"stale"};
  EXPECT_EQ(kind.GetOptions(options), 2);
  EXPECT_EQ(options, (std::vector<std::string>{"A", "B", "A"}));
  TqmContainedInteger one(1);
  TqmContainedString text("ignored");
  TqmContainedFloat number(0);
  // A contained integer is taken as an index into the options, so 1 gives "B".
  EXPECT_EQ(kind.ValueToText(&one), "B");
  EXPECT_EQ(kind.ValueToText(&text), "A");  // the property's own choice
  EXPECT_EQ(kind.ValueToText(&number), "");

  TklBooleanProperty open("Open", false);
  // "True" comes first, so the index runs opposite to the usual number for a bool: true is 0 and
  // false is 1.
  EXPECT_EQ(open.GetOptions(options), 1);
  EXPECT_EQ(options, (std::vector<std::string>{"True", "False"}));
  open.SetOptionIndex(0);
  EXPECT_TRUE(open.Value());
  // The value was true just before, so an index past the list is not ignored: it sets false.
  open.SetOptionIndex(7);
  EXPECT_FALSE(open.Value());
  EXPECT_FALSE(TklIntegerProperty("Count", 3).HasOptions());
  // Without an option list the integer's own value serves as its index.
  EXPECT_EQ(TklIntegerProperty("Count", 3).OptionIndex(), 3);
}

// The inch is exactly 25.4 mm, so lengths keep their value through the text.
TEST(KelProperty, AUnitFloatShowsAndReadsItsValueInTheDisplayUnit) {
  TklUnitSystem units;
  TklMeasurement* length = units.MeasurementNamed("Length");
  length->SetDisplayUnit(length->UnitNamed("in"));
  TklUnitFloatProperty gap("Gap", 25.4, length->UnitNamed("mm"), nullptr);
  // No measurement was passed, so it was found through the unit.
  EXPECT_EQ(gap.Measurement(), length);
  EXPECT_EQ(gap.GetText(), "1.000");
  EXPECT_TRUE(gap.SetText("2"));
  // 2 in times 25.4 gives 50.8 mm: the text is in the display unit, the value in the property's
  // own unit.
  EXPECT_DOUBLE_EQ(gap.Value(), 50.8);
  EXPECT_TRUE(gap.SetText("1"));
  EXPECT_EQ(gap.Value(), 25.4);  // exactly: the inch is 25.4 mm by definition
  EXPECT_FALSE(gap.SetText("1 in"));
  EXPECT_DOUBLE_EQ(gap.Value(), 25.4);

  // Without a unit the value is held in the storage unit (metres here).
  TklUnitFloatProperty stored("Gap", 0.0254, nullptr, length);
  EXPECT_EQ(stored.Unit(), length->StorageUnit());
  EXPECT_EQ(stored.GetText(), "1.000");

  // Without a measurement it is a plain float.
  TklUnitFloatProperty plain("Gap", 25.4, nullptr, nullptr);
  EXPECT_EQ(plain.Unit(), nullptr);
  // Two decimals here against three for the lengths above, as no display unit takes part.
  EXPECT_EQ(plain.GetText(), "25.40");
}

TEST(KelProperty, FloatDecimalsFollowTheSettingUntilSet) {
  TklFloatProperty gap("Gap", 1.0 / 3.0);
  EXPECT_EQ(gap.Decimals(), TklProperty::DisplayDecimals());
  // Relies on the display setting being two decimals.
  EXPECT_EQ(gap.GetText(), "0.33");
  gap.SetDecimals(4);
  EXPECT_EQ(gap.GetText(), "0.3333");
  TklVectorProperty offset("Offset", V(1, 2, 3));
  offset.SetIs2D(true);
  EXPECT_EQ(offset.GetText(), "1.00, 2.00");
  EXPECT_TRUE(offset.SetText("7, 8"));
  // Z ends at 0 although the vector began with 3, unlike the 3D case, where a text of two numbers
  // keeps Z.
  ExpectNear(offset.Value(), 7, 8, 0);
}

TEST(KelProperty, ValueAttributesCarryValuesBothWaysWithoutEcho) {
  TklFloatProperty a("A", 1);
  TklFloatProperty b("B", 2);
  ValueChangedCounter counterA;
  ValueChangedCounter counterB;
  counterA.Watch(a);
  counterB.Watch(b);
  a.ValueAttribute()->Bind(b.ValueAttribute(), TklAttributeToAttributeConnection::kTwoWay);

  a.SetValue(5);
  EXPECT_EQ(b.Value(), 5);
  EXPECT_TRUE(b.SetText("6"));
  EXPECT_EQ(a.Value(), 6);
  // SetValue(5) and SetText("6") account for both calls on each side, so neither the binding
  // itself nor a value coming back raised another.
  EXPECT_EQ(counterA.Calls, 2);
  EXPECT_EQ(counterB.Calls, 2);

  // A holder of another kind carries nothing.
  TklStringProperty text("T", "x");
  text.ValueAttribute()->Bind(a.ValueAttribute(), TklAttributeToAttributeConnection::kOneWay);
  text.SetValue("y");
  EXPECT_EQ(a.Value(), 6);
}

TEST(KelProperty, ATagIsClearedWhenItsObjectGoes) {
  TklIntegerProperty count("Count", 1);
  auto* owner = new TklEventObject;
  count.SetTag(owner);
  // Makes count an observer of the owner's end, so that the tag can be reset instead of dangling.
  owner->AddDestroyObserver(&count);
  TklEventObject::FreeIfAssigned(owner);
  EXPECT_EQ(count.Tag(), nullptr);
}

// Tells its two member objects apart by address, so the dialog must outlive any property that
// holds one of them.
class TextDialog : public TklDialogHandler {
 public:
  std::string ValueObjectToText(TklObject* value) const override { return value == &First ? "first" : "other"; }
  bool TextToValueObject(const std::string& text, TklObject*& value) override {
    // Refuses before touching the output, so the caller's value stays as it was.
    if (text != "first") return false;
    value = &First;
    return true;
  }
  TklObject First;
  TklObject Second;
};

TEST(KelProperty, ADialogPropertyStoresWhatItsHandlerReadsWithoutSignal) {
  TextDialog dialog;
  TklDialogProperty shape("Shape", &dialog, &dialog.Second);
  ValueChangedCounter counter;
  counter.Watch(shape);
  EXPECT_TRUE(shape.HasDialog());
  EXPECT_EQ(shape.GetText(), "other");
  EXPECT_FALSE(shape.SetText("nothing"));
  EXPECT_EQ(shape.Value(), &dialog.Second);
  EXPECT_TRUE(shape.SetText("first"));
  EXPECT_EQ(shape.Value(), &dialog.First);
  // Given null the handler would answer "other"; "first" shows that the property put its own value
  // in place of the null.
  EXPECT_EQ(shape.ValueToText(nullptr), "first");
  // The value did move from Second to First, yet no signal is expected.
  EXPECT_EQ(counter.Calls, 0);
}

// Size: two leaves and a group of three leaves.
class PropertyTreeTest : public ::testing::Test {
 protected:
  PropertyTreeTest() {
    size->Add(new TklIntegerProperty("Width", 1));
    size->Add(new TklIntegerProperty("Height", 2));
    inner->Add(new TklBooleanProperty("A", true));
    inner->Add(new TklBooleanProperty("B", true));
    inner->Add(deepest);
    size->Add(inner);
  }
  // Only the root is held by a smart pointer. The two raw pointers below are owned by their groups
  // once the constructor has added them, and dangle as soon as those groups free them.
  std::unique_ptr<TklProperties> size = std::make_unique<TklProperties>("Size");
  TklProperties* inner = new TklProperties("Inner");
  TklProperty* deepest = new TklStringProperty("C", "c");
};

TEST_F(PropertyTreeTest, LeafCountCaptionsAndSearch) {
  // 2 direct leaves plus 3 in the inner group; the inner group itself is not counted.
  EXPECT_EQ(size->LeafCount(), 5);
  EXPECT_EQ(size->GetCaption(), "+Size");
  size->SetExpanded(true);
  EXPECT_EQ(size->GetCaption(), "-Size");
  EXPECT_TRUE(size->Contains(deepest));
  EXPECT_EQ(size->Find(deepest), deepest);
  EXPECT_EQ(size->Find(nullptr), nullptr);
  TklIntegerProperty stranger("Stranger", 0);
  EXPECT_FALSE(size->Contains(&stranger));
  EXPECT_TRUE(size->SetText("2 x 3"));
  EXPECT_EQ(size->GetText(), "2 x 3");
}

TEST_F(PropertyTreeTest, AMemberFreedElsewhereLeavesItsGroup) {
  // Deleted behind the group's back: inner must drop from 3 members to 2, or it would free this
  // one again later.
  TklEventObject::FreeIfAssigned(deepest);
  EXPECT_EQ(inner->Count(), 2);
  EXPECT_EQ(size->LeafCount(), 4);
  // The group frees only the members it still holds (the sanitizers watch).
  size.reset();
}

TEST_F(PropertyTreeTest, RevealOpensTheCollapsedGroupsOnTheWay) {
  // Starts as true to show that Reveal also resets the flag: the root has no group above it to
  // open.
  bool expanded = true;
  EXPECT_TRUE(size->Reveal(size.get(), expanded));
  EXPECT_FALSE(expanded);
  EXPECT_TRUE(size->Reveal(deepest, expanded));
  EXPECT_TRUE(expanded);
  EXPECT_TRUE(size->IsExpanded());
  EXPECT_TRUE(inner->IsExpanded());
  expanded = false;
  EXPECT_TRUE(size->Reveal(deepest, expanded));  // nothing left to open
  EXPECT_FALSE(expanded);
  EXPECT_FALSE(size->Reveal(nullptr, expanded));

  size->CollapseAll();
  EXPECT_FALSE(inner->IsExpanded());
  size->ExpandAll();
  EXPECT_TRUE(inner->IsExpanded());
}

TEST_F(PropertyTreeTest, ClearForgetsAndAMemberThatGoesLeavesTheGroup) {
  std::vector<std::unique_ptr<TklProperty>> forgotten;
  // Clear drops the members without deleting them, so ownership is taken here first, while they
  // can still be reached.
  for (int i = 0; i < size->Count(); ++i) forgotten.emplace_back(size->Items(i));
  size->Clear();
  EXPECT_EQ(size->Count(), 0);
  EXPECT_EQ(forgotten[0]->GetName(), "Width");  // still alive

  // release() hands ownership back to the group; keeping it in the vector too would delete the
  // property twice.
  size->Add(forgotten[0].release());
  size->Add(new TklIntegerProperty("Spare", 0));
  TklEventObject::FreeIfAssigned(size->Items(0));
  ASSERT_EQ(size->Count(), 1);
  EXPECT_EQ(size->Items(0)->GetName(), "Spare");
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelPropertyTest
