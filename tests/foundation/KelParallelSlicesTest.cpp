#include "foundation/KelParallelSlices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Slices follow one another from 0 to the count, none empty where there
// are items enough, and differ in size by one at most; every item's slice
// is the one that holds it.
TEST(KelParallelSlices, SlicesCoverTheItemsInTurnAndEachItemKnowsItsSlice) {
  struct Case {
    std::size_t count, slices;
  };
  for (const Case c : {Case{1, 1}, Case{10, 1}, Case{10, 3}, Case{10, 10}, Case{11, 4}, Case{100, 7}, Case{4096, 8}}) {
    SCOPED_TRACE(std::to_string(c.count) + " items, " + std::to_string(c.slices) + " slices");
    EXPECT_EQ(TklParallelSlices::SliceBegin(c.count, c.slices, 0), 0u);
    EXPECT_EQ(TklParallelSlices::SliceBegin(c.count, c.slices, c.slices), c.count);
    for (std::size_t slice = 0; slice < c.slices; ++slice) {
      const std::size_t begin = TklParallelSlices::SliceBegin(c.count, c.slices, slice);
      const std::size_t end = TklParallelSlices::SliceBegin(c.count, c.slices, slice + 1);
      EXPECT_TRUE(end - begin == c.count / c.slices || end - begin == c.count / c.slices + 1) << slice;
      for (std::size_t item = begin; item < end; ++item) {
        EXPECT_EQ(TklParallelSlices::SliceOf(c.count, c.slices, item), slice) << item;
      }
    }
  }
}

// One slice for every `fewest` items, at most one a core, never none.
TEST(KelParallelSlices, ASliceHoldsAtLeastTheFewestItemsAndTheCoresLimitTheSlices) {
  struct Case {
    std::size_t count, fewest, cores, slices;
  };
  for (const Case c : {Case{0, 10, 4, 1}, Case{19, 10, 4, 1}, Case{20, 10, 4, 2}, Case{39, 10, 4, 3},
                       Case{40, 10, 4, 4}, Case{1000, 10, 4, 4}, Case{5, 0, 8, 5}, Case{5, 1, 1, 1}}) {
    SCOPED_TRACE(std::to_string(c.count) + " items, " + std::to_string(c.fewest) + " fewest, " +
                 std::to_string(c.cores) + " cores");
    const TklParallelSlices::Scope scope(0, c.cores);
    EXPECT_EQ(TklParallelSlices::SliceCount(c.count, c.fewest), c.slices);
  }
  // A test's fewest stands for the caller's.
  const TklParallelSlices::Scope scope(3, 16);
  EXPECT_EQ(TklParallelSlices::SliceCount(12, 1000), 4u);
}

TEST(KelParallelSlices, AScopeGivesBackWhatWasSetBeforeIt) {
  const TklParallelSlices::Scope outer(5, 2);
  {
    const TklParallelSlices::Scope inner(1, 6);
    EXPECT_EQ(TklParallelSlices::SliceCount(100, 50), 6u);
  }
  EXPECT_EQ(TklParallelSlices::SliceCount(100, 50), 2u);
  EXPECT_EQ(TklParallelSlices::SliceCount(9, 50), 1u);
}

// Every item is visited once, in its slice; the first slice runs on the
// caller, each other on a thread of its own.
TEST(KelParallelSlices, RunVisitsEveryItemOnceWithTheFirstSliceOnTheCaller) {
  for (const std::size_t slices : {std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
    SCOPED_TRACE(slices);
    constexpr std::size_t kItems = 103;
    std::vector<int> visits(kItems, 0);
    std::vector<std::size_t> sliceOf(kItems, slices);
    std::vector<std::thread::id> threads(slices);
    TklParallelSlices::Run(kItems, slices, [&](std::size_t slice, std::size_t begin, std::size_t end) {
      threads[slice] = std::this_thread::get_id();
      for (std::size_t item = begin; item < end; ++item) {
        ++visits[item];
        sliceOf[item] = slice;
      }
    });
    for (std::size_t item = 0; item < kItems; ++item) {
      EXPECT_EQ(visits[item], 1) << item;
      EXPECT_EQ(sliceOf[item], TklParallelSlices::SliceOf(kItems, slices, item)) << item;
    }
    EXPECT_EQ(threads[0], std::this_thread::get_id());
    for (std::size_t slice = 1; slice < slices; ++slice) {
      EXPECT_NE(threads[slice], std::this_thread::get_id()) << slice;
      for (std::size_t other = 1; other < slice; ++other) EXPECT_NE(threads[slice], threads[other]) << slice;
    }
  }
}

// Slices that fail do not stop the others; Run raises the failure of the
// first failed slice once all have ended.
TEST(KelParallelSlices, TheFirstFailedSliceIsRaisedOnceAllSlicesHaveRun) {
  std::vector<std::atomic<int>> ran(4);
  try {
    TklParallelSlices::Run(40, 4, [&](std::size_t slice, std::size_t, std::size_t) {
      ran[slice] = 1;
      if (slice == 1) throw std::runtime_error("slice 1");
      if (slice == 3) throw std::logic_error("slice 3");
    });
    FAIL() << "no failure raised";
  } catch (const std::runtime_error& failure) {
    EXPECT_EQ(std::string(failure.what()), "slice 1");
  }
  for (std::size_t slice = 0; slice < ran.size(); ++slice) EXPECT_EQ(ran[slice].load(), 1) << slice;
}

}  // namespace
