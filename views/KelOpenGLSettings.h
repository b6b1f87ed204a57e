#pragma once
// The settings of the solid view: the colour of its faces
// ("OPENGL_SOLID_COLOR", yellow), its background
// ("OPENGL_SOLID_BACKGROUND_COLOR", black) and whether design windows get a
// "Solid" page at all ("Display Solids", true). Qt-free.

#include "drawing/KelColor.h"

class TklBooleanGlobalVariable;
class TklColorGlobalVariable;

class TklOpenGLSettings {
 public:
  static void RegisterSettings();
  static void ForgetSettings();

  // The defaults while the settings are not registered.
  static TklColor SolidColor();
  static TklColor BackgroundColor();
  static bool DisplaySolids();
  static TklColorGlobalVariable* BackgroundColorSetting();
};
