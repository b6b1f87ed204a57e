#include "common/ModuleEnvironment.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelMeasurement.h"
#include "foundation/KelUnitGlobalVariable.h"
#include "foundation/KelUnitSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// One setting of every kind in a manager of its own, each away from the
// values the cases load, and the settings file they are loaded from.
class SettingsOfEveryKind {
 public:
  SettingsOfEveryKind() {
    TklMeasurement* length = units_->MeasurementNamed("Length");
    TklByteGlobalVariable::Create(7, "Byte", &manager_);
    TklIntegerGlobalVariable::Create(7, "Integer", &manager_);
    TklIntegerGlobalVariable::CreateBounded(4, "Bounded", 0, 10, &manager_);
    TklFloatGlobalVariable::Create("Float", 1.5, &manager_);
    TklFloatGlobalVariable::CreateBounded("Bounded Float", 1.5, 0, 2, &manager_);
    TklVectorGlobalVariable::Create(TqmVectorRec().Make(0, 0, 1), "Vector", &manager_);
    TklUnitGlobalVariable::Create(length, length->UnitNamed("mm"), "Unit", &manager_);
    TklBooleanGlobalVariable::Create(true, "Boolean", &manager_);
    TklStringGlobalVariable::Create("text", "String", &manager_);
  }

  TklGlobalVariableManager& Manager() { return manager_; }
  TklGlobalVariable& Setting(const std::string& name) { return *manager_.FindByName(name); }
  // Loads the lines as a settings file, each ended by CR LF.
  bool Load(const std::string& lines) {
    std::ofstream(file_, std::ios::binary) << lines;
    return manager_.LoadFromPath(file_.string()).Ok();
  }

 private:
  TemporaryFolder folder_;
  std::filesystem::path file_ = folder_.Path() / "settings.dat";
  // Outlives the manager, whose unit setting refers to its measurement.
  std::unique_ptr<TklUnitSystem> units_ = std::make_unique<TklUnitSystem>();
  TklGlobalVariableManager manager_;
};

constexpr TklLoadFailure kRead = TklLoadFailure::None;
constexpr TklLoadFailure kUnreadable = TklLoadFailure::ValueUnreadable;
constexpr TklLoadFailure kOutOfRange = TklLoadFailure::ValueOutOfRange;

