#include "drawing/KelHLRCellGrid.h"

#include "foundation/KelAlignedMapping.h"

#include <cstddef>

namespace {

// The array may have this many cells per line and a few thousand more; lines
// spread more sparsely keep every cell in the map.
constexpr double kArrayCellsPerLine = 8;
constexpr double kArrayCellsAtLeast = 4096;

}  // namespace

void TklHLRCellGrid::Reset(double cell) {
  cell_ = cell;
  x0_ = y0_ = columns_ = rows_ = 0;
  cells_.clear();
  outside_.clear();
  store_.clear();
}

void TklHLRCellGrid::Plan(const std::vector<TklHLRViewBounds>& bounds, double room) {
  if (!bounds.empty()) Plan(bounds.data(), bounds.size(), sizeof(TklHLRViewBounds), room);
}

void TklHLRCellGrid::Plan(const TklHLRViewBounds* first, std::size_t count, std::size_t stride, double room) {
  if (count == 0) return;
  auto at = [&](std::size_t k) -> const TklHLRViewBounds& {
    return *reinterpret_cast<const TklHLRViewBounds*>(reinterpret_cast<const char*>(first) + k * stride);
  };
  TklHLRViewBounds all;
  for (std::size_t k = 0; k < count; ++k) {
    const TklHLRViewBounds& b = at(k);
    all.MinX = std::min(all.MinX, b.MinX);
    all.MinY = std::min(all.MinY, b.MinY);
    all.MaxX = std::max(all.MaxX, b.MaxX);
    all.MaxY = std::max(all.MaxY, b.MaxY);
  }
  if (!(std::isfinite(all.MinX) && std::isfinite(all.MinY) && std::isfinite(all.MaxX) && std::isfinite(all.MaxY))) {
    return;
  }
  // A cell of margin on each side takes the pieces rounded past the lines.
  const double columns = std::floor((all.MaxX + 1e-9) / cell_) - std::floor((all.MinX - 1e-9) / cell_) + 3;
  const double rows = std::floor((all.MaxY + 1e-9) / cell_) - std::floor((all.MinY - 1e-9) / cell_) + 3;
  if (!(columns * rows <= kArrayCellsPerLine * static_cast<double>(count) + kArrayCellsAtLeast)) return;
  const Range r = RangeOf(all);
  x0_ = r.X0 - 1;
  y0_ = r.Y0 - 1;
  columns_ = r.X1 - r.X0 + 3;
  rows_ = r.Y1 - r.Y0 + 3;
  cells_.resize(static_cast<std::size_t>(columns_ * rows_));
  std::vector<int> counts(cells_.size(), 0);
  for (std::size_t k = 0; k < count; ++k) {
    const Range c = RangeOf(at(k));
    for (std::int64_t x = c.X0; x <= c.X1; ++x) {
      // Bounds that are not numbers cover no cell of the array.
      for (std::int64_t y = c.Y0; y <= c.Y1; ++y) {
        if (InArray(x, y)) ++counts[ArrayIndex(x, y)];
      }
    }
  }
  std::size_t total = 0;
  for (std::size_t k = 0; k < cells_.size(); ++k) {
    if (counts[k] == 0) continue;
    const auto cellRoom = static_cast<std::uint32_t>(room * counts[k]) + 1;
    cells_[k] = {total, 0, cellRoom};
    total += cellRoom;
  }
  // Room for the cells that outgrow theirs as well.
  TklReserveInHugePages(store_, total + total / 4);
  store_.resize(total);
}

void TklHLRCellGrid::Grow(Cell& cell, int number) {
  // A cell is about a face wide, and a face of a box meets some ten lines
  // and their pieces.
  const std::uint32_t room = std::max<std::uint32_t>(16, 2 * cell.Room);
  const std::size_t start = store_.size();
  store_.resize(start + room);
  std::copy_n(store_.begin() + static_cast<std::ptrdiff_t>(cell.Start), cell.Size,
              store_.begin() + static_cast<std::ptrdiff_t>(start));
  cell.Start = start;
  cell.Room = room;
  store_[cell.Start + cell.Size++] = number;
}

void TklHLRCellGrid::Add(const TklHLRViewBounds& bounds, int number) {
  const Range r = RangeOf(bounds);
  // Nearly every line lies inside the array: its cells of a column are side
  // by side there, without asking for each whether it is inside.
  if (r.X0 <= r.X1 && r.Y0 <= r.Y1 && InArray(r.X0, r.Y0) && InArray(r.X1, r.Y1)) {
    for (std::int64_t x = r.X0; x <= r.X1; ++x) {
      Cell* column = &cells_[ArrayIndex(x, r.Y0)];
      for (std::int64_t y = 0; y <= r.Y1 - r.Y0; ++y) Append(column[y], number);
    }
    return;
  }
  for (std::int64_t x = r.X0; x <= r.X1; ++x) {
    for (std::int64_t y = r.Y0; y <= r.Y1; ++y) {
      Append(InArray(x, y) ? cells_[ArrayIndex(x, y)] : outside_[Key(x, y)], number);
    }
  }
}

std::size_t TklHLRCellGrid::CellCount() const {
  std::size_t count = outside_.size();
  for (const Cell& cell : cells_) count += cell.Size > 0 ? 1 : 0;
  return count;
}
