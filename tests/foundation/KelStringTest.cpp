/*
 * Checks the text helpers, which come as TklString members and as free functions and hand their
 * parts back through reference parameters. The two groups report in opposite senses: the TklString
 * calls here answer true on success, while the free splitting, keyword and replace-first functions
 * answer true on failure. Several cases preset the outputs with a marker text, because some calls
 * fill them even when they fail and others leave them untouched, and callers depend on which it
 * is.
 */
#include "foundation/KelString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KelString, TrimmingRemovesOnlyTheGivenCharacterAtBothEnds) {
  EXPECT_EQ(TrimSpaces("  a b  "), "a b");
  EXPECT_EQ(TrimChar("xxaxx", 'x'), "a");
  EXPECT_EQ(TrimSpaces("\ta "), "\ta");  // a tab is not a blank
  EXPECT_EQ(TrimSpaces("   "), "");
}

TEST(KelString, StripPrefixMatchesAnEmptyPrefixAndRejectsALongerOne) {
  std::string rest = "untouched";
  EXPECT_TRUE(TklString::StripPrefix("abc", "", rest));
  EXPECT_EQ(rest, "abc");
  rest = "untouched";
  EXPECT_FALSE(TklString::StripPrefix("ab", "abc", rest));
  EXPECT_EQ(rest, "untouched");
}

TEST(KelString, SplittingKeepsLaterSeparatorsInTheSecondPart) {
  std::string before, after;
  EXPECT_TRUE(TklString::SplitAt("k=v=w", "=", before, after));
  EXPECT_EQ(before, "k");
  EXPECT_EQ(after, "v=w");

  // A missing separator still assigns both parts: the whole text goes to the first and the second
  // is emptied, so the old "v=w" does not survive.
  EXPECT_FALSE(TklString::SplitAt("kv", "=", before, after));
  EXPECT_EQ(before, "kv");
  EXPECT_EQ(after, "");
  // The free function answers true on failure, with the same parts.
  EXPECT_TRUE(SplitAtFirst("kv", "=", before, after));
  EXPECT_FALSE(SplitAtFirst("k=v", "=", before, after));

  // SplitOrKeep accepts a text without the separator but still refuses an empty one.
  EXPECT_FALSE(TklString::SplitOrKeep("", "=", before, after));
  EXPECT_TRUE(TklString::SplitOrKeep("kv", "=", before, after));

  std::string a = "-", b = "-", c = "-";
  // Each separator is used once, so the second semicolon stays in the last part.
  EXPECT_TRUE(TklString::SplitTwice("a:b;c;d", ":", ";", a, b, c));
  EXPECT_EQ(a + "|" + b + "|" + c, "a|b|c;d");
  a = b = c = "-";
  EXPECT_TRUE(SplitAtTwoSeparators("a:b", ":", ";", a, b, c));
  EXPECT_EQ(a + b + c, "---");  // nothing assigned on failure
}

TEST(KelString, CuttingWordsTrimsHeadAndRest) {
  std::string line = "  alpha   beta gamma ";
  EXPECT_EQ(CutFirstWord(line), "alpha");
  EXPECT_EQ(line, "beta gamma");
  // The separator is absent, so the cut takes all that remains and empties the line.
  EXPECT_EQ(CutAtFirst(line, ";"), "beta gamma");
  EXPECT_EQ(line, "");
}

TEST(KelString, KeywordSplittingReportsTheErrorCodeWhenTheKeyIsAbsent) {
  std::string line = " name = value ", after;
  int err = 0;
  // The line is both the input and the first part. The 7 is the caller's own code, written to err
  // only when the key is absent.
  EXPECT_FALSE(SplitAtKeyword(line, "=", after, err, 7));
  EXPECT_EQ(line, "name");
  EXPECT_EQ(after, "value");
  EXPECT_EQ(err, 0);
  EXPECT_TRUE(SplitAtKeyword(line, "#", after, err, 7));
  EXPECT_EQ(err, 7);
  EXPECT_EQ(line, "name");
}

TEST(KelString, ExtractWordAfterKeywordReadsOnePairAtATime) {
  std::string line = "Group:3 Element:1", word;
  int err = 0;
  EXPECT_FALSE(ExtractWordAfterKeyword(line, "Group:", word, err, 5));
  EXPECT_EQ(word, "3");
  // The key and its word are cut out and the rest is kept with its blanks, so the next pair can be
  // read from the same variable.
  EXPECT_EQ(line, " Element:1");
  EXPECT_FALSE(ExtractWordAfterKeyword(line, "Element:", word, err, 5));
  EXPECT_EQ(word, "1");
  EXPECT_EQ(line, " ");  // the text that stood before the key
  EXPECT_TRUE(ExtractWordAfterKeyword(line, "Part:", word, err, 5));
  EXPECT_EQ(err, 5);
}

TEST(KelString, ExtractBracketedTakesTheOuterPairWithNestedPairsInside) {
  std::string before = "-", inside = "-", after = "-";
  EXPECT_TRUE(TklString::ExtractBracketed("f(a(b)c)d", '(', ')', before, inside, after));
  EXPECT_EQ(before, "f");
  EXPECT_EQ(inside, "a(b)c");
  EXPECT_EQ(after, "d");
  before = inside = after = "-";
  // A closing bracket ahead of the first opening one fails, and so does an outer pair left open.
  // Neither failure assigns any part.
  EXPECT_FALSE(TklString::ExtractBracketed("f)a(b)", '(', ')', before, inside, after));
  EXPECT_FALSE(TklString::ExtractBracketed("f(a(b)", '(', ')', before, inside, after));
  EXPECT_EQ(before + inside + after, "---");
}

TEST(KelString, ReplaceAllAlwaysEnds) {
  struct Case {
    const char* Text;
    const char* Find;
    const char* Replacement;
    const char* Expected;
  };
  const Case cases[] = {
      {"a-b-c", "-", "+", "a+b+c"},
      {"aaa", "a", "aa", "aaaaaa"},   // the replacement contains the searched text
      {"xyz", "", "q", "xyz"},        // an empty search changes nothing
      {"abab", "ab", "", ""},
      {"none", "zz", "y", "none"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TklString::ReplaceAll(c.Text, c.Find, c.Replacement), c.Expected) << c.Text << " " << c.Find;

  std::string s = "a.b.c";
  EXPECT_FALSE(ReplaceFirstOccurrence(s, ".", "::"));
  EXPECT_EQ(s, "a::b.c");
  EXPECT_TRUE(ReplaceFirstOccurrence(s, "?", "!"));
}

TEST(KelString, CharacterOperationsAndCase) {
  // One call removes one character, so a doubled one leaves a single one behind.
  EXPECT_EQ(TklString::RemoveLeadingChar("\\\\a", '\\'), "\\a");
  EXPECT_EQ(TklString::RemoveTrailingChar("a//", '/'), "a/");
  EXPECT_EQ(TklString::ReplaceCharacter("a\\b\\c", '\\', '/'), "a/b/c");
  EXPECT_EQ(TklString::ToUpper("ab\xC3\xA9z"), "AB\xC3\xA9Z");  // only ASCII letters change
  // The last argument decides about case: 1 ignores it and 0 makes it count.
  EXPECT_TRUE(TklString::SameStrings("Report", "rEPORT", 1));
  EXPECT_FALSE(TklString::SameStrings("Report", "rEPORT", 0));
  EXPECT_TRUE(TklString::IsAlphanumeric('z'));
  EXPECT_FALSE(TklString::IsAlphanumeric('_'));
}

}  // namespace
