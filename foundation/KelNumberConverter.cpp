// The text forms of integers and floating-point numbers.
#include "foundation/KelConverter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr int kSignificantDigits = 18;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits of |value| rounded to 18 significant digits, with the decimal
// exponent of the first digit: value = 0.d1 d2 ... * 10^(exponent + 1).
struct DecimalDigits {
  std::string Digits;
  int Exponent = 0;
};

DecimalDigits SignificantDigits(double magnitude) {
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                    std::chars_format::scientific, kSignificantDigits - 1);
  const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  const std::size_t e = text.find('e');
  DecimalDigits digits;
  for (char c : text.substr(0, e))
    if (IsDigit(c)) digits.Digits += c;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), digits.Exponent);
  return digits;
}

// Adds one unit in the last place of a string of decimal digits; answers
// whether a carry ran out of the first digit.
bool IncrementDigits(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

std::string ScientificText(double value) {
  std::array<char, 64> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific,
                    kSignificantDigits - 1);
  std::string text(buffer.data(), result.ptr);
  // Trailing zeros of the mantissa say nothing; the exponent is written "E+20".
  const std::size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  while (mantissa.back() == '0') mantissa.pop_back();
  if (mantissa.back() == '.') mantissa.pop_back();
  return mantissa + "E" + text.substr(e + 1);
}

}  // namespace

std::string TklIntegerConverter::IntegerToText(std::int32_t value) { return std::to_string(value); }

bool TklIntegerConverter::TextToInteger(std::string_view text, std::int32_t& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::string_view body = text.substr(i);
  int base = 10;
  std::size_t start = 0;
  if (body.starts_with("0x")) {
    base = 16;
    start = 2;
  } else if (body.starts_with('$') || body.starts_with('x') || body.starts_with('X')) {
    base = 16;
    start = 1;
  }
  if (start >= body.size()) return false;
  const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                      : std::numeric_limits<std::int32_t>::max();
  std::int64_t magnitude = 0;
  for (std::size_t k = start; k < body.size(); ++k) {
    const int digit = base == 16 ? HexDigit(body[k]) : (IsDigit(body[k]) ? body[k] - '0' : -1);
    if (digit < 0) return false;
    magnitude = magnitude * base + digit;
    if (magnitude > limit) return false;
  }
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return true;
}

std::string TklFloatConverter::FloatToFixedText(int decimals, double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  decimals = std::clamp(decimals, 0, kSignificantDigits);
  const bool negative = std::signbit(value);
  if (value == 0) return FixedZero(decimals);

  DecimalDigits rounded = SignificantDigits(std::fabs(value));
  if (rounded.Exponent >= kSignificantDigits) return ScientificText(value);

  // Digits before the point, then `decimals` digits after it, from the
  // 18-digit rounding; the first dropped digit decides, away from zero.
  std::string digits = rounded.Digits;
  int integerDigits = rounded.Exponent + 1;
  if (integerDigits < 1) {
    digits.insert(0, static_cast<std::size_t>(1 - integerDigits), '0');
    integerDigits = 1;
  }
  const std::size_t keep = static_cast<std::size_t>(integerDigits + decimals);
  if (digits.size() < keep) digits.append(keep - digits.size(), '0');
  const bool roundUp = digits.size() > keep && digits[keep] >= '5';
  digits.resize(keep);
  if (roundUp && IncrementDigits(digits)) ++integerDigits;
  if (integerDigits > kSignificantDigits) return ScientificText(value);

  std::string text = digits.substr(0, static_cast<std::size_t>(integerDigits));
  if (decimals > 0) text += "." + digits.substr(static_cast<std::size_t>(integerDigits));
  // A value that rounds to zero carries no sign.
  if (negative && digits.find_first_not_of('0') != std::string::npos) text.insert(0, "-");
  return text;
}

std::string TklFloatConverter::FixedZero(int decimals) {
  return decimals > 0 ? "0." + std::string(static_cast<std::size_t>(decimals), '0') : "0";
}

bool TklFloatConverter::TextToFloat(std::string_view text, double& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::size_t signAt = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i >= text.size()) return false;
  const bool negative = text[signAt] == '-';

  const std::size_t mantissaAt = i;
  std::size_t digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      ++digits;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0 && !point) return false;
  const std::size_t mantissaEnd = i;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  if (i != text.size()) return false;

  if (digits == 0) {  // a lone point, with or without sign or exponent
    value = negative ? -0.0 : 0.0;
    return true;
  }
  // from_chars takes neither a leading "+" nor an exponent after a bare
  // point; hand it the unsigned number and put the sign on afterwards.
  std::string number(text.substr(mantissaAt, mantissaEnd - mantissaAt));
  number += text.substr(mantissaEnd);
  double parsed = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), parsed);
  if (result.ec != std::errc() || result.ptr != number.data() + number.size()) return false;
  value = negative ? -parsed : parsed;
  return true;
}
