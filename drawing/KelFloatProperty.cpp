/*
 * Turns a number into the text a user reads and turns typed text back into the number. Output goes
 * through FloatText and input through TextToValue, the two virtual steps the unit variant
 * overrides, so SetText and ValueToText serve both kinds unchanged. The unit variant converts from
 * its own unit to the display unit on the way out and back on the way in; with no measurement it
 * behaves as a plain float.
 */
#include "drawing/KelFloatProperty.h"

#include "foundation/KelConverter.h"
#include "foundation/KelMeasurement.h"
#include "foundation/KelUnitConverter.h"

// Float ---------------------------------------------------------------------------------

TklFloatProperty::TklFloatProperty(std::string name, double value) : TklProperty(std::move(name)), value_(value) {}

void TklFloatProperty::SetValueFrom(TqmPrimitive* holder) {
  // A null holder, or one that is not a TqmFloat, leaves the value as it was and signals nothing.
  if (auto* number = dynamic_cast<TqmFloat*>(holder)) SetValue(number->Value());
}

std::string TklFloatProperty::ValueToText(TqmPrimitive* holder) const {
  auto* number = dynamic_cast<TqmFloat*>(holder);
  return number ? FloatText(number->Value()) : std::string();
}

bool TklFloatProperty::SetText(const std::string& text) {
  double value = 0.0;
  if (!TextToValue(text, value)) return false;
  // Text that gives the current number still succeeds, but skips SetValue and with it ValueStored.
  if (value != Value()) SetValue(value);
  return true;
}

// Any negative count means unset, so 0 is a real choice: no decimals.
int TklFloatProperty::Decimals() const { return decimals_ >= 0 ? decimals_ : DisplayDecimals(); }

void TklFloatProperty::SetValue(double value) {
  value_.SetValue(value);
  // Runs after the store, so code reading Value() from here gets the new number.
  ValueStored();
}

std::string TklFloatProperty::FloatText(double value) const {
  return TklFloatConverter::FloatToFixedText(Decimals(), value);
}

bool TklFloatProperty::TextToValue(const std::string& text, double& value) const {
  return TklFloatConverter::TextToFloat(text, value);
}

// Unit float ----------------------------------------------------------------------------

TklUnitFloatProperty::TklUnitFloatProperty(std::string name, double value, const TklUnit* unit,
                                           const TklMeasurement* measurement)
    : TklFloatProperty(std::move(name), value), unit_(unit), measurement_(measurement) {}

const TklUnit* TklUnitFloatProperty::Unit() const {
  if (unit_) return unit_;
  return measurement_ ? measurement_->StorageUnit() : nullptr;
}

const TklMeasurement* TklUnitFloatProperty::Measurement() const { return unit_ ? unit_->Measurement() : measurement_; }

// The measurement's display unit as it would choose it, without choosing it.
const TklUnit* TklUnitFloatProperty::DisplayUnit() const {
  const TklMeasurement* measurement = Measurement();
  if (!measurement) return nullptr;
  return measurement->ChosenDisplayUnit() ? measurement->ChosenDisplayUnit() : measurement->FirstStorageUnit();
}

std::string TklUnitFloatProperty::FloatText(double value) const {
  const TklMeasurement* measurement = Measurement();
  if (!measurement) return TklFloatProperty::FloatText(value);
  const TklUnit* display = DisplayUnit();
  // The formatter gets the display unit and not Decimals(), so the property's own decimals count
  // only without a measurement.
  return TklUnitFloatConverter::FloatToUnitText(display, measurement->Convert(Unit(), display, value));
}

bool TklUnitFloatProperty::TextToValue(const std::string& text, double& value) const {
  const TklMeasurement* measurement = Measurement();
  if (!measurement) return TklFloatProperty::TextToValue(text, value);
  // Parsed into a local, so the caller's value stays untouched when the text is no number.
  double number = 0.0;
  if (!TklFloatConverter::TextToFloat(text, number)) return false;
  value = measurement->Convert(DisplayUnit(), Unit(), number);
  return true;
}
