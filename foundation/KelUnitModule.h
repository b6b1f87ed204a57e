#pragma once
// The program's unit system and the units every subsystem reaches for: the
// angle and length measurements, radians, millimetres and inches.

#include <memory>

class TklMeasurement;
class TklUnit;
class TklUnitSystem;

class TklUnits {
 public:
  // Module start-up: registers the texts, installs the built-in unit system
  // and creates the setting "Global_Length_Unit".
  static void Initialize();
  static void Finalize();

  // Makes the system the program's unit system: angles are held in radians
  // and shown in degrees, lengths held and shown in millimetres. A missing
  // angle or length unit is reported through the fatal-error hook; the
  // system is then not installed and the result is false.
  static bool Install(std::unique_ptr<TklUnitSystem> system);

  // None while no unit system is installed.
  static TklMeasurement* AngleMeasurement();
  static TklMeasurement* LengthMeasurement();
  static TklUnit* RadianUnit();
  static TklUnit* DegreeUnit();
  static TklUnit* MillimetreUnit();
  static TklUnit* InchUnit();
};
