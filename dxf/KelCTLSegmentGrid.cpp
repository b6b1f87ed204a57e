#include "dxf/KelCTLSegmentGrid.h"

#include "foundation/KelAlignedMapping.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// The float at or below the value, and at or above it: a box in floats so
// rounded holds the box in doubles. The value is moved out by four times
// the floats' rounding (and by the smallest normal float, for values near
// 0) before it is rounded to the nearest float. A value beyond the floats'
// range goes to the largest float or to infinity; a NaN stays NaN, which
// meets all, as it does in doubles.
constexpr double kFloatRounding = 0x1p-22;
constexpr double kTinyFloat = 0x1p-126;

float Down(double v) {
  if (v > FLT_MAX) return FLT_MAX;
  if (v < -FLT_MAX) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(std::max(v - std::fabs(v) * kFloatRounding - kTinyFloat, -static_cast<double>(FLT_MAX)));
}

float Up(double v) {
  if (v < -FLT_MAX) return -FLT_MAX;
  if (v > FLT_MAX) return std::numeric_limits<float>::infinity();
  return static_cast<float>(std::min(v + std::fabs(v) * kFloatRounding + kTinyFloat, static_cast<double>(FLT_MAX)));
}

}  // namespace

TklCTLSegmentGrid::Box TklCTLSegmentGrid::Reached(const Box& box, double margin) {
  constexpr double kRelative = 1e-12;
  double largest = 0;
  for (double v : {box.Low.X, box.Low.Y, box.Low.Z, box.High.X, box.High.Y, box.High.Z}) {
    largest = std::max(largest, std::abs(v));
  }
  const double r = margin + kRelative * largest;
  return {TqmPointRec{}.Make(box.Low.X - r, box.Low.Y - r, box.Low.Z - r),
          TqmPointRec{}.Make(box.High.X + r, box.High.Y + r, box.High.Z + r)};
}

TklCTLSegmentGrid::FloatBox TklCTLSegmentGrid::Widened(const Box& box) {
  return FloatBox{{Down(box.Low.X), Down(box.Low.Y), Down(box.Low.Z)},
                  {Up(box.High.X), Up(box.High.Y), Up(box.High.Z)}};
}

TklCTLSegmentGrid::TklCTLSegmentGrid(double cellSize, const Box& bounds, std::size_t lines)
    : TklCTLCells(cellSize) {
  const Key low{CellIndex(bounds.Low.X), CellIndex(bounds.Low.Y), CellIndex(bounds.Low.Z)};
  const Key high{CellIndex(bounds.High.X), CellIndex(bounds.High.Y), CellIndex(bounds.High.Z)};
  // Counted in doubles: far-out cells would overflow the integers.
  const double x = static_cast<double>(high.X) - static_cast<double>(low.X) + 1;
  const double y = static_cast<double>(high.Y) - static_cast<double>(low.Y) + 1;
  const double z = static_cast<double>(high.Z) - static_cast<double>(low.Z) + 1;
  // An array of a few cells a line costs less than the table would.
  constexpr double kCellsPerLine = 4, kFewCells = 4096;
  if (!(x >= 1 && y >= 1 && z >= 1 && x * y * z <= kCellsPerLine * static_cast<double>(lines) + kFewCells)) return;
  origin_ = low;
  across_[0] = static_cast<std::int64_t>(x);
  across_[1] = static_cast<std::int64_t>(y);
  across_[2] = static_cast<std::int64_t>(z);
  const auto cells = static_cast<std::size_t>(x * y * z);
  // The grid of a large drawing is filled in huge pages: it is all new
  // memory, and a fault every 4 KiB of it costs more than the filling.
  start_.reserve(cells + 1);
  start_.assign(cells + 1, 0);
  lastAdded_.reserve(cells);
  lastAdded_.assign(cells, -1);
  added_.reserve(lines);
  addedCellStart_.reserve(lines + 1);
  // A line of a length up to the cell's meets a few cells, twice as many
  // where it runs along a border between them (a drawing's lines at height 0
  // lie on one).
  addedCells_.reserve(8 * lines);
}

