#include "foundation/KelSlotPool.h"

#include "tests/foundation/KelSlotsOnThreads.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <set>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kPoolSlot = 64;
constexpr std::size_t kPoolBlock = 64 * 1024;

std::uintptr_t SlotAddress(const void* slot) { return reinterpret_cast<std::uintptr_t>(slot); }

std::vector<void*> TakeSlots(TklSlotPool& pool, std::size_t count) {
  std::vector<void*> slots;
  for (std::size_t i = 0; i < count; ++i) slots.push_back(pool.Take());
  return slots;
}

TEST(KelSlotPool, SlotsAreAlignedDistinctAndFillOneBlockInAddressOrder) {
  TklSlotPool pool(kPoolSlot, kPoolBlock);
  const std::size_t perBlock = pool.SlotsPerBlock();
  // The block's header takes a slot or two of the block's 1,024.
  ASSERT_GE(perBlock, kPoolBlock / kPoolSlot - 2);
  ASSERT_LT(perBlock, kPoolBlock / kPoolSlot);
  const std::vector<void*> slots = TakeSlots(pool, perBlock);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    EXPECT_EQ(SlotAddress(slots[i]) % kPoolSlot, 0u);
    if (i > 0) {
      EXPECT_EQ(SlotAddress(slots[i]), SlotAddress(slots[i - 1]) + kPoolSlot);
    }
  }
  // All of them within one aligned block.
  EXPECT_EQ(SlotAddress(slots.front()) / kPoolBlock, SlotAddress(slots.back()) / kPoolBlock);
  EXPECT_EQ(pool.BlockCount(), 1u);
  void* next = pool.Take();
  EXPECT_EQ(pool.BlockCount(), 2u);
  EXPECT_NE(SlotAddress(next) / kPoolBlock, SlotAddress(slots.front()) / kPoolBlock);
  EXPECT_EQ(pool.TakenCount(), perBlock + 1);
  // Each slot is a place of its own: writing all of them keeps every value.
  std::vector<void*> all = slots;
  all.push_back(next);
  for (std::size_t i = 0; i < all.size(); ++i) *static_cast<std::size_t*>(all[i]) = i;
  for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(*static_cast<std::size_t*>(all[i]), i);
  EXPECT_EQ(std::set<void*>(all.begin(), all.end()).size(), all.size());
  for (void* slot : all) pool.Give(slot);
  EXPECT_EQ(pool.TakenCount(), 0u);
}

TEST(KelSlotPool, AGivenSlotIsTakenAgainAndAnEmptiedBlockFillsFromItsStart) {
  TklSlotPool pool(kPoolSlot, kPoolBlock);
  std::vector<void*> slots = TakeSlots(pool, 5);
  pool.Give(slots[3]);
  pool.Give(slots[1]);
  // Most recently given first.
  EXPECT_EQ(pool.Take(), slots[1]);
  EXPECT_EQ(pool.Take(), slots[3]);
  EXPECT_EQ(pool.Take(), static_cast<void*>(static_cast<char*>(slots[4]) + kPoolSlot));
  EXPECT_EQ(pool.TakenCount(), 6u);
  // Given back in a scattered order, the block starts again from its first slot.
  for (int i : {2, 0, 4, 1, 3}) pool.Give(slots[static_cast<std::size_t>(i)]);
  pool.Give(static_cast<char*>(slots[4]) + kPoolSlot);
  EXPECT_EQ(pool.TakenCount(), 0u);
  const std::vector<void*> again = TakeSlots(pool, 6);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(again[i], slots[i]);
  EXPECT_EQ(pool.BlockCount(), 1u);
  for (void* slot : again) pool.Give(slot);
  pool.Give(nullptr);
  EXPECT_EQ(pool.TakenCount(), 0u);
}

