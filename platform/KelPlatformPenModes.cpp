#include "platform/KelPlatformPenModes.h"

#include <array>

QPainter::CompositionMode TklPlatformPenModes::Composition(TklPenMode mode) {
  // In pen-mode order; P is the pen, D what is on the device.
  static constexpr std::array<QPainter::CompositionMode, 16> kModes{{
      QPainter::RasterOp_ClearDestination,          // 0 black
      QPainter::RasterOp_SetDestination,            // 1 white
      QPainter::CompositionMode_Destination,        // 2 no operation
      QPainter::RasterOp_NotDestination,            // 3 invert: ~D
      QPainter::CompositionMode_Source,             // 4 copy: P
      QPainter::RasterOp_NotSource,                 // 5 ~P
      QPainter::RasterOp_SourceOrNotDestination,    // 6 P | ~D
      QPainter::RasterOp_SourceAndNotDestination,   // 7 P & ~D
      QPainter::RasterOp_NotSourceOrDestination,    // 8 ~P | D
      QPainter::RasterOp_NotSourceAndDestination,   // 9 ~P & D
      QPainter::RasterOp_SourceOrDestination,       // 10 P | D
      QPainter::RasterOp_NotSourceAndNotDestination,  // 11 ~(P | D)
      QPainter::RasterOp_SourceAndDestination,      // 12 P & D
      QPainter::RasterOp_NotSourceOrNotDestination,   // 13 ~(P & D)
      QPainter::RasterOp_SourceXorDestination,      // 14 P ^ D
      QPainter::RasterOp_NotSourceXorDestination,   // 15 ~(P ^ D)
  }};
  const auto index = static_cast<std::size_t>(mode);
  return index < kModes.size() ? kModes[index] : QPainter::CompositionMode_Source;
}