std::int32_t TklCTLSegmentGrid::Find(const Key& key) const {
  return across_[0] > 0 ? Place(key) : cells_.Find(key);
}

std::int32_t TklCTLSegmentGrid::FindOrAdd(const Key& key) {
  if (across_[0] > 0) return Place(key);
  bool added = false;
  const std::int32_t cell = cells_.FindOrAdd(key, added);
  if (added) {
    start_.push_back(0);
    lastAdded_.push_back(-1);
  }
  return cell;
}

std::size_t TklCTLSegmentGrid::Add(const TqmLineRec& segment, double margin, std::int32_t id, const Box& box) {
  if (start_.empty()) start_.push_back(0);
  if (addedCellStart_.empty()) addedCellStart_.push_back(0);
  // Widened by its reach, so a point near the line finds it too.
  added_.push_back({Widened(Reached(box, 0)), id, false});
  const auto line = static_cast<std::int32_t>(added_.size() - 1);
  // The pieces of a segment meet in shared cells: it counts once in each.
  // Written whether new or not, and kept only when new, so the test takes
  // no branch: which pieces share cells follows no pattern.
  std::size_t used = addedCellStart_.back();
  const auto count = [&](std::int32_t cell) {
    // Twice what is used, within the room reserved while it lasts.
    if (used == addedCells_.size()) {
      const std::size_t more = 2 * used + 64;
      addedCells_.resize(addedCells_.capacity() > used ? std::min(addedCells_.capacity(), more) : more);
    }
    std::int32_t& last = lastAdded_[static_cast<std::size_t>(cell)];
    const bool fresh = last != line;
    last = line;
    addedCells_[used] = cell;
    used += fresh;
    start_[static_cast<std::size_t>(cell) + 1] += fresh;
  };
  if (across_[0] > 0) {
    // The cells of each piece's box by their places: the keys of a box,
    // each drawn to the array as Place does, are the places between those
    // of its corners.
    const auto clamped = [&](double v, std::int64_t from, std::int64_t size) {
      return std::clamp(CellIndex(v) - from, std::int64_t{0}, size - 1);
    };
    ForEachPieceOfSegment(segment, [&](const TqmPointRec& a, const TqmPointRec& b) {
      const std::int64_t x0 = clamped(std::min(a.X, b.X) - margin, origin_.X, across_[0]);
      const std::int64_t x1 = clamped(std::max(a.X, b.X) + margin, origin_.X, across_[0]);
      const std::int64_t y0 = clamped(std::min(a.Y, b.Y) - margin, origin_.Y, across_[1]);
      const std::int64_t y1 = clamped(std::max(a.Y, b.Y) + margin, origin_.Y, across_[1]);
      const std::int64_t z0 = clamped(std::min(a.Z, b.Z) - margin, origin_.Z, across_[2]);
      const std::int64_t z1 = clamped(std::max(a.Z, b.Z) + margin, origin_.Z, across_[2]);
      for (std::int64_t z = z0; z <= z1; ++z) {
        for (std::int64_t y = y0; y <= y1; ++y) {
          const std::int64_t row = across_[0] * (y + across_[1] * z);
          for (std::int64_t x = x0; x <= x1; ++x) count(static_cast<std::int32_t>(row + x));
        }
      }
    });
  } else {
    ForEachCellOfSegment(segment, margin, [&](const Key& key) { count(FindOrAdd(key)); });
  }
  addedCellStart_.push_back(static_cast<std::uint32_t>(used));
  added_.back().Spread = used - addedCellStart_[addedCellStart_.size() - 2] > kFewCells;
  anySpread_ = anySpread_ || added_.back().Spread;
  return added_.size() - 1;
}

