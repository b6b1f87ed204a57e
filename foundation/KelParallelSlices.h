#pragma once
// A pure step over a large table, split into slices that run side by side.
//
// The calling thread runs the first slice and short-lived threads the
// others; Run returns once every slice has. A slice reads only what no one
// writes while they run and writes only what is its own (its part of a
// result table, or tables it makes itself): no event object is made, fired
// or freed on a slice's thread. The slices are the same for the same
// count, whatever the machine, except for how many there are, so a result
// that each slice writes in its own place is the same however many ran.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

class TklParallelSlices {
 public:
  // How many slices Run makes of `count` items: one for every `fewest`
  // items, at most one a core (and one when the count is below twice the
  // fewest), never none.
  static std::size_t SliceCount(std::size_t count, std::size_t fewest);
  // The first item of the slice; the slice's end is the next one's first.
  static std::size_t SliceBegin(std::size_t count, std::size_t slices, std::size_t slice) {
    return count / slices * slice + std::min(slice, count % slices);
  }

  // The slice that holds the item.
  static std::size_t SliceOf(std::size_t count, std::size_t slices, std::size_t item) {
    const std::size_t small = count / slices, large = small + 1, first = count % slices * large;
    return item < first ? item / large : count % slices + (item - first) / small;
  }

  // Calls run(slice, begin, end) for each slice of [0, count), side by
  // side. The first exception a slice raised, by slice order, is raised
  // again here once all have ended.
  template <class Slice>
  static void Run(std::size_t count, std::size_t slices, Slice&& run);

  // Tests set how many items make a slice at the least and how many cores
  // there are, so that a small case runs as many slices as a large one
  // does on a large machine; the program sets none.
  class Scope {
   public:
    Scope(std::size_t fewest, std::size_t cores);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    std::size_t fewest_, cores_;
  };

 private:
  static std::size_t Cores();
};

template <class Slice>
void TklParallelSlices::Run(std::size_t count, std::size_t slices, Slice&& run) {
  if (slices <= 1) {
    run(std::size_t{0}, std::size_t{0}, count);
    return;
  }
  std::vector<std::exception_ptr> failed(slices);
  const auto runSlice = [&](std::size_t slice) {
    try {
      run(slice, SliceBegin(count, slices, slice), SliceBegin(count, slices, slice + 1));
    } catch (...) {
      failed[slice] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(slices - 1);
  try {
    for (std::size_t slice = 1; slice < slices; ++slice) threads.emplace_back(runSlice, slice);
  } catch (...) {
    // No thread to be had: what was not handed out runs here.
    for (std::size_t slice = threads.size() + 1; slice < slices; ++slice) runSlice(slice);
  }
  runSlice(0);
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& failure : failed) {
    if (failure) std::rethrow_exception(failure);
  }
}
