/*
 * Builds the program's unit system, looks up the angle and length units others ask for, and holds
 * them until shut-down. Initialize gathers everything in a local set and moves it into the shared
 * one only when every required unit was found. Finalize undoes this in order: the setting lets go,
 * the global pointer is cleared, then the system is freed.
 */
#include "foundation/KelUnitModule.h"

#include "foundation/KelFatalError.h"
#include "foundation/KelUnit.h"
#include "foundation/KelUnitGlobalVariable.h"
#include "foundation/KelUnitSystem.h"
#include "foundation/KelUnitsReader.h"

#include <memory>

namespace {

// System owns the measurements and, through them, the units; the other measurement and unit
// pointers lead into it and are valid only as long as it lives.
struct UnitGlobals {
  std::unique_ptr<TklUnitSystem> System;
  TklMeasurement* Angle = nullptr;
  TklMeasurement* Length = nullptr;
  TklUnit* Radian = nullptr;
  TklUnit* Degree = nullptr;
  TklUnit* Millimetre = nullptr;
  TklUnit* Inch = nullptr;
  // Owned by the settings manager.
  TklUnitGlobalVariable* LengthSetting = nullptr;
};

UnitGlobals& Globals() {
  static UnitGlobals globals;
  return globals;
}

// Looks the required measurements and units up in order; the message of the
// first missing one, or null when all are there.
const char* FindRequiredUnits(const TklUnitSystem& system, UnitGlobals& found) {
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
  UnitGlobals found;
  found.System = std::make_unique<TklUnitSystem>();
  if (const char* message = FindRequiredUnits(*found.System, found)) {
    ReportFatalError(message);
    // The local system is freed on return, and the shared set, the global system and the settings
    // stay as they were.
    return;
  }
  found.Angle->SetDisplayUnit(found.Degree);
  found.Angle->SetStorageUnit(found.Radian);
  found.Length->SetDisplayUnit(found.Millimetre);
  found.Length->SetStorageUnit(found.Millimetre);
  // The pointer stays good after the move below, which hands over ownership without relocating the
  // system itself.
  TklUnitSystem::SetGlobal(found.System.get());
  found.LengthSetting = TklUnitGlobalVariable::Create(found.Length, found.Millimetre, "Global_Length_Unit");
  Globals() = std::move(found);
}

void TklUnits::Finalize() {
  // The setting outlives the units: the configuration is saved after this
  // module has stopped.
  if (Globals().LengthSetting) Globals().LengthSetting->ForgetMeasurement();
  TklUnitSystem::SetGlobal(nullptr);
  // Frees the system and sets every pointer to null in one step, so the accessors return null from
  // here on.
  Globals() = UnitGlobals{};
}

bool TklUnits::CheckRequiredUnits(const TklUnitSystem& system) {
  // A scratch set: checking another system leaves the installed units untouched.
  UnitGlobals found;
  const char* message = FindRequiredUnits(system, found);
  if (message) ReportFatalError(message);
  return message == nullptr;
}

TklMeasurement* TklUnits::AngleMeasurement() { return Globals().Angle; }
TklMeasurement* TklUnits::LengthMeasurement() { return Globals().Length; }
TklUnit* TklUnits::RadianUnit() { return Globals().Radian; }
TklUnit* TklUnits::DegreeUnit() { return Globals().Degree; }
TklUnit* TklUnits::MillimetreUnit() { return Globals().Millimetre; }
TklUnit* TklUnits::InchUnit() { return Globals().Inch; }
TklUnitGlobalVariable* TklUnits::GlobalLengthUnit() { return Globals().LengthSetting; }

double TklUnits::LengthPer(const TklUnit* unit) {
  TklUnitGlobalVariable* setting = GlobalLengthUnit();
  TklUnit* current = setting ? setting->Value() : nullptr;
  // With a current unit of factor 1000 and a given unit of factor 100, both without offsets, 1
  // becomes 1 / 100 = 0.01 in the base unit and 0.01 x 1000 = 10 in the current one.
  return current && unit ? current->RatioTo(unit) : 1.0;
}