void TklCTLSegmentGrid::Freeze() {
  if (start_.empty()) start_.push_back(0);
  for (std::size_t cell = 1; cell < start_.size(); ++cell) start_[cell] += start_[cell - 1];
  entries_.reserve(start_.back());
  entries_.resize(start_.back());
  // Each cell's start moves on as the cell fills, to the next cell's start,
  // and is moved back after: no copy of the starts as large as the grid.
  for (std::size_t line = 0; line < added_.size(); ++line) {
    for (std::size_t k = addedCellStart_[line]; k < addedCellStart_[line + 1]; ++k) {
      entries_[start_[static_cast<std::size_t>(addedCells_[k])]++] = added_[line];
    }
  }
  for (std::size_t cell = start_.size() - 1; cell > 0; --cell) start_[cell] = start_[cell - 1];
  start_[0] = 0;
  addedCells_.resize(addedCellStart_.empty() ? 0 : addedCellStart_.back());
  for (std::size_t cell = 0; cell + 1 < start_.size(); ++cell) {
    mostInACell_ = std::max<std::size_t>(mostInACell_, start_[cell + 1] - start_[cell]);
  }
  added_ = {};
  lastAdded_ = {};
}

std::size_t TklCTLSegmentGrid::MostPairsInCells(std::size_t most) const {
  std::size_t pairs = 0;
  for (std::size_t cell = 0; cell + 1 < start_.size(); ++cell) {
    const std::size_t count = start_[cell + 1] - start_[cell];
    if (count >= 2 && count <= most) pairs += count * (count - 1) / 2;
  }
  return pairs;
}

void TklCTLSegmentGrid::CollectInCell(std::size_t cell, std::int32_t lowest, const FloatBox& box, bool spreadOnly,
                                      std::vector<std::int32_t>& ids, TklCTLTable<std::int32_t>* seenBy) const {
  const Entry* begin = entries_.data() + start_[cell];
  const Entry* end = entries_.data() + start_[cell + 1];
  // Ascending ids: those above the lowest are the last.
  for (const Entry* e = end; e != begin && (--e)->Id > lowest;) {
    if (Apart(e->Box, box) || (spreadOnly && !e->Spread)) continue;
    if (seenBy) {
      std::int32_t& seen = (*seenBy)[static_cast<std::size_t>(e->Id)];
      if (seen == lowest) continue;
      seen = lowest;
    }
    ids.push_back(e->Id);
  }
}

void TklCTLSegmentGrid::CollectLeftToTheWalk(std::size_t place, std::int32_t id, std::size_t most, const Box& box,
                                             TklCTLTable<std::int32_t>& seenBy, std::vector<std::int32_t>& ids) const {
  const std::size_t first = addedCellStart_[place], last = addedCellStart_[place + 1];
  const bool spread = last - first > kFewCells;
  // Nothing is left where no cell is crowded and the line is not spread.
  if (!spread && mostInACell_ <= most) return;
  const FloatBox b = Widened(box);
  for (std::size_t k = first; k < last; ++k) {
    const auto cell = static_cast<std::size_t>(addedCells_[k]);
    const bool crowded = start_[cell + 1] - start_[cell] > most;
    if (crowded || spread) CollectInCell(cell, id, b, !crowded, ids, &seenBy);
  }
}

void TklCTLSegmentGrid::CollectNearPoint(const TqmPointRec& point, double margin, const Box& box,
                                         std::vector<std::int32_t>& ids) const {
  const FloatBox b = Widened(box);
  ForEachCellOfBox(point, point, margin, [&](const Key& key) {
    const std::int32_t cell = Find(key);
    if (cell >= 0) CollectInCell(static_cast<std::size_t>(cell), -1, b, false, ids);
  });
}

void TklCTLSegmentGrid::CollectMeeting(const TqmLineRec& line, double margin, std::int32_t lowest, const Box& box,
                                       std::vector<std::int32_t>& ids) const {
  const FloatBox b = Widened(box);
  ForEachCellOfSegment(line, margin, [&](const Key& key) {
    const std::int32_t cell = Find(key);
    if (cell >= 0) CollectInCell(static_cast<std::size_t>(cell), lowest, b, false, ids);
  });
}
