/*
 * Checks how unit tables are written to and read from text files, and how numbers are spelled in
 * them. Most file tests write into a temporary folder, load the result into a system that starts
 * empty, and compare units, messages or raw bytes. Loading reports a failure through its result
 * and through the fatal error hook, which the fixture replaces by a recorder for the length of
 * each test. Writing reports a failure by an exception. The number tests need neither files nor
 * the fixture.
 */
#include "common/ModuleEnvironment.h"
#include "foundation/KelFatalError.h"
#include "foundation/KelFileException.h"
#include "foundation/KelUnitSystem.h"
#include "foundation/KelUnitText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace arc_test_KelUnitsFileTest {
namespace {

namespace {

// Kept outside the fixture because the hook is a free function and has no fixture object to reach.
// SetUp empties it, so each test sees just its own messages.
std::vector<std::string> fatalMessages;
void RecordFatalError(const std::string& message) { fatalMessages.push_back(message); }

// Binary mode keeps CR LF pairs as they are on every platform, which the byte comparisons rely on.
// A file that cannot be opened gives an empty string.
std::string ReadBytes(const std::filesystem::path& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class KelUnitsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fatalMessages.clear();
    // Setting a hook returns the one it replaces; TearDown puts that back, so the recorder does
    // not stay installed for tests elsewhere in the program.
    previousHook_ = SetFatalErrorHook(&RecordFatalError);
  }
  void TearDown() override { SetFatalErrorHook(previousHook_); }

  std::filesystem::path WriteFile(const std::string& bytes) {
    const std::filesystem::path name = folder_.Path() / "Test.uni";
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before a
    // test loads the file. A second call in the same test replaces the first file.
    std::ofstream(name, std::ios::binary) << bytes;
    return name;
  }

