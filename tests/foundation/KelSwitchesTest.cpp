/*
 * Checks how command line parameters are read as switches, glued values, positional arguments and
 * file names, and how numbers are parsed from text. TklSwitches keeps one parameter list for the
 * whole process, so a test sets it with Given before asking, and the fixture empties it
 * afterwards. The number tests at the end need no command line.
 */
#include "foundation/KelSwitches.h"
#include "foundation/KelString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test gives the process its own command line and puts an empty one back.
class KelSwitchesTest : public ::testing::Test {
 protected:
  void Given(std::vector<std::string> parameters) { TklSwitches::SetParameters(std::move(parameters)); }
  void TearDown() override { TklSwitches::SetParameters({}); }
};

TEST_F(KelSwitchesTest, ASwitchIsAWholeParameterComparedExactly) {
  // Neither "-NOCONFIG", which differs in case, nor "-noconfig1", which has a tail, counts as
  // "-noconfig".
  Given({"design.k6z", "-NOCONFIG", "-noconfig1", "-nolanguage"});
  EXPECT_FALSE(TklSwitches::HasSwitch("-noconfig"));
  EXPECT_TRUE(TklSwitches::HasSwitch("-nolanguage"));
  EXPECT_TRUE(TklSwitches::HasBareSwitch("-nolanguage"));
  Given({"-noconfig"});
  EXPECT_TRUE(TklSwitches::HasSwitch("-noconfig"));
}

TEST_F(KelSwitchesTest, SwitchIntegerReadsTheDigitsGluedToTheSwitch) {
  struct Case {
    const char* Parameter;
    int Expected;
  };
  // The digits must run to the end of the parameter: "-splashtime30x" gives 0, not 30.
  for (const Case& c : {Case{"-splashtime3000", 3000}, Case{"-splashtime", 0}, Case{"-splashtimeX", 0},
                        Case{"-splashtime30x", 0}}) {
    Given({"a.k6z", c.Parameter});
    EXPECT_EQ(TklSwitches::SwitchInteger("-splashtime", 0), c.Expected) << c.Parameter;
  }
  Given({});
  EXPECT_EQ(TklSwitches::SwitchInteger("-splashtime", 0), 0);
  Given({"-scale2.5"});
  EXPECT_DOUBLE_EQ(TklSwitches::SwitchFloat("-scale", 1), 2.5);
  EXPECT_TRUE(TklSwitches::HasSwitchValue("-scale"));
  // With the whole parameter given as the switch name, no text is left to be its value.
  EXPECT_FALSE(TklSwitches::HasSwitchValue("-scale2.5"));
}

TEST_F(KelSwitchesTest, PositionalArgumentsSkipSwitchesButNotSlashOptions) {
  // Positions count from 1 and pass over switches and empty parameters, so "/?" is first and
  // "first.k6z" second. Beyond the last one the fallback is returned.
  Given({"-noconfig", "/?", "", "first.k6z"});
  EXPECT_EQ(TklSwitches::PositionalArgument(1, ""), "/?");
  EXPECT_EQ(TklSwitches::PositionalArgument(2, ""), "first.k6z");
  EXPECT_EQ(TklSwitches::PositionalArgument(3, "none"), "none");
}

TEST_F(KelSwitchesTest, SwitchFileNameFallsBackToAStarAndCompletesIt) {
  Given({});
  // The last argument sets how far a name is completed: 0 leaves it bare, 2 adds the extension,
  // and 3 also puts the program folder in front of a name without a folder.
  EXPECT_EQ(TklSwitches::SwitchFileName("-f", "", ".dat", 0), "*");
  EXPECT_EQ(TklSwitches::SwitchFileName("-f", "", ".dat", 3), TklSwitches::ProgramFolder() + "*.dat");
  Given({"-f/work/x.cfg"});
  EXPECT_EQ(TklSwitches::SwitchFileName("-f", "", ".dat", 3), "/work/x.cfg");
  Given({"-fplain"});
  EXPECT_EQ(TklSwitches::SwitchFileName("-f", "", ".dat", 2), "plain.dat");
  // The dot in the folder name is not taken for an extension, so ".k6z" is still added.
  Given({"-noconfig", "dir.v2\\name"});
  EXPECT_EQ(TklSwitches::PositionalFileName(1, "", ".k6z", 3), "dir.v2\\name.k6z");
  EXPECT_FALSE(TklSwitches::ProgramFolder().empty());
}

TEST_F(KelSwitchesTest, CutHeadSplitsAtACount) {
  std::string s = "-splashtime3000";
  EXPECT_EQ(TklSwitches::CutHead(s, 11), "-splashtime");
  EXPECT_EQ(s, "3000");
  // A count beyond the four characters left takes them all.
  EXPECT_EQ(TklSwitches::CutHead(s, 10), "3000");
  EXPECT_EQ(s, "");
}

TEST(KelStringNumbers, NumberParsingAnswersTrueOnFailure) {
  double value = 0;
  int decimals = -1;
  EXPECT_FALSE(ParseFloatWithDecimals("12.250", decimals, value));
  EXPECT_EQ(decimals, 3);
  EXPECT_DOUBLE_EQ(value, 12.25);
  // A failed parse sets the decimals back to 0 instead of keeping the earlier 3.
  EXPECT_TRUE(ParseFloatWithDecimals("12,5", decimals, value));
  EXPECT_EQ(decimals, 0);
  std::int32_t n = 0;
  // The TklString members answer true on success, unlike the free parsing functions around them.
  EXPECT_TRUE(TklString::StripPrefixInteger("Part12", "Part", n));
  EXPECT_EQ(n, 12);
  EXPECT_FALSE(TklString::StripPrefixInteger("Part", "Part", n));
  std::string after;
  EXPECT_TRUE(TklString::SplitAtInteger("7=rest", "=", n, after));
  EXPECT_EQ(n, 7);
  EXPECT_EQ(after, "rest");
  EXPECT_FALSE(TklString::SplitAtInteger("seven=rest", "=", n, after));
  EXPECT_TRUE(ParseIntegerText("4.5", n));
}

}  // namespace
