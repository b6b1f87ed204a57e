#pragma once
// Units and values in units as text.

#include <string>
#include <string_view>

class TklUnit;
class TklMeasurement;

class TklUnitConverter {
 public:
  // The unit's name; the empty text for none.
  static std::string UnitToText(const TklUnit* unit);
  // False without a measurement; else the unit of that name in the
  // measurement (none when absent), and whether there was one.
  static bool TextToUnit(const std::string& text, const TklMeasurement* measurement, TklUnit*& unit);
};

class TklUnitFloatConverter {
 public:
  // The value, not converted, with the unit's decimals; 2 without a unit.
  static std::string FloatToUnitText(const TklUnit* unit, double value);
  // A number in the unit, taken to the measurement's base unit; without a
  // unit the number itself. On failure the value is left untouched.
  static bool TextToUnitFloat(std::string_view text, const TklUnit* unit, double& value);
};
