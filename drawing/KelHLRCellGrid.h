#pragma once
// The grid over the view plane by which a hidden-line pass finds the lines
// near a face: each cell holds the numbers of the lines whose projections
// cover it, in the order they were added, and a face visits the cells its
// projection covers column by column.
//
// The cells over the extent of the lines a pass starts with sit in one
// array, sized once; a cell outside that extent (a piece rounded past it, a
// face beyond every line, or every cell where the lines lie too sparsely
// for an array) is found by its key in a map. Where a cell is kept changes
// neither what it holds nor the order it is visited in. The numbers of
// every cell lie in one store filled in huge pages, each cell's side by
// side with room for the lines counted in it and their pieces to come: a
// cell that outgrows its room moves to the end of the store. A large pass
// so faults in a few huge pages, not a heap block per cell.

#include "foundation/KelVector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

// The bounds of points in view coordinates, X and Y only.
struct TklHLRViewBounds {
  double MinX = HUGE_VAL, MinY = HUGE_VAL, MaxX = -HUGE_VAL, MaxY = -HUGE_VAL;
  void Add(const TqmPointRec& p) {
    MinX = std::min(MinX, p.X);
    MinY = std::min(MinY, p.Y);
    MaxX = std::max(MaxX, p.X);
    MaxY = std::max(MaxY, p.Y);
  }
  // Touching counts: a line along a face's edge is hidden by it.
  bool Meets(const TklHLRViewBounds& other) const {
    const double e = 1e-9;
    return MinX <= other.MaxX + e && other.MinX <= MaxX + e && MinY <= other.MaxY + e && other.MinY <= MaxY + e;
  }
};

class TklHLRCellGrid {
 public:
  // Empties the grid and sets the width of its square cells.
  void Reset(double cell);
  // Lays the array of cells over the bounds of the lines a pass starts
  // with, each cell with room for Room times the lines counted in it.
  void Plan(const std::vector<TklHLRViewBounds>& bounds, double room);
  // The same over Count bounds, each Stride bytes after the one before:
  // the bounds of records that hold them among other fields.
  void Plan(const TklHLRViewBounds* first, std::size_t count, std::size_t stride, double room);
  void Add(const TklHLRViewBounds& bounds, int number);
  // Visits the numbers of every cell the bounds cover, column by column, a
  // number again in each further cell that holds it.
  template <class Visit>
  void ForNumbers(const TklHLRViewBounds& bounds, Visit&& visit) const {
    ForNumbers(bounds, std::forward<Visit>(visit), [](int) {});
  }
  // The same, and Ahead is shown each number some numbers before Visit, to
  // fetch what Visit will read of it.
  template <class Visit, class Ahead>
  void ForNumbers(const TklHLRViewBounds& bounds, Visit&& visit, Ahead&& ahead) const {
    constexpr std::uint32_t kAhead = 16;
    const Range r = RangeOf(bounds);
    for (std::int64_t x = r.X0; x <= r.X1; ++x) {
      for (std::int64_t y = r.Y0; y <= r.Y1; ++y) {
        if (const Cell* cell = Find(x, y)) {
          const int* numbers = store_.data() + cell->Start;
          const std::uint32_t size = cell->Size;
          for (std::uint32_t k = 0; k < std::min(size, kAhead); ++k) ahead(numbers[k]);
          for (std::uint32_t k = 0; k < size; ++k) {
            if (k + kAhead < size) ahead(numbers[k + kAhead]);
            visit(numbers[k]);
          }
        }
      }
    }
  }
  // Cells held, in the array or the map, that hold a number.
  std::size_t CellCount() const;
  // Cells of the array.
  std::size_t ArrayCellCount() const { return cells_.size(); }
  // The room the array and the store hold, kept when the grid is reset.
  std::size_t RoomBytes() const {
    return cells_.capacity() * sizeof(Cell) + store_.capacity() * sizeof(int);
  }

 private:
  struct Cell {
    std::size_t Start = 0;
    std::uint32_t Size = 0, Room = 0;
  };
  struct Range {
    std::int64_t X0 = 0, X1 = -1, Y0 = 0, Y1 = -1;
  };
  // The cells the bounds cover, widened by a billionth.
  Range RangeOf(const TklHLRViewBounds& b) const {
    return {static_cast<std::int64_t>(std::floor((b.MinX - 1e-9) / cell_)),
            static_cast<std::int64_t>(std::floor((b.MaxX + 1e-9) / cell_)),
            static_cast<std::int64_t>(std::floor((b.MinY - 1e-9) / cell_)),
            static_cast<std::int64_t>(std::floor((b.MaxY + 1e-9) / cell_))};
  }
  bool InArray(std::int64_t x, std::int64_t y) const {
    return x >= x0_ && x < x0_ + columns_ && y >= y0_ && y < y0_ + rows_;
  }
  std::size_t ArrayIndex(std::int64_t x, std::int64_t y) const {
    return static_cast<std::size_t>((x - x0_) * rows_ + (y - y0_));
  }
  static std::int64_t Key(std::int64_t x, std::int64_t y) { return (x << 32) ^ (y & 0xffffffff); }
  const Cell* Find(std::int64_t x, std::int64_t y) const {
    if (InArray(x, y)) return &cells_[ArrayIndex(x, y)];
    if (outside_.empty()) return nullptr;
    const auto found = outside_.find(Key(x, y));
    return found == outside_.end() ? nullptr : &found->second;
  }

  double cell_ = 1;
  // The array's first column and row, and its size; columns one after
  // another.
  std::int64_t x0_ = 0, y0_ = 0, columns_ = 0, rows_ = 0;
  std::vector<Cell> cells_;
  std::unordered_map<std::int64_t, Cell> outside_;
  std::vector<int> store_;

  void Append(Cell& cell, int number) {
    if (cell.Size == cell.Room) {
      Grow(cell, number);
      return;
    }
    store_[cell.Start + cell.Size++] = number;
  }
  // Moves the full cell to the end of the store with twice its room, and
  // appends.
  void Grow(Cell& cell, int number);
};