TEST(KelSlotPool, AFullBlockWithASlotBackServesBeforeANewBlock) {
  TklSlotPool pool(kPoolSlot, kPoolBlock);
  const std::size_t perBlock = pool.SlotsPerBlock();
  const std::vector<void*> first = TakeSlots(pool, perBlock);
  const std::vector<void*> second = TakeSlots(pool, perBlock);
  ASSERT_EQ(pool.BlockCount(), 2u);
  pool.Give(first[7]);
  pool.Give(first[9]);
  // The second block is the one being filled, and it is full: the first
  // block's slots come back before a third block is made.
  void* a = pool.Take();
  void* b = pool.Take();
  EXPECT_EQ(std::set<void*>({a, b}), std::set<void*>({first[7], first[9]}));
  EXPECT_EQ(pool.BlockCount(), 2u);
  void* third = pool.Take();
  EXPECT_EQ(pool.BlockCount(), 3u);
  EXPECT_EQ(pool.TakenCount(), 2 * perBlock + 1);
  for (void* slot : first) pool.Give(slot);
  for (void* slot : second) pool.Give(slot);
  pool.Give(third);
  EXPECT_EQ(pool.TakenCount(), 0u);
  EXPECT_EQ(pool.EmptyBlockCount(), 3u);
}

TEST(KelSlotPool, EmptyBlocksServeAgainUntilTrimGivesThemBack) {
  TklSlotPool pool(kPoolSlot, kPoolBlock);
  const std::size_t count = pool.SlotsPerBlock() * 2 + 10;
  std::vector<void*> slots = TakeSlots(pool, count);
  EXPECT_EQ(pool.BlockCount(), 3u);
  for (void* slot : slots) pool.Give(slot);
  EXPECT_EQ(pool.EmptyBlockCount(), 3u);
  // Taken again, the kept blocks serve: no new one.
  slots = TakeSlots(pool, count);
  EXPECT_EQ(pool.BlockCount(), 3u);
  EXPECT_EQ(pool.EmptyBlockCount(), 0u);
  // Trimming gives back only empty blocks.
  pool.Trim();
  EXPECT_EQ(pool.BlockCount(), 3u);
  for (std::size_t i = 0; i < count / 2; ++i) pool.Give(slots[i]);
  pool.Trim();
  EXPECT_EQ(pool.BlockCount(), 2u);
  for (std::size_t i = count / 2; i < count; ++i) pool.Give(slots[i]);
  pool.Trim();
  EXPECT_EQ(pool.BlockCount(), 0u);
  EXPECT_EQ(pool.EmptyBlockCount(), 0u);
  // And it goes on with a new block.
  void* slot = pool.Take();
  EXPECT_EQ(pool.BlockCount(), 1u);
  pool.Give(slot);
}

// Slots taken and given a batch at a time come as one at a time would:
// in address order, across blocks, and back to an empty pool.
TEST(KelSlotPool, ABatchIsTakenAndGivenAsOneAtATime) {
  TklSlotPool one(kPoolSlot, kPoolBlock);
  TklSlotPool many(kPoolSlot, kPoolBlock);
  const std::size_t count = many.SlotsPerBlock() + 3;
  const std::vector<void*> single = TakeSlots(one, count);
  std::vector<void*> batch(count);
  many.TakeMany(batch.data(), count);
  EXPECT_EQ(many.TakenCount(), count);
  EXPECT_EQ(many.BlockCount(), 2u);
  for (std::size_t i = 1; i < many.SlotsPerBlock(); ++i) {
    EXPECT_EQ(SlotAddress(batch[i]), SlotAddress(batch[i - 1]) + kPoolSlot);
  }
  // The same offsets within their blocks as the slots taken one by one.
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_EQ(SlotAddress(batch[i]) % kPoolBlock, SlotAddress(single[i]) % kPoolBlock) << i;
  }
  // Two of the block being filled, most recently given first, as with Give.
  many.GiveMany(batch.data() + count - 2, 2);
  EXPECT_EQ(many.TakenCount(), count - 2);
  EXPECT_EQ(many.Take(), batch[count - 1]);
  EXPECT_EQ(many.Take(), batch[count - 2]);
  many.GiveMany(batch.data(), count);
  EXPECT_EQ(many.TakenCount(), 0u);
  EXPECT_EQ(many.EmptyBlockCount(), 2u);
  many.GiveMany(nullptr, 0);
  for (void* slot : single) one.Give(slot);
}

