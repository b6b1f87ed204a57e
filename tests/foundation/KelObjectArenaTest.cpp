/*
 * Checks an arena that places event objects made inside an open scope together in chunks. A scope
 * opens only for a large enough size and only for the thread that made it. A chunk outlives its
 * scope until its last object is freed, on whichever thread that happens. The tests follow this
 * through the live chunk count, taken relative to its value at the start, and through object
 * addresses.
 */
#include "foundation/KelObject.h"
#include "foundation/KelObjectArena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// An event object counting its destructions; it may fail to be made.
class Counted : public TklEventObject {
 public:
  // When the constructor throws, the destructor does not run, so a failed object is never counted
  // in destroyed.
  explicit Counted(int* destroyed, bool fail = false) : destroyed_(destroyed) {
    if (fail) throw std::runtime_error("refused");
  }
  ~Counted() override { ++*destroyed_; }

 private:
  int* destroyed_;
  [[maybe_unused]] char payload_[40] = {};
};

std::uintptr_t ChunkOf(const void* object) {
  // Clearing the low address bits gives the start of the chunk. This relies on chunks being
  // aligned to kChunkSize and on that size being a power of two.
  return reinterpret_cast<std::uintptr_t>(object) & ~(std::uintptr_t{TklObjectArena::kChunkSize} - 1);
}

// A scope large enough to open where arenas are built in.
constexpr std::size_t kOpening = TklObjectArena::kChunkSize;

}  // namespace

TEST(KelObjectArena, AScopeOfLessThanHalfAChunkStaysClosed) {
  const std::size_t before = TklObjectArena::LiveChunkCount();
  // One byte under half a chunk is the largest size that must still leave the scope closed.
  const TklObjectArena::Scope scope(TklObjectArena::kChunkSize / 2 - 1);
  EXPECT_FALSE(scope.IsOpen());
  int destroyed = 0;
  auto object = std::make_unique<Counted>(&destroyed);
  EXPECT_EQ(TklObjectArena::LiveChunkCount(), before);
  EXPECT_FALSE(TklObjectArena::IsInOpenChunk(object.get()));
}

TEST(KelObjectArena, ObjectsOfAScopeLieTogetherAndEachGoesOnItsOwn) {
  const std::size_t before = TklObjectArena::LiveChunkCount();
  int destroyed = 0;
  std::vector<std::unique_ptr<Counted>> made;
  {
    const TklObjectArena::Scope scope(kOpening);
    if (!scope.IsOpen()) GTEST_SKIP() << "arenas are off under AddressSanitizer";
    for (int i = 0; i < 3; ++i) made.push_back(std::make_unique<Counted>(&destroyed));
    EXPECT_EQ(TklObjectArena::LiveChunkCount(), before + 1);
  }
  // One after another in one chunk, in the order made.
  EXPECT_EQ(ChunkOf(made[0].get()), ChunkOf(made[2].get()));
  EXPECT_LT(made[0].get(), made[1].get());
  EXPECT_LT(made[1].get(), made[2].get());
  // The scope has ended: the chunk stays for its objects, freed in any order.
  made[1].reset();
  made[0].reset();
  EXPECT_EQ(TklObjectArena::LiveChunkCount(), before + 1);
  made[2].reset();
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(TklObjectArena::LiveChunkCount(), before);
}

TEST(KelObjectArena, AnObjectFreedOnAnotherThreadAndAFailedOneGiveTheirRoomsBack) {
  const std::size_t before = TklObjectArena::LiveChunkCount();
  int destroyed = 0;
  std::unique_ptr<Counted> kept;
  {
    const TklObjectArena::Scope scope(kOpening);
    if (!scope.IsOpen()) GTEST_SKIP() << "arenas are off under AddressSanitizer";
    kept = std::make_unique<Counted>(&destroyed);
    // The throw makes the new expression give the memory back. If the arena still counted that
    // room as used, the chunk would stay alive after kept is freed and the last check would fail.
    EXPECT_THROW((void)std::make_unique<Counted>(&destroyed, true), std::runtime_error);
  }
  EXPECT_EQ(TklObjectArena::LiveChunkCount(), before + 1);
  // The join makes the release complete before the counts are read here.
  std::thread([&] { kept.reset(); }).join();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(TklObjectArena::LiveChunkCount(), before);
}

TEST(KelObjectArena, ObjectsMadeAfterTheScopeOrOnAnotherThreadComeFromTheHeap) {
  int destroyed = 0;
  std::unique_ptr<Counted> inside, beside;
  {
    const TklObjectArena::Scope scope(kOpening);
    if (!scope.IsOpen()) GTEST_SKIP() << "arenas are off under AddressSanitizer";
    inside = std::make_unique<Counted>(&destroyed);
    // The scope is open on the test's thread only, so an object made on this worker must not land
    // in its chunk.
    std::thread([&] { beside = std::make_unique<Counted>(&destroyed); }).join();
    EXPECT_TRUE(TklObjectArena::IsInOpenChunk(inside.get()));
    EXPECT_FALSE(TklObjectArena::IsInOpenChunk(beside.get()));
  }
  auto after = std::make_unique<Counted>(&destroyed);
  // The object inside is still alive and holds its chunk, so these addresses cannot match through
  // reuse of freed memory.
  EXPECT_NE(ChunkOf(after.get()), ChunkOf(inside.get()));
  EXPECT_NE(ChunkOf(beside.get()), ChunkOf(inside.get()));
}
