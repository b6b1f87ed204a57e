#pragma once
// Pools for the small records a book makes by the thousand for every part
// it welds (points, generators, their items, the packs of its result). Each
// class keeps its records side by side in blocks of its own, in place of a
// heap block each with the allocator's bookkeeping; a class uses them
// through its own operator new and delete. Records of a larger class
// derived from it take the heap. Address sanitizer builds take the heap for
// every record, so that it sees each one.
//
// A weld makes a part's records and frees them when it moves on, and the
// pool's lock costs more than the record: each thread keeps some freed slots
// of each pool and takes them again first, without the lock. A slot freed on
// another thread than the one that took it joins that thread's slots. A
// thread's slots go back to the pool as it ends; records freed after that
// on the thread go straight to the pool. A weld's first pass makes every
// part's records before it frees any, and a design freed gives them all
// back: the thread's slots are filled from the pool, and given back to it,
// a batch at a time under one lock.

#include "foundation/KelSlotPool.h"

#include <cstddef>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kBookPooled = false;
#else
inline constexpr bool kBookPooled = true;
#endif

// Blocks of 256 KiB, so that a class's pool costs little memory before the
// first weld has made many records.
inline constexpr std::size_t kBookPoolBlock = std::size_t{256} << 10;

// A record's size rounded up to a multiple of 16 (the pool's alignment for
// sizes between powers of two): a slot of the next power of two would leave
// up to half of it unused, and the weld reads its records by the thousand.
template <class T>
inline constexpr std::size_t kBookPoolSlot = (sizeof(T) + 15) / 16 * 16;
static_assert(kBookPoolSlot<char[88]> == 96 && kBookPoolSlot<char[96]> == 96 && kBookPoolSlot<char[97]> == 112);

// Never destroyed: a record freed at exit may come back after every other
// static has gone.
template <class T, std::size_t Block = kBookPoolBlock>
TklSlotPool& BookPool() {
  static_assert(alignof(T) <= 16);
  static TklSlotPool& pool = *new TklSlotPool(kBookPoolSlot<T>, Block);
  return pool;
}

// More than a part's records of a kind, for the most part.
inline constexpr std::size_t kBookPoolThreadSlots = 512;
// Slots taken from the pool, or given back to it, under one lock.
inline constexpr std::size_t kBookPoolBatch = 64;
static_assert(kBookPoolBatch <= kBookPoolThreadSlots / 2);

template <class T, std::size_t Block>
struct TklBookPoolThreadSlots {
  std::size_t Count = 0;
  void* Slots[kBookPoolThreadSlots];
  ~TklBookPoolThreadSlots();
};

// Set as the thread's slots go; never destroyed itself.
template <class T, std::size_t Block>
inline thread_local bool tBookPoolThreadSlotsGone = false;

template <class T, std::size_t Block>
inline thread_local TklBookPoolThreadSlots<T, Block> tBookPoolThreadSlots;

template <class T, std::size_t Block>
TklBookPoolThreadSlots<T, Block>::~TklBookPoolThreadSlots() {
  tBookPoolThreadSlotsGone<T, Block> = true;
  BookPool<T, Block>().GiveMany(Slots, Count);
  Count = 0;
}

// The thread's slots are empty: a batch comes from the pool under one lock.
// Out of line, so that the common take stays a few instructions where it is
// called.
template <class T, std::size_t Block>
[[gnu::noinline]] void BookPoolRefill(TklBookPoolThreadSlots<T, Block>& kept) {
  // Kept last to first, so that they are handed out in the pool's order.
  void* batch[kBookPoolBatch];
  BookPool<T, Block>().TakeMany(batch, kBookPoolBatch);
  for (std::size_t i = 0; i < kBookPoolBatch; ++i) kept.Slots[i] = batch[kBookPoolBatch - 1 - i];
  kept.Count = kBookPoolBatch;
}

// The thread's slots are full: the longest kept go back; the latest, warm in
// the cache, stay.
template <class T, std::size_t Block>
[[gnu::noinline]] void BookPoolSpill(TklBookPoolThreadSlots<T, Block>& kept) noexcept {
  BookPool<T, Block>().GiveMany(kept.Slots, kBookPoolBatch);
  std::memmove(kept.Slots, kept.Slots + kBookPoolBatch, (kBookPoolThreadSlots - kBookPoolBatch) * sizeof(void*));
  kept.Count -= kBookPoolBatch;
}

// The size is compared with the slot the pool is made with, known here, so
// the common take and give never ask for the pool itself.
template <class T, std::size_t Block = kBookPoolBlock>
inline void* BookPoolTake(std::size_t size) {
  if (!kBookPooled || size > kBookPoolSlot<T>) return ::operator new(size);
  if (tBookPoolThreadSlotsGone<T, Block>) return BookPool<T, Block>().Take();
  auto& kept = tBookPoolThreadSlots<T, Block>;
  if (kept.Count == 0) BookPoolRefill<T, Block>(kept);
  return kept.Slots[--kept.Count];
}

template <class T, std::size_t Block = kBookPoolBlock>
inline void BookPoolGive(void* memory, std::size_t size) noexcept {
  if (memory == nullptr) return;
  if (!kBookPooled || size > kBookPoolSlot<T>) {
    ::operator delete(memory);
    return;
  }
  if (tBookPoolThreadSlotsGone<T, Block>) {
    BookPool<T, Block>().Give(memory);
    return;
  }
  auto& kept = tBookPoolThreadSlots<T, Block>;
  if (kept.Count == kBookPoolThreadSlots) BookPoolSpill<T, Block>(kept);
  kept.Slots[kept.Count++] = memory;
}
