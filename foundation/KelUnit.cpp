#include "foundation/KelUnit.h"

#include "foundation/KelMeasurement.h"
#include "foundation/KelString.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Halves go to the even neighbour, whatever the floating-point rounding mode.
int RoundHalfEven(double value) {
  const double lower = std::floor(value);
  const double fraction = value - lower;
  double rounded = lower;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0)) rounded = lower + 1.0;
  // Decimals read from a file may be anything; keep the result an int.
  return static_cast<int>(std::clamp(rounded, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace

TklUnit::TklUnit(const std::string& name, double factor, double preOffset, double postOffset, int decimals)
    : name_(TrimSpaces(name)), factor_(factor), preOffset_(preOffset), postOffset_(postOffset), decimals_(decimals) {}

TklUnit* TklUnit::Create(TklMeasurement& measurement, const std::string& name, double factor, double preOffset,
                         double postOffset, int decimals) {
  return measurement.AddUnit(std::make_unique<TklUnit>(name, factor, preOffset, postOffset, decimals));
}

std::string TklUnit::Name() const { return name_; }

std::string TklUnit::MeasurementName() const { return measurement_ ? measurement_->Name() : std::string(); }

int TklUnit::Decimals() const {
  if (decimals_ >= 0) return decimals_;
  // A unit outside any measurement, or in a measurement without a storage
  // unit, has nothing to derive its decimals from: it takes the decimals of
  // the storage unit itself.
  if (!measurement_) return 0;
  const TklUnit* storage = measurement_->FirstStorageUnit();
  if (!storage) return measurement_->Decimals();
  return RoundedDecimalsFor(*storage, measurement_->Decimals());
}

TklUnit* TklUnit::StorageUnit() {
  if (IsStorageUnit()) return this;
  return measurement_ ? measurement_->FirstStorageUnit() : nullptr;
}

bool TklUnit::IsStorageUnit() const { return factor_ == 1.0 && preOffset_ == 0.0; }

double TklUnit::ToStorage(double value) const { return (value - postOffset_) / factor_ - preOffset_; }

double TklUnit::FromStorage(double value) const { return (value + preOffset_) * factor_ + postOffset_; }

double TklUnit::ConvertTo(const TklUnit& other, double value) const { return other.FromStorage(ToStorage(value)); }

double TklUnit::RatioTo(const TklUnit* other) const {
  if (!other) return 1.0;
  return FromStorage(other->ToStorage(1.0));
}

double TklUnit::DecimalsFor(const TklUnit& other, double decimals) const {
  const double ratio = other.factor_ / factor_;
  // A zero (or, for a unit of factor 0, undefined) ratio has no logarithm:
  // the decimals stay as they are.
  if (!std::isfinite(ratio) || std::fabs(ratio) < 1e-9) return std::round(decimals);
  const double derived = decimals + std::log10(std::fabs(ratio));
  return derived < 0.0 ? 0.0 : derived;
}

int TklUnit::RoundedDecimalsFor(const TklUnit& other, double decimals) const {
  return RoundHalfEven(DecimalsFor(other, decimals));
}
