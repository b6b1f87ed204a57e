/*
 * Cuts, trims, splits, replaces and converts byte strings for line-oriented text formats. A split
 * first finds its separator and then builds the parts as new strings through two local helpers.
 * SplitAt and SplitTwice are the free split functions with the answer negated, so a caller moving
 * from one to the other must flip its test. Number parsing is passed on to TklUtility. Nothing is
 * stored between calls: functions that read a line piece by piece leave the remainder in the
 * caller's own string.
 */
#include "foundation/KelString.h"

#include "foundation/KelUtility.h"

namespace {

std::string Before(std::string_view s, std::size_t at) { return std::string(s.substr(0, at)); }
// At plus skip must not exceed the length, because substr throws beyond it; a position from find
// plus the separator's length stays within.
std::string After(std::string_view s, std::size_t at, std::size_t skip) { return std::string(s.substr(at + skip)); }

}  // namespace

std::string TrimChar(std::string_view s, char c) {
  std::size_t end = s.size();
  while (end > 0 && s[end - 1] == c) --end;
  // This scan stops at end, so a text made only of c comes out empty.
  std::size_t start = 0;
  while (start < end && s[start] == c) ++start;
  return std::string(s.substr(start, end - start));
}

std::string TrimSpaces(std::string_view s) { return TrimChar(s, ' '); }

bool SplitAtFirst(std::string_view s, std::string_view sep, std::string& before, std::string& after) {
  const std::size_t at = s.find(sep);
  if (at == std::string_view::npos) {
    before = std::string(s);
    after.clear();
    return true;
  }
  // Before is written while s is still needed for after, so s must not be a view of the caller's
  // before string.
  before = Before(s, at);
  after = After(s, at, sep.size());
  return false;
}

// The second separator is looked for only behind the first: "a;b=c;d" with "=" and ";" gives
// "a;b", "c" and "d". Both positions are known before any output is written.
bool SplitAtTwoSeparators(std::string_view s, std::string_view sep1, std::string_view sep2, std::string& first,
                          std::string& second, std::string& third) {
  const std::size_t at1 = s.find(sep1);
  if (at1 == std::string_view::npos) return true;
  const std::string_view rest = s.substr(at1 + sep1.size());
  const std::size_t at2 = rest.find(sep2);
  if (at2 == std::string_view::npos) return true;
  first = Before(s, at1);
  second = Before(rest, at2);
  third = After(rest, at2, sep2.size());
  return false;
}

std::string CutAtFirst(std::string& s, std::string_view sep) {
  // Trimming first keeps a blank separator from being found at position 0: "  LINE   3 4" cut at "
  // " gives "LINE" and leaves "3 4" for the next cut.
  s = TrimSpaces(s);
  const std::size_t at = s.find(sep);
  std::string head;
  if (at == std::string::npos) {
    head = s;
    s.clear();
    return head;
  }
  head = TrimSpaces(Before(s, at));
  s = TrimSpaces(After(s, at, sep.size()));
  return head;
}

std::string CutFirstWord(std::string& s) { return CutAtFirst(s, " "); }

bool ReplaceFirstOccurrence(std::string& s, std::string_view find, std::string_view replacement) {
  const std::size_t at = s.find(find);
  if (at == std::string::npos) return true;
  s.replace(at, find.size(), replacement);
  return false;
}

std::string ReplaceAllChars(std::string_view s, char oldChar, char newChar) {
  return TklString::ReplaceCharacter(s, oldChar, newChar);
}

bool SplitAtKeyword(std::string& line, std::string_view key, std::string& after, int& err, int errorCode) {
  const std::size_t at = line.find(key);
  if (at == std::string::npos) {
    err = errorCode;
    return true;
  }
  // After is taken first because the next statement overwrites line.
  after = TrimSpaces(After(line, at, key.size()));
  line = TrimSpaces(Before(line, at));
  return false;
}

bool ExtractWordAfterKeyword(std::string& line, std::string_view key, std::string& word, int& err, int errorCode) {
  const std::size_t at = line.find(key);
  if (at == std::string::npos) {
    err = errorCode;
    return true;
  }
  const std::string before = Before(line, at);
  const std::string rest = TrimSpaces(After(line, at, key.size()));
  const std::size_t blank = rest.find(' ');
  if (blank != std::string::npos) {
    word = Before(rest, blank);
    // Text before the key is not kept here, so keys must be asked for in the order they stand in
    // the line. "Group:3 Element:1" with "Group:" gives "3" and leaves " Element:1", leading blank
    // included.
    line = rest.substr(blank);
  } else {
    word = rest;
    line = before;
  }
  return false;
}

bool ParseFloatText(const std::string& s, double& value) { return !TklUtility::TryStrToFloat(s, value); }

bool ParseIntegerText(const std::string& s, std::int32_t& value) { return !TklUtility::TryStrToInt(s, value); }

