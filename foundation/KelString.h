#pragma once
// String functions for the line-oriented file formats: key and value
// splitting, word cutting, bracket extraction and trimming.
//
// All strings are byte strings and every comparison is exact (ordinal,
// case-sensitive) unless an operation says otherwise. Several free functions
// keep their historic polarity and answer true on FAILURE; each is marked.

#include <cstdint>
#include <string>
#include <string_view>

// Every C removed from the end of S, then every C from its start.
std::string TrimChar(std::string_view s, char c);
std::string TrimSpaces(std::string_view s);

// Failure result: true (Before := S, After empty) when Sep does not occur;
// else the text before and after the first Sep, and false.
bool SplitAtFirst(std::string_view s, std::string_view sep, std::string& before, std::string& after);

// Failure result: splits at the first Sep1 and the rest at its first Sep2;
// true, with nothing assigned, when either is absent.
bool SplitAtTwoSeparators(std::string_view s, std::string_view sep1, std::string_view sep2, std::string& first,
                          std::string& second, std::string& third);

// S is trimmed of blanks; the text before the first Sep is returned and S
// keeps the text after it, both trimmed. Without Sep the whole S is returned
// and S is left empty.
std::string CutAtFirst(std::string& s, std::string_view sep);
std::string CutFirstWord(std::string& s);

// Failure result: true when Find does not occur in S.
bool ReplaceFirstOccurrence(std::string& s, std::string_view find, std::string_view replacement);
std::string ReplaceAllChars(std::string_view s, char oldChar, char newChar);

// Failure result: Key absent gives Err := errorCode and true, Line and After
// unchanged; else Line := the text before the first Key, After := the text
// after it, both trimmed of blanks, and false.
bool SplitAtKeyword(std::string& line, std::string_view key, std::string& after, int& err, int errorCode);

// Failure result: takes the word glued after Key and leaves the rest of the
// line for the next call, so lines of key/value pairs ("Group:3 Element:1")
// are read one pair at a time.
bool ExtractWordAfterKeyword(std::string& line, std::string_view key, std::string& word, int& err, int errorCode);

// Failure results: true when S is not a number (an integer).
bool ParseFloatText(const std::string& s, double& value);
bool ParseIntegerText(const std::string& s, std::int32_t& value);
// Failure result: Decimals := 0, then true when S is not a number; else
// Decimals := the count of characters after the first "." (0 without one).
bool ParseFloatWithDecimals(const std::string& s, int& decimals, double& value);

std::string IntegerToText(std::int32_t value);

// Class-level string operations; booleans are success results.
class TklString {
 public:
  // True when S begins with Prefix (an empty Prefix always matches); Rest
  // is only assigned on success.
  static bool StripPrefix(std::string_view s, std::string_view prefix, std::string& rest);
  static bool StripPrefixInteger(std::string_view s, std::string_view prefix, std::int32_t& value);
  static bool StripPrefixFloat(std::string_view s, std::string_view prefix, double& value);
  static bool StripPrefixInt64(std::string_view s, std::string_view prefix, std::int64_t& value);

  // The two parts round the first Sep and true; else Before := S, After empty.
  static bool SplitAt(std::string_view s, std::string_view sep, std::string& before, std::string& after);
  static bool SplitAtInteger(std::string_view s, std::string_view sep, std::int32_t& value, std::string& after);
  static bool SplitAtFloat(std::string_view s, std::string_view sep, double& value, std::string& after);
  // False for an empty S; otherwise as SplitAt, but also true without Sep.
  static bool SplitOrKeep(std::string_view s, std::string_view sep, std::string& before, std::string& after);
  // A before the first Sep1, B up to the first Sep2 after it, C the rest;
  // true when both occur.
  static bool SplitTwice(std::string_view s, std::string_view sep1, std::string_view sep2, std::string& a,
                         std::string& b, std::string& c);

  // Every occurrence of Find in S replaced, left to right. Text brought in by
  // a replacement is not searched again, so the call always ends, also when
  // the replacement contains Find; an empty Find leaves S as it is.
  static std::string ReplaceAll(std::string_view s, std::string_view find, std::string_view replacement);

  static bool IsAlphanumeric(char c);
  static std::string TrimCharacter(std::string_view s, char c);
  static std::string TrimSpaces(std::string_view s);
  static std::string ReplaceCharacter(std::string_view s, char oldChar, char newChar);
  static std::string RemoveLeadingChar(std::string_view s, char c);
  static std::string RemoveTrailingChar(std::string_view s, char c);

  // The text round the outermost bracket pair that closes first, with nested
  // pairs kept inside: f(a(b)c)d gives f, a(b)c and d. False, with nothing
  // assigned, when a closing bracket comes before any opening one or the pair
  // is never closed.
  static bool ExtractBracketed(std::string_view s, char open, char close, std::string& before, std::string& inside,
                               std::string& after);

  // ASCII letters only; other bytes unchanged.
  static std::string ToLower(std::string_view s);
  static std::string ToUpper(std::string_view s);

  // Equal texts; with option bit 0 both are lower-cased first.
  static bool SameStrings(std::string_view a, std::string_view b, std::uint32_t options);
};
