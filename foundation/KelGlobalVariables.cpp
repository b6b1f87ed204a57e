/*
 * Converts typed settings to the text of the settings file and back, each type pairing ValueText
 * with SetValueText. Numbers and vectors that cannot be parsed go to RefuseLoadedText, while a
 * bounded number outside its range is noted with the manager and replaced by the default. The
 * module also has two boolean settings of its own, held in a shared state that Initialize fills
 * and Finalize clears; they steer automatic saving and the display of texts through functions
 * registered elsewhere.
 */
#include "foundation/KelGlobalVariables.h"

#include "foundation/KelConverter.h"
#include "foundation/KelStream.h"
#include "foundation/KelText.h"

#include <algorithm>
#include <cmath>

namespace {

// Settings-file numbers carry 10 decimals.
constexpr int kSettingDecimals = 10;
// The settings file's vector separator, whatever the language.
constexpr const char* kFileVectorSeparator = ",";

// Both pointers are null before Initialize and after Finalize, so readers test them first.
// Finalize drops the pointers without deleting the settings.
struct TypedSettingsState {
  TklBooleanGlobalVariable* SaveConfiguration = nullptr;
  TklBooleanGlobalVariable* ShowAsNative = nullptr;
};

TypedSettingsState& State() {
  static TypedSettingsState state;
  return state;
}

bool ReadShowAsNative() { return State().ShowAsNative && State().ShowAsNative->Value(); }

// Plain text is written as it is. Quotes are needed for a space at either end, for line breaks
// that would split the entry, and for a leading quote, which DecodeValue could otherwise take for
// its own. A quote or backslash further in does not need them.
bool NeedsQuotes(const std::string& value) {
  return !value.empty() && (value.front() == ' ' || value.back() == ' ' || value.front() == '"' ||
                            value.find_first_of("\r\n") != std::string::npos);
}

}  // namespace

void WriteSettingNameTo(TklBaseStream& stream, const std::string& name) {
  // Only a TklStream gets the name; for another kind of TklBaseStream the call does nothing.
  if (dynamic_cast<TklStream*>(&stream)) stream.WriteLine(name);
}

// Byte ---------------------------------------------------------------------------

TklByteGlobalVariable* TklByteGlobalVariable::Create(std::uint8_t defaultValue, std::string name,
                                                     TklGlobalVariableManager* manager) {
  return new TklByteGlobalVariable(defaultValue, std::move(name), manager);
}

std::string TklByteGlobalVariable::ValueText() { return TklIntegerConverter::IntegerToText(Value()); }

void TklByteGlobalVariable::SetValueText(const std::string& text) {
  std::int32_t parsed = 0;
  if (!TklIntegerConverter::TextToInteger(text, parsed)) return RefuseLoadedText(WhyNotANumber(text, true), text);
  // Only the low 8 bits are kept: 300 becomes 44 and -1 becomes 255, with no load problem noted.
  SetValue(static_cast<std::uint8_t>(parsed & 0xFF));
}

// Integer ------------------------------------------------------------------------

TklIntegerGlobalVariable* TklIntegerGlobalVariable::Create(std::int32_t defaultValue, std::string name,
                                                           TklGlobalVariableManager* manager) {
  return new TklIntegerGlobalVariable(defaultValue, std::move(name), manager);
}

TklIntegerGlobalVariable* TklIntegerGlobalVariable::CreateBounded(std::int32_t defaultValue, std::string name,
                                                                  std::int32_t lowest, std::int32_t highest,
                                                                  TklGlobalVariableManager* manager) {
  // The default must lie within the bounds, because SetValueText falls back on it without checking
  // it.
  TklIntegerGlobalVariable* setting = Create(defaultValue, std::move(name), manager);
  setting->lowest_ = lowest;
  setting->highest_ = highest;
  return setting;
}

std::string TklIntegerGlobalVariable::ValueText() { return TklIntegerConverter::IntegerToText(Value()); }

