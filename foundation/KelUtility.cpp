/*
 * Implements the class-level helpers: the beep, comparisons and angle functions that forward to
 * the math module, and conversions between numbers and text. The conversions rest on
 * std::from_chars and std::to_chars, which ignore the locale, and accept a text only if it is
 * consumed to its end. The beep hook is the one piece of shared state.
 */
#include "foundation/KelUtility.h"

#include "foundation/KelMath.h"

#include <charconv>
#include <cstdio>
#include <numbers>
#include <system_error>
#include <utility>

namespace {

void RingTerminalBell() {
  std::fputc('\a', stderr);
  std::fflush(stderr);
}

// Never null: it starts with the terminal bell, and SetBeepHook puts the bell back when given
// null.
void (*beepHook)() = RingTerminalBell;

// from_chars takes no "+": skip one in front of a digit or point.
std::string_view WithoutPlus(std::string_view text) {
  // "+5" becomes "5", while "+-5" keeps its plus and so fails in from_chars instead of being read
  // as -5.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

// With storeOnFailure, "12x" returns false but stores 12, and a number too large for the type
// stores 0. Without it, a failure leaves the value untouched.
template <class Integer>
bool ParseInteger(std::string_view text, Integer& value, bool storeOnFailure) {
  text = WithoutPlus(text);
  Integer parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // from_chars stops at the first character it cannot use and still reports success, so the end
  // must be compared too.
  const bool ok = error == std::errc() && end == text.data() + text.size() && !text.empty();
  if (ok || (storeOnFailure && error == std::errc())) value = parsed;
  else if (storeOnFailure) value = 0;
  return ok;
}

}  // namespace

void TklUtility::Beep() {
  if (beepHook) beepHook();
}

void TklUtility::SetBeepHook(void (*hook)()) { beepHook = hook ? hook : RingTerminalBell; }

bool TklUtility::IsZero(double x) { return SameFloat(x, 0); }
bool TklUtility::SameValue(double a, double b) { return SameFloat(a, b); }
bool TklUtility::IsLess(double a, double b) { return FloatLess(a, b); }
bool TklUtility::IsGreater(double a, double b) { return FloatGreater(a, b); }
bool TklUtility::IsLessOrEqual(double a, double b) { return FloatLessOrEqual(a, b); }
bool TklUtility::IsGreaterOrEqual(double a, double b) { return FloatGreaterOrEqual(a, b); }
int TklUtility::Sign(double x) { return FloatSign(x); }
double TklUtility::DegToRad(double x) { return x / 180 * std::numbers::pi; }
double TklUtility::RadToDeg(double x) { return x / std::numbers::pi * 180; }
// The leading "::" selects the free function; without it the member would call itself without end.
// The same holds for WrapIntoRange.
double TklUtility::NormalizeAngleNear(double reference, double angle) { return ::NormalizeAngleNear(reference, angle); }
int TklUtility::WrapIntoRange(int value, int low, int high) { return ::WrapIntoRange(value, low, high); }
bool TklUtility::IsDigit(char c) { return c >= '0' && c <= '9'; }
void TklUtility::ExchangeIntegers(int& a, int& b) { std::swap(a, b); }
void TklUtility::ExchangeDoubles(double& a, double& b) { std::swap(a, b); }

bool TklUtility::TryStrToInt(std::string_view text, int& value) { return ParseInteger(text, value, true); }

bool TklUtility::TryStrToInt64(std::string_view text, std::int64_t& value) { return ParseInteger(text, value, false); }

bool TklUtility::TryStrToFloat(std::string_view text, double& value) {
  text = WithoutPlus(text);
  // from_chars also reads "inf", "nan" and hexadecimal: only plain decimal
  // number text is a number here.
  for (char c : text) {
    // This filters characters only; whether signs, point and exponent stand in the right places is
    // decided by from_chars.
    if (!IsDigit(c) && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') return false;
  }
  double parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::general);
  // "1.5e" is refused because parsing stops before the "e", and "1e999" because it is out of
  // range.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return false;
  value = parsed;
  return true;
}

std::string TklUtility::Int64ToText(std::int64_t value) {
  // The longest value, -9223372036854775808, takes 20 characters. to_chars adds no terminating
  // zero, so the string is built from the two pointers.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
