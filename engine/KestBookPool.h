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
// pool's lock costs more than the record: records are taken and given
// through each thread's own slots (foundation/KelSlotPoolThreadCache.h). A
// weld's first pass makes every part's records before it frees any, and a
// design freed gives them all back: the thread's slots are filled from the
// pool, and given back to it, a batch at a time under one lock.

#include "foundation/KelSlotPool.h"
#include "foundation/KelSlotPoolThreadCache.h"

#include <cstddef>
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

// Each thread's own slots of a class's pool.
template <class T, std::size_t Block>
using TklBookPoolThreadSlots = TklSlotPoolThreadCache<BookPool<T, Block>, kBookPoolThreadSlots, kBookPoolBatch>;

// The size is compared with the slot the pool is made with, known here, so
// the common take and give never ask for the pool itself.
template <class T, std::size_t Block = kBookPoolBlock>
inline void* BookPoolTake(std::size_t size) {
  if (!kBookPooled || size > kBookPoolSlot<T>) return ::operator new(size);
  return TklBookPoolThreadSlots<T, Block>::Take();
}

template <class T, std::size_t Block = kBookPoolBlock>
inline void BookPoolGive(void* memory, std::size_t size) noexcept {
  if (memory == nullptr) return;
  if (!kBookPooled || size > kBookPoolSlot<T>) {
    ::operator delete(memory);
    return;
  }
  TklBookPoolThreadSlots<T, Block>::Give(memory);
}
