#include "dxf/KelCTLLinePairs.h"

#include "foundation/KelAlignedMapping.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {

constexpr std::size_t kFewestSlots = 64;

}  // namespace

std::size_t TklCTLLinePairs::Hash(const TklCTLLine* from, const TklCTLLine* to) {
  std::uint64_t h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(from)) * 0x9e3779b97f4a7c15ull;
  h ^= static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(to)) * 0xc2b2ae3d27d4eb4full;
  h ^= h >> 32;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 29;
  return static_cast<std::size_t>(h);
}

void TklCTLLinePairs::Clear() {
  slots_ = {};
  size_ = 0;
}

std::size_t TklCTLLinePairs::Find(const TklCTLLine* from, const TklCTLLine* to) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = Hash(from, to) & mask;
  while (slots_[at].From && (slots_[at].From != from || slots_[at].To != to)) at = (at + 1) & mask;
  return at;
}

void TklCTLLinePairs::Grow(std::size_t slots) {
  std::vector<Slot> larger;
  // A large graph's table is all new memory: a fault every 4 KiB of it
  // costs more than filling it.
  TklReserveInHugePages(larger, slots);
  larger.resize(slots);
  std::vector<Slot> old = std::exchange(slots_, std::move(larger));
  for (const Slot& slot : old) {
    if (slot.From) slots_[Find(slot.From, slot.To)] = slot;
  }
}

void TklCTLLinePairs::Erase(std::size_t at) {
  // Backward shift: each later slot of the run moves into the gap when its
  // home lies at or before the gap, so no probe ever meets a hole too soon.
  const std::size_t mask = slots_.size() - 1;
  std::size_t gap = at;
  for (std::size_t next = (gap + 1) & mask; slots_[next].From; next = (next + 1) & mask) {
    const std::size_t home = Hash(slots_[next].From, slots_[next].To) & mask;
    if (((next - home) & mask) >= ((next - gap) & mask)) {
      slots_[gap] = slots_[next];
      gap = next;
    }
  }
  slots_[gap] = Slot{};
  --size_;
}

void TklCTLLinePairs::Add(const TklCTLLine* from, const TklCTLLine* to, int delta) {
  if (delta > 0 && 2 * (size_ + 1) > slots_.size()) Grow(std::bit_ceil(std::max(kFewestSlots, 4 * (size_ + 1))));
  if (slots_.empty()) return;
  const std::size_t at = Find(from, to);
  Slot& slot = slots_[at];
  if (!slot.From) {
    if (delta <= 0) return;
    slot = Slot{from, to, delta};
    ++size_;
    return;
  }
  slot.Count += delta;
  if (slot.Count <= 0) Erase(at);
}

bool TklCTLLinePairs::Contains(const TklCTLLine* from, const TklCTLLine* to) const {
  if (size_ == 0) return false;
  return slots_[Find(from, to)].From != nullptr;
}
