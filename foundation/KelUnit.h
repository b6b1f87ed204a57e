#pragma once
// One unit of a measurement. A unit converts linearly to its measurement's
// base unit, the unit with factor 1 and no pre-offset (metre, kilogram,
// degree Celsius): a value X in the base unit is
//   F = (X + pre-offset) x factor + post-offset
// in this unit. Every conversion between two units goes through the base unit.

#include "foundation/KelObject.h"

#include <string>

class TklMeasurement;

class TklUnit : public TklEventObject {
 public:
  // Blanks are stripped from both ends of the name. Decimals -1 means that the
  // decimals are derived from the measurement's decimals.
  TklUnit(const std::string& name, double factor, double preOffset, double postOffset, int decimals);
  TklUnit(const TklUnit&) = delete;
  TklUnit& operator=(const TklUnit&) = delete;
  ~TklUnit() override = default;

  // Creates the unit and adds it to the measurement, which owns it.
  static TklUnit* Create(TklMeasurement& measurement, const std::string& name, double factor, double preOffset,
                         double postOffset, int decimals);

  virtual std::string Name() const;
  // Empty without a measurement.
  virtual std::string MeasurementName() const;
  // The own decimals when 0 or more; else derived against the measurement's
  // first storage unit and the measurement's decimals.
  virtual int Decimals() const;
  // Itself when it is a storage unit, else the measurement's first storage
  // unit (none without a measurement).
  virtual TklUnit* StorageUnit();
  // Factor exactly 1 and pre-offset exactly 0.
  virtual bool IsStorageUnit() const;
  // From this unit to the base unit.
  virtual double ToStorage(double value) const;
  // From the base unit to this unit.
  virtual double FromStorage(double value) const;
  // The value in this unit converted into the other unit.
  virtual double ConvertTo(const TklUnit& other, double value) const;
  // How many of this unit make one of the other; 1 without another.
  virtual double RatioTo(const TklUnit* other) const;
  // The decimals that show in this unit what D decimals show in the other:
  // D + log10(|other factor / factor|), not below 0.
  virtual double DecimalsFor(const TklUnit& other, double decimals) const;
  // DecimalsFor rounded to the nearest integer, halves to the even one.
  virtual int RoundedDecimalsFor(const TklUnit& other, double decimals) const;
  // The unit's line of the units file.
  virtual void WriteDescription(TklBaseStream& stream) const;
  // The unit's lines of the creation listing.
  virtual void WriteCreationSource(TklBaseStream& stream) const;

  double Factor() const { return factor_; }
  double PreOffset() const { return preOffset_; }
  double PostOffset() const { return postOffset_; }
  // The decimals as given: -1 when they are derived.
  int OwnDecimals() const { return decimals_; }
  TklMeasurement* Measurement() const { return measurement_; }

 private:
  friend class TklMeasurement;

  std::string name_;
  TklMeasurement* measurement_ = nullptr;
  double factor_;
  double preOffset_;
  double postOffset_;
  int decimals_;
};
