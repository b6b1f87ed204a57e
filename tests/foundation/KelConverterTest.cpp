#include "foundation/KelConverter.h"
#include "foundation/KelPlaceholders.h"

#include <gtest/gtest.h>

namespace {

TEST(KelBooleanConverter, TheFalseTextIsTestedFirst) {
  bool value = true;
  EXPECT_TRUE(TklBooleanConverter::MatchBooleanText("Yes", "Yes", "Yes", value));
  EXPECT_FALSE(value);
  EXPECT_TRUE(TklBooleanConverter::MatchBooleanText("Ja", "Nein", "Ja", value));
  EXPECT_TRUE(value);
  EXPECT_FALSE(TklBooleanConverter::MatchBooleanText("ja", "Nein", "Ja", value));
  EXPECT_TRUE(value);  // untouched
  EXPECT_EQ(TklBooleanConverter::ChooseBooleanText(false, "Off", "On"), "Off");
}

TEST(KelPlaceholders, EachPlaceholderIsFilledOnceInTheTextObtainedSoFar) {
  EXPECT_EQ(FormatPlaceholders("File %s1 not found (%s1)", "a.k6z"), "File a.k6z not found (%s1)");
  // An inserted "%s2" is itself replaced by the second value.
  EXPECT_EQ(FormatTwoPlaceholders("%s1!", "x%s2", "y"), "xy!");
  EXPECT_EQ(FormatTwoPlaceholders("no marks", "a", "b"), "no marks");
  EXPECT_EQ(FormatSixPlaceholders("%s6%s5%s4%s3%s2%s1", "1", "2", "3", "4", "5", "6"), "654321");
}

}  // namespace
