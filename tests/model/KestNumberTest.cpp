/*
 * Checks adapters that are bound to a caller's variable and turn it into text or bytes and back.
 * GetText reads the variable anew at each call, and SetText returns true when it refuses a text,
 * leaving the variable alone. For writing, BeforeWrite comes first and prepares what DataSize and
 * DataPointer then report.
 */
#include "foundation/KelText.h"
#include "model/KestNumber.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberTyp, IntegerKindsGiveAndTakeDecimalText) {
  std::uint8_t byte = 200;
  std::int32_t integer = -5;
  NumberByteTyp byteAdapter(byte);
  NumberIntTyp intAdapter(integer);
  EXPECT_EQ(byteAdapter.GetText(), "200");
  EXPECT_EQ(intAdapter.GetText(), "-5");
  EXPECT_FALSE(byteAdapter.SetText("17"));
  EXPECT_EQ(byte, 17);
  // 256 and -1 lie just outside 0 to 255, and 12a starts with a number but must be refused whole.
  // The 17 set before must survive each of them.
  for (const char* bad : {"256", "-1", "x", "", "12a"}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(byteAdapter.SetText(bad));
    EXPECT_EQ(byte, 17);
  }
  EXPECT_TRUE(intAdapter.SetText("1.5"));
  // Rounds to the nearest integer, where cutting off would give -2. The byte below is held at its
  // upper limit instead of wrapping round.
  intAdapter.SetFloat(-2.6);
  EXPECT_EQ(integer, -3);
  byteAdapter.SetFloat(1000.0);
  EXPECT_EQ(byte, 255);
}

TEST(NumberTyp, FloatsGiveFixedAndCompactText) {
  struct Case {
    double Value;
    int Decimals;
    const char* Fixed;
    const char* Compact;
  };
  // Compact text drops trailing zeros but keeps one digit after the point, so 2.0 stays 2.0. With
  // no decimals there is no point to keep.
  const Case cases[] = {
      {1.5, 16, "1.5000000000000000", "1.5"},
      {2.0, 16, "2.0000000000000000", "2.0"},
      {-0.25, 3, "-0.250", "-0.25"},
      {7.0, 0, "7", "7"},
  };
  for (const Case& c : cases) {
    double value = c.Value;
    NumberFloatTyp adapter(value, c.Decimals);
    EXPECT_EQ(adapter.GetText(), c.Fixed);
    EXPECT_EQ(adapter.GetCompactText(), c.Compact);
  }
  double value = 0.0;
  NumberFloatTyp adapter(value, 2);
  EXPECT_FALSE(adapter.SetText("-12.75"));
  EXPECT_EQ(value, -12.75);
  EXPECT_TRUE(adapter.SetText("1,5"));
  EXPECT_EQ(value, -12.75);
}

TEST(NumberTyp, BooleansShowTheStorageModulesKeyedTexts) {
  bool yes = true, no = false;
  NumberBooleanTyp yesAdapter(yes), noAdapter(no);
  EXPECT_EQ(yesAdapter.GetText(), "True");
  EXPECT_EQ(noAdapter.GetText(), "False");
  TklGlobalText::Find("TRUE_STR")->SetTranslatedText("Wahr");
  EXPECT_EQ(yesAdapter.GetText(), "Wahr");
  TklGlobalText::Find("TRUE_STR")->SetTranslatedText("");
  EXPECT_FALSE(yesAdapter.SetText("False"));
  EXPECT_TRUE(yes);
}

TEST(NumberTyp, KindsSizesAndClonesFollowTheVariable) {
  std::uint8_t byte = 0;
  std::int32_t integer = 0;
  double real = 0.0;
  std::string text = "abc";
  bool flag = false;
  std::uint8_t raw[3] = {};
  NumberByteTyp a(byte);
  NumberLongintTyp b(integer);
  NumberFloatTyp c(real, 16);
  NumberStringTyp d(text);
  NumberBooleanTyp e(flag);
  NumberStructureTyp f(raw, 3);
  const NumberTyp* adapters[] = {&a, &b, &c, &d, &e, &f};
  const NumberKind kinds[] = {NumberKind::Byte,   NumberKind::Integer, NumberKind::Float,
                              NumberKind::String, NumberKind::Boolean, NumberKind::Structure};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(adapters[i]->Kind(), kinds[i]);
  d.BeforeWrite();
  EXPECT_EQ(d.DataSize(), 4u);
  EXPECT_TRUE(d.IsVariableSize());
  EXPECT_TRUE(f.IsFixedSize());

  // The clone is bound to the same variable, so setting the clone changes integer.
  auto clone = b.Clone();
  EXPECT_FALSE(clone->SetText("31"));
  EXPECT_EQ(integer, 31);
}

TEST(NumberTyp, AFixedStringIsWrittenWithAtMostItsLength) {
  std::string text = "Ducting";
  NumberFixedStringTyp adapter(text, 4);
  adapter.BeforeWrite();
  // One byte ahead of the text plus 4 of its characters; the variable itself keeps all 7.
  EXPECT_EQ(adapter.DataSize(), 5u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(adapter.DataPointer() + 1), 4), "Duct");
  EXPECT_EQ(text, "Ducting");
}

}  // namespace
