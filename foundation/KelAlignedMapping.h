#pragma once
// Regions asked of the system directly, aligned to their size, so that an
// address inside one finds its start by masking: the blocks of the slot
// pool and the chunks of the object arena. And huge pages for large regions
// of the heap.

#include <bit>
#include <cstddef>
#include <new>
#include <vector>

// A region of the given size (a power of two, a whole number of pages)
// aligned to it; huge pages are asked for from 2 MiB on. Throws
// std::bad_alloc when the system has none to give.
void* TklMapAligned(std::size_t size);
void TklUnmapAligned(void* region, std::size_t size) noexcept;

// Asks for huge pages over the whole 2 MiB spans of a region not yet
// touched (a large vector just reserved), so that filling it faults a few
// huge pages rather than a page every 4 KiB. Only advice: the region may
// lie anywhere.
void TklAdviseHugePages(void* region, std::size_t size) noexcept;

// Room in the vector for n items, the part not yet filled in huge pages.
template <class T>
void TklReserveInHugePages(std::vector<T>& items, std::size_t n) {
  if (n <= items.capacity()) return;
  items.reserve(n);
  TklAdviseHugePages(items.data() + items.size(), (n - items.size()) * sizeof(T));
}

// An allocator that asks the system directly for a large block, a region
// aligned to a power of two of at least 2 MiB in huge pages, and the heap
// for the rest: a large table filled at once faults a few huge pages, none
// of them a page every 4 KiB, and goes back to the system when freed.
template <class T>
class TklHugePageAllocator {
 public:
  using value_type = T;
  static constexpr std::size_t kMappedFrom = std::size_t{2} << 20;

  TklHugePageAllocator() noexcept = default;
  template <class U>
  TklHugePageAllocator(const TklHugePageAllocator<U>& /*other*/) noexcept {}

  T* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes >= kMappedFrom && n <= max_size()) return static_cast<T*>(TklMapAligned(std::bit_ceil(bytes)));
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* items, std::size_t n) noexcept {
    const std::size_t bytes = n * sizeof(T);
    if (bytes >= kMappedFrom) {
      TklUnmapAligned(items, std::bit_ceil(bytes));
    } else {
      std::allocator<T>().deallocate(items, n);
    }
  }
  static constexpr std::size_t max_size() noexcept { return (std::size_t{1} << 62) / sizeof(T); }

  template <class U>
  bool operator==(const TklHugePageAllocator<U>& /*other*/) const noexcept {
    return true;
  }
};
