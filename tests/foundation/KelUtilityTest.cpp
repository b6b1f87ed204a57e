/*
 * Checks small helpers: null tests that take raw and owning pointers alike, strict conversion
 * between text and numbers, a digit test, a replaceable beep, and the lookup of the object behind
 * a bound callback. The conversions return whether the whole text was valid, but they differ in
 * what they leave in the output value on failure.
 */
#include "foundation/KelUtility.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

namespace arc_test_KelUtilityTest {
namespace {

namespace {

TEST(KelUtility, NilTests) {
  int value = 0;
  int* none = nullptr;
  auto owned = std::make_unique<int>(1);
  EXPECT_TRUE(IsAssigned(&value));
  EXPECT_TRUE(IsUnassigned(none));
  EXPECT_TRUE(IsAssigned(owned));
  owned.reset();
  EXPECT_TRUE(IsUnassigned(owned));
}

// On failure the output is still overwritten, with the number read up to the bad character: "12x"
// leaves 12 and "1.5" leaves 1. It is 0 if no digits lead the text or the number overflows.
TEST(KelUtility, IntegerTextIsWholeOrInvalid) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"42", true, 42},    {"-17", true, -17}, {"+8", true, 8},   {"12x", false, 12}, {"x", false, 0},
      {"", false, 0},      {" 5", false, 0},   {"5 ", false, 5},  {"2147483647", true, 2147483647},
      {"2147483648", false, 0},                {"1.5", false, 1},
  };
  for (const Case& c : cases) {
    // No row expects -99, so an output left untouched would show.
    int value = -99;
    EXPECT_EQ(TklUtility::TryStrToInt(c.text, value), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  }
}

TEST(KelUtility, Int64TextSetsTheValueOnlyOnSuccess) {
  std::int64_t value = 7;
  EXPECT_TRUE(TklUtility::TryStrToInt64("-9223372036854775808", value));
  EXPECT_EQ(value, std::numeric_limits<std::int64_t>::min());
  EXPECT_FALSE(TklUtility::TryStrToInt64("12a", value));
  // The 64-bit version keeps the old value on failure, unlike TryStrToInt, which would have stored
  // 12.
  EXPECT_EQ(value, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(TklUtility::Int64ToText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(TklUtility::Int64ToText(1234567890123), "1234567890123");
}

TEST(KelUtility, FloatTextUsesThePointWhateverTheLocale) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"1.5", true, 1.5},    {"-2.25e3", true, -2250}, {"+0.5", true, 0.5}, {"7", true, 7},
      {"1,5", false, 0},     {"inf", false, 0},         {"nan", false, 0},   {"0x1p3", false, 0},
      {"1.5.", false, 0},    {"", false, 0},            {"1e999", false, 0}, {" 1", false, 0},
  };
  for (const Case& c : cases) {
    double value = -99;
    EXPECT_EQ(TklUtility::TryStrToFloat(c.text, value), c.ok) << '"' << c.text << '"';
    // A refused text must leave the -99 in place; the 0 in those rows is not compared.
    EXPECT_EQ(value, c.ok ? c.value : -99) << '"' << c.text << '"';
  }
}

TEST(KelUtility, Digits) {
  EXPECT_TRUE(TklUtility::IsDigit('0'));
  EXPECT_TRUE(TklUtility::IsDigit('9'));
  EXPECT_FALSE(TklUtility::IsDigit('a'));
  // The slash comes directly before '0' in ASCII, so it tests the lower bound.
  EXPECT_FALSE(TklUtility::IsDigit('/'));
}

int beeps = 0;
void CountBeep() { ++beeps; }

TEST(KelUtility, BeepGoesThroughTheInstalledHook) {
  beeps = 0;
  TklUtility::SetBeepHook(CountBeep);
  TklUtility::Beep();
  TklUtility::Beep();
  // Removing the hook keeps later beeps in the program from reaching this counter.
  TklUtility::SetBeepHook(nullptr);
  EXPECT_EQ(beeps, 2);
}

}  // namespace

namespace {

// The operation does nothing, as the test needs just the address of the object.
struct Listener {
  void Heard(int) {}
};

TEST(KelUtility, MethodDataIsTheBoundObjectWhenSet) {
  Listener listener;
  const TklBoundOperation<void(int)> bound(&listener, TKL_OPERATION(Listener, Heard));
  EXPECT_EQ(MethodDataIfSet(bound), &listener);
  EXPECT_EQ(EventDataIfSet(bound), &listener);
  EXPECT_EQ(MethodDataIfSet(TklBoundOperation<void(int)>()), nullptr);
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelUtilityTest
