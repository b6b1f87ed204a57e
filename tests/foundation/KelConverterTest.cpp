/*
 * Checks the conversions between values and text for booleans, vectors and option indices,
 * together with the filling of numbered placeholders. Most tests convert fixed input and compare
 * the text, or parse text and check both the answer and the output variable, which a refused input
 * must leave unchanged. Some texts, such as the vector separator and the word for true, come from
 * global entries that can be translated at run time. Tests that translate one set it again before
 * they end, as the entry is shared with other tests.
 */
#include "foundation/KelConverter.h"
#include "foundation/KelPlaceholders.h"
#include "foundation/KelText.h"

#include <gtest/gtest.h>

namespace arc_test_KelConverterTest {
namespace {

namespace {

TEST(KelBooleanConverter, TheFalseTextIsTestedFirst) {
  bool value = true;
  // All three texts are equal, so the order of the tests decides: the false text matches first and
  // the value becomes false. The return value tells whether anything matched, not what was read.
  EXPECT_TRUE(TklBooleanConverter::MatchBooleanText("Yes", "Yes", "Yes", value));
  EXPECT_FALSE(value);
  EXPECT_TRUE(TklBooleanConverter::MatchBooleanText("Ja", "Nein", "Ja", value));
  EXPECT_TRUE(value);
  EXPECT_FALSE(TklBooleanConverter::MatchBooleanText("ja", "Nein", "Ja", value));
  EXPECT_TRUE(value);  // untouched
  EXPECT_EQ(TklBooleanConverter::ChooseBooleanText(false, "Off", "On"), "Off");
}

TEST(KelPlaceholders, EachPlaceholderIsFilledOnceInTheTextObtainedSoFar) {
  // One call replaces one occurrence only, so the second "%s1" stays in the text.
  EXPECT_EQ(FormatPlaceholders("File %s1 not found (%s1)", "a.k6z"), "File a.k6z not found (%s1)");
  // An inserted "%s2" is itself replaced by the second value.
  EXPECT_EQ(FormatTwoPlaceholders("%s1!", "x%s2", "y"), "xy!");
  EXPECT_EQ(FormatTwoPlaceholders("no marks", "a", "b"), "no marks");
  EXPECT_EQ(FormatSixPlaceholders("%s6%s5%s4%s3%s2%s1", "1", "2", "3", "4", "5", "6"), "654321");
}

}  // namespace

namespace {

// Puts a translation of the vector separator in force for one test.
class TranslatedSeparator {
 public:
  explicit TranslatedSeparator(const std::string& separator)
      : text_(TklGlobalText::Find("VECTOR_SEPARATOR_LANG_STR")) {
    text_->SetTranslatedText(separator);
  }
  ~TranslatedSeparator() { text_->SetTranslatedText(""); }

 private:
  TklGlobalText* text_;
};

TqmVectorRec Vector(double x, double y, double z) { return TqmVectorRec().Make(x, y, z); }

TEST(KelVectorConverter, TextReadsBackToTheWrittenDecimals) {
  EXPECT_EQ(TklVectorConverter::VectorToText(Vector(1, 2, 3), 2, false), "1.00, 2.00, 3.00");
  EXPECT_EQ(TklVectorConverter::VectorToText(Vector(1, 2, 3), 2, true), "1.00, 2.00");
  // With four decimals 1/3 is written as 0.3333, so it returns with an error below 0.5e-4. The
  // other two need at most three decimals and have exact binary values, so they must come back
  // equal.
  const TqmVectorRec original = Vector(1.0 / 3, -2.5, 1e6 + 0.125);
  TqmVectorRec back;
  ASSERT_TRUE(TklVectorConverter::TextToVector(TklVectorConverter::VectorToText(original, 4, false), false, false,
                                               back));
  EXPECT_NEAR(back.X, original.X, 0.5e-4);
  EXPECT_DOUBLE_EQ(back.Y, original.Y);
  EXPECT_DOUBLE_EQ(back.Z, original.Z);
  EXPECT_EQ(back.W, 0);
}

TEST(KelVectorConverter, ComponentsMissingOrMalformedLeaveTheVectorUntouched) {
  struct Case {
    const char* Text;
    bool AllowMissingZ;
    bool Is2D;
    bool Accepted;
    double X, Y, Z;
  };
  // Reading takes all or nothing: "1,2,x" has two good components, yet the vector keeps 7, 8, 9. A
  // missing Z is accepted in two ways that differ in the result: allowed as missing it stays 9, in
  // 2D it becomes 0.
  const Case cases[] = {
      {"1,2,3", false, false, true, 1, 2, 3},
      {"1, 2", false, false, false, 7, 8, 9},
      {"1, 2", true, false, true, 1, 2, 9},   // Z keeps the vector's own
      {"1, 2", false, true, true, 1, 2, 0},   // 2D: Z is 0
      {"1 ,2,3", false, false, false, 7, 8, 9},  // no blank before a separator
      {"1,2,x", false, false, false, 7, 8, 9},
      {"1;2;3", false, false, false, 7, 8, 9},
  };
  for (const Case& c : cases) {
    // Starts afresh for each case with values that occur in no text, so an untouched component can
    // be told from a parsed one.
    TqmVectorRec v = Vector(7, 8, 9);
    EXPECT_EQ(TklVectorConverter::TextToVector(c.Text, c.AllowMissingZ, c.Is2D, v), c.Accepted) << c.Text;
    EXPECT_EQ(v.X, c.X) << c.Text;
    EXPECT_EQ(v.Y, c.Y) << c.Text;
    EXPECT_EQ(v.Z, c.Z) << c.Text;
  }
}

TEST(KelVectorConverter, TheSeparatorFollowsTheLanguage) {
  TranslatedSeparator semicolon(";");
  TqmVectorRec v;
  // With the semicolon in force a comma is no longer a separator, so text written under one
  // language may be refused under another. Passing the separator explicitly avoids this
  // dependence.
  EXPECT_FALSE(TklVectorConverter::TextToVector("1.0, 2.0, 3.0", false, false, v));
  EXPECT_TRUE(TklVectorConverter::TextToVector("1.0; 2.0; 3.0", false, false, v));
  EXPECT_EQ(TklVectorConverter::VectorToText(v, 1, false), "1.0; 2.0; 3.0");
  // An explicit separator is not affected.
  EXPECT_EQ(TklVectorConverter::VectorToText(v, 1, false, ","), "1.0, 2.0, 3.0");
}

TEST(KelVectorConverter, TemplatesFillTheFirstOccurrenceOfEachPlaceholder) {
  EXPECT_EQ(TklVectorConverter::FillVectorTemplate(Vector(1, 2, 3), "X=<X> Y=<Y>", 2), "X=1.00 Y=2.00");
  // The placeholders may stand in any order and need not all occur. Only the first "<X>" is
  // filled, and zero decimals write 3 without a point.
  EXPECT_EQ(TklVectorConverter::FillVectorTemplate(Vector(1, 2, 3), "<Z>/<X>/<X>", 0), "3/1/<X>");
}

}  // namespace

namespace {

TEST(KelOptionConverter, TheLastEqualNameWinsAndAnEmptyListMatchesNothing) {
  // Skipping the empty name shifts the later ones: Round is 0, Square 1 and the second Round 2.
  // The search for "Round" gives 2, so the index of the first one cannot be obtained by name.
  TklStringListOptionStrings options{"Round", "", "Square", "Round"};
  EXPECT_EQ(options.Count(), 3);  // empty names are not added
  int index = -1;
  EXPECT_TRUE(TklOptionConverter::OptionNameToIndex("Round", options, index));
  EXPECT_EQ(index, 2);
  index = -1;
  EXPECT_FALSE(TklOptionConverter::OptionNameToIndex("round", options, index));
  EXPECT_EQ(index, -1);
  TklStringListOptionStrings empty;
  EXPECT_FALSE(TklOptionConverter::OptionNameToIndex("", empty, index));

  // The converter is given the address of the list, which therefore has to outlive it. Its two
  // directions are not inverse: it writes the name "Square" for 1 but reads only the number.
  TklOptionConverter converter(&options);
  EXPECT_EQ(converter.ValueToText(1), "Square");
  std::int32_t parsed = 0;
  EXPECT_FALSE(converter.TextToValue("Square", parsed));  // read as a number, not a name
  EXPECT_TRUE(converter.TextToValue("1", parsed));
  EXPECT_EQ(parsed, 1);
}

// The converter is built before the translation changes and still writes "Wahr", so it must hold
// on to the text entries and not to the words they had at construction.
TEST(KelBooleanConverter, AConverterReadsItsTextsEachTime) {
  TklGlobalText* trueText = TklGlobalText::Find("TRUE_LANG_STR");
  TklBooleanConverter converter(TklGlobalText::Find("FALSE_LANG_STR"), trueText);
  EXPECT_EQ(converter.ValueToText(true), "True");
  trueText->SetTranslatedText("Wahr");
  EXPECT_EQ(converter.ValueToText(true), "Wahr");
  bool value = false;
  EXPECT_TRUE(converter.TextToValue("Wahr", value));
  EXPECT_TRUE(value);
  // The entry is global, so the change must not outlast the test. The checks above continue after
  // a failure, which ensures that this line is reached.
  trueText->SetTranslatedText("");
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelConverterTest
