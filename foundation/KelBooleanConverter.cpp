/*
 * Turns a bool into one of two texts the caller supplies, and matches such a text back to its
 * bool.
 */
#include "foundation/KelConverter.h"

std::string TklBooleanConverter::ChooseBooleanText(bool value, std::string_view falseText,
                                                   std::string_view trueText) {
  return std::string(value ? trueText : falseText);
}

bool TklBooleanConverter::MatchBooleanText(std::string_view text, std::string_view falseText,
                                           std::string_view trueText, bool& value) {
  // Case counts; if both texts are equal, false wins.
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