void TklIntegerGlobalVariable::SetValueText(const std::string& text) {
  std::int32_t parsed = 0;
  if (!TklIntegerConverter::TextToInteger(text, parsed)) return RefuseLoadedText(WhyNotANumber(text, true), text);
  // Both bounds are allowed values. A number beyond them gives the default, not the nearest bound:
  // with bounds 1 to 10 and default 5, the text 11 loads as 5. Without a manager this happens
  // silently.
  if (parsed < lowest_ || parsed > highest_) {
    if (Manager()) Manager()->NoteLoadProblem(TklLoadError::Of(TklLoadFailure::ValueOutOfRange, Name(), text));
    SetValue(DefaultValue());
    return;
  }
  SetValue(parsed);
}

// Float --------------------------------------------------------------------------

TklFloatGlobalVariable* TklFloatGlobalVariable::Create(std::string name, double defaultValue,
                                                       TklGlobalVariableManager* manager) {
  return new TklFloatGlobalVariable(defaultValue, std::move(name), manager);
}

std::string TklFloatGlobalVariable::ValueText() {
  return TklFloatConverter::FloatToFixedText(kSettingDecimals, Value());
}

TklFloatGlobalVariable* TklFloatGlobalVariable::CreateBounded(std::string name, double defaultValue, double lowest,
                                                              double highest, TklGlobalVariableManager* manager) {
  TklFloatGlobalVariable* setting = Create(std::move(name), defaultValue, manager);
  setting->bounded_ = true;
  setting->lowest_ = lowest;
  setting->highest_ = highest;
  return setting;
}

void TklFloatGlobalVariable::SetValueText(const std::string& text) {
  double parsed = 0;
  if (!TklFloatConverter::TextToFloat(text, parsed)) return RefuseLoadedText(WhyNotANumber(text, false), text);
  if (!bounded_) return SetValue(parsed);
  // The file rounds to its last decimal: a bound saved there comes back
  // up to half a unit of it outside.
  const double slack = 0.5 * std::pow(10.0, -kSettingDecimals);
  // The slack is 5e-11. An upper bound of 2/3 is saved as 0.6666666667, about 3.3e-11 too high; it
  // passes here and the clamp below brings it back to exactly 2/3. The negated test also refuses
  // NaN, for which both comparisons are false.
  if (!(parsed >= lowest_ - slack && parsed <= highest_ + slack)) {
    if (Manager()) Manager()->NoteLoadProblem(TklLoadError::Of(TklLoadFailure::ValueOutOfRange, Name(), text));
    SetValue(DefaultValue());
    return;
  }
  SetValue(std::clamp(parsed, lowest_, highest_));
}

// Boolean ------------------------------------------------------------------------

TklBooleanGlobalVariable* TklBooleanGlobalVariable::Create(bool defaultValue, std::string name,
                                                           TklGlobalVariableManager* manager) {
  return new TklBooleanGlobalVariable(defaultValue, std::move(name), manager);
}

std::string TklBooleanGlobalVariable::ValueText() { return Value() ? "True" : "False"; }

// Case counts: "true", "1" and an empty text all load as false, and none of them is reported.
void TklBooleanGlobalVariable::SetValueText(const std::string& text) { SetValue(text == "True"); }

// String -------------------------------------------------------------------------

TklStringGlobalVariable* TklStringGlobalVariable::Create(std::string defaultValue, std::string name,
                                                         TklGlobalVariableManager* manager) {
  return new TklStringGlobalVariable(std::move(defaultValue), std::move(name), manager);
}

std::string TklStringGlobalVariable::EncodeValue(const std::string& value) {
  // Backslashes are doubled only inside quotes, so C:\temp stays as it is, while the same path
  // with a trailing space is quoted and written with two backslashes.
  if (!NeedsQuotes(value)) return value;
  std::string text = "\"";
  for (char c : value) {
    switch (c) {
      case '\\': text += "\\\\"; break;
      case '"': text += "\\\""; break;
      case '\r': text += "\\r"; break;
      case '\n': text += "\\n"; break;
      default: text += c;
    }
  }
  return text + "\"";
}

