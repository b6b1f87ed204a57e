#include "dxf/KelCTLBlockMaker.h"
#include "dxf/KelCTLDXFImport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

// A graph element whose construction fails when asked to.
class Failing : public TklCTLBase {
 public:
  explicit Failing(bool fail) : TklCTLBase(nullptr) {
    if (fail) throw std::runtime_error("refused");
  }
};

}  // namespace

// While open, every object lies in a block, a few blocks for many objects;
// closed, objects come from the heap. Each block goes with its last object
// (the sanitizer build finds none left behind).
TEST(KelCTLBlockMaker, MakesInBlocksOnlyWhileOpen) {
  TklCTLBlockMaker<Failing> maker;
  EXPECT_EQ(maker.Make(false)->MadeInBlock(), nullptr);
  maker.Open();
  std::vector<std::unique_ptr<Failing>> made;
  std::set<TklObjectBlock*> blocks;
  for (int i = 0; i < 1000; ++i) {
    made.push_back(maker.Make(false));
    ASSERT_NE(made.back()->MadeInBlock(), nullptr);
    blocks.insert(made.back()->MadeInBlock());
  }
  EXPECT_LT(blocks.size(), 100u);
  maker.Close();
  EXPECT_EQ(maker.Make(false)->MadeInBlock(), nullptr);
  // Freed in another order than made.
  for (std::size_t i = 0; i < made.size(); i += 2) made[i].reset();
  made.clear();
}

// A construction that fails gives its room back: the block counts only the
// objects made, and goes with the last of them.
TEST(KelCTLBlockMaker, AFailedConstructionGivesItsRoomBack) {
  TklCTLBlockMaker<Failing> maker;
  maker.Open();
  std::unique_ptr<Failing> first = maker.Make(false);
  TklObjectBlock* block = first->MadeInBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_THROW(maker.Make(true), std::runtime_error);
  EXPECT_EQ(block->LiveCount(), 1u);
  std::unique_ptr<Failing> second = maker.Make(false);
  EXPECT_EQ(second->MadeInBlock(), block);
  EXPECT_EQ(block->LiveCount(), 2u);
  maker.Close();
  first.reset();
  EXPECT_EQ(block->LiveCount(), 1u);
}
