/*
 * Holds a dimension's number and builds on it in three layers: a plain double, a double with a
 * unit and measurement, and a linear dimension with grips at its two ends. A changed value goes
 * through SetValue, which stores it, propagates it and signals it. Assign climbs from the most
 * derived class to the base, each layer copying its own fields after its parent's.
 */
#include "drawing/KelFloatDimensionEntity.h"

#include "drawing/KelEntities.h"
#include "drawing/KelFloatProperty.h"
#include "drawing/KelGripEntity.h"
#include "foundation/KelMeasurement.h"

// Float ---------------------------------------------------------------------------------

TklFloatDimensionEntity::TklFloatDimensionEntity(std::string name, double value)
    : TklDimensionEntity(std::move(name)), value_(value) {}

void TklFloatDimensionEntity::SetValueFrom(TqmPrimitive* holder) {
  // A null holder or one of another type fails the cast, so the old value stays and nothing is
  // signalled.
  if (auto* number = dynamic_cast<TqmFloat*>(holder)) SetValue(number->Value());
}

TklProperty* TklFloatDimensionEntity::CreateProperty() {
  auto* property = new TklFloatProperty(GetName(), Value());
  LinkProperty(property);
  return property;
}

void TklFloatDimensionEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklFloatDimensionEntity>(source);
  TklDimensionEntity::Assign(source);
  // Written straight to value_, so this step bypasses the propagation and signal of SetValue.
  value_.SetValue(other.value_.Value());
}

void TklFloatDimensionEntity::SetValue(double value) {
  // Stored first, so whatever the next two calls reach reads the new number. Setting an equal
  // value still propagates and signals.
  value_.SetValue(value);
  ValueAttribute()->PropagateValue();
  SignalValueChanged();
}

// Unit float ----------------------------------------------------------------------------

TklUnitFloatDimensionEntity::TklUnitFloatDimensionEntity(std::string name, const TklMeasurement* measurement,
                                                         const TklUnit* unit, double value)
    : TklFloatDimensionEntity(std::move(name), value), unit_(unit), measurement_(measurement) {}

TklProperty* TklUnitFloatDimensionEntity::CreateProperty() {
  // Passes unit_ as it is, possibly null, without the fallback of Unit().
  auto* property = new TklUnitFloatProperty(GetName(), Value(), unit_, measurement_);
  LinkProperty(property);
  return property;
}

// The measurement goes with the unit: without it a clone made for a length
// would show its value in the storage unit instead of the display unit.
void TklUnitFloatDimensionEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklUnitFloatDimensionEntity>(source);
  TklFloatDimensionEntity::Assign(source);
  unit_ = other.unit_;
  measurement_ = other.measurement_;
}

const TklUnit* TklUnitFloatDimensionEntity::Unit() const {
  // An explicit unit wins over the measurement's storage unit; with neither, callers get null.
  if (unit_) return unit_;
  return measurement_ ? measurement_->StorageUnit() : nullptr;
}

// Linear --------------------------------------------------------------------------------

TklLinearDimensionEntity::TklLinearDimensionEntity(std::string name, const TklMeasurement* measurement,
                                                   const TklUnit* unit, double value)
    : TklUnitFloatDimensionEntity(std::move(name), measurement, unit, value) {}

void TklLinearDimensionEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklLinearDimensionEntity>(source);
  TklUnitFloatDimensionEntity::Assign(source);
  fixedValue_ = other.fixedValue_;
}

void TklLinearDimensionEntity::AddEndGrips(TklEntities& group, const TqmPointRec& start, const TqmPointRec& end) {
  auto* startGrip = new TklNodeGripEntity(start);
  // The tag tells the two ends apart, so it must match the point its grip was made at.
  ConnectGrip(startGrip, StartTag());
  group.Add(startGrip);
  auto* endGrip = new TklNodeGripEntity(end);
  ConnectGrip(endGrip, EndTag());
  group.Add(endGrip);
}
