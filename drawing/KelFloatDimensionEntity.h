#pragma once
// Dimensions of a number: plain, as a quantity of a measurement, and the
// linear kind that the line and arc dimensions build on, which shows either
// its stored value or the value it measures.

#include "drawing/KelDimensionEntity.h"

#include <cstdint>

class TklMeasurement;
class TklUnit;

class TklFloatDimensionEntity : public TklDimensionEntity {
 public:
  TklFloatDimensionEntity() = default;
  TklFloatDimensionEntity(std::string name, double value);
  ARCLUME_ENTITY_CLASS(TklFloatDimensionEntity)

  TqmPrimitive* ValuePrimitive() override { return &value_; }
  void SetValueFrom(TqmPrimitive* holder) override;
  TklProperty* CreateProperty() override;
  void Assign(const TklEntity& source) override;

  // The value the dimension shows.
  virtual double Value() const { return value_.Value(); }
  // Stores the value, propagates the value attribute and signals the change.
  virtual void SetValue(double value);
  // The stored value.
  virtual double DisplayValue() const { return value_.Value(); }

 private:
  TqmContainedFloat value_{0.0};
};

class TklUnitFloatDimensionEntity : public TklFloatDimensionEntity {
 public:
  TklUnitFloatDimensionEntity() = default;
  // Neither the measurement nor the unit is owned; either may be none.
  TklUnitFloatDimensionEntity(std::string name, const TklMeasurement* measurement, const TklUnit* unit, double value);
  ARCLUME_ENTITY_CLASS(TklUnitFloatDimensionEntity)

  TklProperty* CreateProperty() override;
  // Also the unit and the measurement.
  void Assign(const TklEntity& source) override;

  // The unit set, else the measurement's storage unit, else none.
  virtual const TklUnit* Unit() const;
  virtual void SetUnit(const TklUnit* unit) { unit_ = unit; }
  virtual const TklMeasurement* Measurement() const { return measurement_; }
  virtual void SetMeasurement(const TklMeasurement* measurement) { measurement_ = measurement; }

 private:
  const TklUnit* unit_ = nullptr;
  const TklMeasurement* measurement_ = nullptr;
};

class TklLinearDimensionEntity : public TklUnitFloatDimensionEntity {
 public:
  TklLinearDimensionEntity() = default;
  // The fixed-value flag is clear: the dimension shows what it measures.
  TklLinearDimensionEntity(std::string name, const TklMeasurement* measurement, const TklUnit* unit, double value);
  ARCLUME_ENTITY_CLASS(TklLinearDimensionEntity)

  bool HasEditGrips() const override { return true; }
  // Also the fixed-value flag.
  void Assign(const TklEntity& source) override;

  // Set: the dimension shows its stored value; clear: the value it measures.
  std::uint8_t FixedValue() const { return fixedValue_; }
  void SetFixedValue(std::uint8_t fixed) { fixedValue_ = fixed; }
  // The owner tags of the start and end grips, which belong to this
  // dimension alone; the grip action reads which end a grip drags from them.
  TklEventObject* StartTag() { return &startTag_; }
  TklEventObject* EndTag() { return &endTag_; }

 protected:
  // A node grip at each end, connected with its tag.
  void AddEndGrips(TklEntities& group, const TqmPointRec& start, const TqmPointRec& end);

 private:
  std::uint8_t fixedValue_ = 0;
  TklEventObject startTag_;
  TklEventObject endTag_;
};
