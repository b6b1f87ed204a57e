/*
 * Files ids under grid cells: a key's place in the cell table also indexes that cell's first and
 * last entry, so the three grow and clear together.
 */
#include "dxf/KelCTLSpatialHash.h"

void TklCTLSpatialHash::Clear() {
  cells_.Clear();
  first_.clear();
  last_.clear();
  entries_.clear();
}

std::int32_t TklCTLSpatialHash::FindOrAdd(const Key& key) {
  bool added = false;
  const std::int32_t cell = cells_.FindOrAdd(key, added);
  // -1 marks an empty chain until the caller links an entry.
  if (added) {
    first_.push_back(-1);
    last_.push_back(-1);
  }
  return cell;
}

void TklCTLSpatialHash::InsertPoint(const TqmPointRec& point, double margin, std::int32_t id) {
  ForEachCellOfBox(point, point, margin, [&](const Key& key) {
    const auto cell = static_cast<std::size_t>(FindOrAdd(key));
    const std::int32_t last = last_[cell];
    // Only the tail is compared: ids 5, 5 leave one entry, but 5, 7, 5 leave three.
    if (last >= 0 && entries_[static_cast<std::size_t>(last)].Id == id) return;
    const auto entry = static_cast<std::int32_t>(entries_.size());
    entries_.push_back({id, -1});
    if (last >= 0) {
      entries_[static_cast<std::size_t>(last)].Next = entry;
    } else {
      first_[cell] = entry;
    }
    last_[cell] = entry;
  });
}
