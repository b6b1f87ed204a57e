#include "foundation/KelObjectBlock.h"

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
  holds_.fetch_add(1, std::memory_order_relaxed);
  auto* storage = reinterpret_cast<std::byte*>(this) + HeaderSize();
  return storage + size_ * used_++;
}

void TklObjectBlock::Seal() {
  if (sealed_) return;
  sealed_ = true;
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
