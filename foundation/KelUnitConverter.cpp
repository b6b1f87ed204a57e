/*
 * Finds units by name within a measurement and turns numbers typed in a unit into base-unit
 * values, with null units and measurements accepted throughout.
 */
#include "foundation/KelUnitConverter.h"

#include "foundation/KelMeasurement.h"

namespace {

int DecimalsOf(const TklUnit* unit) { return unit ? unit->Decimals() : 2; }

}  // namespace

std::string TklUnitConverter::UnitToText(const TklUnit* unit) { return unit ? unit->Name() : std::string(); }

bool TklUnitConverter::TextToUnit(const std::string& text, const TklMeasurement* measurement, TklUnit*& unit) {
  if (!measurement) return false;
  // Overwrites the caller's unit even when the name is absent, leaving null there.
  unit = measurement->UnitNamed(text);
  return unit != nullptr;
}

TklUnitFloatConverter::TklUnitFloatConverter(const TklUnit* unit) : TklFloatConverter(DecimalsOf(unit)), unit_(unit) {}

std::string TklUnitFloatConverter::FloatToUnitText(const TklUnit* unit, double value) {
  return TklFloatConverter::FloatToFixedText(DecimalsOf(unit), value);
}

bool TklUnitFloatConverter::TextToUnitFloat(std::string_view text, const TklUnit* unit, double& value) {
  double number = 0.0;
  if (!TklFloatConverter::TextToFloat(text, number)) return false;
  // With factor 100 and no offsets, "250" gives 250 / 100 = 2.5.
  value = unit ? unit->ToStorage(number) : number;
  return true;
}
