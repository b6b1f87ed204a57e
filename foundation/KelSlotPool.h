#pragma once
// Small records of one size kept side by side in large blocks.
//
// A connection record is made for every watch: every entry of a watching
// list, every part a walk holds, every part a load connects to its sets. One
// heap block each spreads them over the heap with the allocator's header
// beside each, so a record of one cache line is read as two, and a freed one
// is merged with its neighbours, the records of other objects. The pool
// keeps its slots in blocks aligned to their size, each slot aligned to its
// size (a power of two), and frees a slot by pushing it onto its block's own
// list: nothing else is touched. A record whose size lies between two powers
// of two wastes up to half of such a slot; its slot may instead be a
// multiple of 16 bytes, aligned to 16 (every ordinary record's alignment).
//
// A block hands out its freed slots first, then the ones it never handed
// out, in address order. The pool fills one block at a time: when it is
// full, a block with free slots takes over, else an empty one, else a new
// one. A block whose last slot comes back is reset, so it is filled from its
// start again. Empty blocks are kept for the next records until Trim gives
// them back to the system.
//
// Threads: every call may be made from any thread (a slot may be given back
// on another thread than the one that took it); one lock guards the pool.

#include <cstddef>
#include <mutex>

class TklSlotPool {
 public:
  // The slot size is a power of two of at least the size of a pointer or a
  // multiple of 16, the block size a power of two of at least 64 slots.
  // Blocks of 2 MiB or more ask the system for huge pages.
  TklSlotPool(std::size_t slotSize, std::size_t blockSize);
  // Gives every block back, also slots still taken.
  ~TklSlotPool();
  TklSlotPool(const TklSlotPool&) = delete;
  TklSlotPool& operator=(const TklSlotPool&) = delete;

  // A slot of the pool's size and alignment; throws std::bad_alloc when the
  // system has no block to give.
  void* Take();
  // A slot taken from this pool, given back once.
  void Give(void* slot) noexcept;
  // Count slots into Slots, as Count calls of Take would hand them out,
  // under one lock; throws std::bad_alloc, having taken none, when the
  // system has no block to give.
  void TakeMany(void** slots, std::size_t count);
  // Count slots taken from this pool, given back in their order under one
  // lock, as Count calls of Give would.
  void GiveMany(void* const* slots, std::size_t count) noexcept;
  // Gives the empty blocks back to the system.
  void Trim() noexcept;

  std::size_t SlotSize() const { return slotSize_; }
  // Slots per block.
  std::size_t SlotsPerBlock() const;
  std::size_t TakenCount() const;
  std::size_t BlockCount() const;
  std::size_t EmptyBlockCount() const;

 private:
  struct Block;

  Block* BlockOf(void* slot) const;
  void* TakeLocked();
  void GiveLocked(void* slot) noexcept;
  Block* NextBlock();
  Block* NewBlock();
  static void Unlink(Block*& list, Block* block) noexcept;
  static void Push(Block*& list, Block* block) noexcept;
  void Release(Block* block) noexcept;

  const std::size_t slotSize_;
  const std::size_t blockSize_;
  // Slots the block header takes at the start of each block.
  const std::size_t headerSlots_;
  mutable std::mutex mutex_;
  // The block slots are taken from; none before the first.
  Block* current_ = nullptr;
  // Blocks other than the current one with some slots free, some taken.
  Block* partial_ = nullptr;
  // Blocks other than the current one with every slot free.
  Block* empty_ = nullptr;
  // Every block, whatever list it is in.
  Block* all_ = nullptr;
  std::size_t taken_ = 0;
  std::size_t blocks_ = 0;
  std::size_t emptyBlocks_ = 0;
};
