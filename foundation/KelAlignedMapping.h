#pragma once
// Regions asked of the system directly, aligned to their size, so that an
// address inside one finds its start by masking: the blocks of the slot
// pool and the chunks of the object arena. And huge pages for large regions
// of the heap.

#include <cstddef>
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
