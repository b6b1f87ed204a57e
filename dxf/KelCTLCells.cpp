#include "dxf/KelCTLCells.h"

TklCTLCells::TklCTLCells(double cellSize) : cellSize_(std::isfinite(cellSize) && cellSize > 0 ? cellSize : 1) {}

std::size_t TklCTLCells::KeyHash::operator()(const Key& k) const noexcept {
  const auto mix = [](std::uint64_t h, std::int64_t v) {
    h ^= static_cast<std::uint64_t>(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
  };
  return static_cast<std::size_t>(mix(mix(mix(0, k.X), k.Y), k.Z));
}

