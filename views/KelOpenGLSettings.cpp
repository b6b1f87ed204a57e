/*
 * Creates the solid view's global variables and reads their values afresh on each call, so a
 * changed setting counts from the next read. The static methods share one function-local set of
 * borrowed pointers, filled by RegisterSettings and emptied by ForgetSettings. Outside that span
 * the value getters fall back to the defaults.
 */
#include "views/KelOpenGLSettings.h"

#include "drawing/KelColorGlobalVariable.h"
#include "foundation/KelGlobalVariables.h"

namespace {

constexpr TklColor kSolidYellow = MakeColor(255, 255, 0);
constexpr TklColor kSolidBlack = MakeColor(0, 0, 0);

struct TklOpenGLSettingsSet {
  TklColorGlobalVariable* Solid = nullptr;
  TklColorGlobalVariable* Background = nullptr;
  TklBooleanGlobalVariable* DisplaySolids = nullptr;
};

TklOpenGLSettingsSet& OpenGLSettingsSet() {
  static TklOpenGLSettingsSet settings;
  return settings;
}

}  // namespace

void TklOpenGLSettings::RegisterSettings() {
  OpenGLSettingsSet().Solid = TklColorGlobalVariable::Create(kSolidYellow, "OPENGL_SOLID_COLOR");
  OpenGLSettingsSet().Background = TklColorGlobalVariable::Create(kSolidBlack, "OPENGL_SOLID_BACKGROUND_COLOR");
  OpenGLSettingsSet().DisplaySolids = TklBooleanGlobalVariable::Create(true, "Display Solids");
}

// The settings manager frees the settings when the foundation stops.
void TklOpenGLSettings::ForgetSettings() { OpenGLSettingsSet() = {}; }

TklColor TklOpenGLSettings::SolidColor() {
  return OpenGLSettingsSet().Solid ? OpenGLSettingsSet().Solid->Value() : kSolidYellow;
}

TklColor TklOpenGLSettings::BackgroundColor() {
  return OpenGLSettingsSet().Background ? OpenGLSettingsSet().Background->Value() : kSolidBlack;
}

bool TklOpenGLSettings::DisplaySolids() {
  // A setting that is not registered counts as true, the same default that RegisterSettings gives
  // it.
  return !OpenGLSettingsSet().DisplaySolids || OpenGLSettingsSet().DisplaySolids->Value();
}

// Null while unregistered, unlike the getters above, so callers must test it.
TklColorGlobalVariable* TklOpenGLSettings::BackgroundColorSetting() { return OpenGLSettingsSet().Background; }
