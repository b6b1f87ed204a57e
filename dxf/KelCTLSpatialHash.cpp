#include "dxf/KelCTLSpatialHash.h"

void TklCTLSpatialHash::Clear() {
  keys_.clear();
  first_.clear();
  last_.clear();
  table_.clear();
  entries_.clear();
}

std::int32_t TklCTLSpatialHash::Find(const Key& key) const {
  if (table_.empty()) return -1;
  const std::size_t mask = table_.size() - 1;
  for (std::size_t at = Slot(key, mask);; at = (at + 1) & mask) {
    const std::int32_t cell = table_[at];
    if (cell < 0 || keys_[static_cast<std::size_t>(cell)] == key) return cell;
  }
}

void TklCTLSpatialHash::Rehash(std::size_t size) {
  table_.assign(size, -1);
  const std::size_t mask = size - 1;
  for (std::size_t cell = 0; cell < keys_.size(); ++cell) {
    std::size_t at = Slot(keys_[cell], mask);
    while (table_[at] >= 0) at = (at + 1) & mask;
    table_[at] = static_cast<std::int32_t>(cell);
  }
}

std::int32_t TklCTLSpatialHash::FindOrAdd(const Key& key) {
  if (2 * (keys_.size() + 1) > table_.size()) Rehash(table_.empty() ? 256 : 2 * table_.size());
  const std::size_t mask = table_.size() - 1;
  std::size_t at = Slot(key, mask);
  for (; table_[at] >= 0; at = (at + 1) & mask) {
    if (keys_[static_cast<std::size_t>(table_[at])] == key) return table_[at];
  }
  const auto cell = static_cast<std::int32_t>(keys_.size());
  table_[at] = cell;
  keys_.push_back(key);
  first_.push_back(-1);
  last_.push_back(-1);
  return cell;
}

void TklCTLSpatialHash::InsertPoint(const TqmPointRec& point, double margin, std::int32_t id) {
  ForEachCellOfBox(point, point, margin, [&](const Key& key) {
    const auto cell = static_cast<std::size_t>(FindOrAdd(key));
    const std::int32_t last = last_[cell];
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
