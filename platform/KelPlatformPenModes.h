#pragma once
// The sixteen raster pen modes as Qt composition modes. Internal.

#include "drawing/KelCanvasTypes.h"

#include <QPainter>

class TklPlatformPenModes {
 public:
  static QPainter::CompositionMode Composition(TklPenMode mode);
};
