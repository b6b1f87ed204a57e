#include "foundation/KelParallelSlices.h"

#include <algorithm>
#include <atomic>

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

// Set by a test's scope; 0 leaves the caller's fewest and the machine's cores.
std::atomic<std::size_t> testFewest{0};
std::atomic<std::size_t> testCores{0};

}  // namespace

std::size_t TklParallelSlices::Cores() {
  if (const std::size_t cores = testCores.load(std::memory_order_relaxed)) return cores;
#if defined(__linux__)
  // The cores this process may run on, not all the machine has: slices
  // beyond those only take turns on them.
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(CPU_COUNT(&allowed), 1);
#endif
  return std::max<std::size_t>(std::thread::hardware_concurrency(), 1);
}

std::size_t TklParallelSlices::SliceCount(std::size_t count, std::size_t fewest) {
  if (const std::size_t set = testFewest.load(std::memory_order_relaxed)) fewest = set;
  fewest = std::max<std::size_t>(fewest, 1);
  return std::clamp<std::size_t>(count / fewest, 1, Cores());
}

TklParallelSlices::Scope::Scope(std::size_t fewest, std::size_t cores)
    : fewest_(testFewest.exchange(fewest)), cores_(testCores.exchange(cores)) {}

TklParallelSlices::Scope::~Scope() {
  testFewest.store(fewest_);
  testCores.store(cores_);
}
