/*
 * Hashes grid cell keys and numbers the cells by linear probing: keys_ holds each key at its
 * number and table_ holds the numbers by slot, so growing the table leaves every number as it was.
 */
#include "dxf/KelCTLCells.h"

// CellIndex divides by the size, so a zero, negative or non-finite one becomes 1.
TklCTLCells::TklCTLCells(double cellSize) : cellSize_(std::isfinite(cellSize) && cellSize > 0 ? cellSize : 1) {}

std::size_t TklCTLCells::Slot(const Key& key, std::size_t mask) {
  std::uint64_t h = static_cast<std::uint64_t>(key.X) * 0x9e3779b97f4a7c15ull;
  h ^= static_cast<std::uint64_t>(key.Y) * 0xc2b2ae3d27d4eb4full;
  h ^= static_cast<std::uint64_t>(key.Z) * 0x165667b19e3779f9ull;
  h ^= h >> 32;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 29;
  return static_cast<std::size_t>(h) & mask;
}

std::int32_t TklCTLCells::CellTable::Find(const Key& key) const {
  // With no slots the mask would wrap round and the probe would read outside the table.
  if (table_.empty()) return -1;
  const std::size_t mask = table_.size() - 1;
  for (std::size_t at = Slot(key, mask);; at = (at + 1) & mask) {
    const std::int32_t cell = table_[at];
    if (cell < 0 || keys_[static_cast<std::size_t>(cell)] == key) return cell;
  }
}

void TklCTLCells::CellTable::Rehash(std::size_t size) {
  table_.assign(size, -1);
  const std::size_t mask = size - 1;
  for (std::size_t cell = 0; cell < keys_.size(); ++cell) {
    std::size_t at = Slot(keys_[cell], mask);
    while (table_[at] >= 0) at = (at + 1) & mask;
    table_[at] = static_cast<std::int32_t>(cell);
  }
}

std::int32_t TklCTLCells::CellTable::FindOrAdd(const Key& key, bool& added) {
  added = false;
  // Growing moves the slots, so it comes before the probe; it also keeps empty slots for probes to
  // stop at: with 8 slots, the fifth key makes 16.
  if (2 * (keys_.size() + 1) > table_.size()) Rehash(table_.empty() ? firstSize_ : 2 * table_.size());
  const std::size_t mask = table_.size() - 1;
  std::size_t at = Slot(key, mask);
  for (; table_[at] >= 0; at = (at + 1) & mask) {
    if (keys_[static_cast<std::size_t>(table_[at])] == key) return table_[at];
  }
  const auto cell = static_cast<std::int32_t>(keys_.size());
  table_[at] = cell;
  keys_.push_back(key);
  added = true;
  return cell;
}
