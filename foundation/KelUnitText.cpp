/*
 * Turns numbers, measurements and units into the text of the units file and the creation listing.
 * Both number functions let std::to_chars do the rounding in scientific form, then pass that text
 * to one shared helper that merely rearranges digits, so a value is rounded once. The line
 * builders read their argument through its accessors and return strings; writing them to a stream
 * is left to the caller.
 */
#include "foundation/KelUnitText.h"

#include "foundation/KelMeasurement.h"
#include "foundation/KelString.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

// Serves twice: as the digit count of GeneralNumberText and as the first decimal exponent written
// with "E".
constexpr int kGeneralDigits = 15;

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// The general form of a number given in scientific notation ("d.ddde±x"):
// trailing zeros dropped, exponent notation below 0.00001 and from 1E15 on.
std::string GeneralFormOf(std::string_view text) {
  // The text must hold an "e", as scientific output of to_chars does. 1234.5 arrives as
  // "1.2345e+03": the digits become "12345", the exponent 3, and the result is "1234.5".
  const std::size_t e = text.find('e');
  const bool negative = text.front() == '-';
  std::string digits;
  for (char c : text.substr(0, e))
    if (c >= '0' && c <= '9') digits += c;
  const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  if (exponent < -5 || exponent >= kGeneralDigits) {
    out += digits.front();
    if (digits.size() > 1) out += "." + digits.substr(1);
    return out + "E" + std::to_string(exponent);
  }
  // 0.00123 has digits "123" and exponent -3, so two zeros go between the point and the digits.
  if (exponent < 0) return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
  // Puts back the zeros dropped above when they belong to the integer part: 1500 has digits "15"
  // and exponent 3, needs four integer digits and gets two zeros.
  if (digits.size() <= integerDigits) return out + digits + std::string(integerDigits - digits.size(), '0');
  return out + digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
}

// The names of the values that are no numbers.
std::string NonFiniteText(double value) { return std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF"); }

}  // namespace

std::string GeneralNumberText(double value) {
  // Tested first so that negative zero loses its sign; the general form would keep the minus.
  if (value == 0.0) return "0";
  if (!std::isfinite(value)) return NonFiniteText(value);
  // The value rounded to 15 significant digits.
  char buffer[64];
  // The precision counts digits after the point, so one less than the wanted number of significant
  // digits is passed.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, kGeneralDigits - 1);
  return GeneralFormOf(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

std::string ExactNumberText(double value) {
  // Keeps the sign of zero, because this form must read back as the same value.
  if (value == 0.0) return std::signbit(value) ? "-0" : "0";
  if (!std::isfinite(value)) return NonFiniteText(value);
  // The fewest significant digits that read back as this very value.
  char buffer[64];
  // Without a precision argument to_chars picks the shortest digits that round-trip, so 0.1 stays
  // "0.1".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  return GeneralFormOf(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

std::string MeasurementDescriptionLine(const TklMeasurement& measurement) {
  return "Unit:" + measurement.Name() + " Decimals:" + IntegerToText(measurement.Decimals());
}

std::string UnitDescriptionLine(const TklUnit& unit) {
  std::string line = "Name:" + unit.Name() + " Factor:" + ExactNumberText(unit.Factor()) +
                     " Pre:" + ExactNumberText(unit.PreOffset()) + " Post:" + ExactNumberText(unit.PostOffset());
  // Negative decimals mean the unit has none of its own. The field is then left out, and the units
  // reader restores -1 for it.
  if (unit.OwnDecimals() >= 0) line += " Decimals:" + IntegerToText(unit.OwnDecimals());
  return line;
}

std::string MeasurementCreationLine(const TklMeasurement& measurement) {
  return "ameasurement := TklMeasurement.Create(" + Quoted(measurement.Name()) + ", " +
         IntegerToText(measurement.Decimals()) + ");";
}

std::vector<std::string> UnitCreationLines(const TklUnit& unit) {
  // Unlike the units file, the listing always states the unit's own decimals, -1 included, because
  // they are an argument of the call.
  return {"aunit := TklUnit.Create(", "  ameasurement,", "  " + Quoted(unit.Name()) + ",",
          "  " + ExactNumberText(unit.Factor()) + ", " + ExactNumberText(unit.PreOffset()) + ", " +
              ExactNumberText(unit.PostOffset()) + ",",
          "  " + IntegerToText(unit.OwnDecimals()) + ");"};
}

std::vector<std::string> MeasurementUnitChoiceLines(const TklMeasurement& measurement) {
  std::vector<std::string> lines;
  // A null choice adds no line, so the result may be empty.
  if (const TklUnit* unit = measurement.ChosenDisplayUnit())
    lines.push_back("ameasurement.DisplayUnit := ameasurement.UnitNamed(" + Quoted(unit->Name()) + ");");
  if (const TklUnit* unit = measurement.ChosenStorageUnit())
    lines.push_back("ameasurement.StorageUnit := ameasurement.UnitNamed(" + Quoted(unit->Name()) + ");");
  return lines;
}
