/*
 * Pins the messages that load and save failures give, and the result type that carries either a
 * value or such a failure. An error holds a reason, a name and a detail, with an offset and a line
 * where they are known; its text is put together from a translatable pattern when asked for. A
 * result built from an error reports failure and hands that error back.
 */
#include "foundation/KelLoadError.h"
#include "foundation/KelResult.h"
#include "foundation/KelText.h"

#include <gtest/gtest.h>

#include <memory>
#include <system_error>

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
      {TklLoadFailure::ValueUnreadable, "abc", 0, 0,
       "The value \"abc\" of \"a.k6z\" cannot be read and is ignored."},
      {TklLoadFailure::ValueUnreadable, "", 0, 0, "The value \"\" of \"a.k6z\" cannot be read and is ignored."},
      {TklLoadFailure::CannotWrite, "", 0, 0, "Cannot write \"a.k6z\"."},
      {TklLoadFailure::CannotWrite, "No space left on device", 0, 0,
       "Cannot write \"a.k6z\": No space left on device."},
      {TklLoadFailure::CannotPlace, "", 0, 0, "The design read cannot be placed in this window."},
      {TklLoadFailure::NoDestination, "", 0, 0, "No printer or file is set up."},
      {TklLoadFailure::Refused, "", 0, 0, "\"a.k6z\" did not accept the job."},
      {TklLoadFailure::NoProgram, "xdg-open: No such file or directory", 0, 0,
       "Cannot open \"a.k6z\": xdg-open: No such file or directory."},
  };
  for (const auto& c : cases) {
    TklLoadError error = TklLoadError::Of(c.failure, "a.k6z", c.detail);
    // Of takes only reason, name and detail, so the place is set afterwards, before the text is
    // asked for.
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
  // The name holds placeholders of its own, which must come out unchanged: a second pass over the
  // filled pattern would replace the %s1 inside it.
  const TklLoadError error = TklLoadError::Of(TklLoadFailure::CannotOpen, "%s2 and %s1.k6z");
  const std::string translated = error.Text();
  // The entry found by its key is shared, so the translation is taken back before the checks; the
  // same error then reads in English again.
  text->SetTranslatedText({});
  EXPECT_EQ(translated, "Kann \"%s2 and %s1.k6z\" nicht öffnen.");
  EXPECT_EQ(error.Text(), "Cannot open \"%s2 and %s1.k6z\".");
}

TEST(KelLoadError, AWriteFailureCarriesTheSystemsWords) {
  const TklLoadError full = TklLoadError::CannotWriteFile("a.k6z", std::make_error_code(std::errc::no_space_on_device));
  EXPECT_EQ(full.Failure, TklLoadFailure::CannotWrite);
  EXPECT_EQ(full.Text(), "Cannot write \"a.k6z\": No space left on device.");
  // An empty error code brings no words of the system, so the sentence ends after the name.
  EXPECT_EQ(TklLoadError::CannotWriteFile("a.k6z", {}).Text(), "Cannot write \"a.k6z\".");
}

TEST(KelResult, ASuccessHoldsItsValueAndAFailureItsReason) {
  TklResult<std::unique_ptr<int>> made = std::make_unique<int>(7);
  ASSERT_TRUE(made.Ok());
  EXPECT_TRUE(static_cast<bool>(made));
  EXPECT_FALSE(made.Reason().Failed());
  EXPECT_EQ(*made.Value(), 7);
  // A unique pointer cannot be copied, so Take has to move it out of the result.
  const std::unique_ptr<int> taken = made.Take();
  EXPECT_EQ(*taken, 7);

  const TklLoadError why = TklLoadError::Of(TklLoadFailure::CannotOpen, "a.k6z");
  const TklResult<std::unique_ptr<int>> refused = why;
  EXPECT_FALSE(refused.Ok());
  EXPECT_FALSE(static_cast<bool>(refused));
  EXPECT_EQ(refused.Reason().Text(), "Cannot open \"a.k6z\".");

  // Without a value type, a default-built result is a success.
  const TklResult<> done;
  EXPECT_TRUE(done.Ok());
  EXPECT_FALSE(done.Reason().Failed());
  const TklResult<> failed = why;
  EXPECT_FALSE(failed.Ok());
  EXPECT_EQ(failed.Reason().Text(), why.Text());
}

}  // namespace
