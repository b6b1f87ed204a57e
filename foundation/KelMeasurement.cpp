/*
 * Keeps the units of one quantity and converts values between them by way of the storage unit. The
 * list owns the units, while the display and storage choices are plain pointers beside it that
 * fall back to the first storage unit when null.
 */
#include "foundation/KelMeasurement.h"

#include <algorithm>

TklMeasurement::TklMeasurement(std::string name, int decimals) : name_(std::move(name)), decimals_(decimals) {}

TklMeasurement::~TklMeasurement() = default;

std::string TklMeasurement::Name() const { return name_; }

TklUnit* TklMeasurement::DisplayUnit() {
  // A null result is not kept for good: the next call searches again and finds a storage unit
  // added since.
  if (!displayUnit_) displayUnit_ = FirstStorageUnit();
  return displayUnit_;
}

void TklMeasurement::SetDisplayUnit(TklUnit* unit) { displayUnit_ = unit; }

TklUnit* TklMeasurement::FirstStorageUnit() const {
  for (const auto& unit : units_)
    if (unit->IsStorageUnit()) return unit.get();
  return nullptr;
}

TklUnit* TklMeasurement::StorageUnit() const { return storageUnit_ ? storageUnit_ : FirstStorageUnit(); }

void TklMeasurement::SetStorageUnit(TklUnit* unit) { storageUnit_ = unit; }

int TklMeasurement::UnitCount() const { return static_cast<int>(units_.size()); }

bool TklMeasurement::HasUnit(const TklUnit* unit) const { return IndexOfUnit(unit) >= 0; }

TklUnit* TklMeasurement::Unit(int index) const {
  // Tested before the cast, which would turn -1 into a huge index.
  if (index < 0 || index >= UnitCount()) return nullptr;
  return units_[static_cast<std::size_t>(index)].get();
}

TklUnit* TklMeasurement::AddUnit(std::unique_ptr<TklUnit> unit) {
  // Set before the move, which leaves the parameter empty.
  unit->measurement_ = this;
  units_.push_back(std::move(unit));
  return units_.back().get();
}

int TklMeasurement::IndexOfUnit(const TklUnit* unit) const {
  const auto found =
      std::find_if(units_.begin(), units_.end(), [unit](const auto& held) { return held.get() == unit; });
  return found == units_.end() ? -1 : static_cast<int>(found - units_.begin());
}

TklUnit* TklMeasurement::UnitNamed(const std::string& name) const {
  for (const auto& unit : units_)
    if (unit->Name() == name) return unit.get();
  return nullptr;
}

double TklMeasurement::Convert(const TklUnit* from, const TklUnit* to, double value) const {
  if (from) value = from->ToStorage(value);
  if (to) value = to->FromStorage(value);
  return value;
}

// With no display unit to be found, the value counts as already in the storage unit.
double TklMeasurement::DisplayToUnit(const TklUnit* unit, double value) { return Convert(DisplayUnit(), unit, value); }

bool TklMeasurement::CheckConversions() const {
  // Each unit also meets itself, so 3 units make 9 calls.
  for (const auto& unit : units_)
    for (const auto& other : units_) unit->RoundedDecimalsFor(*other, decimals_);
  return true;
}
