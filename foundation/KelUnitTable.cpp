// The built-in table of measurements and units.
//
// Every unit with an exact definition takes its factor from that definition
// (the international inch, foot, pound and gallon, the standard acceleration
// of gravity, the International Table Btu), so a value entered in inches is
// stored in millimetres without drift: 1 in is exactly 25.4 mm.

#include "foundation/KelUnitSystem.h"

#include <initializer_list>
#include <numbers>

namespace {

// Exact definitions, in SI units.
constexpr double kInch = 0.0254;                         // m
constexpr double kFoot = 0.3048;                         // m
constexpr double kMile = 1609.344;                       // m
constexpr double kPound = 0.45359237;                    // kg
constexpr double kGallon = 0.00454609;                   // m3, imperial gallon
constexpr double kGravity = 9.80665;                     // m/s2, standard
constexpr double kPoundForce = kPound * kGravity;        // N
constexpr double kFootPoundForce = kFoot * kPoundForce;  // J
constexpr double kBtu = 1055.05585262;                   // J, International Table
constexpr double kHorsepower = 550.0 * kFootPoundForce;  // W, mechanical
constexpr double kWaterMetre = 1000.0 * kGravity;        // Pa per metre of water, conventional
constexpr double kHour = 3600.0;                         // s

struct UnitRow {
  const char* Name;
  double Factor;
  double PreOffset = 0.0;
  double PostOffset = 0.0;
};

void AddRow(TklUnitSystem& system, const char* name, int decimals, std::initializer_list<UnitRow> units) {
  TklMeasurement* measurement = system.AddMeasurement(std::make_unique<TklMeasurement>(name, decimals));
  for (const UnitRow& unit : units)
    TklUnit::Create(*measurement, unit.Name, unit.Factor, unit.PreOffset, unit.PostOffset, -1);
}

}  // namespace

// Factors are how many of the unit make one of the measurement's first unit.
void TklUnitSystem::CreateBuiltInUnits() {
  AddRow(*this, "Angle", 4, {{"rad", 1.0}, {"deg", 180.0 / std::numbers::pi}});
  AddRow(*this, "Mass", 2, {{"kg", 1.0}, {"lb", 1.0 / kPound}});
  AddRow(*this, "Force", 2, {{"N", 1.0}, {"kN", 0.001}, {"lbf", 1.0 / kPoundForce}});
  AddRow(*this, "Pressure", 0,
         {{"N/m2", 1.0},
          {"N/mm2", 1e-06},
          {"kN/m2", 0.001},
          {"kN/mm2", 1e-09},
          {"Pa", 1.0},
          {"lbf/in2", kInch * kInch / kPoundForce},
          {"in-H2O", 1.0 / (kInch * kWaterMetre)},
          {"m-H2O", 1.0 / kWaterMetre},
          {"mm-H2O", 1000.0 / kWaterMetre},
          {"bar", 1e-05},
          {"mbar", 0.01}});
  AddRow(*this, "Length", 5, {{"m", 1.0}, {"mm", 1000.0}, {"cm", 100.0}, {"in", 1.0 / kInch}, {"ft", 1.0 / kFoot}});
  AddRow(*this, "Velocity", 3, {{"m/s", 1.0}, {"ft/s", 1.0 / kFoot}, {"mph", kHour / kMile}});
  AddRow(*this, "Area", 0,
         {{"m2", 1.0},
          {"mm2", 1e6},
          {"cm2", 1e4},
          {"km2", 1e-06},
          {"in2", 1.0 / (kInch * kInch)},
          {"ft2", 1.0 / (kFoot * kFoot)}});
  AddRow(*this, "Volume", 0,
         {{"m3", 1.0},
          {"mm3", 1e9},
          {"cm3", 1e6},
          {"in3", 1.0 / (kInch * kInch * kInch)},
          {"ft3", 1.0 / (kFoot * kFoot * kFoot)},
          {"litre", 1000.0},
          {"gal", 1.0 / kGallon}});
  AddRow(*this, "Power", 5,
         {{"kW", 1.0},
          {"MW", 0.001},
          {"W", 1000.0},
          {"ftlbf/s", 1000.0 / kFootPoundForce},
          {"h.p.", 1000.0 / kHorsepower},
          {"Btu/h", 1000.0 * kHour / kBtu}});
  AddRow(*this, "Energy", 5,
         {{"Nm", 1.0}, {"J", 1.0}, {"kJ", 0.001}, {"ftlbf", 1.0 / kFootPoundForce}, {"Btu", 1.0 / kBtu}});
  AddRow(*this, "Temperature", 2, {{"\u00B0C", 1.0}, {"K", 1.0, 273.15}, {"\u00B0F", 1.8, 0.0, 32.0}});
  AddRow(*this, "Mass_Flow_Rate", 3, {{"kg/s", 1.0}, {"lb/s", 1.0 / kPound}, {"lb/h", kHour / kPound}});
  AddRow(*this, "Volume_Flow_Rate", 6,
         {{"m3/s", 1.0},
          {"m3/h", kHour},
          {"ft3/s", 1.0 / (kFoot * kFoot * kFoot)},
          {"ft3/h", kHour / (kFoot * kFoot * kFoot)},
          {"gal/s", 1.0 / kGallon},
          {"gal/h", kHour / kGallon},
          {"litre/s", 1000.0},
          {"litre/h", 1000.0 * kHour}});
  AddRow(*this, "Density", 0,
         {{"kg/m3", 1.0},
          {"lb/ft3", kFoot * kFoot * kFoot / kPound},
          {"lb/gal", kGallon / kPound},
          {"lb/in3", kInch * kInch * kInch / kPound}});
}