bool ParseFloatWithDecimals(const std::string& s, int& decimals, double& value) {
  decimals = 0;
  if (ParseFloatText(s, value)) return true;
  const std::size_t point = s.find('.');
  // "12.250" has 6 characters and its point at 2, so 6 - 2 - 1 gives 3 decimals.
  if (point != std::string::npos) decimals = static_cast<int>(s.size() - point - 1);
  return false;
}

std::string IntegerToText(std::int32_t value) { return std::to_string(value); }

bool TklString::StripPrefix(std::string_view s, std::string_view prefix, std::string& rest) {
  if (!s.starts_with(prefix)) return false;
  rest = std::string(s.substr(prefix.size()));
  return true;
}

bool TklString::StripPrefixInteger(std::string_view s, std::string_view prefix, std::int32_t& value) {
  std::string rest;
  // The conversion runs only once the prefix has matched; without it value keeps what it held.
  return StripPrefix(s, prefix, rest) && TklUtility::TryStrToInt(rest, value);
}

bool TklString::StripPrefixFloat(std::string_view s, std::string_view prefix, double& value) {
  std::string rest;
  return StripPrefix(s, prefix, rest) && TklUtility::TryStrToFloat(rest, value);
}

bool TklString::StripPrefixInt64(std::string_view s, std::string_view prefix, std::int64_t& value) {
  std::string rest;
  return StripPrefix(s, prefix, rest) && TklUtility::TryStrToInt64(rest, value);
}

bool TklString::SplitAt(std::string_view s, std::string_view sep, std::string& before, std::string& after) {
  return !SplitAtFirst(s, sep, before, after);
}

bool TklString::SplitAtInteger(std::string_view s, std::string_view sep, std::int32_t& value, std::string& after) {
  std::string before;
  const bool split = SplitAt(s, sep, before, after);
  // The conversion stands before split, so it is tried even without a separator: "12" is then
  // converted whole, yet the answer is false.
  return TklUtility::TryStrToInt(before, value) && split;
}

bool TklString::SplitAtFloat(std::string_view s, std::string_view sep, double& value, std::string& after) {
  std::string before;
  const bool split = SplitAt(s, sep, before, after);
  return TklUtility::TryStrToFloat(before, value) && split;
}

bool TklString::SplitOrKeep(std::string_view s, std::string_view sep, std::string& before, std::string& after) {
  if (s.empty()) return false;
  // The answer is not needed: without the separator, before already holds the whole text and after
  // is empty.
  SplitAt(s, sep, before, after);
  return true;
}

bool TklString::SplitTwice(std::string_view s, std::string_view sep1, std::string_view sep2, std::string& a,
                           std::string& b, std::string& c) {
  return !SplitAtTwoSeparators(s, sep1, sep2, a, b, c);
}

std::string TklString::ReplaceAll(std::string_view s, std::string_view find, std::string_view replacement) {
  std::string result(s);
  // An empty text is found at every position, so the loop below would never end.
  if (find.empty()) return result;
  std::size_t from = 0;
  while ((from = result.find(find, from)) != std::string::npos) {
    result.replace(from, find.size(), replacement);
    from += replacement.size();
  }
  return result;
}

bool TklString::IsAlphanumeric(char c) {
  // Fixed ASCII ranges make the answer independent of the locale.
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string TklString::TrimCharacter(std::string_view s, char c) { return TrimChar(s, c); }

std::string TklString::TrimSpaces(std::string_view s) { return TrimChar(s, ' '); }

std::string TklString::ReplaceCharacter(std::string_view s, char oldChar, char newChar) {
  std::string result(s);
  for (char& c : result)
    if (c == oldChar) c = newChar;
  return result;
}

std::string TklString::RemoveLeadingChar(std::string_view s, char c) {
  // At most one character goes, unlike TrimCharacter: "##a" gives "#a".
  if (!s.empty() && s.front() == c) s.remove_prefix(1);
  return std::string(s);
}

std::string TklString::RemoveTrailingChar(std::string_view s, char c) {
  if (!s.empty() && s.back() == c) s.remove_suffix(1);
  return std::string(s);
}

bool TklString::ExtractBracketed(std::string_view s, char open, char close, std::string& before, std::string& inside,
                                 std::string& after) {
  int depth = 0;
  std::size_t openAt = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == open) {
      // Nested opening brackets do not move the start. In "f(a(b)c)d" it stays 1, the bracket at 5
      // lowers depth from 2 to 1, and the one at 7 yields the 5 characters from position 2.
      if (depth == 0) openAt = i;
      ++depth;
    } else if (s[i] == close) {
      if (depth == 0) return false;
      if (depth == 1) {
        before = Before(s, openAt);
        inside = std::string(s.substr(openAt + 1, i - openAt - 1));
        after = After(s, i, 1);
        return true;
      }
      --depth;
    }
  }
  return false;
}

std::string TklString::ToLower(std::string_view s) {
  std::string result(s);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

std::string TklString::ToUpper(std::string_view s) {
  std::string result(s);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

bool TklString::SameStrings(std::string_view a, std::string_view b, std::uint32_t options) {
  // Only bit 0 is looked at; other option bits have no effect.
  if (options & 1u) return ToLower(a) == ToLower(b);
  return a == b;
}