  TemporaryFolder folder_;
  TklFatalErrorHook previousHook_ = nullptr;
};

TEST_F(KelUnitsFileTest, TheWrittenTableReadsBackIntoTheSameUnits) {
  const TklUnitSystem builtIn;
  builtIn.WriteUnitsFile(folder_.Path());
  // Starting empty means that the measurements counted below can only have come from the file.
  TklUnitSystem read(TklUnitSystem::Contents::Empty);
  ASSERT_TRUE(read.LoadFromFile((folder_.Path() / "SI_Units_Output.uni").string()));
  EXPECT_TRUE(fatalMessages.empty());

  ASSERT_EQ(read.MeasurementCount(), builtIn.MeasurementCount());
  for (int m = 0; m < builtIn.MeasurementCount(); ++m) {
    const TklMeasurement& expected = *builtIn.Measurement(m);
    const TklMeasurement& actual = *read.Measurement(m);
    EXPECT_EQ(actual.Name(), expected.Name());
    EXPECT_EQ(actual.Decimals(), expected.Decimals());
    ASSERT_EQ(actual.UnitCount(), expected.UnitCount()) << expected.Name();
    for (int u = 0; u < expected.UnitCount(); ++u) {
      const TklUnit& want = *expected.Unit(u);
      const TklUnit& got = *actual.Unit(u);
      EXPECT_EQ(got.Name(), want.Name());
      // The tolerance is relative because factors differ widely in size; a fixed one would be too
      // loose for small factors and too tight for large ones.
      EXPECT_NEAR(got.Factor(), want.Factor(), 1e-12 * std::fabs(want.Factor())) << want.Name();
      EXPECT_EQ(got.PreOffset(), want.PreOffset()) << want.Name();
      EXPECT_EQ(got.PostOffset(), want.PostOffset()) << want.Name();
      // A unit without decimals of its own is written with no Decimals field, and reading must
      // turn that absence back into -1.
      EXPECT_EQ(got.OwnDecimals(), want.OwnDecimals()) << want.Name();
      EXPECT_EQ(got.Decimals(), want.Decimals()) << want.Name();
    }
  }

  // Written again from what was read, the file is the same byte for byte.
  const std::string first = ReadBytes(folder_.Path() / "SI_Units_Output.uni");
  TemporaryFolder again;
  read.WriteUnitsFile(again.Path());
  EXPECT_EQ(ReadBytes(again.Path() / "SI_Units_Output.uni"), first);
}

TEST_F(KelUnitsFileTest, TheFileHoldsOneBlockPerMeasurement) {
  TklUnitSystem system(TklUnitSystem::Contents::Empty);
  TklMeasurement* length = system.AddMeasurement(std::make_unique<TklMeasurement>("Length", 5));
  TklUnit::Create(*length, "m", 1.0, 0.0, 0.0, -1);
  TklUnit::Create(*length, "in", 1.0 / 0.0254, 0.0, 0.0, 3);
  // A measurement without units gets no header line, but the blank line that separates blocks is
  // still written. That is why two blank lines stand between Length and Temperature in the
  // expected text.
  system.AddMeasurement(std::make_unique<TklMeasurement>("Nothing", 1));
  TklMeasurement* temperature = system.AddMeasurement(std::make_unique<TklMeasurement>("Temperature", 2));
  TklUnit::Create(*temperature, "\u00B0F", 1.8, 0.0, 32.0, -1);
  system.WriteUnitsFile(folder_.Path());
  EXPECT_EQ(ReadBytes(folder_.Path() / "SI_Units_Output.uni"),
            "Unit:Length Decimals:5\r\n"
            "Name:m Factor:1 Pre:0 Post:0\r\n"
            "Name:in Factor:39.37007874015748 Pre:0 Post:0 Decimals:3\r\n"
            "\r\n"
            "\r\n"
            "Unit:Temperature Decimals:2\r\n"
            "Name:\u00B0F Factor:1.8 Pre:0 Post:32\r\n");
}

// The listing is program text that would build the same table. Unlike the units file it writes the
// -1 for missing decimals, and it names the chosen display and storage units. Each block ends with
// two blank lines, the last one included.
TEST_F(KelUnitsFileTest, TheCreationListingSpellsOutEveryUnit) {
  TklUnitSystem system(TklUnitSystem::Contents::Empty);
  TklMeasurement* length = system.AddMeasurement(std::make_unique<TklMeasurement>("Length", 5));
  TklUnit* mm = TklUnit::Create(*length, "mm", 1000.0, 0.0, 0.0, -1);
  length->SetDisplayUnit(mm);
  length->SetStorageUnit(mm);
  system.WriteCreationFile(folder_.Path());
  EXPECT_EQ(ReadBytes(folder_.Path() / "SI_Units_Output.inc"),
            "ameasurement := TklMeasurement.Create('Length', 5);\r\n"
            "aunit := TklUnit.Create(\r\n"
            "  ameasurement,\r\n"
            "  'mm',\r\n"
            "  1000, 0, 0,\r\n"
            "  -1);\r\n"
            "ameasurement.DisplayUnit := ameasurement.UnitNamed('mm');\r\n"
            "ameasurement.StorageUnit := ameasurement.UnitNamed('mm');\r\n"
            "\r\n"
            "\r\n");
}

TEST_F(KelUnitsFileTest, AFileThatCannotBeWrittenIsReported) {
  const TklUnitSystem system;
  // The writer does not create a missing folder; it throws.
  EXPECT_THROW(system.WriteUnitsFile(folder_.Path() / "missing"), EkxFileStreamException);
  EXPECT_THROW(system.WriteCreationFile(folder_.Path() / "missing"), EkxFileStreamException);
}

// This form keeps at most 15 significant digits, so 2/3 ends in a rounded 7. Plain notation runs
// from 0.00001 up to below 1E15; outside that range an exponent is used, without a plus sign or
// leading zeros.
TEST(KelUnitText, NumbersTakeTheGeneralForm) {
  const std::vector<std::pair<double, std::string>> cases{{0.0, "0"},
                                                          {1.0, "1"},
                                                          {-32.0, "-32"},
                                                          {273.15, "273.15"},
                                                          {0.1, "0.1"},
                                                          {1.0 / 3.0, "0.333333333333333"},
                                                          {2.0 / 3.0, "0.666666666666667"},
                                                          {0.00001, "0.00001"},
                                                          {1e-6, "1E-6"},
                                                          {3.61272920e-5, "0.000036127292"},
                                                          {3.6127292e-6, "3.6127292E-6"},
                                                          {1e9, "1000000000"},
                                                          {123456789012345.0, "123456789012345"},
                                                          {1e15, "1E15"},
                                                          {1.5e20, "1.5E20"},
                                                          {0.999999999999999999, "1"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(GeneralNumberText(value), text) << value;
}

// Digits are added until the text reads back as the same double: 0.1 needs one, 1/3 needs 16, and
// the neighbour of 1 needs 17. The smallest positive double needs one digit, so it becomes 5E-324.
// The sign of a negative zero is kept.
TEST(KelUnitText, ExactNumbersTakeTheFewestDigitsThatReadBack) {
  const std::vector<std::pair<double, std::string>> cases{{0.0, "0"},
                                                          {-0.0, "-0"},
                                                          {1.0, "1"},
                                                          {273.15, "273.15"},
                                                          {0.1, "0.1"},
                                                          {1.0 / 3.0, "0.3333333333333333"},
                                                          {1.0 / 0.0254, "39.37007874015748"},
                                                          {1.0000000000000002, "1.0000000000000002"},
                                                          {1e-6, "1E-6"},
                                                          {1e15, "1E15"},
                                                          {123456789012345.67, "123456789012345.67"},
                                                          {1.7976931348623157E308, "1.7976931348623157E308"},
                                                          {-2.2250738585072014E-308, "-2.2250738585072014E-308"},
                                                          {4.9406564584124654E-324, "5E-324"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(ExactNumberText(value), text) << value;
}

TEST_F(KelUnitsFileTest, EveryFactorAndOffsetReadsBackExactly) {
  // Each value lost its last digits in 15-digit text: the largest double did
  // not read at all, and a factor next to 1 read as 1.
  const double values[] = {1.7976931348623157E308, 1.0000000000000002, 1.0 / 3.0, 0.1 + 0.2,
                           -4.9406564584124654E-324, 1.0 / 0.0254, 6.02214076E23};
  TklUnitSystem system(TklUnitSystem::Contents::Empty);
  TklMeasurement* length = system.AddMeasurement(std::make_unique<TklMeasurement>("Length", 5));
  // This unit must come before "m". Were its factor shortened to 1, it would be the first unit of
  // factor 1 and so take over as storage unit, which the last checks would catch.
  TklUnit::Create(*length, "near", 1.0000000000000002, 0.0, 0.0, -1);
  TklUnit::Create(*length, "m", 1.0, 0.0, 0.0, -1);
  int n = 0;
  // Each value serves as factor and first offset, and negated as second offset, so all three
  // fields meet the extreme numbers.
  for (double value : values) TklUnit::Create(*length, "u" + std::to_string(++n), value, value, -value, -1);
  system.WriteUnitsFile(folder_.Path());
  TklUnitSystem read(TklUnitSystem::Contents::Empty);
  ASSERT_TRUE(read.LoadFromFile((folder_.Path() / "SI_Units_Output.uni").string()));
  EXPECT_TRUE(fatalMessages.empty());
  const TklMeasurement& got = *read.Measurement(0);
  ASSERT_EQ(got.UnitCount(), length->UnitCount());
  for (int u = 0; u < length->UnitCount(); ++u) {
    EXPECT_EQ(got.Unit(u)->Factor(), length->Unit(u)->Factor()) << u;
    EXPECT_EQ(got.Unit(u)->PreOffset(), length->Unit(u)->PreOffset()) << u;
    EXPECT_EQ(got.Unit(u)->PostOffset(), length->Unit(u)->PostOffset()) << u;
  }
  // The unit of factor 1 stays the storage unit, not the one next to it.
  EXPECT_EQ(got.StorageUnit()->Name(), length->StorageUnit()->Name());
  EXPECT_EQ(got.StorageUnit()->Name(), "m");
}

TEST_F(KelUnitsFileTest, AFileWrittenWithFifteenDigitsReadsAsBefore) {
  TklUnitSystem system(TklUnitSystem::Contents::Empty);
  const auto name = WriteFile(
      "Unit:Length Decimals:5\r\n"
      "Name:in Factor:39.3700787401575 Pre:0 Post:0 Decimals:3\r\n"
      "Name:third Factor:0.333333333333333 Pre:1E-6 Post:1.5E20\r\n");
  ASSERT_TRUE(system.LoadFromFile(name.string()));
  const TklMeasurement& length = *system.Measurement(0);
  // The text reads as the double nearest to its 15 digits and is not restored to 1.0 / 0.0254.
  EXPECT_EQ(length.Unit(0)->Factor(), 39.3700787401575);
  EXPECT_EQ(length.Unit(1)->Factor(), 0.333333333333333);
  EXPECT_EQ(length.Unit(1)->PreOffset(), 1e-6);
  EXPECT_EQ(length.Unit(1)->PostOffset(), 1.5e20);
}

TEST_F(KelUnitsFileTest, AFailedLoadSaysWhereTheFileIsDamaged) {
  TklUnitSystem system(TklUnitSystem::Contents::Empty);
  // Line 4 starts at byte 22: CR LF, LF and CR line ends all count.
  const auto name = WriteFile("$ units\r\nUnit:Length\n\rName:x Factor:0 Pre:0 Post:0\r\n");
  const TklResult<> loaded = system.LoadFromFile(name.string());
  EXPECT_FALSE(loaded);
  const TklLoadError reason = loaded.Reason();
  EXPECT_EQ(reason.Failure, TklLoadFailure::DamagedRecord);
  EXPECT_EQ(reason.Line, 4);
  EXPECT_EQ(reason.Offset, 22u);
  EXPECT_EQ(reason.Text(), "\"" + name.string() + "\" is damaged at line 4 (byte 22).");

  const TklResult<> none = system.LoadFromFile((folder_.Path() / "none.uni").string());
  EXPECT_FALSE(none);
  const TklLoadError missing = none.Reason();
  EXPECT_EQ(missing.Failure, TklLoadFailure::CannotOpen);
}

TEST_F(KelUnitsFileTest, AnOldFileSpellsTheDegreeSignInOneByte) {
  TklUnitSystem system(TklUnitSystem::Contents::Empty);
  ASSERT_TRUE(system.LoadFromFile((TestDataFolder() / "OldDegreeSign.uni").string()));
  const TklMeasurement* temperature = system.MeasurementNamed("Temperature");
  ASSERT_NE(temperature, nullptr);
  ASSERT_EQ(temperature->UnitCount(), 3);
  EXPECT_EQ(temperature->Unit(0)->Name(), "\u00B0C");
  EXPECT_EQ(temperature->Unit(2)->Name(), "\u00B0F");
  // 212 Fahrenheit is 100 Celsius, and this file makes that 373.0 K. The built-in table would give
  // 373.15, so the result also shows that the loaded units are the ones in use.
  EXPECT_DOUBLE_EQ(system.FindUnit("\u00B0F")->ConvertTo(*system.FindUnit("K"), 212.0), 373.0);
}

// Blank lines, lines starting with $, lines without a colon and unknown keywords are passed over
// without a message. A "Unit:" with no name neither starts a measurement nor ends the current one,
// so "m" and "in" still join Length.
TEST_F(KelUnitsFileTest, LinesThatAreNoUnitsAreSkipped) {
  TklUnitSystem system(TklUnitSystem::Contents::Empty);
  const auto name = WriteFile(
      "Name:early Factor:1 Pre:0 Post:0\n"  // no measurement yet: no effect
      "\n"
      "  Unit:Length   Decimals:4  \n"
      "$ Name:hidden Factor:1 Pre:0 Post:0\n"
      "a line without a colon\n"
      "Unit:\n"
      "Other:thing\n"
      "Name:m Factor:1 Pre:0 Post:0\n"
      "Name:in   Factor:39.37 Pre:0 Post:0 Decimals:3\n"
      "Unit:Bare\n");
  ASSERT_TRUE(system.LoadFromFile(name.string()));
  ASSERT_EQ(system.MeasurementCount(), 2);
  const TklMeasurement& length = *system.Measurement(0);
  EXPECT_EQ(length.Name(), "Length");
  EXPECT_EQ(length.Decimals(), 4);
  ASSERT_EQ(length.UnitCount(), 2);
  EXPECT_EQ(length.Unit(0)->OwnDecimals(), -1);
  EXPECT_EQ(length.Unit(1)->Name(), "in");
  EXPECT_EQ(length.Unit(1)->Factor(), 39.37);
  EXPECT_EQ(length.Unit(1)->OwnDecimals(), 3);
  // A measurement line without a Decimals field gets 0, whereas a unit line without one gets -1.
  EXPECT_EQ(system.Measurement(1)->Decimals(), 0);
  EXPECT_TRUE(fatalMessages.empty());
}

TEST_F(KelUnitsFileTest, AUnitLineInErrorStopsTheReading) {
  // In order: an empty name, a factor that is no number, fields out of order, a missing field, a
  // factor of 0, decimals that are not whole, and a comma in place of the point.
  const std::vector<std::string> badLines{"Name: Factor:1 Pre:0 Post:0",   "Name:x Factor:one Pre:0 Post:0",
                                          "Name:x Factor:1 Post:0 Pre:0",  "Name:x Factor:1 Pre:0",
                                          "Name:x Factor:0 Pre:0 Post:0",  "Name:x Factor:1 Pre:0 Post:0 Decimals:2.5",
                                          "Name:x Factor:1,5 Pre:0 Post:0"};
  for (const std::string& bad : badLines) {
    // SetUp runs once for the whole test, not once for each bad line, so the messages are emptied
    // here.
    fatalMessages.clear();
    TklUnitSystem system(TklUnitSystem::Contents::Empty);
    TklMeasurement* kept = system.AddMeasurement(std::make_unique<TklMeasurement>("Angle", 2));
    TklUnit::Create(*kept, "rad", 1, 0, 0, -1);
    const auto name = WriteFile("$ units\nUnit:Length\nName:m Factor:1 Pre:0 Post:0\n" + bad +
                                "\nName:after Factor:1 Pre:0 Post:0\n");
    EXPECT_FALSE(system.LoadFromFile(name.string())) << bad;
    // The bad line is the fourth of the file; this message counts lines from 0, while the reason
    // in the load result counts from 1.
    EXPECT_EQ(fatalMessages, std::vector<std::string>{"Error in units file <" + name.string() + "> at line <3>"})
        << bad;
    // Nothing read before the bad line is kept: the system is as it was.
    ASSERT_EQ(system.MeasurementCount(), 1) << bad;
    // Comparing the address shows that the very same measurement is still there, not an equal one
    // built anew.
    EXPECT_EQ(system.Measurement(0), kept) << bad;
    EXPECT_EQ(kept->UnitCount(), 1) << bad;
    EXPECT_EQ(system.FindUnit("m"), nullptr) << bad;
  }
}

// A named measurement with unreadable decimals stops the load, unlike a "Unit:" line without a
// name, which is skipped.
TEST_F(KelUnitsFileTest, AMeasurementWithBadDecimalsIsAnError) {
  TklUnitSystem system(TklUnitSystem::Contents::Empty);
  const auto name = WriteFile("Unit:Length Decimals:many\n");
  EXPECT_FALSE(system.LoadFromFile(name.string()));
  EXPECT_EQ(system.MeasurementCount(), 0);
  EXPECT_EQ(fatalMessages.size(), 1u);
}

TEST_F(KelUnitsFileTest, BackslashesSeparateFolders) {
  std::filesystem::create_directory(folder_.Path() / "units");
  std::ofstream(folder_.Path() / "units" / "Mine.uni", std::ios::binary) << "Unit:Length\r\n";
  TklUnitSystem system(TklUnitSystem::Contents::Empty);
  // The path mixes the platform's separators with backslashes. Where a backslash is an ordinary
  // character in file names, the file is found only if the loader converts them.
  EXPECT_TRUE(system.LoadFromFile(folder_.Path().string() + "\\units\\Mine.uni"));
  EXPECT_EQ(system.MeasurementCount(), 1);
}

TEST_F(KelUnitsFileTest, AMissingFileIsReportedWithItsFullPath) {
  TklUnitSystem system(TklUnitSystem::Contents::Empty);
  const std::string name = (folder_.Path() / "Missing.uni").string();
  EXPECT_FALSE(system.LoadFromFile(name));
  // Comparing the whole list also proves that the failure is told exactly once.
  EXPECT_EQ(fatalMessages, std::vector<std::string>{"Cannot open units file <" + name + ">"});
  EXPECT_EQ(system.MeasurementCount(), 0);
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelUnitsFileTest
