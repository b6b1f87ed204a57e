#pragma once
// A uniform grid of cubic cells, hashed: each cell lists the ids put into
// it, and ids may be put in at any time. Ids put in ascending order keep
// every cell's list ascending. The cells are found through one
// open-addressed table of their keys and their ids chained through one
// array, so an id put in costs no heap block of its own: the graph puts in
// a mid node at every crossing of a drawing.

#include "dxf/KelCTLCells.h"

#include <cstdint>
#include <vector>

class TklCTLSpatialHash : public TklCTLCells {
 public:
  explicit TklCTLSpatialHash(double cellSize = 1) : TklCTLCells(cellSize) {}

  void Clear();
  bool IsEmpty() const { return cells_.IsEmpty(); }

  void InsertPoint(const TqmPointRec& point, double margin, std::int32_t id);
  // Every id of every cell the widened point overlaps; an id may come more
  // than once.
  template <class Visit>
  void VisitPoint(const TqmPointRec& point, double margin, Visit&& visit) const {
    if (cells_.IsEmpty()) return;
    ForEachCellOfBox(point, point, margin, [&](const Key& key) {
      const std::int32_t cell = Find(key);
      if (cell < 0) return;
      for (std::int32_t at = first_[static_cast<std::size_t>(cell)]; at >= 0;
           at = entries_[static_cast<std::size_t>(at)].Next) {
        visit(entries_[static_cast<std::size_t>(at)].Id);
      }
    });
  }

 private:
  struct Entry {
    std::int32_t Id;
    // The cell's next entry; -1 after its last.
    std::int32_t Next;
  };

  // The cell's place in the keys; -1 for none.
  std::int32_t Find(const Key& key) const { return cells_.Find(key); }
  std::int32_t FindOrAdd(const Key& key);

  CellTable cells_{256};
  // Each cell's first and last entry.
  std::vector<std::int32_t> first_, last_;
  std::vector<Entry> entries_;
};
