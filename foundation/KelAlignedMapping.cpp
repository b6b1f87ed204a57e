#include "foundation/KelAlignedMapping.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace {

// Regions from this size on are worth a huge page each.
constexpr std::size_t HugeRegionSize = std::size_t{2} << 20;

}  // namespace

void* TklMapAligned(std::size_t size) {
  // The system's mapping is only page-aligned: twice the size is mapped and
  // the ends cut off.
  const std::size_t span = size * 2;
  void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + size - 1) & ~(std::uintptr_t{size} - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  const std::uintptr_t end = start + span;
  if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
#ifdef MADV_HUGEPAGE
  // Fewer page faults and TLB misses over a large region; a system without
  // huge pages ignores the advice.
  if (size >= HugeRegionSize) madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<void*>(aligned);
}

void TklUnmapAligned(void* region, std::size_t size) noexcept { munmap(region, size); }

void TklAdviseHugePages(void* region, std::size_t size) noexcept {
#ifdef MADV_HUGEPAGE
  const auto start = reinterpret_cast<std::uintptr_t>(region);
  const std::uintptr_t first = (start + HugeRegionSize - 1) & ~(std::uintptr_t{HugeRegionSize} - 1);
  const std::uintptr_t last = (start + size) & ~(std::uintptr_t{HugeRegionSize} - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)region;
  (void)size;
#endif
}
