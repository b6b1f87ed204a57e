#include "foundation/KelLoadError.h"
#include "foundation/KelText.h"

#include <gtest/gtest.h>

namespace {

TEST(KelLoadError, EveryReasonHasItsSentence) {
  const struct {
    TklLoadFailure failure;
    std::string detail;
    std::uint64_t offset;
    int line;
    std::string text;
  } cases[] = {
      {TklLoadFailure::None, "", 0, 0, ""},
      {TklLoadFailure::CannotOpen, "", 0, 0, "Cannot open \"a.k6z\"."},
      {TklLoadFailure::WrongIdentifier, "Design", 0, 0, "\"a.k6z\" is not a Design file."},
      {TklLoadFailure::UnsupportedVersion, "501", 15, 0,
       "\"a.k6z\" was written in version 501, which this program cannot read."},
      {TklLoadFailure::Truncated, "", 500, 0, "\"a.k6z\" is truncated: it ends at byte 500."},
      {TklLoadFailure::DamagedRecord, "", 60, 0, "\"a.k6z\" has a damaged record at byte 60."},
      {TklLoadFailure::DamagedRecord, "1109", 812, 0, "\"a.k6z\" has a damaged record 1109 at byte 812."},
      {TklLoadFailure::DamagedRecord, "", 22, 4, "\"a.k6z\" is damaged at line 4 (byte 22)."},
      {TklLoadFailure::DamagedRecord, "\"Group:\"", 40, 3,
       "\"a.k6z\" is damaged at line 3 (byte 40): \"Group:\" was expected."},
      {TklLoadFailure::TooLarge, "16777216", 0, 0,
       "\"a.k6z\" is larger than 16777216 bytes, the most a file of its kind may be."},
      {TklLoadFailure::ValueOutOfRange, "99", 0, 0,
       "The value 99 of \"a.k6z\" is out of range; the default is used."},
  };
  for (const auto& c : cases) {
    TklLoadError error = TklLoadError::Of(c.failure, "a.k6z", c.detail);
    error.Offset = c.offset;
    error.Line = c.line;
    EXPECT_EQ(error.Text(), c.text);
    EXPECT_EQ(error.Failed(), c.failure != TklLoadFailure::None);
  }
}

TEST(KelLoadError, TheWordingIsAKeyedTextAndNamesStayAsTheyAre) {
  TklGlobalText* text = TklGlobalText::Find("LOAD_CANNOT_OPEN_STR");
  ASSERT_NE(text, nullptr);
  text->SetTranslatedText("Kann \"%s1\" nicht öffnen.");
  const TklLoadError error = TklLoadError::Of(TklLoadFailure::CannotOpen, "%s2 and %s1.k6z");
  const std::string translated = error.Text();
  text->SetTranslatedText({});
  EXPECT_EQ(translated, "Kann \"%s2 and %s1.k6z\" nicht öffnen.");
  EXPECT_EQ(error.Text(), "Cannot open \"%s2 and %s1.k6z\".");
}

}  // namespace
