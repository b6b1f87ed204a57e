/*
 * Holds pointers to six named global variables and reads them anew on each call, so a changed
 * setting counts from the next read. Register must run before the six factor getters are used, and
 * they must not be called after Forget, since they follow the pointers without a check.
 */
#include "drawing/KelViewSettings.h"

#include "foundation/KelGlobalVariables.h"

namespace {

struct ViewSettings {
  // These pointers are borrowed: nothing here frees the variables, and all six are null until
  // Register fills them.
  TklFloatGlobalVariable* ZoomDefaultFactor = nullptr;
  TklFloatGlobalVariable* ZoomWheelFactor = nullptr;
  TklFloatGlobalVariable* ZoomWheelAcceleration = nullptr;
  TklFloatGlobalVariable* ZoomMarginFactor = nullptr;
  TklFloatGlobalVariable* PanDefaultFactor = nullptr;
  TklFloatGlobalVariable* ArcBallFactor = nullptr;
};

ViewSettings& Settings() {
  static ViewSettings settings;
  return settings;
}

}  // namespace

void TklViewSettings::Register() {
  auto& settings = Settings();
  // The second argument is the value passed at creation; readers get the variable's current value
  // instead, which may differ.
  settings.ZoomDefaultFactor = TklFloatGlobalVariable::Create("Zoom Default Factor", 1.5);
  settings.ZoomWheelFactor = TklFloatGlobalVariable::Create("Zoom Wheel Factor", 1.3);
  settings.ZoomWheelAcceleration = TklFloatGlobalVariable::Create("Zoom Wheel Acceleration", 4);
  settings.ZoomMarginFactor = TklFloatGlobalVariable::Create("Zoom Margin Factor", 1.3);
  settings.PanDefaultFactor = TklFloatGlobalVariable::Create("Pan Default Factor", 0.1);
  settings.ArcBallFactor = TklFloatGlobalVariable::Create("Arc Ball Factor", 1.5);
}

// The settings manager frees the settings when the foundation stops.
void TklViewSettings::Forget() { Settings() = {}; }

double TklViewSettings::ZoomDefaultFactor() { return Settings().ZoomDefaultFactor->Value(); }

double TklViewSettings::ZoomWheelFactor() { return Settings().ZoomWheelFactor->Value(); }

double TklViewSettings::ZoomWheelAcceleration() { return Settings().ZoomWheelAcceleration->Value(); }

double TklViewSettings::ZoomMarginFactor() { return Settings().ZoomMarginFactor->Value(); }

double TklViewSettings::PanDefaultFactor() { return Settings().PanDefaultFactor->Value(); }

double TklViewSettings::ArcBallFactor() { return Settings().ArcBallFactor->Value(); }

// A constant that needs no registration: with the origin as near corner the box measures 1000 by
// 1400 by 500.
TqmPointRec TklViewSettings::HomeCorner() { return TqmPointRec().Make(1000, 1400, 500); }
