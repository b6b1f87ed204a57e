#pragma once
// The colours of the user's desktop scheme, as controls paint themselves.

#include "drawing/KelColor.h"

class TklPlatformSystemColors {
 public:
  static TklColor ButtonFace();
  static TklColor WindowText();
  static TklColor Highlight();
  static TklColor HighlightText();
};
