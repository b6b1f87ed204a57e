/*
 * Checks conversion between text and numbers in both directions, mostly through tables of cases.
 * Parsing reports success as a bool and writes its result through a reference, which a refused
 * text must leave alone. Formatting is checked for rounding, sign and the switch to exponent form,
 * and then by reading its output back.
 */
#include "foundation/KelConverter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

TEST(KelNumberConverter, TextToIntegerAcceptsAndRejects) {
  struct Case {
    const char* Text;
    bool Accepted;
    std::int32_t Value;
  };
  // A leading blank is accepted, a trailing one is not. Hexadecimal may start with $, 0x or x,
  // after an optional sign, and needs at least one digit. 2147483648 is one above the largest
  // 32-bit value and is refused, while its negative just fits.
  const Case cases[] = {
      {" 42", true, 42},         {"-7", true, -7},          {"$1F", true, 31},       {"0x10", true, 16},
      {"x1f", true, 31},         {"+5", true, 5},           {"-$10", true, -16},     {"-2147483648", true, INT32_MIN},
      {"42 ", false, 0},         {"4.0", false, 0},         {"1,000", false, 0},     {"", false, 0},
      {"-", false, 0},           {"$", false, 0},           {"0x", false, 0},        {"2147483648", false, 0},
      {"$G", false, 0},          {"- 1", false, 0},
  };
  for (const Case& c : cases) {
    std::int32_t value = 99;
    EXPECT_EQ(TklIntegerConverter::TextToInteger(c.Text, value), c.Accepted) << '"' << c.Text << '"';
    EXPECT_EQ(value, c.Accepted ? c.Value : 99) << '"' << c.Text << '"';  // untouched on failure
  }
}

TEST(KelNumberConverter, TextToFloatAcceptsAndRejects) {
  struct Case {
    const char* Text;
    bool Accepted;
    double Value;
  };
  // A lone point reads as 0, but an exponent without digits is refused, and so is 1e400, which is
  // beyond the range of a double.
  const Case cases[] = {
      {"1.5", true, 1.5},   {"-2", true, -2},   {"1E3", true, 1000}, {"3.", true, 3},     {".5", true, 0.5},
      {" +2e-1", true, 0.2}, {".", true, 0},    {"1,5", false, 0},   {"1.5 ", false, 0},  {"1E", false, 0},
      {"-", false, 0},      {"", false, 0},     {"1.2.3", false, 0}, {"e5", false, 0},    {"1e400", false, 0},
  };
  for (const Case& c : cases) {
    double value = 99;
    EXPECT_EQ(TklFloatConverter::TextToFloat(c.Text, value), c.Accepted) << '"' << c.Text << '"';
    EXPECT_DOUBLE_EQ(value, c.Accepted ? c.Value : 99) << '"' << c.Text << '"';
  }
}

TEST(KelNumberConverter, FixedTextRoundsHalfwayAwayFromZero) {
  struct Case {
    double Value;
    int Decimals;
    const char* Text;
  };
  // 2.5 and 0.125 are exact in binary, so they are true ties; rounding to even would give 2 and
  // 0.12 instead.
  const Case cases[] = {
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {1.0 / 3.0, 4, "0.3333"},
      {150, 10, "150.0000000000"},
      {0.125, 2, "0.13"},
      {-0.001, 2, "0.00"},  // a value that rounds to zero carries no sign
      {9.999, 2, "10.00"},
      {0, 3, "0.000"},
      {123456789012345678.0, 0, "123456789012345680"},
      {1e20, 2, "1E+20"},
      // At the limit: 18 digits before the point stay fixed, 19 do not.
      {999999999999999872.0, 0, "999999999999999872"},
      {1e18, 0, "1E+18"},
      {-1234.5678, 2, "-1234.57"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TklFloatConverter::FloatToFixedText(c.Decimals, c.Value), c.Text) << c.Value << " " << c.Decimals;
}

TEST(KelNumberConverter, FixedTextReadsBackToTheWrittenDecimals) {
  for (double x : {0.1, -7.25, 1e-7, 3.14159265358979, 98765.4321}) {
    double back = 0;
    ASSERT_TRUE(TklFloatConverter::TextToFloat(TklFloatConverter::FloatToFixedText(10, x), back));
    // Ten decimals put the text at most half a unit of the tenth decimal from x, which is 0.5e-10.
    EXPECT_NEAR(back, x, 0.5e-10);
  }
  EXPECT_EQ(TklFloatConverter::FloatToFixedText(2, std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(TklIntegerConverter::IntegerToText(-42), "-42");
}

}  // namespace
