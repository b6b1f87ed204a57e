#pragma once
// Pools for the small records a book makes by the thousand for every part
// it welds (generators, their items, the packs of its result). Each class
// keeps its records side by side in blocks of its own, in place of a heap
// block each with the allocator's bookkeeping; a class uses them through its
// own operator new and delete. Records of a larger class derived from it
// take the heap. Address sanitizer builds take the heap for every record,
// so that it sees each one.

#include "foundation/KelSlotPool.h"

#include <bit>
#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kBookPooled = false;
#else
inline constexpr bool kBookPooled = true;
#endif

// Never destroyed: a record freed at exit may come back after every other
// static has gone. Blocks of 256 KiB, so that a class's pool costs little
// memory before the first weld has made many records.
template <class T>
TklSlotPool& BookPool() {
  static TklSlotPool& pool = *new TklSlotPool(std::bit_ceil(sizeof(T)), std::size_t{256} << 10);
  return pool;
}

template <class T>
void* BookPoolTake(std::size_t size) {
  if (!kBookPooled || size > BookPool<T>().SlotSize()) return ::operator new(size);
  return BookPool<T>().Take();
}

template <class T>
void BookPoolGive(void* memory, std::size_t size) noexcept {
  if (!kBookPooled || size > BookPool<T>().SlotSize()) {
    ::operator delete(memory);
    return;
  }
  BookPool<T>().Give(memory);
}
