// The text forms of yes/no values and of choices from an option list.
#include "foundation/KelConverter.h"

#include "foundation/KelText.h"

// Turns booleans and option indexes into text and back; parsing reports a mismatch by returning
// false and leaves the output argument untouched.
std::string TklBooleanConverter::ChooseBooleanText(bool value, std::string_view falseText,
                                                   std::string_view trueText) {
  return std::string(value ? trueText : falseText);
}

bool TklBooleanConverter::MatchBooleanText(std::string_view text, std::string_view falseText,
                                           std::string_view trueText, bool& value) {
  // Matching is exact, case included, and the false text is tried first, so two equal texts read
  // as false.
  if (text == falseText) {
    value = false;
    return true;
  }
  if (text == trueText) {
    value = true;
    return true;
  }
  return false;
}

// Without a text source the result is an empty string.
std::string TklBooleanConverter::FalseText() const { return falseText_ ? falseText_->GetText() : std::string(); }

std::string TklBooleanConverter::TrueText() const { return trueText_ ? trueText_->GetText() : std::string(); }

std::string TklOptionConverter::IndexToOptionName(TklOptionStrings& options, int index) {
  return options.Name(index);
}

bool TklOptionConverter::OptionNameToIndex(std::string_view text, TklOptionStrings& options, int& index) {
  if (options.Count() == 0) return false;
  bool matched = false;
  for (int i = 0; i < options.Count(); ++i)
    if (options.Name(i) == text) {
      // The scan runs on after a match, so the last duplicate wins: "A" in A, B, A gives 2.
      index = i;
      matched = true;
    }
  return matched;
}
