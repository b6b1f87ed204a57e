/*
 * Presents a measurement's storage unit as a setting. The unit is not stored here: reads ask the
 * measurement, and text, reset and direct changes all end in SetValue, which checks the unit
 * first. After ForgetMeasurement only the kept name remains, and later changes are ignored.
 */
#include "foundation/KelUnitGlobalVariable.h"

#include "foundation/KelGlobalVariables.h"
#include "foundation/KelMeasurement.h"
#include "foundation/KelUnitConverter.h"

TklUnitGlobalVariable::TklUnitGlobalVariable(TklMeasurement* measurement, TklUnit* defaultUnit, std::string name,
                                             TklGlobalVariableManager* manager)
    : TklGlobalVariable(std::move(name), manager), measurement_(measurement), default_(defaultUnit) {}

TklUnitGlobalVariable* TklUnitGlobalVariable::Create(TklMeasurement* measurement, TklUnit* defaultUnit,
                                                     std::string name, TklGlobalVariableManager* manager) {
  return new TklUnitGlobalVariable(measurement, defaultUnit, std::move(name), manager);
}

TklUnit* TklUnitGlobalVariable::Value() {
  NoteAccessed();
  return measurement_ ? measurement_->StorageUnit() : nullptr;
}

void TklUnitGlobalVariable::SetValue(TklUnit* unit) {
  // Also covers a reset when the default is null.
  if (!measurement_ || !unit || !measurement_->HasUnit(unit)) return;
  // Read before the change, because Value asks the measurement and would afterwards return the new
  // unit.
  TklUnit* old = Value();
  measurement_->SetStorageUnit(unit);
  measurement_->SetDisplayUnit(unit);
  // Fires even when the same unit is chosen again; only the modified mark below depends on a
  // difference.
  SignalValueChanged();
  if (unit != old) Manager()->SetModified(true);
}

std::string TklUnitGlobalVariable::ValueText() {
  return measurement_ ? TklUnitConverter::UnitToText(Value()) : keptUnitName_;
}

void TklUnitGlobalVariable::SetValueText(const std::string& text) {
  if (!measurement_) return;  // let go at the end of the run: takes nothing more
  TklUnit* unit = nullptr;
  if (TklUnitConverter::TextToUnit(text, measurement_, unit)) return SetValue(unit);
  RefuseLoadedText(TklLoadFailure::ValueUnreadable, text);
}

void TklUnitGlobalVariable::ResetToDefault() { SetValue(default_); }

void TklUnitGlobalVariable::StoreAsDefault() {
  if (measurement_) default_ = Value();
}

void TklUnitGlobalVariable::WriteNameTo(TklBaseStream& stream) { WriteSettingNameTo(stream, Name()); }

void TklUnitGlobalVariable::ForgetMeasurement() {
  // Must come first: once measurement_ is null, ValueText returns keptUnitName_ itself and the
  // unit's name would be lost.
  keptUnitName_ = ValueText();
  measurement_ = nullptr;
  default_ = nullptr;
}
