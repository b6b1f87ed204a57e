#pragma once
// The program's unit system and the units every subsystem reaches for: the
// angle and length measurements, radians, degrees, millimetres and inches,
// and the setting "Global_Length_Unit" that chooses the length unit.

class TklMeasurement;
class TklUnit;
class TklUnitSystem;
class TklUnitGlobalVariable;

class TklUnits {
 public:
  // Module start-up: registers the texts, installs the built-in unit system
  // (angles held in radians and shown in degrees, lengths held and shown in
  // millimetres) and creates the setting "Global_Length_Unit".
  static void Initialize();
  static void Finalize();

  // Whether the system has the angle and length units the program needs; the
  // first missing one is reported through the fatal-error hook.
  static bool CheckRequiredUnits(const TklUnitSystem& system);

  // None while the module is not started.
  static TklMeasurement* AngleMeasurement();
  static TklMeasurement* LengthMeasurement();
  static TklUnit* RadianUnit();
  static TklUnit* DegreeUnit();
  static TklUnit* MillimetreUnit();
  static TklUnit* InchUnit();
  static TklUnitGlobalVariable* GlobalLengthUnit();
  // How many of the current length unit ("Global_Length_Unit") make one of
  // the given unit (TklUnit::RatioTo): the factor that turns lengths given
  // in that unit into the user's. 1 while the module is not started or
  // without a unit.
  static double LengthPer(const TklUnit* unit);
  // LengthPer millimetre: every default given in millimetres goes through it.
  static double LengthPerMillimetre() { return LengthPer(MillimetreUnit()); }
};