// What a settings file line does to each kind of setting: text the setting
// reads gives its value; text it cannot read, the empty text included, and
// a number beyond its range leave the default and are told, naming the
// setting and the text found.
TEST(KelUnreadableSettings, EveryKindReadsItsTextOrKeepsItsDefaultAndTellsWhy) {
  const struct {
    const char* Name;
    std::string Text;
    std::string Holds;  // the value text after the load
    TklLoadFailure Told;
  } cases[] = {
      {"Byte", "200", "200", kRead},
      {"Byte", "300", "44", kRead},  // the low 8 bits
      {"Byte", "2147483647", "255", kRead},
      {"Byte", "-2147483648", "0", kRead},
      {"Byte", "2147483648", "7", kOutOfRange},
      {"Byte", "seven", "7", kUnreadable},
      {"Byte", "4.0", "7", kUnreadable},
      {"Byte", "", "7", kUnreadable},
      {"Integer", "2147483647", "2147483647", kRead},
      {"Integer", "-2147483648", "-2147483648", kRead},
      {"Integer", "0x10", "16", kRead},
      {"Integer", "2147483648", "7", kOutOfRange},
      {"Integer", "-2147483649", "7", kOutOfRange},
      {"Integer", "1,000", "7", kUnreadable},
      {"Integer", "abc", "7", kUnreadable},
      {"Integer", "", "7", kUnreadable},
      {"Bounded", "0", "0", kRead},
      {"Bounded", "10", "10", kRead},
      {"Bounded", "-1", "4", kOutOfRange},
      {"Bounded", "11", "4", kOutOfRange},
      {"Bounded", "ten", "4", kUnreadable},
      {"Float", "-2.25", "-2.2500000000", kRead},
      {"Float", "1E3", "1000.0000000000", kRead},
      {"Float", ".5", "0.5000000000", kRead},
      {"Float", "1e400", "1.5000000000", kOutOfRange},
      {"Float", "1,5", "1.5000000000", kUnreadable},
      {"Float", "abc", "1.5000000000", kUnreadable},
      {"Float", "1E", "1.5000000000", kUnreadable},
      {"Float", "", "1.5000000000", kUnreadable},
      {"Bounded Float", "0", "0.0000000000", kRead},
      {"Bounded Float", "2", "2.0000000000", kRead},
      {"Bounded Float", "2.0000000001", "1.5000000000", kOutOfRange},
      {"Bounded Float", "-0.1", "1.5000000000", kOutOfRange},
      {"Bounded Float", "two", "1.5000000000", kUnreadable},
      {"Vector", "1, 2, 3", "1.0000000000, 2.0000000000, 3.0000000000", kRead},
      {"Vector", "-1,0.5,1E1", "-1.0000000000, 0.5000000000, 10.0000000000", kRead},
      {"Vector", "1, 2", "0.0000000000, 0.0000000000, 1.0000000000", kUnreadable},
      {"Vector", "1, 2, x", "0.0000000000, 0.0000000000, 1.0000000000", kUnreadable},
      {"Vector", "1 2 3", "0.0000000000, 0.0000000000, 1.0000000000", kUnreadable},
      {"Vector", "", "0.0000000000, 0.0000000000, 1.0000000000", kUnreadable},
      {"Unit", "in", "in", kRead},
      {"Unit", "furlong", "mm", kUnreadable},
      {"Unit", "IN", "mm", kUnreadable},  // unit names are case-sensitive
      {"Unit", "kg", "mm", kUnreadable},  // a unit, but not of length
      {"Unit", "", "mm", kUnreadable},
      // Every text has a meaning for these two: nothing to tell.
      {"Boolean", "False", "False", kRead},
      {"Boolean", "true", "False", kRead},
      {"Boolean", "", "False", kRead},
      {"String", "", "", kRead},
      {"String", "abc", "abc", kRead},
  };
  SettingsOfEveryKind settings;
  for (const auto& c : cases) {
    const std::string line = std::string(c.Name) + " = " + c.Text;
    settings.Manager().ResetAllToDefaults();
    ASSERT_TRUE(settings.Load(line + "\r\n")) << line;
    EXPECT_EQ(settings.Setting(c.Name).ValueText(), c.Holds) << line;
    const std::vector<TklLoadError>& told = settings.Manager().LoadProblems();
    if (c.Told == kRead) {
      EXPECT_TRUE(told.empty()) << line;
      continue;
    }
    ASSERT_EQ(told.size(), 1u) << line;
    EXPECT_EQ(told.front().Failure, c.Told) << line;
    EXPECT_EQ(told.front().Subject, c.Name) << line;
    EXPECT_EQ(told.front().Detail, c.Text) << line;
  }
}

// The load tells every refused value in the file's order. A line that
// cannot be read is passed over, so an earlier readable line of the name
// stays in force; a number out of range sets the default over it.
TEST(KelUnreadableSettings, TheLoadTellsEachRefusedValueInTheFilesOrder) {
  SettingsOfEveryKind settings;
  ASSERT_TRUE(settings.Load("Float = 2.5\r\nInteger = 5\r\nBounded = 99\r\nFloat = abc\r\nUnit = furlong\r\n"
                            "Integer = 2147483648\r\n"));
  EXPECT_EQ(settings.Setting("Float").ValueText(), "2.5000000000");
  EXPECT_EQ(settings.Setting("Integer").ValueText(), "7");
  std::vector<std::string> told;
  for (const TklLoadError& problem : settings.Manager().LoadProblems()) told.push_back(problem.Text());
  EXPECT_EQ(told, (std::vector<std::string>{
                      "The value 99 of \"Bounded\" is out of range; the default is used.",
                      "The value \"abc\" of \"Float\" cannot be read and is ignored.",
                      "The value \"furlong\" of \"Unit\" cannot be read and is ignored.",
                      "The value 2147483648 of \"Integer\" is out of range; the default is used.",
                  }));
}

// Text the program hands a setting outside a load is no problem of the
// file: it notes nothing, and unreadable text leaves the value as it is.
TEST(KelUnreadableSettings, TextSetOutsideALoadIsNotTold) {
  SettingsOfEveryKind settings;
  ASSERT_TRUE(settings.Load("Integer = abc\r\nFloat = 2.5\r\nUnit = in\r\n"));
  ASSERT_EQ(settings.Manager().LoadProblems().size(), 1u);
  settings.Setting("Float").SetValueText("abc");
  settings.Setting("Unit").SetValueText("furlong");
  settings.Setting("Bounded").SetValueText("99");
  EXPECT_EQ(settings.Setting("Float").ValueText(), "2.5000000000");
  EXPECT_EQ(settings.Setting("Unit").ValueText(), "in");
  ASSERT_EQ(settings.Manager().LoadProblems().size(), 1u);
  EXPECT_EQ(settings.Manager().LoadProblems().front().Subject, "Integer");
}

}  // namespace
