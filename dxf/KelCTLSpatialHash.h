#pragma once
// A uniform grid of cubic cells, hashed: each cell lists the ids put into
// it, and ids may be put in at any time. Ids put in ascending order keep
// every cell's list ascending.

#include "dxf/KelCTLCells.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class TklCTLSpatialHash : public TklCTLCells {
 public:
  explicit TklCTLSpatialHash(double cellSize = 1) : TklCTLCells(cellSize) {}

  void Clear() { cells_.clear(); }
  bool IsEmpty() const { return cells_.empty(); }

  void InsertPoint(const TqmPointRec& point, double margin, std::int32_t id);
  // Every id of every cell the widened point overlaps; an id may come more
  // than once.
  template <class Visit>
  void VisitPoint(const TqmPointRec& point, double margin, Visit&& visit) const {
    ForEachCellOfBox(point, point, margin, [&](const Key& key) {
      const auto found = cells_.find(key);
      if (found == cells_.end()) return;
      for (std::int32_t id : found->second) visit(id);
    });
  }

 private:
  std::unordered_map<Key, std::vector<std::int32_t>, KeyHash> cells_;
};
