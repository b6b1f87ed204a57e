/*
 * Checks a colour setting that is kept as one integer: its decimal text form, which texts and file
 * lines it takes, its change signal, its default, and the hooks that receive or supply its value.
 * The fixture gives each test a manager and a setting of its own, so changes reach neither the
 * process-wide settings nor the other tests. Signals are observed through a counter object
 * connected as a handler.
 */
#include "common/ModuleEnvironment.h"
#include "drawing/KelColorGlobalVariable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace arc_test_KelColorGlobalVariableTest {
namespace {

namespace {

class ValueChangedCounter : public TklEventObject {
 public:
  void Count(TklEventObject*, TklSIGArgs*) { ++Calls; }
  int Calls = 0;
};

// A manager of its own, without a file, so nothing is written.
class ColorSettingTest : public ::testing::Test {
 protected:
  // Must stay above white, whose initialiser registers the setting with this manager; members are
  // built in the order they are declared.
  TklGlobalVariableManager manager;
  TklColorGlobalVariable* white = TklColorGlobalVariable::Create(ColorWhite, "Background Colour", &manager);
};

TEST_F(ColorSettingTest, WrittenAsItsDecimalInteger) {
  // White is 0xFFFFFF, 16777215 in decimal. Red sits in the lowest byte, so pure red is written as
  // 255.
  EXPECT_EQ(white->ValueText(), "16777215");
  EXPECT_EQ(white->ConfigLine(), "Background Colour = 16777215");
  white->SetValue(ColorRed);
  EXPECT_EQ(white->ValueText(), "255");
  EXPECT_EQ(white->Color(), ColorRed);
}

TEST_F(ColorSettingTest, SameValueSignalsButDoesNotModify) {
  ValueChangedCounter counter;
  white->ConnectHandler(&counter, TklSignalKey(white, TKL_OPERATION(TklGlobalVariable, SignalValueChanged)),
                        TklHandler(&counter, TKL_OPERATION(ValueChangedCounter, Count)));
  // Setting the value already held still signals, so a listener can't take a signal as proof of a
  // change. The manager counts as modified only once the value differs.
  white->SetValue(ColorWhite);
  EXPECT_EQ(counter.Calls, 1);
  EXPECT_FALSE(manager.IsModified());
  white->SetValue(ColorBlue);
  EXPECT_EQ(counter.Calls, 2);
  EXPECT_TRUE(manager.IsModified());
}

TEST_F(ColorSettingTest, OnlyAWholeColourNumberIsTaken) {
  white->SetValueText("255");
  EXPECT_EQ(white->Value(), ColorRed);
  // The setting is red beforehand, and refused text must leave it so. 16777216 is one above the
  // largest colour, 0xFFFFFF.
  for (const char* text : {"12.5", "red", "", "255 ", "-1", "16777216", "99999999999"}) {
    white->SetValueText(text);
    EXPECT_EQ(white->Value(), ColorRed) << text;
  }
}

// A settings file's colour: a number naming a colour is read; any other
// text is told, naming it. A number that is no colour sets the default, as a
// value out of range does; text that is no number is passed over, so the
// earlier line's colour stays.
TEST_F(ColorSettingTest, AFileTextThatIsNoColourKeepsTheDefaultAndIsTold) {
  const struct {
    std::string Text;
    TklColor Holds;
    TklLoadFailure Told;
  } cases[] = {
      {"0", ColorBlack, TklLoadFailure::None},
      {"16777215", ColorWhite, TklLoadFailure::None},
      {"255", ColorRed, TklLoadFailure::None},
      {"-1", ColorWhite, TklLoadFailure::ValueOutOfRange},
      {"16777216", ColorWhite, TklLoadFailure::ValueOutOfRange},
      {"99999999999", ColorWhite, TklLoadFailure::ValueOutOfRange},
      {"red", ColorLime, TklLoadFailure::ValueUnreadable},
      {"12.5", ColorLime, TklLoadFailure::ValueUnreadable},
      {"", ColorLime, TklLoadFailure::ValueUnreadable},
  };
  TemporaryFolder folder;
  const auto file = folder.Path() / "settings.dat";
  for (const auto& c : cases) {
    // The first line sets lime (65280), which tells the two failures apart: unreadable text leaves
    // lime, a number out of range brings back the default white. The temporary stream closes at
    // the end of this statement, so the text is written before the load.
    std::ofstream(file, std::ios::binary) << "Background Colour = 65280\r\nBackground Colour = " << c.Text << "\r\n";
    ASSERT_TRUE(manager.LoadFromPath(file.string())) << c.Text;
    EXPECT_EQ(white->Value(), c.Holds) << c.Text;
    if (c.Told == TklLoadFailure::None) {
      EXPECT_TRUE(manager.LoadProblems().empty()) << c.Text;
      continue;
    }
    // One manager loads all the cases, so a count of exactly one also shows that each load starts
    // its problem list afresh.
    ASSERT_EQ(manager.LoadProblems().size(), 1u) << c.Text;
    EXPECT_EQ(manager.LoadProblems().front().Failure, c.Told) << c.Text;
    EXPECT_EQ(manager.LoadProblems().front().Subject, "Background Colour");
    EXPECT_EQ(manager.LoadProblems().front().Detail, c.Text);
  }
}

TEST_F(ColorSettingTest, DefaultsAndHooks) {
  white->SetValue(ColorLime);
  white->StoreAsDefault();
  white->SetValue(ColorGray);
  // Lime was stored as the default before gray was set, so the reset returns to lime rather than
  // to the white given at creation.
  white->ResetToDefault();
  EXPECT_EQ(white->Value(), ColorLime);
  EXPECT_EQ(white->DefaultValue(), ColorLime);

  TklColor written = 0;
  white->SetSetterHook([&](TklColor color) { written = color; });
  white->SetValue(ColorAqua);
  EXPECT_EQ(written, ColorAqua);
  // With a getter hook in place, Value() returns what the hook gives and not the aqua set just
  // before.
  white->SetGetterHook([] { return ColorFuchsia; });
  EXPECT_EQ(white->Value(), ColorFuchsia);
  EXPECT_EQ(manager.FindByName("Background Colour"), white);
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelColorGlobalVariableTest
