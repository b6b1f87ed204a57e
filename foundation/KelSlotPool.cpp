#include "foundation/KelSlotPool.h"

#include "foundation/KelAlignedMapping.h"

#include <cstdint>
#include <new>

namespace {

bool IsPowerOfTwo(std::size_t value) { return value != 0 && (value & (value - 1)) == 0; }

// A multiple of 16 keeps every slot of a block aligned for any ordinary
// record, as the block itself is aligned to its power-of-two size.
constexpr std::size_t kSlotAlignment = 16;

bool IsSlotSize(std::size_t value) {
  return (IsPowerOfTwo(value) && value >= sizeof(void*)) || (value != 0 && value % kSlotAlignment == 0);
}

}  // namespace

// At the start of each block, in slots of its own.
struct TklSlotPool::Block {
  // In the list of partial or of empty blocks, or none.
  Block* previous = nullptr;
  Block* next = nullptr;
  // Every block of the pool.
  Block* previousOfAll = nullptr;
  Block* nextOfAll = nullptr;
  // The block's freed slots, each holding the next; none.
  void* free = nullptr;
  // Slots taken from this block.
  std::size_t taken = 0;
  // The first slot never handed out since the block was last empty.
  std::size_t untouched = 0;
};

TklSlotPool::TklSlotPool(std::size_t slotSize, std::size_t blockSize)
    : slotSize_(slotSize), blockSize_(blockSize), headerSlots_(slotSize != 0 ? (sizeof(Block) + slotSize - 1) / slotSize : 0) {
  if (!IsSlotSize(slotSize) || !IsPowerOfTwo(blockSize) || blockSize < slotSize * 64) {
    throw std::bad_alloc();
  }
}

TklSlotPool::~TklSlotPool() {
  while (all_) {
    Block* next = all_->nextOfAll;
    TklUnmapAligned(all_, blockSize_);
    all_ = next;
  }
}

std::size_t TklSlotPool::SlotsPerBlock() const { return blockSize_ / slotSize_ - headerSlots_; }

TklSlotPool::Block* TklSlotPool::BlockOf(void* slot) const {
  return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(slot) & ~(std::uintptr_t{blockSize_} - 1));
}

void* TklSlotPool::Take() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return TakeLocked();
}

void TklSlotPool::TakeMany(void** slots, std::size_t count) {
  const std::lock_guard<std::mutex> lock(mutex_);
  std::size_t taken = 0;
  try {
    for (; taken < count; ++taken) slots[taken] = TakeLocked();
  } catch (...) {
    while (taken > 0) GiveLocked(slots[--taken]);
    throw;
  }
}

void* TklSlotPool::TakeLocked() {
  Block* block = current_;
  if (!block || (!block->free && block->untouched == SlotsPerBlock())) block = NextBlock();
  void* slot = block->free;
  if (slot) {
    block->free = *static_cast<void**>(slot);
  } else {
    slot = reinterpret_cast<char*>(block) + (headerSlots_ + block->untouched++) * slotSize_;
  }
  ++block->taken;
  ++taken_;
  return slot;
}

// The current block is full: one with free slots takes over, else an empty
// one, else a new one. The full block waits outside every list until a slot
// of it comes back.
TklSlotPool::Block* TklSlotPool::NextBlock() {
  Block* block = partial_;
  if (block) {
    Unlink(partial_, block);
  } else if ((block = empty_)) {
    Unlink(empty_, block);
    --emptyBlocks_;
  } else {
    block = NewBlock();
  }
  current_ = block;
  return block;
}

TklSlotPool::Block* TklSlotPool::NewBlock() {
  auto* block = new (TklMapAligned(blockSize_)) Block();
  block->nextOfAll = all_;
  if (all_) all_->previousOfAll = block;
  all_ = block;
  ++blocks_;
  return block;
}

void TklSlotPool::Give(void* slot) noexcept {
  if (!slot) return;
  const std::lock_guard<std::mutex> lock(mutex_);
  GiveLocked(slot);
}

void TklSlotPool::GiveMany(void* const* slots, std::size_t count) noexcept {
  const std::lock_guard<std::mutex> lock(mutex_);
  for (std::size_t i = 0; i < count; ++i)
    if (slots[i]) GiveLocked(slots[i]);
}

void TklSlotPool::GiveLocked(void* slot) noexcept {
  Block* block = BlockOf(slot);
  const bool wasFull = !block->free && block->untouched == SlotsPerBlock();
  *static_cast<void**>(slot) = block->free;
  block->free = slot;
  --taken_;
  if (--block->taken == 0) {
    // Filled from its start again, in address order.
    block->free = nullptr;
    block->untouched = 0;
    if (block == current_) return;
    if (!wasFull) Unlink(partial_, block);
    Push(empty_, block);
    ++emptyBlocks_;
  } else if (wasFull && block != current_) {
    Push(partial_, block);
  }
}

void TklSlotPool::Trim() noexcept {
  const std::lock_guard<std::mutex> lock(mutex_);
  while (empty_) {
    Block* block = empty_;
    Unlink(empty_, block);
    Release(block);
  }
  emptyBlocks_ = 0;
  if (current_ && current_->taken == 0) {
    Release(current_);
    current_ = nullptr;
  }
}

void TklSlotPool::Release(Block* block) noexcept {
  if (block->previousOfAll) {
    block->previousOfAll->nextOfAll = block->nextOfAll;
  } else {
    all_ = block->nextOfAll;
  }
  if (block->nextOfAll) block->nextOfAll->previousOfAll = block->previousOfAll;
  block->~Block();
  TklUnmapAligned(block, blockSize_);
  --blocks_;
}

void TklSlotPool::Unlink(Block*& list, Block* block) noexcept {
  if (block->previous) {
    block->previous->next = block->next;
  } else {
    list = block->next;
  }
  if (block->next) block->next->previous = block->previous;
  block->previous = nullptr;
  block->next = nullptr;
}

void TklSlotPool::Push(Block*& list, Block* block) noexcept {
  block->previous = nullptr;
  block->next = list;
  if (list) list->previous = block;
  list = block;
}

std::size_t TklSlotPool::TakenCount() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return taken_;
}

std::size_t TklSlotPool::BlockCount() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return blocks_;
}

std::size_t TklSlotPool::EmptyBlockCount() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return emptyBlocks_ + (current_ && current_->taken == 0 ? 1 : 0);
}
