/*
 * Checks the circular doubly linked list: inserting, walking, splicing, deleting and clearing
 * nodes. A lone node is its own neighbour on both sides, and one node of each ring is handed to a
 * manager as its first. After larger changes ExpectConsistentRing walks the ring and checks the
 * links both ways.
 */
#include "engine/KestRingList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Ring invariant: every node's next's previous is the node, and back.
void ExpectConsistentRing(const TklDBLList* start, int count) {
  ASSERT_EQ(start->Count(), count);
  const TklDBLList* n = start;
  for (int i = 0; i < count; ++i, n = n->Next()) {
    EXPECT_EQ(n->Next()->Previous(), n);
    EXPECT_EQ(n->Previous()->Next(), n);
  }
  // After as many steps as there are nodes, the walk must be back where it began.
  EXPECT_EQ(n, start);
}

TEST(RingList, LoneNodeAndInsertion) {
  TklDBLListManager manager;
  auto* a = new TklDBLList;
  EXPECT_EQ(a->Count(), 1);
  EXPECT_EQ(a->Next(), a);
  EXPECT_EQ(a->Previous(), a);
  manager.SetFirst(a);
  auto* b = new TklDBLList;
  a->InsertAfter(b);
  EXPECT_EQ(a->Next(), b);
  EXPECT_EQ(b->Next(), a);
  EXPECT_EQ(a->Previous(), b);
  EXPECT_EQ(b->Previous(), a);
  EXPECT_EQ(b->Count(), 2);
  // Only the first node was given to the manager; an inserted node takes it over from the ring.
  EXPECT_EQ(b->Manager(), &manager);
  auto* c = new TklDBLList;
  a->InsertBefore(c);
  // Inserting before the first node puts c at the end of the ring a, b, c, two steps on from a.
  EXPECT_EQ(a->Advance(2, 1), c);
  EXPECT_EQ(a->Advance(0, 1), a);
  EXPECT_EQ(TklDBLList::Opposite(0), 1);
  EXPECT_EQ(TklDBLList::Opposite(7), 1);
  EXPECT_EQ(TklDBLList::Opposite(1), 0);
  ExpectConsistentRing(a, 3);
}

TEST(RingList, SpliceJoinsAndCutsAgain) {
  TklDBLListManager ma, mb;
  auto* a = new TklDBLList;
  auto* b = new TklDBLList;
  ma.SetFirst(a);
  mb.SetFirst(b);
  a->InsertAfter(new TklDBLList);
  for (int i = 0; i < 2; ++i) b->InsertAfter(new TklDBLList);
  // Rings of 2 and 3 nodes join into one of 5; the same call again cuts them back into 2 and 3.
  a->Splice(b, 1);
  ExpectConsistentRing(a, 5);
  a->Splice(b, 1);
  ExpectConsistentRing(a, 2);
  ExpectConsistentRing(b, 3);
}

TEST(RingList, WalkFreeAndClear) {
  TklDBLListManager manager;
  auto* first = new TklDBLList;
  manager.SetFirst(first);
  std::vector<TklDBLList*> nodes{first};
  for (int i = 0; i < 4; ++i) {
    nodes.push_back(new TklDBLList);
    nodes[nodes.size() - 2]->InsertAfter(nodes.back());
  }
  int visited = 0;
  const TklDBLList* last = nullptr;
  for (const TklDBLList* n = first; n != nullptr; n = n->NextUnless(first)) {
    ++visited;
    last = n;
  }
  EXPECT_EQ(visited, 5);
  EXPECT_EQ(last, nodes[4]);
  EXPECT_NE(first->NextUnless(nullptr), nullptr);
  EXPECT_EQ(nodes[4]->LinkUnless(first, 1), nullptr);
  delete nodes[2];
  ExpectConsistentRing(first, 4);
  EXPECT_EQ(nodes[1]->Next(), nodes[3]);
  manager.Clear();
  EXPECT_EQ(manager.First(), nullptr);
  // Clearing an already empty manager must be harmless.
  manager.Clear();
}

}  // namespace
