/*
 * The public functions differ only in how many values they hand to Fill, which numbers them from 1
 * by position.
 */
#include "foundation/KelPlaceholders.h"

#include "foundation/KelString.h"

#include <initializer_list>

namespace {

std::string Fill(std::string_view message, std::initializer_list<std::string_view> values) {
  std::string text(message);
  int number = 1;
  // Works on the text so far, so a value can bring in a later placeholder: "%s1 %s2" with "%s2"
  // and "x" becomes "%s2 %s2", then "x %s2".
  for (std::string_view value : values) ReplaceFirstOccurrence(text, "%s" + std::to_string(number++), value);
  return text;
}

}  // namespace

std::string FormatPlaceholders(std::string_view message, std::string_view s1) { return Fill(message, {s1}); }

std::string FormatTwoPlaceholders(std::string_view message, std::string_view s1, std::string_view s2) {
  return Fill(message, {s1, s2});
}

std::string FormatSixPlaceholders(std::string_view message, std::string_view s1, std::string_view s2,
                                  std::string_view s3, std::string_view s4, std::string_view s5,
                                  std::string_view s6) {
  return Fill(message, {s1, s2, s3, s4, s5, s6});
}
