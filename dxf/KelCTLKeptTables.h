#pragma once
// The large tables of a centre-line graph's build (the lines' records and
// boxes, the grid's cells and entries, the pairs, the element lists) are
// all new memory for each build, and a large drawing pays for them in page
// faults more than in the work that fills them. A table from kKeptFrom
// bytes on is a region of its own, asked of the system in a power of two
// of bytes (huge pages from 2 MiB on); when freed it is kept, up to
// kMostKeptBytes over the whole program, and the next build takes it again
// with its pages already faulted in. Smaller tables come from the heap.

#include <cstddef>
#include <new>
#include <vector>

class TklCTLKeptTables {
 public:
  static constexpr std::size_t kKeptFrom = std::size_t{128} << 10;
  static constexpr std::size_t kMostKeptBytes = std::size_t{128} << 20;
  // Under AddressSanitizer every table is a heap block, as it sees those.
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool kKeeps = false;
#else
  static constexpr bool kKeeps = true;
#endif

  // A region of RegionSize(bytes), from kKeptFrom on: a kept one of that
  // size, else a new one.
  static void* Take(std::size_t bytes);
  // The region that Take gave for the bytes, kept while the kept regions
  // stay within the most, else given back to the system.
  static void Give(void* region, std::size_t bytes) noexcept;
  // The bytes of the regions kept.
  static std::size_t KeptBytes() noexcept;
  // Gives the kept regions back to the system.
  static void Trim() noexcept;
  // The size of the region Take gives for the bytes.
  static std::size_t RegionSize(std::size_t bytes) noexcept;
};

// The allocator of the build's tables.
template <class T>
class TklCTLTableAllocator {
 public:
  using value_type = T;
  TklCTLTableAllocator() = default;
  template <class U>
  TklCTLTableAllocator(const TklCTLTableAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t bytes = n * sizeof(T);
    if (!TklCTLKeptTables::kKeeps || bytes < TklCTLKeptTables::kKeptFrom) return static_cast<T*>(::operator new(bytes));
    return static_cast<T*>(TklCTLKeptTables::Take(bytes));
  }
  void deallocate(T* items, std::size_t n) noexcept {
    const std::size_t bytes = n * sizeof(T);
    if (!TklCTLKeptTables::kKeeps || bytes < TklCTLKeptTables::kKeptFrom) {
      ::operator delete(items);
      return;
    }
    TklCTLKeptTables::Give(items, bytes);
  }
  friend bool operator==(const TklCTLTableAllocator&, const TklCTLTableAllocator&) { return true; }
};

template <class T>
using TklCTLTable = std::vector<T, TklCTLTableAllocator<T>>;
