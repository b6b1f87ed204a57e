#pragma once
// Slots taken on several threads and given back on others, for the tests
// of everything that hands out a slot pool's slots across threads.

#include "foundation/KelSlotPool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <thread>
#include <vector>

// Each of `threadCount` threads takes `count` slots through `take` and
// writes its own number into each (thread * count + i); every third it
// gives back at once through `give`, on the thread that took it. The slots
// each thread kept.
template <class Take, class Give>
std::vector<std::vector<void*>> TakeSlotsOnThreads(std::size_t threadCount, std::size_t count, Take take, Give give) {
  std::vector<std::vector<void*>> taken(threadCount);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < threadCount; ++t) {
    threads.emplace_back([t, count, &taken, &take, &give] {
      for (std::size_t i = 0; i < count; ++i) {
        void* slot = take();
        *static_cast<std::size_t*>(slot) = t * count + i;
        taken[t].push_back(slot);
        if (i % 3 == 0) {
          give(taken[t].back());
          taken[t].pop_back();
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  return taken;
}

// No kept slot was handed out twice, each holds what its taker wrote, and
// the pool counts exactly those as taken.
inline void ExpectKeptSlotsIntact(const std::vector<std::vector<void*>>& taken, std::size_t count,
                                  const TklSlotPool& pool) {
  std::set<void*> distinct;
  std::size_t wrong = 0;
  for (std::size_t t = 0; t < taken.size(); ++t) {
    for (void* slot : taken[t]) {
      distinct.insert(slot);
      const std::size_t value = *static_cast<std::size_t*>(slot);
      if (value / count != t || value % count % 3 == 0) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0u);
  // Of each thread's slots, those numbered 0, 3, 6, ... went back at once.
  EXPECT_EQ(distinct.size(), taken.size() * (count - (count + 2) / 3));
  EXPECT_EQ(pool.TakenCount(), distinct.size());
}

// Each thread gives back, through `give`, the slots the next thread took.
template <class Give>
void GiveSlotsBackOnOtherThreads(const std::vector<std::vector<void*>>& taken, Give give) {
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < taken.size(); ++t) {
    threads.emplace_back([t, &taken, &give] {
      for (void* slot : taken[(t + 1) % taken.size()]) give(slot);
    });
  }
  for (std::thread& thread : threads) thread.join();
}
