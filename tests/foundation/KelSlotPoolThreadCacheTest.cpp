#include "foundation/KelSlotPoolThreadCache.h"

#include "tests/foundation/KelSlotsOnThreads.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kSlot = 64;
constexpr std::size_t kBlock = 64 * 1024;

// Each test has a pool of its own, and so caches of its own. Every test
// takes and gives on threads it starts, so each starts with empty caches
// and every slot is back in the pool when the threads have ended.
enum class Case { Batch, End, Shared, Late };
template <Case>
TklSlotPool& PoolFor() {
  static TklSlotPool& pool = *new TklSlotPool(kSlot, kBlock);
  return pool;
}

// Eight slots a thread, four a batch: the boundaries come after a few.
using BatchCache = TklSlotPoolThreadCache<PoolFor<Case::Batch>, 8, 4>;
using EndCache = TklSlotPoolThreadCache<PoolFor<Case::End>, 8, 4>;
using SharedCache = TklSlotPoolThreadCache<PoolFor<Case::Shared>, 8, 4>;
using LateCache = TklSlotPoolThreadCache<PoolFor<Case::Late>, 8, 4>;

template <class Body>
void OnThread(Body&& body) {
  std::thread thread(std::forward<Body>(body));
  thread.join();
}

std::uintptr_t Address(const void* slot) { return reinterpret_cast<std::uintptr_t>(slot); }

}  // namespace

// The pool is asked a batch at a time: a thread takes a batch when it holds
// none, and gives the batch it has held longest back when it holds as many
// as it keeps; in between the pool's count does not move.
TEST(KelSlotPoolThreadCache, TheThreadTakesAndGivesABatchAtATime) {
  TklSlotPool& pool = PoolFor<Case::Batch>();
  ASSERT_EQ(pool.TakenCount(), 0u);
  OnThread([&] {
    struct Step {
      bool Take;
      std::size_t PoolTaken, Held;
    };
    std::vector<void*> slots;
    // Twelve taken: a batch at the first, the fifth and the ninth.
    const Step takes[] = {{true, 4, 3}, {true, 4, 2}, {true, 4, 1}, {true, 4, 0},  {true, 8, 3},  {true, 8, 2},
                          {true, 8, 1}, {true, 8, 0}, {true, 12, 3}, {true, 12, 2}, {true, 12, 1}, {true, 12, 0}};
    for (const Step& step : takes) {
      slots.push_back(BatchCache::Take());
      EXPECT_EQ(pool.TakenCount(), step.PoolTaken) << slots.size();
      EXPECT_EQ(BatchCache::HeldCount(), step.Held) << slots.size();
    }
    // The first batch comes in the pool's order: one block, address after
    // address.
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(Address(slots[i]), Address(slots[i - 1]) + kSlot);
    EXPECT_EQ(std::set<void*>(slots.begin(), slots.end()).size(), slots.size());
    // Given back: the ninth is more than the thread keeps, and the four it
    // has held longest go back to the pool.
    for (std::size_t i = 0; i < 8; ++i) BatchCache::Give(slots[i]);
    EXPECT_EQ(BatchCache::HeldCount(), 8u);
    EXPECT_EQ(pool.TakenCount(), 12u);
    BatchCache::Give(slots[8]);
    EXPECT_EQ(BatchCache::HeldCount(), 5u);
    EXPECT_EQ(pool.TakenCount(), 8u);
    // The last given is the next taken.
    void* again = BatchCache::Take();
    EXPECT_EQ(again, slots[8]);
    BatchCache::Give(again);
    for (std::size_t i = 9; i < slots.size(); ++i) BatchCache::Give(slots[i]);
    EXPECT_EQ(BatchCache::HeldCount(), 8u);
    EXPECT_EQ(pool.TakenCount(), 8u);
    BatchCache::Give(nullptr);
    EXPECT_EQ(BatchCache::HeldCount(), 8u);
  });
  // The thread's slots went back as it ended.
  EXPECT_EQ(pool.TakenCount(), 0u);
  EXPECT_EQ(pool.EmptyBlockCount(), pool.BlockCount());
}

// A thread that ends holding slots, some still taken by records, gives back
// those it holds; the records freed later on another thread come back too.
TEST(KelSlotPoolThreadCache, AThreadsSlotsGoBackWhenItEnds) {
  TklSlotPool& pool = PoolFor<Case::End>();
  ASSERT_EQ(pool.TakenCount(), 0u);
  std::vector<void*> kept;
  OnThread([&] {
    std::vector<void*> slots;
    for (int i = 0; i < 10; ++i) slots.push_back(EndCache::Take());
    // Two batches and some of a third were taken from the pool.
    EXPECT_EQ(pool.TakenCount(), 12u);
    // The seventh given is one more than the thread keeps: a batch went
    // back.
    for (int i = 0; i < 7; ++i) EndCache::Give(slots[static_cast<std::size_t>(i)]);
    kept.assign(slots.begin() + 7, slots.end());
    EXPECT_EQ(EndCache::HeldCount(), 5u);
    EXPECT_EQ(pool.TakenCount(), 8u);
  });
  EXPECT_EQ(pool.TakenCount(), kept.size());
  OnThread([&] {
    for (void* slot : kept) EndCache::Give(slot);
    EXPECT_EQ(EndCache::HeldCount(), kept.size());
  });
  EXPECT_EQ(pool.TakenCount(), 0u);
}

// Slots taken on some threads and freed on others: no slot is handed out
// twice, each keeps what its taker wrote, and all come back.
TEST(KelSlotPoolThreadCache, SlotsFreedOnAnotherThreadComeBack) {
  constexpr std::size_t kThreads = 4;
  constexpr std::size_t kCount = 1000;
  TklSlotPool& pool = PoolFor<Case::Shared>();
  ASSERT_EQ(pool.TakenCount(), 0u);
  const auto taken = TakeSlotsOnThreads(kThreads, kCount, &SharedCache::Take, &SharedCache::Give);
  ExpectKeptSlotsIntact(taken, kCount, pool);
  GiveSlotsBackOnOtherThreads(taken, &SharedCache::Give);
  EXPECT_EQ(pool.TakenCount(), 0u);
  EXPECT_EQ(pool.EmptyBlockCount(), pool.BlockCount());
}

namespace {

// Frees its slot as the thread's objects go, after the thread's slots have
// gone (it was made before them, so it goes after them).
struct LateRecord {
  void* Slot = nullptr;
  ~LateRecord() { LateCache::Give(Slot); }
};

}  // namespace

// A slot freed on a thread after its slots have gone goes straight to the
// pool.
TEST(KelSlotPoolThreadCache, ASlotFreedAfterTheThreadsSlotsGoesToThePool) {
  TklSlotPool& pool = PoolFor<Case::Late>();
  ASSERT_EQ(pool.TakenCount(), 0u);
  OnThread([&] {
    thread_local LateRecord late;
    late.Slot = LateCache::Take();
    EXPECT_EQ(pool.TakenCount(), 4u);
  });
  EXPECT_EQ(pool.TakenCount(), 0u);
}
