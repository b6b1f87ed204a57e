#pragma once
// Properties of a floating-point number, plain or as a quantity of a
// measurement: a unit-float property holds its value in its own unit and
// shows and reads it in the measurement's display unit.

#include "drawing/KelProperty.h"

class TklMeasurement;
class TklUnit;

class TklFloatProperty : public TklProperty {
 public:
  TklFloatProperty(std::string name, double value);

  TqmPrimitive* ValuePrimitive() override { return &value_; }
  void SetValueFrom(TqmPrimitive* holder) override;
  std::string ValueToText(TqmPrimitive* holder) const override;
  std::string GetText() const override { return FloatText(Value()); }
  // A number; stored when it differs from the current value at all.
  bool SetText(const std::string& text) override;

  // Its own decimals once set, until then the setting "Display Decimals".
  virtual int Decimals() const;
  virtual void SetDecimals(int decimals) { decimals_ = decimals; }
  virtual double Value() const { return value_.Value(); }
  virtual void SetValue(double value);

 protected:
  // The value's text in this property's text form.
  virtual std::string FloatText(double value) const;
  // The number a text stands for, in the unit the value is held in.
  virtual bool TextToValue(const std::string& text, double& value) const;

 private:
  TqmContainedFloat value_;
  int decimals_ = -1;
};

class TklUnitFloatProperty : public TklFloatProperty {
 public:
  // Unit and measurement are optional and not owned.
  TklUnitFloatProperty(std::string name, double value, const TklUnit* unit, const TklMeasurement* measurement);

  // The unit set, else the measurement's storage unit, else none.
  virtual const TklUnit* Unit() const;
  virtual void SetUnit(const TklUnit* unit) { unit_ = unit; }
  // The unit's measurement when a unit is set, else the one given.
  virtual const TklMeasurement* Measurement() const;

 protected:
  // Without a measurement, as a plain float.
  std::string FloatText(double value) const override;
  bool TextToValue(const std::string& text, double& value) const override;

 private:
  const TklUnit* DisplayUnit() const;

  const TklUnit* unit_;
  const TklMeasurement* measurement_;
};