// A slot is a power of two of at least a pointer's size, or a multiple of
// 16; a block a power of two of at least 64 slots.
TEST(KelSlotPool, RefusesSlotsNeitherPowersOfTwoNorMultiplesOf16AndSmallBlocks) {
  struct Case {
    std::size_t slot;
    std::size_t block;
    bool accepted;
  };
  const Case cases[] = {
      {0, kPoolBlock, false},     {4, kPoolBlock, false},       {8, kPoolBlock, true},
      {16, kPoolBlock, true},     {24, kPoolBlock, false},      {40, kPoolBlock, false},
      {48, kPoolBlock, true},     {88, kPoolBlock, false},      {96, kPoolBlock, true},
      {kPoolSlot, 3 * 4096, false}, {kPoolSlot, kPoolSlot * 32, false}, {kPoolSlot, kPoolSlot * 64, true},
      {96, 4096, false},          {96, 8192, true},
  };
  for (const Case& c : cases) {
    if (c.accepted) {
      EXPECT_NO_THROW(TklSlotPool(c.slot, c.block)) << c.slot << " in " << c.block;
    } else {
      EXPECT_THROW(TklSlotPool(c.slot, c.block), std::bad_alloc) << c.slot << " in " << c.block;
    }
  }
}

// Slots of a size between two powers of two lie side by side as well, each
// aligned to 16 and wholly inside its block, and hold every byte written.
TEST(KelSlotPool, SlotsOfAMultipleOf16FillTheirBlockSideBySide) {
  for (const std::size_t size : {std::size_t{48}, std::size_t{96}, std::size_t{80}}) {
    TklSlotPool pool(size, kPoolBlock);
    const std::size_t perBlock = pool.SlotsPerBlock();
    // The header takes one or two slots of the block's whole ones.
    ASSERT_GE(perBlock, kPoolBlock / size - 2) << size;
    ASSERT_LT(perBlock, kPoolBlock / size) << size;
    const std::vector<void*> slots = TakeSlots(pool, perBlock);
    const std::uintptr_t block = SlotAddress(slots.front()) / kPoolBlock * kPoolBlock;
    for (std::size_t i = 0; i < slots.size(); ++i) {
      EXPECT_EQ(SlotAddress(slots[i]) % 16, 0u) << size << " " << i;
      if (i > 0) {
        EXPECT_EQ(SlotAddress(slots[i]), SlotAddress(slots[i - 1]) + size) << size << " " << i;
      }
      std::memset(slots[i], static_cast<int>(i % 251), size);
    }
    EXPECT_LE(SlotAddress(slots.back()) + size, block + kPoolBlock) << size;
    EXPECT_EQ(pool.BlockCount(), 1u) << size;
    for (std::size_t i = 0; i < slots.size(); ++i) {
      const auto* bytes = static_cast<const unsigned char*>(slots[i]);
      EXPECT_EQ(bytes[0], i % 251) << size << " " << i;
      EXPECT_EQ(bytes[size - 1], i % 251) << size << " " << i;
    }
    // The next slot opens a second block; all come back.
    void* next = pool.Take();
    EXPECT_EQ(pool.BlockCount(), 2u) << size;
    pool.Give(next);
    for (void* slot : slots) pool.Give(slot);
    EXPECT_EQ(pool.TakenCount(), 0u) << size;
  }
}

TEST(KelSlotPool, SlotsTakenOnManyThreadsComeBackFromOtherThreads) {
  constexpr std::size_t kThreads = 4;
  constexpr std::size_t kCount = 3000;
  TklSlotPool pool(kPoolSlot, kPoolBlock);
  const auto taken = TakeSlotsOnThreads(
      kThreads, kCount, [&pool] { return pool.Take(); }, [&pool](void* slot) { pool.Give(slot); });
  ExpectKeptSlotsIntact(taken, kCount, pool);
  GiveSlotsBackOnOtherThreads(taken, [&pool](void* slot) { pool.Give(slot); });
  EXPECT_EQ(pool.TakenCount(), 0u);
  EXPECT_EQ(pool.EmptyBlockCount(), pool.BlockCount());
}

}  // namespace
