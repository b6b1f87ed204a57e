#include "engine/KestBookItem.h"
#include "engine/KestGeneratorAngle.h"

#include <gtest/gtest.h>

namespace {

TEST(BookItem, NewItemIsAppendedAndLeavesOnFree) {
  TklANGAngleManager manager;
  auto* g = new TklANGAngle(nullptr, 0, 0.0);
  manager.SetFirstAngle(g);
  g->InsertAfter(new TklANGAngle(nullptr, 0, 1.0));
  auto* first = new TklITMData(g);
  auto* second = new TklITMData(g);
  auto* besides = new TklITMData(g->NextAngle());
  EXPECT_EQ(first->Code(0), kItemEndReal);
  EXPECT_EQ(first->Codes(), 0x0202);
  EXPECT_TRUE(first->Active());
  EXPECT_EQ(second->IndexInAngle(), 1);
  EXPECT_EQ(first->ItemOnNextAngle(), besides);
  EXPECT_EQ(besides->ItemOnPreviousAngle(), first);
  EXPECT_EQ(first->PagePart(), nullptr);
  delete first;
  // The other item keeps its page.
  EXPECT_EQ(g->ItemCount(), 2);
  EXPECT_EQ(g->Item(0), nullptr);
  EXPECT_EQ(second->IndexInAngle(), 1);
  g->FreeItem(1);
  EXPECT_EQ(g->ItemCount(), 0);
  second = new TklITMData(g);
  second->SetCode(1, kItemEndOpen);
  EXPECT_EQ(second->Codes(), 0x0502);
  g->PutItem(4, nullptr);
  EXPECT_EQ(g->ItemCount(), 5);
  g->ClearItems();
  EXPECT_EQ(g->ItemCount(), 0);
}

}  // namespace
