#include "foundation/KelObject.h"
#include "foundation/KelObjectBlock.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

namespace {

// An event object made in a block when there is one, counting its
// destructions; its memory goes back to the block it names.
class Blocked : public TklEventObject {
 public:
  explicit Blocked(int* destroyed) : destroyed_(destroyed) {}
  ~Blocked() override { ++*destroyed_; }

  static Blocked* MakeIn(TklObjectBlock& block, int* destroyed) {
    void* room = block.Take();
    if (!room) return nullptr;
    auto* object = ::new (room) Blocked(destroyed);
    object->block_ = &block;
    return object;
  }
  TklObjectBlock* MadeInBlock() const override { return block_; }

 private:
  int* destroyed_;
  TklObjectBlock* block_ = nullptr;
};

}  // namespace

TEST(KelObjectBlock, ObjectsLieSideBySideUntilTheBlockIsFull) {
  int destroyed = 0;
  TklObjectBlock* block = TklObjectBlock::Make(sizeof(Blocked), 3);
  std::vector<Blocked*> made;
  for (int i = 0; i < 3; ++i) made.push_back(Blocked::MakeIn(*block, &destroyed));
  EXPECT_EQ(Blocked::MakeIn(*block, &destroyed), nullptr);
  EXPECT_EQ(block->Capacity(), 3u);
  EXPECT_EQ(block->LiveCount(), 3u);
  const auto step = reinterpret_cast<char*>(made[1]) - reinterpret_cast<char*>(made[0]);
  EXPECT_GE(step, static_cast<std::ptrdiff_t>(sizeof(Blocked)));
  EXPECT_EQ(reinterpret_cast<char*>(made[2]) - reinterpret_cast<char*>(made[1]), step);
  for (Blocked* object : made) TklEventObject::FreeIfAssigned(object);
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(block->LiveCount(), 0u);
  block->Seal();  // the block goes now: the sanitizer build finds it freed once
}

TEST(KelObjectBlock, ObjectsOutliveTheSealedBlockAndTheLastOneFreesIt) {
  int destroyed = 0;
  TklObjectBlock* block = TklObjectBlock::Make(sizeof(Blocked), 4);
  std::unique_ptr<Blocked> first(Blocked::MakeIn(*block, &destroyed));
  std::unique_ptr<Blocked> second(Blocked::MakeIn(*block, &destroyed));
  block->Seal();
  // Sealed: no more room is given out, the objects made stay.
  EXPECT_EQ(block->Take(), nullptr);
  EXPECT_EQ(block->LiveCount(), 2u);
  first.reset();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(block->LiveCount(), 1u);
  // An object freed by its owner's list goes the same way.
  second.reset();
  EXPECT_EQ(destroyed, 2);
}

TEST(KelObjectBlock, AnObjectReleasedWhileItFiresGoesBackWhenTheFiringEnds) {
  int destroyed = 0;
  TklObjectBlock* block = TklObjectBlock::Make(sizeof(Blocked), 1);
  Blocked* object = Blocked::MakeIn(*block, &destroyed);
  block->Seal();
  object->CallProtected([&] {
    TklEventObject::FreeIfAssigned(object);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(block->LiveCount(), 1u);
  });
  EXPECT_EQ(destroyed, 1);
}

TEST(KelObjectBlock, AnEmptyBlockGoesWhenSealed) {
  TklObjectBlock* block = TklObjectBlock::Make(64, 0);
  EXPECT_EQ(block->Take(), nullptr);
  EXPECT_EQ(block->LiveCount(), 0u);
  block->Seal();
}

// A block of more objects than it counts at once: the live count is exact
// after every object made and freed, also sealed with rooms left unused,
// and the last object frees the block (the sanitizer build finds no leak).
TEST(KelObjectBlock, ALargeBlockCountsEveryObjectExactly) {
  for (const std::size_t made : {std::size_t{1}, std::size_t{255}, std::size_t{256}, std::size_t{257},
                                 std::size_t{999}, std::size_t{1000}}) {
    SCOPED_TRACE(made);
    int destroyed = 0;
    TklObjectBlock* block = TklObjectBlock::Make(sizeof(Blocked), 1000);
    std::vector<std::unique_ptr<Blocked>> objects;
    for (std::size_t i = 0; i < made; ++i) {
      objects.emplace_back(Blocked::MakeIn(*block, &destroyed));
      ASSERT_NE(objects.back(), nullptr);
      ASSERT_EQ(block->LiveCount(), i + 1);
    }
    objects.erase(objects.begin());
    EXPECT_EQ(block->LiveCount(), made - 1);
    // Sealed with nothing left, it goes at once.
    block->Seal();
    if (made > 1) {
      EXPECT_EQ(block->Take(), nullptr);
      EXPECT_EQ(block->LiveCount(), made - 1);
    }
    while (!objects.empty()) {
      objects.pop_back();
      if (!objects.empty()) {
        ASSERT_EQ(block->LiveCount(), objects.size());
      }
    }
    EXPECT_EQ(destroyed, static_cast<int>(made));
  }
}
