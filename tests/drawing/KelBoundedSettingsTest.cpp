/*
 * Passes two drawing settings to the shared bounds check, with upper limits taken from the drawing
 * classes' constants rather than repeated here.
 */
#include "common/BoundedSettings.h"
#include "drawing/KelCADStream.h"
#include "drawing/KelProperty.h"

#include <gtest/gtest.h>

namespace {

TEST(KelBoundedDrawingSettings, CircleSegmentsAndDisplayDecimalsKeepToTheirRanges) {
  ExpectBoundedSettings({{"Circle Segments", 36, TklCADStream::MinCircleSegments, TklCADStream::MaxCircleSegments},
                         {"Display Decimals", 2, 0, TklProperty::kMaxDisplayDecimals}});
}

}  // namespace
