#pragma once
// Each thread's own slots of one slot pool, taken and given without the
// pool's lock.
//
// A maker of records by the hundred thousand (a hidden-line pass's pieces)
// would take the pool's lock for every record it makes and again for every
// one it frees, and the lock costs more than the record. A thread keeps up
// to Kept freed slots of the pool and takes them again first, last freed
// first. When it has none, it takes Batch from the pool under one lock;
// when it holds Kept, it gives the Batch it has held longest back under
// one lock and keeps the latest, warm in the cache. A slot freed on another
// thread than the one that took it joins that thread's slots. A thread's
// slots go back to the pool as it ends; slots freed on it after that go
// straight to the pool.
//
// Pool is a function that returns the pool, which must outlive every thread
// (a pool that is never destroyed); each Pool has caches of its own.

#include "foundation/KelSlotPool.h"

#include <cstddef>
#include <cstring>

template <TklSlotPool& (*Pool)(), std::size_t Kept = 512, std::size_t Batch = 64>
class TklSlotPoolThreadCache {
  static_assert(Batch > 0 && Batch <= Kept / 2);

 public:
  // A slot of the pool's size and alignment; throws std::bad_alloc as the
  // pool's Take does.
  static void* Take() {
    if (tGone) return Pool().Take();
    Slots& kept = tSlots;
    if (kept.Count == 0) Refill(kept);
    return kept.Slot[--kept.Count];
  }

  // A slot taken from the pool, on any thread, given back once.
  static void Give(void* slot) noexcept {
    if (slot == nullptr) return;
    if (tGone) {
      Pool().Give(slot);
      return;
    }
    Slots& kept = tSlots;
    if (kept.Count == Kept) Spill(kept);
    kept.Slot[kept.Count++] = slot;
  }

  // The slots the calling thread holds.
  static std::size_t HeldCount() { return tGone ? 0 : tSlots.Count; }

 private:
  struct Slots {
    std::size_t Count = 0;
    void* Slot[Kept];
    ~Slots() {
      tGone = true;
      Pool().GiveMany(Slot, Count);
      Count = 0;
    }
  };

  // Out of line, so that the common take and give stay a few instructions
  // where they are called. Kept last to first, so that they are handed out
  // in the pool's order.
  [[gnu::noinline]] static void Refill(Slots& kept) {
    void* batch[Batch];
    Pool().TakeMany(batch, Batch);
    for (std::size_t i = 0; i < Batch; ++i) kept.Slot[i] = batch[Batch - 1 - i];
    kept.Count = Batch;
  }

  [[gnu::noinline]] static void Spill(Slots& kept) noexcept {
    Pool().GiveMany(kept.Slot, Batch);
    std::memmove(kept.Slot, kept.Slot + Batch, (Kept - Batch) * sizeof(void*));
    kept.Count -= Batch;
  }

  // Set as the thread's slots go; never destroyed itself.
  static inline thread_local bool tGone = false;
  static inline thread_local Slots tSlots;
};
