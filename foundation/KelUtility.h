#pragma once
// Small helpers called everywhere: nil tests, marker hooks and the
// class-level comparisons, angle and number functions of TklUtility.

#include <cstdint>
#include <string>
#include <string_view>

template <class P>
constexpr bool IsAssigned(const P& p) {
  return p != nullptr;
}
template <class P>
constexpr bool IsUnassigned(const P& p) {
  return p == nullptr;
}

// Marks a place that still needs work; the note is for the next developer.
inline void NoteToDo(std::string_view /*callingClass*/, std::string_view /*note*/) {}
// Marks where an object is expected to be of a class; checks nothing.
template <class Expected, class Object>
void CheckObjectClass(const Object* /*object*/) {}

// Comparisons use the absolute tolerance 1e-9, strictly.
class TklUtility {
 public:
  TklUtility() = delete;

  // Sounds the beep through the installed hook; the default rings the
  // terminal bell. The windowed program installs the platform's beep.
  static void Beep();
  static void SetBeepHook(void (*hook)());

  static bool IsZero(double x);
  static bool SameValue(double a, double b);
  static bool IsLess(double a, double b);
  static bool IsGreater(double a, double b);
  static bool IsLessOrEqual(double a, double b);
  static bool IsGreaterOrEqual(double a, double b);
  // 1 for X >= 0 (zero included), else -1.
  static int Sign(double x);
  static double DegToRad(double x);
  static double RadToDeg(double x);
  static double NormalizeAngleNear(double reference, double angle);
  static int WrapIntoRange(int value, int low, int high);
  static bool IsDigit(char c);
  static void ExchangeIntegers(int& a, int& b);
  static void ExchangeDoubles(double& a, double& b);

  // Number text: optional sign, digits, "." as the decimal point and, for
  // floats, an optional exponent, whatever the locale; anything else (blanks
  // included) makes the text invalid. TryStrToInt stores the value of the
  // longest valid beginning in Value also on failure (0 when there is none);
  // the others set Value only on success.
  static bool TryStrToInt(std::string_view text, int& value);
  static bool TryStrToFloat(std::string_view text, double& value);
  static bool TryStrToInt64(std::string_view text, std::int64_t& value);
  static std::string Int64ToText(std::int64_t value);
};
