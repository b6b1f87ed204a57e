#include "special/KelCTLSpatialHash.h"

#include <cmath>

namespace {

// Far enough out that no cell of a real drawing comes near, and far from
// the ends of the integer range.
constexpr double kOutermostCell = 4.0e18;

}  // namespace

TklCTLSpatialHash::TklCTLSpatialHash(double cellSize)
    : cellSize_(std::isfinite(cellSize) && cellSize > 0 ? cellSize : 1) {}

std::size_t TklCTLSpatialHash::KeyHash::operator()(const Key& k) const noexcept {
  const auto mix = [](std::uint64_t h, std::int64_t v) {
    h ^= static_cast<std::uint64_t>(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
  };
  return static_cast<std::size_t>(mix(mix(mix(0, k.X), k.Y), k.Z));
}

std::int64_t TklCTLSpatialHash::CellIndex(double v) const {
  const double cell = std::floor(v / cellSize_);
  if (!(cell > -kOutermostCell)) return static_cast<std::int64_t>(-kOutermostCell);
  if (!(cell < kOutermostCell)) return static_cast<std::int64_t>(kOutermostCell);
  return static_cast<std::int64_t>(cell);
}

void TklCTLSpatialHash::Insert(const Key& key, std::int32_t id) {
  std::vector<std::int32_t>& ids = cells_[key];
  // The pieces of one segment meet in shared cells: list the id once.
  if (ids.empty() || ids.back() != id) ids.push_back(id);
}

void TklCTLSpatialHash::InsertPoint(const TqmPointRec& point, double margin, std::int32_t id) {
  ForEachCellOfBox(point, point, margin, [&](const Key& key) { Insert(key, id); });
}

void TklCTLSpatialHash::InsertSegment(const TqmLineRec& line, double margin, std::int32_t id) {
  ForEachCellOfSegment(line, margin, [&](const Key& key) { Insert(key, id); });
}
