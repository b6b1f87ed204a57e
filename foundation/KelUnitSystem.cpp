/*
 * Owns a list of measurements and finds them, and their units, by name, index or address. Searches
 * run in the order of adding, so the first match wins. The global system is only a pointer to one
 * of these objects; whoever installs it keeps the ownership.
 */
#include "foundation/KelUnitSystem.h"

#include "foundation/KelUnitsReader.h"

#include <algorithm>

namespace {

TklUnitSystem* globalSystem = nullptr;

}  // namespace

TklUnitSystem::TklUnitSystem(Contents contents) {
  if (contents == Contents::BuiltInUnits) CreateBuiltInUnits();
}

TklUnitSystem::~TklUnitSystem() {
  // Only the installed system clears the pointer, so destroying a temporary one leaves the global
  // system in place.
  if (globalSystem == this) globalSystem = nullptr;
}

int TklUnitSystem::MeasurementCount() const { return static_cast<int>(measurements_.size()); }

TklMeasurement* TklUnitSystem::Measurement(int index) const {
  if (index < 0 || index >= MeasurementCount()) return nullptr;
  return measurements_[static_cast<std::size_t>(index)].get();
}

TklMeasurement* TklUnitSystem::AddMeasurement(std::unique_ptr<TklMeasurement> measurement) {
  measurements_.push_back(std::move(measurement));
  // The vector holds pointers, so this address stays valid when the list grows.
  return measurements_.back().get();
}

TklUnit* TklUnitSystem::FindUnit(const std::string& text) const {
  if (text.empty()) return nullptr;
  const std::size_t colon = text.find(':');
  if (colon != std::string::npos) {
    // Splits at the first colon: "Length:mm" has it at 6, giving measurement "Length" and unit
    // "mm". A text such as ":mm" names no measurement and finds nothing.
    if (colon == 0) return nullptr;
    const TklMeasurement* measurement = MeasurementNamed(text.substr(0, colon));
    return measurement ? measurement->UnitNamed(text.substr(colon + 1)) : nullptr;
  }
  // Without a colon, a unit name shared by two measurements yields the one added earlier.
  for (const auto& measurement : measurements_)
    if (TklUnit* unit = measurement->UnitNamed(text)) return unit;
  return nullptr;
}

TklMeasurement* TklUnitSystem::MeasurementNamed(const std::string& name) const {
  for (const auto& measurement : measurements_)
    if (measurement->Name() == name) return measurement.get();
  return nullptr;
}

int TklUnitSystem::IndexOfMeasurement(const TklMeasurement* measurement) const {
  const auto found = std::find_if(measurements_.begin(), measurements_.end(),
                                  [measurement](const auto& held) { return held.get() == measurement; });
  return found == measurements_.end() ? -1 : static_cast<int>(found - measurements_.begin());
}

bool TklUnitSystem::CheckAll() const {
  for (const auto& measurement : measurements_) measurement->CheckConversions();
  return true;
}

TklResult<> TklUnitSystem::LoadFromFile(const std::string& fileName) {
  TklUnitsReader reader(*this, fileName);
  if (!reader.Run()) return reader.Failure();
  return {};
}

TklUnitSystem* TklUnitSystem::Global() { return globalSystem; }

void TklUnitSystem::SetGlobal(TklUnitSystem* system) { globalSystem = system; }
