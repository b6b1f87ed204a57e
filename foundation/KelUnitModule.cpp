#include "foundation/KelUnitModule.h"

#include "foundation/KelFatalError.h"
#include "foundation/KelUnitSystem.h"
#include "foundation/KelUnitsReader.h"

namespace {

struct UnitGlobals {
  std::unique_ptr<TklUnitSystem> System;
  TklMeasurement* Angle = nullptr;
  TklMeasurement* Length = nullptr;
  TklUnit* Radian = nullptr;
  TklUnit* Degree = nullptr;
  TklUnit* Millimetre = nullptr;
  TklUnit* Inch = nullptr;
};

UnitGlobals& Globals() {
  static UnitGlobals globals;
  return globals;
}

// The first missing one of the required measurements and units, in the order
// they are looked up; null when all are there.
const char* MissingUnitMessage(const TklUnitSystem& system, UnitGlobals& found) {
  found.Angle = system.MeasurementNamed("Angle");
  if (!found.Angle) return "Angle units not defined in file<SI_Units.uni>";
  found.Radian = found.Angle->UnitNamed("rad");
  if (!found.Radian) return "Radian angle units not defined in file<SI_Units.uni>";
  found.Degree = found.Angle->UnitNamed("deg");
  if (!found.Degree) return "Degree angle units not defined in file<SI_Units.uni>";
  found.Length = system.MeasurementNamed("Length");
  if (!found.Length) return "Length units not defined in file<SI_Units.uni>";
  found.Inch = found.Length->UnitNamed("in");
  if (!found.Inch) return "Inches length units not defined in file<SI_Units.uni>";
  found.Millimetre = found.Length->UnitNamed("mm");
  if (!found.Millimetre) return "mm length units not defined in file<SI_Units.uni>";
  return nullptr;
}

}  // namespace

void TklUnits::Initialize() {
  TklUnitsReader::RegisterTexts();
  Install(std::make_unique<TklUnitSystem>());
}

void TklUnits::Finalize() {
  TklUnitSystem::SetGlobal(nullptr);
  Globals() = UnitGlobals{};
}

bool TklUnits::Install(std::unique_ptr<TklUnitSystem> system) {
  UnitGlobals found;
  if (const char* message = MissingUnitMessage(*system, found)) {
    ReportFatalError(message);
    return false;
  }
  found.Angle->SetDisplayUnit(found.Degree);
  found.Angle->SetStorageUnit(found.Radian);
  found.Length->SetDisplayUnit(found.Millimetre);
  found.Length->SetStorageUnit(found.Millimetre);
  found.System = std::move(system);
  TklUnitSystem::SetGlobal(found.System.get());
  Globals() = std::move(found);
  return true;
}

TklMeasurement* TklUnits::AngleMeasurement() { return Globals().Angle; }
TklMeasurement* TklUnits::LengthMeasurement() { return Globals().Length; }
TklUnit* TklUnits::RadianUnit() { return Globals().Radian; }
TklUnit* TklUnits::DegreeUnit() { return Globals().Degree; }
TklUnit* TklUnits::MillimetreUnit() { return Globals().Millimetre; }
TklUnit* TklUnits::InchUnit() { return Globals().Inch; }