std::string TklStringGlobalVariable::DecodeValue(const std::string& text) {
  // Text without a quote at both ends is taken literally. The size test keeps a single quote
  // character from counting as both ends.
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return text;
  std::string value;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    const char c = text[i];
    // A backslash right before the closing quote has nothing to escape and is kept: the four
    // characters "a\" give a followed by a backslash.
    if (c != '\\' || i + 2 >= text.size()) {
      value += c;
      continue;
    }
    switch (text[i + 1]) {
      case '\\': value += '\\'; break;
      case '"': value += '"'; break;
      case 'r': value += '\r'; break;
      case 'n': value += '\n'; break;
      default: value += c; continue;  // not an escape: the backslash stays
    }
    // Steps over the character the escape has used up. The default case continues the loop before
    // this, so in \t the t is read in its own turn and both characters stay.
    ++i;
  }
  return value;
}

std::string TklStringGlobalVariable::ValueText() { return EncodeValue(Value()); }

void TklStringGlobalVariable::SetValueText(const std::string& text) { SetValue(DecodeValue(text)); }

// Vector -------------------------------------------------------------------------

TklVectorGlobalVariable* TklVectorGlobalVariable::Create(const TqmVectorRec& defaultValue, std::string name,
                                                         TklGlobalVariableManager* manager) {
  // The caller's W is dropped, so the default is stored with W 0.
  TqmVectorRec vector = defaultValue;
  vector.W = 0;
  return new TklVectorGlobalVariable(vector, std::move(name), manager);
}

std::string TklVectorGlobalVariable::ValueText() {
  return TklVectorConverter::VectorToText(Value(), kSettingDecimals, false, kFileVectorSeparator);
}

void TklVectorGlobalVariable::SetValueText(const std::string& text) {
  // Parsing fills a local copy, which is stored only once a try succeeds: first with the file's
  // comma, then with the overload that is given no separator.
  TqmVectorRec vector = Value();
  if (TklVectorConverter::TextToVector(text, false, false, kFileVectorSeparator, vector) ||
      TklVectorConverter::TextToVector(text, false, false, vector))
    return SetValue(vector);
  RefuseLoadedText(TklLoadFailure::ValueUnreadable, text);
}

// Module -------------------------------------------------------------------------

bool TklGBLUtility::SaveConfigurationOn() {
  // A missing setting counts as on, the opposite of ReadShowAsNative. The test can therefore be
  // registered in Initialize before the setting is created.
  return !State().SaveConfiguration || State().SaveConfiguration->Value();
}

TklBooleanGlobalVariable* TklGBLUtility::SaveConfiguration() { return State().SaveConfiguration; }

TklBooleanGlobalVariable* TklGBLUtility::ShowAsNative() { return State().ShowAsNative; }

void TklGBLUtility::Initialize() {
  TklGlobalVariableManager::SetAutoSaveTest(&SaveConfigurationOn);
  State().SaveConfiguration = TklBooleanGlobalVariable::Create(true, "Save Configuration");
  State().ShowAsNative = TklBooleanGlobalVariable::Create(false, "Show As Native");
  TklBaseText::BindShowAsNative(&ReadShowAsNative);
}

void TklGBLUtility::Finalize() {
  TklBaseText::BindShowAsNative(nullptr);
  // A failure at exit was told at the change whose save failed first.
  if (TklGlobalVariableManager* manager = TklGlobalVariableManager::Current(); manager && SaveConfigurationOn())
    (void)manager->SaveToFile();
  // Must come after the save: with the pointers cleared, SaveConfigurationOn would answer true
  // even when the user had switched saving off.
  State() = TypedSettingsState{};
}
