/*
 * Turns a load, save or output failure into one sentence for the user. Text picks a wording by the
 * failure kind and by which of Detail and Line are filled in, and Fill puts the values into its
 * placeholders. The wordings come from a table shared by all errors: RegisterTexts fills it with
 * text objects, and before that, or after ForgetTexts, the built-in defaults serve instead. An
 * error can therefore be worded at any time, though only registered texts can differ from the
 * defaults.
 */
#include "foundation/KelLoadError.h"

#include "foundation/KelText.h"

#include <array>
#include <utility>

namespace {

// The keyed texts: "%s1" is the subject, "%s2" and "%s3" the details.
struct LoadErrorText {
  // Handed to CreateText together with Default; Fill uses Default itself while no text is
  // registered.
  const char* Key;
  const char* Default;
};

enum TextIndex : std::size_t {
  kCannotOpen,
  kCannotOpenBecause,
  kWrongIdentifier,
  kUnsupportedVersion,
  kTruncated,
  kDamagedRecord,
  kDamagedLine,
  kDamagedLineExpected,
  kDamagedNamedRecord,
  kValueOutOfRange,
  kValueUnreadable,
  kTooLarge,
  kCannotWrite,
  kCannotWriteBecause,
  kCannotPlace,
  kNoDestination,
  kRefused,
  // Sizes both tables, so it has to stay last.
  kTextCount
};

// Indexed by TextIndex, so the rows must keep the order of its enumerators. A row left out would
// still compile, with null pointers at the end of the table.
constexpr std::array<LoadErrorText, kTextCount> kTexts{{
    {"LOAD_CANNOT_OPEN_STR", "Cannot open \"%s1\"."},
    {"LOAD_CANNOT_OPEN_BECAUSE_STR", "Cannot open \"%s1\": %s2."},
    {"LOAD_WRONG_KIND_STR", "\"%s1\" is not a %s2 file."},
    {"LOAD_UNSUPPORTED_VERSION_STR", "\"%s1\" was written in version %s2, which this program cannot read."},
    {"LOAD_TRUNCATED_STR", "\"%s1\" is truncated: it ends at byte %s2."},
    {"LOAD_DAMAGED_RECORD_STR", "\"%s1\" has a damaged record at byte %s2."},
    {"LOAD_DAMAGED_LINE_STR", "\"%s1\" is damaged at line %s2 (byte %s3)."},
    {"LOAD_DAMAGED_LINE_EXPECTED_STR", "\"%s1\" is damaged at line %s2 (byte %s3): %s4 was expected."},
    {"LOAD_DAMAGED_NAMED_RECORD_STR", "\"%s1\" has a damaged record %s2 at byte %s3."},
    {"LOAD_VALUE_OUT_OF_RANGE_STR", "The value %s2 of \"%s1\" is out of range; the default is used."},
    {"LOAD_VALUE_UNREADABLE_STR", "The value \"%s2\" of \"%s1\" cannot be read and is ignored."},
    {"LOAD_TOO_LARGE_STR", "\"%s1\" is larger than %s2 bytes, the most a file of its kind may be."},
    {"SAVE_CANNOT_WRITE_STR", "Cannot write \"%s1\"."},
    {"SAVE_CANNOT_WRITE_BECAUSE_STR", "Cannot write \"%s1\": %s2."},
    {"LOAD_CANNOT_PLACE_STR", "The design read cannot be placed in this window."},
    {"OUTPUT_NO_DESTINATION_STR", "No printer or file is set up."},
    {"OUTPUT_REFUSED_STR", "\"%s1\" did not accept the job."},
}};

// Starts as all null pointers, which Fill reads as "not registered". The table does not own what
// it points to.
std::array<TklText*, kTextCount>& Registered() {
  static std::array<TklText*, kTextCount> texts{};
  return texts;
}

// The text with "%s1" to "%s4" replaced in one pass, so that a file name
// holding a placeholder stays as it is.
std::string Fill(TextIndex index, const std::string& s1, const std::string& s2 = {}, const std::string& s3 = {},
                 const std::string& s4 = {}) {
  const TklText* text = Registered()[index];
  const std::string pattern = text ? text->GetText() : std::string(kTexts[index].Default);
  const std::array<const std::string*, 4> values{&s1, &s2, &s3, &s4};
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Only "%s" followed by 1 to 4 counts; "%s5", or a "%s" that ends the pattern, is copied as it
    // stands. One digit is read, so "%s12" gives the subject and then a 2. A placeholder whose
    // value was not passed becomes nothing.
    const bool placeholder =
        pattern.compare(i, 2, "%s") == 0 && i + 2 < pattern.size() && pattern[i + 2] >= '1' && pattern[i + 2] <= '4';
    if (placeholder) {
      out += *values[static_cast<std::size_t>(pattern[i + 2] - '1')];
      i += 2;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace

std::string TklLoadError::Text() const {
  const std::string offset = std::to_string(Offset);
  switch (Failure) {
    case TklLoadFailure::None:
      return {};
    case TklLoadFailure::CannotOpen:
    case TklLoadFailure::NoProgram:
      return Detail.empty() ? Fill(kCannotOpen, Subject) : Fill(kCannotOpenBecause, Subject, Detail);
    case TklLoadFailure::WrongIdentifier:
      return Fill(kWrongIdentifier, Subject, Detail);
    case TklLoadFailure::UnsupportedVersion:
      return Fill(kUnsupportedVersion, Subject, Detail);
    case TklLoadFailure::Truncated:
      return Fill(kTruncated, Subject, offset);
    case TklLoadFailure::DamagedRecord:
      if (Line > 0 && !Detail.empty()) return Fill(kDamagedLineExpected, Subject, std::to_string(Line), offset, Detail);
      if (Line > 0) return Fill(kDamagedLine, Subject, std::to_string(Line), offset);
      if (!Detail.empty()) return Fill(kDamagedNamedRecord, Subject, Detail, offset);
      return Fill(kDamagedRecord, Subject, offset);
    case TklLoadFailure::ValueOutOfRange:
      return Fill(kValueOutOfRange, Subject, Detail);
    case TklLoadFailure::ValueUnreadable:
      return Fill(kValueUnreadable, Subject, Detail);
    case TklLoadFailure::TooLarge:
      return Fill(kTooLarge, Subject, Detail);
    case TklLoadFailure::CannotWrite:
      return Detail.empty() ? Fill(kCannotWrite, Subject) : Fill(kCannotWriteBecause, Subject, Detail);
    case TklLoadFailure::Described:
      // Already a whole sentence, so neither the subject nor the placeholders are applied to it.
      return Detail;
    case TklLoadFailure::CannotPlace:
      return Fill(kCannotPlace, Subject);
    case TklLoadFailure::NoDestination:
      return Fill(kNoDestination, Subject);
    case TklLoadFailure::Refused:
      return Fill(kRefused, Subject);
  }
  // Reached only when Failure holds a number that no enumerator has.
  return {};
}

// Offset and Line stay 0. A caller reporting a truncated or damaged file has to set them
// afterwards, or the sentence names byte 0.
TklLoadError TklLoadError::Of(TklLoadFailure failure, std::string subject, std::string detail) {
  TklLoadError error;
  error.Failure = failure;
  error.Subject = std::move(subject);
  error.Detail = std::move(detail);
  return error;
}

// An error code of 0 gives an empty detail, and with it the shorter wording without a reason.
TklLoadError TklLoadError::CannotWriteFile(std::string fileName, std::error_code error) {
  // The system's words, as the user's other programs show them.
  return Of(TklLoadFailure::CannotWrite, std::move(fileName), error ? error.message() : std::string());
}

// Running it again replaces the pointers held with those of newly created texts.
void TklLoadError::RegisterTexts() {
  for (std::size_t i = 0; i < kTextCount; ++i) {
    Registered()[i] = CurrentTextClass::CreateText(kTexts[i].Key, kTexts[i].Default);
  }
}

// The text layer frees the texts.
void TklLoadError::ForgetTexts() { Registered() = {}; }
