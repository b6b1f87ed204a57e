#pragma once
// The cubic cells of the centre-line graph's grids: which cells a point or
// a segment, widened by a margin, overlaps. A segment is taken as pieces no
// longer than a cell, each widened by the margin, so two segments that come
// within the margin of each other share a cell whatever the cell borders
// between them; a point likewise.

#include "foundation/KelLine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

class TklCTLCells {
 public:
  explicit TklCTLCells(double cellSize = 1);

  double CellSize() const { return cellSize_; }

 protected:
  struct Key {
    std::int64_t X, Y, Z;
    bool operator==(const Key&) const = default;
  };
  // A key's slot in an open-addressed table of the size mask + 1 (a power
  // of two). Neighbouring cells differ in their low bits only: each
  // coordinate is spread over the whole word, and the high bits folded
  // down, so the table's probes stay short.
  static std::size_t Slot(const Key& key, std::size_t mask);

  // Cells numbered in the order they were first met, found through an
  // open-addressed table of Slot places (a power of two, at most half full).
  class CellTable {
   public:
    explicit CellTable(std::size_t firstSize) : firstSize_(firstSize) {}
    bool IsEmpty() const { return keys_.empty(); }
    void Clear() {
      keys_.clear();
      table_.clear();
    }
    // The cell's number; -1 for none.
    std::int32_t Find(const Key& key) const;
    // The cell's number; a cell met for the first time takes the next
    // number and sets added.
    std::int32_t FindOrAdd(const Key& key, bool& added);

   private:
    void Rehash(std::size_t size);

    std::size_t firstSize_;
    std::vector<Key> keys_;
    // Numbers of cells by Slot, -1 where empty.
    std::vector<std::int32_t> table_;
  };

  // The cell of a coordinate; far-out and non-finite values fall into the
  // outermost cells, so the grid stays correct, only slower there.
  std::int64_t CellIndex(double v) const {
    // Far enough out that no cell of a real drawing comes near, and far
    // from the ends of the integer range.
    constexpr double kOutermostCell = 4.0e18;
    // The cells' borders lie off the round numbers a drawing's coordinates
    // and lengths mostly are (a cell is as long as the lines): a line at
    // height 0, or ending at a multiple of the cell, would otherwise meet
    // the cells on both sides of a border, within the margin. Any shift
    // finds the same contacts, as the cell of a coordinate still grows with it.
    constexpr double kBorderShift = 0.381966;
    const double cell = std::floor(v / cellSize_ + kBorderShift);
    if (!(cell > -kOutermostCell)) return static_cast<std::int64_t>(-kOutermostCell);
    if (!(cell < kOutermostCell)) return static_cast<std::int64_t>(kOutermostCell);
    return static_cast<std::int64_t>(cell);
  }
  template <class Body>
  void ForEachCellOfBox(const TqmPointRec& a, const TqmPointRec& b, double margin, Body&& body) const;
  template <class Body>
  void ForEachCellOfSegment(const TqmLineRec& line, double margin, Body&& body) const;
  // The pieces of ForEachCellOfSegment, each as its two ends.
  template <class Body>
  void ForEachPieceOfSegment(const TqmLineRec& line, Body&& body) const;

 private:
  double cellSize_;
};

template <class Body>
void TklCTLCells::ForEachCellOfBox(const TqmPointRec& a, const TqmPointRec& b, double margin, Body&& body) const {
  const auto lo = [&](double p, double q) { return CellIndex(std::min(p, q) - margin); };
  const auto hi = [&](double p, double q) { return CellIndex(std::max(p, q) + margin); };
  const std::int64_t x1 = hi(a.X, b.X), y1 = hi(a.Y, b.Y), z1 = hi(a.Z, b.Z);
  for (std::int64_t x = lo(a.X, b.X); x <= x1; ++x) {
    for (std::int64_t y = lo(a.Y, b.Y); y <= y1; ++y) {
      for (std::int64_t z = lo(a.Z, b.Z); z <= z1; ++z) body(Key{x, y, z});
    }
  }
}

template <class Body>
void TklCTLCells::ForEachPieceOfSegment(const TqmLineRec& line, Body&& body) const {
  const double pieces = std::ceil(line.Length / cellSize_);
  const std::int64_t count = pieces >= 1 && pieces < 1e6 ? static_cast<std::int64_t>(pieces) : 1;
  TqmPointRec from = line.StartPoint();
  for (std::int64_t k = 1; k <= count; ++k) {
    const TqmPointRec to = k == count ? line.EndPoint() : line.PointAtFraction(static_cast<double>(k) / count);
    body(from, to);
    from = to;
  }
}

template <class Body>
void TklCTLCells::ForEachCellOfSegment(const TqmLineRec& line, double margin, Body&& body) const {
  ForEachPieceOfSegment(line, [&](const TqmPointRec& from, const TqmPointRec& to) {
    ForEachCellOfBox(from, to, margin, body);
  });
}
