#pragma once
// A uniform grid of cubic cells, hashed: each cell lists the ids put into
// it. A segment goes in as pieces no longer than a cell, each widened by a
// margin, so two segments that come within the margin of each other share
// a cell whatever the cell borders between them; a point likewise. Ids
// put in ascending order keep every cell's list ascending, which lets a
// visit take only the ids above a given one.

#include "foundation/KelLine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

class TklCTLSpatialHash {
 public:
  explicit TklCTLSpatialHash(double cellSize = 1);

  double CellSize() const { return cellSize_; }
  void Clear() { cells_.clear(); }
  bool IsEmpty() const { return cells_.empty(); }

  void InsertPoint(const TqmPointRec& point, double margin, std::int32_t id);
  void InsertSegment(const TqmLineRec& line, double margin, std::int32_t id);
  // Every id of every cell the widened point or segment overlaps; an id may
  // come more than once.
  template <class Visit>
  void VisitPoint(const TqmPointRec& point, double margin, Visit&& visit) const {
    ForEachCellOfBox(point, point, margin, [&](const Key& key) { VisitCell(key, visit); });
  }
  template <class Visit>
  void VisitSegment(const TqmLineRec& line, double margin, Visit&& visit) const {
    ForEachCellOfSegment(line, margin, [&](const Key& key) { VisitCell(key, visit); });
  }
  // The same, only the ids above `lowest`, where ids went in ascending.
  template <class Visit>
  void VisitSegmentAbove(const TqmLineRec& line, double margin, std::int32_t lowest, Visit&& visit) const {
    ForEachCellOfSegment(line, margin, [&](const Key& key) {
      const auto found = cells_.find(key);
      if (found == cells_.end()) return;
      const std::vector<std::int32_t>& ids = found->second;
      for (auto id = ids.end(); id != ids.begin() && *--id > lowest;) visit(*id);
    });
  }

 private:
  struct Key {
    std::int64_t X, Y, Z;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const noexcept;
  };

  // The cell of a coordinate; far-out and non-finite values fall into the
  // outermost cells, so the grid stays correct, only slower there.
  std::int64_t CellIndex(double v) const;
  template <class Body>
  void ForEachCellOfBox(const TqmPointRec& a, const TqmPointRec& b, double margin, Body&& body) const;
  template <class Body>
  void ForEachCellOfSegment(const TqmLineRec& line, double margin, Body&& body) const;
  template <class Visit>
  void VisitCell(const Key& key, Visit& visit) const {
    const auto found = cells_.find(key);
    if (found == cells_.end()) return;
    for (std::int32_t id : found->second) visit(id);
  }
  void Insert(const Key& key, std::int32_t id);

  double cellSize_;
  std::unordered_map<Key, std::vector<std::int32_t>, KeyHash> cells_;
};

template <class Body>
void TklCTLSpatialHash::ForEachCellOfBox(const TqmPointRec& a, const TqmPointRec& b, double margin,
                                         Body&& body) const {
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
void TklCTLSpatialHash::ForEachCellOfSegment(const TqmLineRec& line, double margin, Body&& body) const {
  const double pieces = std::ceil(line.Length / cellSize_);
  const std::int64_t count = pieces >= 1 && pieces < 1e6 ? static_cast<std::int64_t>(pieces) : 1;
  TqmPointRec from = line.StartPoint();
  for (std::int64_t k = 1; k <= count; ++k) {
    const TqmPointRec to = k == count ? line.EndPoint() : line.PointAtFraction(static_cast<double>(k) / count);
    ForEachCellOfBox(from, to, margin, body);
    from = to;
  }
}
