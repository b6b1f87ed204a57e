/*
 * Keeps freed table regions for later tables on any thread, in one list under a mutex. Take and
 * Give both round their byte count with RegionSize, so a region must be given back with a count
 * that rounds to the size it was taken with. What the limits on number and bytes do not allow goes
 * back to the system, and Trim empties the list.
 */
#include "dxf/KelCTLKeptTables.h"

#include "foundation/KelAlignedMapping.h"

#include <bit>
#include <mutex>

namespace {

// A build's tables are a few dozen; more kept regions than this are not
// worth the search.
constexpr std::size_t MostKeptTables = 64;

struct KeptTable {
  void* Start;
  std::size_t Size;
};

std::mutex KeptTableMutex;
KeptTable KeptTables[MostKeptTables];
std::size_t KeptTableCount = 0;
std::size_t KeptTableBytes = 0;

}  // namespace

std::size_t TklCTLKeptTables::RegionSize(std::size_t bytes) noexcept {
  // Rounding up to a power of two lets tables of similar size share regions: above kKeptFrom, 5
  // MiB and 7 MiB both take 8 MiB.
  return std::bit_ceil(bytes < kKeptFrom ? kKeptFrom : bytes);
}

void* TklCTLKeptTables::Take(std::size_t bytes) {
  const std::size_t size = RegionSize(bytes);
  {
    const std::lock_guard<std::mutex> lock(KeptTableMutex);
    // Of the same size only: Give knows a region's size from the bytes of
    // its table alone.
    for (std::size_t i = 0; i < KeptTableCount; ++i) {
      if (KeptTables[i].Size != size) continue;
      void* region = KeptTables[i].Start;
      KeptTableBytes -= size;
      // The last entry fills the gap; order does not matter.
      KeptTables[i] = KeptTables[--KeptTableCount];
      return region;
    }
  }
  return TklMapAligned(size);
}

void TklCTLKeptTables::Give(void* region, std::size_t bytes) noexcept {
  if (!region) return;
  const std::size_t size = RegionSize(bytes);
  {
    const std::lock_guard<std::mutex> lock(KeptTableMutex);
    if (KeptTableCount < MostKeptTables && KeptTableBytes + size <= kMostKeptBytes) {
      KeptTables[KeptTableCount++] = {region, size};
      KeptTableBytes += size;
      return;
    }
  }
  TklUnmapAligned(region, size);
}

std::size_t TklCTLKeptTables::KeptBytes() noexcept {
  const std::lock_guard<std::mutex> lock(KeptTableMutex);
  return KeptTableBytes;
}

void TklCTLKeptTables::Trim() noexcept {
  const std::lock_guard<std::mutex> lock(KeptTableMutex);
  while (KeptTableCount > 0) {
    --KeptTableCount;
    TklUnmapAligned(KeptTables[KeptTableCount].Start, KeptTables[KeptTableCount].Size);
  }
  KeptTableBytes = 0;
}
