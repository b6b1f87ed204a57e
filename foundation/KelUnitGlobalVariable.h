#pragma once
// A setting that chooses the unit of a measurement: its value is the
// measurement's storage unit, and setting it makes the unit both the unit
// values are held in and the unit they are shown in. Its settings-file text
// is the unit's name.

#include "foundation/KelGlobals.h"

#include <string>

class TklMeasurement;
class TklUnit;

class TklUnitGlobalVariable : public TklGlobalVariable {
 public:
  // Registered with the manager, the global one when none is given, which
  // owns it.
  static TklUnitGlobalVariable* Create(TklMeasurement* measurement, TklUnit* defaultUnit, std::string name,
                                       TklGlobalVariableManager* manager = nullptr);

  // The measurement's storage unit; none once the measurement is gone.
  TklUnit* Value();
  // A unit of the measurement becomes its storage unit and then its display
  // unit; the value-changed signal fires, and the manager is marked modified
  // when the unit differs from the old one. A unit of another measurement, or
  // none, is refused.
  void SetValue(TklUnit* unit);
  TklUnit* DefaultUnit() const { return default_; }
  TklMeasurement* Measurement() const { return measurement_; }

  std::string ValueText() override;
  // Sets the unit of that name. Other text changes nothing; during a load
  // it is noted as a load problem.
  void SetValueText(const std::string& text) override;
  void ResetToDefault() override;
  void StoreAsDefault() override;
  void WriteNameTo(TklBaseStream& stream) override;

  // Lets go of the measurement before it is freed. The setting keeps the
  // name of its unit, so the configuration saved at the end of the run still
  // holds it, and takes no more values.
  void ForgetMeasurement();

 private:
  TklUnitGlobalVariable(TklMeasurement* measurement, TklUnit* defaultUnit, std::string name,
                        TklGlobalVariableManager* manager);

  TklMeasurement* measurement_;
  TklUnit* default_;
  std::string keptUnitName_;
};
