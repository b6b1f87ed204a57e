// The owned list with its first items inline answers as a vector of owning
// pointers would, through growth past its inline room, removal anywhere and
// re-use once emptied, and frees every item it still holds exactly once.

#include "model/KestLink.h"
#include "model/KestOwnedList.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

struct OwnedItem {
  explicit OwnedItem(int value, int* freed) : Value(value), Freed(freed) {}
  ~OwnedItem() { ++*Freed; }
  int Value;
  int* Freed;
};

template <std::uint32_t N>
void ExpectSameOwnedItems(const TklOwnedList<OwnedItem, N>& list, const std::vector<OwnedItem*>& reference) {
  ASSERT_EQ(list.size(), reference.size());
  EXPECT_EQ(list.empty(), reference.empty());
  std::vector<OwnedItem*> seen(list.begin(), list.end());
  EXPECT_EQ(seen, reference);
  for (std::size_t i = 0; i < reference.size(); ++i) {
    EXPECT_EQ(list[i], reference[i]);
    EXPECT_EQ(list.Find(reference[i]), static_cast<std::ptrdiff_t>(i));
  }
  if (!reference.empty()) {
    EXPECT_EQ(list.Back(), reference.back());
  }
}

// Random appends and removals anywhere, with the list emptied now and then
// and filled again, against a vector of the same pointers.
template <std::uint32_t N>
void RunOwnedListAgainstVector(unsigned seed) {
  int freed = 0;
  int made = 0;
  {
    TklOwnedList<OwnedItem, N> list;
    std::vector<OwnedItem*> reference;
    std::mt19937 random(seed);
    for (int step = 0; step < 2000; ++step) {
      const int choice = static_cast<int>(random() % 10);
      if (choice < 5 || reference.empty()) {
        auto item = std::make_unique<OwnedItem>(made++, &freed);
        reference.push_back(item.get());
        list.PushBack(std::move(item));
      } else if (choice < 9) {
        const std::size_t at = random() % reference.size();
        std::unique_ptr<OwnedItem> taken = list.Take(at);
        ASSERT_EQ(taken.get(), reference[at]);
        reference.erase(reference.begin() + static_cast<std::ptrdiff_t>(at));
        const int before = freed;
        taken.reset();
        EXPECT_EQ(freed, before + 1);
      } else {
        // Emptied from the back, then used again.
        while (!reference.empty()) {
          list.Take(reference.size() - 1).reset();
          reference.pop_back();
        }
        list.Reserve(random() % 8);
      }
      ExpectSameOwnedItems(list, reference);
    }
    EXPECT_EQ(list.Find(nullptr), -1);
  }
  // What the list still held went with it.
  EXPECT_EQ(freed, made);
}

TEST(TklOwnedList, AnswersAsAVectorOfOwningPointers) {
  for (unsigned seed = 1; seed <= 3; ++seed) {
    RunOwnedListAgainstVector<1>(seed);
    RunOwnedListAgainstVector<2>(seed);
  }
}

TEST(TklOwnedList, ReservedRoomKeepsTheItemsAndTheirOrder) {
  int freed = 0;
  TklOwnedList<OwnedItem, 2> list;
  std::vector<OwnedItem*> reference;
  for (int i = 0; i < 2; ++i) {
    auto item = std::make_unique<OwnedItem>(i, &freed);
    reference.push_back(item.get());
    list.PushBack(std::move(item));
  }
  list.Reserve(1);
  ExpectSameOwnedItems(list, reference);
  list.Reserve(64);
  ExpectSameOwnedItems(list, reference);
  for (int i = 2; i < 64; ++i) {
    auto item = std::make_unique<OwnedItem>(i, &freed);
    reference.push_back(item.get());
    list.PushBack(std::move(item));
  }
  ExpectSameOwnedItems(list, reference);
  EXPECT_EQ(freed, 0);
}

// A node's links and a set's nodes through their own lists: the indexes and
// the lookups of the links that stay, after links and nodes leave from the
// middle, are those of the order they came in.
TEST(TklOwnedList, ANodeAndASetKeepTheOrderOfWhatStays) {
  LinkNodeSetyp set(nullptr);
  std::vector<LinkNodetyp*> nodes;
  for (int i = 0; i < 5; ++i) {
    auto node = std::make_unique<LinkNodetyp>(i * 0.25);
    nodes.push_back(node.get());
    ASSERT_EQ(set.AddNode(std::move(node)), i + 1);
  }
  LinkNodetyp& node = *nodes[1];
  std::vector<Linktyp*> links;
  for (int id = 1; id <= 4; ++id) {
    auto link = std::make_unique<Linktyp>(0);
    link->SetPartnerID(id + 10);
    links.push_back(link.get());
    ASSERT_EQ(node.AddLink(std::move(link)), id);
  }
  node.FreeLink(2);
  links.erase(links.begin() + 1);
  set.FreeNodeAt(3);
  nodes.erase(nodes.begin() + 2);
  ASSERT_EQ(node.LinkCount(), 3);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(node.GetLink(i), links[static_cast<std::size_t>(i - 1)]);
    EXPECT_EQ(node.IndexOfLink(links[static_cast<std::size_t>(i - 1)]), i);
  }
  Linktyp* found = nullptr;
  EXPECT_TRUE(node.FindLinkToPartID(12, found));
  EXPECT_FALSE(node.FindLinkToPartID(13, found));
  EXPECT_EQ(found, links[1]);
  ASSERT_EQ(set.NodeCount(), 4);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(set.GetNode(i), nodes[static_cast<std::size_t>(i - 1)]);
    EXPECT_EQ(set.IndexOfNode(nodes[static_cast<std::size_t>(i - 1)]), i);
  }
  int index = 0;
  EXPECT_EQ(set.FindNodeAt(index, 0.75), nodes[2]);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(set.FindNodeAt(index, 0.5), nullptr);
  // Emptied and filled again.
  while (node.LinkCount() > 0) node.FreeLink(node.LinkCount());
  EXPECT_FALSE(node.HasLinks());
  auto again = std::make_unique<Linktyp>(0);
  Linktyp* last = again.get();
  EXPECT_EQ(node.AddLink(std::move(again)), 1);
  EXPECT_EQ(node.GetLink(1), last);
  EXPECT_EQ(last->GetNode(), &node);
}

}  // namespace
