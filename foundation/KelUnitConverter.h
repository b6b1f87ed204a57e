#pragma once
// Units and values in units as text.

#include "foundation/KelConverter.h"

#include <string>
#include <string_view>

class TklUnit;
class TklMeasurement;

// A unit as its name, found in one measurement (not owned).
class TklUnitConverter : public TklConverter {
 public:
  explicit TklUnitConverter(const TklMeasurement* measurement) : measurement_(measurement) {}
  std::string ValueToText(const TklUnit* unit) const { return UnitToText(unit); }
  bool TextToValue(const std::string& text, TklUnit*& unit) const { return TextToUnit(text, measurement_, unit); }
  const TklMeasurement* Measurement() const { return measurement_; }

  // The unit's name; the empty text for none.
  static std::string UnitToText(const TklUnit* unit);
  // False without a measurement; else the unit of that name in the
  // measurement (none when absent), and whether there was one.
  static bool TextToUnit(const std::string& text, const TklMeasurement* measurement, TklUnit*& unit);

 private:
  const TklMeasurement* measurement_;
};

// A value in one unit (not owned), shown with the unit's decimals.
class TklUnitFloatConverter : public TklFloatConverter {
 public:
  explicit TklUnitFloatConverter(const TklUnit* unit);
  std::string ValueToText(double value) const { return FloatToUnitText(unit_, value); }
  bool TextToValue(std::string_view text, double& value) const { return TextToUnitFloat(text, unit_, value); }
  const TklUnit* Unit() const { return unit_; }

  // The value, not converted, with the unit's decimals; 2 without a unit.
  static std::string FloatToUnitText(const TklUnit* unit, double value);
  // A number in the unit, taken to the measurement's base unit; without a
  // unit the number itself. On failure the value is left untouched.
  static bool TextToUnitFloat(std::string_view text, const TklUnit* unit, double& value);

 private:
  const TklUnit* unit_;
};
