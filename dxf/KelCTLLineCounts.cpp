/*
 * Keeps counts per line in a hash table with linear probing. Add and Contains look lines up
 * through Find, which needs a power-of-two size for its mask and an empty slot to end its probe.
 * Add keeps both true by growing before it inserts, and Erase leaves no markers behind.
 */
#include "dxf/KelCTLLineCounts.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {

constexpr std::size_t kFewestSlots = 16;

}  // namespace

std::size_t TklCTLLineCounts::Hash(const TklCTLLine* line) {
  std::uint64_t h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(line)) * 0x9e3779b97f4a7c15ull;
  h ^= h >> 32;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 29;
  return static_cast<std::size_t>(h);
}

std::size_t TklCTLLineCounts::Find(const TklCTLLine* line) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = Hash(line) & mask;
  while (slots_[at].Line && slots_[at].Line != line) at = (at + 1) & mask;
  return at;
}

void TklCTLLineCounts::Grow(std::size_t slots) {
  std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots));
  for (const Slot& slot : old) {
    if (slot.Line) slots_[Find(slot.Line)] = slot;
  }
}

void TklCTLLineCounts::Erase(std::size_t at) {
  // Backward shift: each later slot of the run moves into the gap when its
  // home lies at or before the gap, so no probe ever meets a hole too soon.
  const std::size_t mask = slots_.size() - 1;
  std::size_t gap = at;
  for (std::size_t next = (gap + 1) & mask; slots_[next].Line; next = (next + 1) & mask) {
    const std::size_t home = Hash(slots_[next].Line) & mask;
    // With 16 slots, gap 14 and next 1, a home of 14 gives 3 >= 3 and moves; a home of 15 gives 2
    // and stays.
    if (((next - home) & mask) >= ((next - gap) & mask)) {
      slots_[gap] = slots_[next];
      gap = next;
    }
  }
  slots_[gap] = Slot{};
  --size_;
}

void TklCTLLineCounts::Add(const TklCTLLine* line, int delta) {
  // A ninth line in 16 slots makes 18 > 16, so the table grows to bit_ceil(36) = 64.
  if (delta > 0 && 2 * (size_ + 1) > slots_.size()) Grow(std::bit_ceil(std::max(kFewestSlots, 4 * (size_ + 1))));
  // Find must not run without slots, as its mask would wrap round.
  if (slots_.empty()) return;
  const std::size_t at = Find(line);
  Slot& slot = slots_[at];
  if (!slot.Line) {
    if (delta <= 0) return;
    slot = Slot{line, delta};
    ++size_;
    return;
  }
  slot.Count += delta;
  if (slot.Count <= 0) Erase(at);
}

bool TklCTLLineCounts::Contains(const TklCTLLine* line) const {
  if (size_ == 0) return false;
  return slots_[Find(line)].Line != nullptr;
}
