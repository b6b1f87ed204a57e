#include "foundation/KelObjectBlock.h"

#include <algorithm>
#include <cstdint>

namespace {

// Every object in a block starts on a boundary fit for any event object.
constexpr std::size_t ObjectAlignment = alignof(std::max_align_t);

constexpr std::size_t RoundUp(std::size_t value) {
  return (value + ObjectAlignment - 1) / ObjectAlignment * ObjectAlignment;
}

}  // namespace

std::size_t TklObjectBlock::HeaderSize() { return RoundUp(sizeof(TklObjectBlock)); }

TklObjectBlock* TklObjectBlock::Make(std::size_t size, std::size_t count) {
  const std::size_t room = RoundUp(size);
  void* memory = ::operator new(HeaderSize() + room * count);
  return ::new (memory) TklObjectBlock(room, count);
}

void* TklObjectBlock::Take() {
  if (sealed_ || used_ >= capacity_) return nullptr;
  if (reserved_ == 0) {
    constexpr std::size_t kRoomsCountedAtOnce = 256;
    reserved_ = std::min(kRoomsCountedAtOnce, capacity_ - used_);
    holds_.fetch_add(reserved_, std::memory_order_relaxed);
  }
  --reserved_;
  auto* storage = reinterpret_cast<std::byte*>(this) + HeaderSize();
  return storage + size_ * used_++;
}

void TklObjectBlock::Seal() {
  if (sealed_) return;
  sealed_ = true;
  // The maker's own hold stays until Drop: this leaves the count above 0.
  holds_.fetch_sub(reserved_, std::memory_order_relaxed);
  reserved_ = 0;
  Drop();
}

void TklObjectBlock::Release() noexcept { Drop(); }

void TklObjectBlock::Drop() noexcept {
  // The last hold frees the block; what the others did to its objects is
  // seen before.
  if (holds_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  this->~TklObjectBlock();
  ::operator delete(static_cast<void*>(this));
}
