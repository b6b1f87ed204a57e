#pragma once
// A measurement: one kind of quantity ("Length", "Angle") with its units in
// creation order. Values of the quantity are held in the storage unit and
// shown in the display unit; both are units of the measurement.

#include "foundation/KelObject.h"
#include "foundation/KelUnit.h"

#include <memory>
#include <string>
#include <vector>

class TklMeasurement : public TklEventObject {
 public:
  // Decimals: how many decimals values show with in the base unit.
  TklMeasurement(std::string name, int decimals);
  TklMeasurement(const TklMeasurement&) = delete;
  TklMeasurement& operator=(const TklMeasurement&) = delete;
  ~TklMeasurement() override;

  virtual std::string Name() const;
  // The display unit; while none is set, the first storage unit, which from
  // then on is the display unit.
  virtual TklUnit* DisplayUnit();
  virtual void SetDisplayUnit(TklUnit* unit);
  // The first unit in creation order that is a storage unit; none if none is.
  virtual TklUnit* FirstStorageUnit() const;
  // The storage unit when one is set, else the first storage unit.
  virtual TklUnit* StorageUnit() const;
  virtual void SetStorageUnit(TklUnit* unit);
  virtual int UnitCount() const;
  virtual bool HasUnit(const TklUnit* unit) const;
  // 0-based; none outside the range.
  virtual TklUnit* Unit(int index) const;
  // Takes the unit over and makes this its measurement.
  virtual TklUnit* AddUnit(std::unique_ptr<TklUnit> unit);
  // -1 when absent.
  virtual int IndexOfUnit(const TklUnit* unit) const;
  // The first unit whose name equals the text exactly; none if absent.
  virtual TklUnit* UnitNamed(const std::string& name) const;
  // The value taken from the base unit through the from unit when one is
  // given, then into the to unit when one is given.
  virtual double Convert(const TklUnit* from, const TklUnit* to, double value) const;
  // The value in the display unit converted into the unit.
  virtual double DisplayToUnit(const TklUnit* unit, double value);
  // The measurement's block of the units file; nothing without units.
  virtual void WriteDescription(TklBaseStream& stream) const;
  // The measurement's block of the creation listing.
  virtual void WriteCreationSource(TklBaseStream& stream) const;
  // Derives the decimals of every unit against every other one; true.
  virtual bool CheckConversions() const;

  int Decimals() const { return decimals_; }
  // The display unit as set, without choosing one.
  TklUnit* ChosenDisplayUnit() const { return displayUnit_; }
  // The storage unit as set, without falling back to the first storage unit.
  TklUnit* ChosenStorageUnit() const { return storageUnit_; }

 private:
  std::string name_;
  int decimals_;
  std::vector<std::unique_ptr<TklUnit>> units_;
  TklUnit* displayUnit_ = nullptr;
  TklUnit* storageUnit_ = nullptr;
};
