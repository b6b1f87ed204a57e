#include "dxf/KelCTLCells.h"

TklCTLCells::TklCTLCells(double cellSize) : cellSize_(std::isfinite(cellSize) && cellSize > 0 ? cellSize : 1) {}

std::size_t TklCTLCells::Slot(const Key& key, std::size_t mask) {
  std::uint64_t h = static_cast<std::uint64_t>(key.X) * 0x9e3779b97f4a7c15ull;
  h ^= static_cast<std::uint64_t>(key.Y) * 0xc2b2ae3d27d4eb4full;
  h ^= static_cast<std::uint64_t>(key.Z) * 0x165667b19e3779f9ull;
  h ^= h >> 32;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 29;
  return static_cast<std::size_t>(h) & mask;
}
