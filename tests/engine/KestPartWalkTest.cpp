#include "CriterionFixture.h"
#include "engine/KestPartWalk.h"
#include "model/KestParts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Indexes(const TklPartSetWalk& walk) {
  std::vector<int> indexes;
  for (int p = 0; p <= walk.LastPosition(); ++p) indexes.push_back(walk.IndexAt(p));
  return indexes;
}

// Parts 1 .. n in a chain, each finish linked to the next start; a ring
// also links the last finish to the first start.
void Chain(CritereonSetTyp& design, int n, bool ring) {
  for (int i = 0; i < n; ++i) AddStraight(design, P(i * 10.0, 0, 0), P(i * 10.0 + 10, 0, 0));
  for (int i = 1; i < n; ++i) {
    ASSERT_FALSE(design.LinkPartEnds(i, true, i + 1, false));
  }
  if (ring) {
    ASSERT_FALSE(design.LinkPartEnds(n, true, 1, false));
  }
}

TEST(TklPartSetWalk, APartWithoutLinksIsAlone) {
  CritereonSetTyp design;
  Chain(design, 2, false);
  AddStraight(design, P(0, 50, 0), P(10, 50, 0));
  TklPartSetWalk walk(design);
  walk.WalkFrom(3);
  EXPECT_EQ(Indexes(walk), std::vector<int>{3});
}

// A walk that does not watch its parts walks the same and leaves the parts'
// connections as they were, as a weld on a worker thread needs.
TEST(TklPartSetWalk, AWalkThatDoesNotWatchLeavesThePartsUntouched) {
  CritereonSetTyp design;
  Chain(design, 3, false);
  const int before = design.GetPart(2)->DependentCount();
  TklPartSetWalk quiet(design);
  quiet.SetWatchesParts(false);
  quiet.WalkFrom(1);
  EXPECT_EQ(Indexes(quiet), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(design.GetPart(2)->DependentCount(), before);
  TklPartSetWalk watching(design);
  watching.WalkFrom(1);
  EXPECT_EQ(Indexes(watching), Indexes(quiet));
  EXPECT_GT(design.GetPart(2)->DependentCount(), before);
}

TEST(TklPartSetWalk, ARingListsEachPartOnceBreadthFirst) {
  CritereonSetTyp design;
  Chain(design, 4, true);
  TklPartSetWalk walk(design);
  walk.WalkFrom(1);
  // Part 1's start links part 4, its finish part 2.
  EXPECT_EQ(Indexes(walk), (std::vector<int>{1, 4, 2, 3}));
  walk.ExpandStart(2);
  EXPECT_EQ(Indexes(walk), (std::vector<int>{2, 1, 3}));
}

TEST(TklPartSetWalk, TheFilterDecidesWhichNeighboursPass) {
  CritereonSetTyp design;
  Chain(design, 4, false);
  TklPartSetWalk walk(design);
  walk.WalkFrom(1, [](int index) { return index != 3; });
  EXPECT_EQ(Indexes(walk), (std::vector<int>{1, 2}));
}

TEST(TklPartSetWalk, PositionZeroIsTheStartAndNotLookedAt) {
  CritereonSetTyp design;
  Chain(design, 3, false);
  TklPartSetWalk walk(design);
  EXPECT_EQ(walk.LastPosition(), 0);
  walk.StartAt(0);
  EXPECT_EQ(walk.LastPosition(), 0);
  EXPECT_EQ(walk.IndexAt(0), 0);
  EXPECT_EQ(walk.Parts().GetPart(0), nullptr);

  walk.StartAt(2);
  EXPECT_FALSE(walk.ContainsIndex(2));
  walk.AddUnique(2);
  walk.AddUnique(2);
  EXPECT_EQ(Indexes(walk), (std::vector<int>{2, 2}));
  EXPECT_TRUE(walk.ContainsIndex(2));
  walk.InsertUnique(1, 3);
  walk.Add(3);
  EXPECT_EQ(Indexes(walk), (std::vector<int>{2, 3, 2, 3}));
  walk.RemoveIndex(3);
  EXPECT_EQ(Indexes(walk), (std::vector<int>{2, 3, 2}));
  walk.RemoveAt(1);
  walk.RemoveIndex(2);
  EXPECT_EQ(Indexes(walk), std::vector<int>{2});
  EXPECT_FALSE(walk.ContainsIndex(2));
  walk.FillRange(1, 3, 1);
  EXPECT_EQ(Indexes(walk), (std::vector<int>{2, 1, 1, 1}));
  walk.SetAt(2, 3);
  EXPECT_EQ(Indexes(walk), (std::vector<int>{2, 1, 3, 1}));
}

TEST(TklPairWalk, ParentsAreThePartsExpanded) {
  CritereonSetTyp design;
  Chain(design, 4, false);
  TklPairWalk pairs(design);
  pairs.WalkAll(2);
  EXPECT_TRUE(pairs.Finished());
  EXPECT_EQ(Indexes(pairs.Walk()), (std::vector<int>{2, 1, 3, 4}));
  EXPECT_EQ(Indexes(pairs.Parents()), (std::vector<int>{0, 2, 2, 3}));
  int parent = -1;
  EXPECT_EQ(pairs.PairAt(3, parent), 4);
  EXPECT_EQ(parent, 3);
  // Cutting part 3 cuts what was reached through it.
  pairs.Cut(2);
  EXPECT_EQ(Indexes(pairs.Walk()), (std::vector<int>{2, 1}));
  EXPECT_EQ(Indexes(pairs.Parents()), (std::vector<int>{0, 2}));
}

TEST(TklPairWalk, WalkAwayFromANeighbour) {
  CritereonSetTyp design;
  Chain(design, 3, false);
  TklPairWalk pairs(design);
  pairs.WalkAwayFrom(2, 1);
  EXPECT_EQ(Indexes(pairs.Walk()), (std::vector<int>{2, 3}));

  // Two branches at the finish of part 2 both go; the chain beyond part 1
  // stays.
  CritereonSetTyp tee;
  Chain(tee, 3, false);
  const int branch = AddStraight(tee, P(20, 0, 0), P(20, 10, 0));
  ASSERT_FALSE(tee.LinkPartEnds(2, true, branch, false));
  TklPairWalk away(tee);
  away.WalkAwayFrom(2, 3);
  EXPECT_EQ(Indexes(away.Walk()), (std::vector<int>{2, 1}));
  // Not linked: the part and its neighbours only.
  away.WalkAwayFrom(1, 4);
  EXPECT_EQ(Indexes(away.Walk()), (std::vector<int>{1, 2}));
}

// A branched design of many parts: each part's start meets a node of an
// earlier part (every part already there joining in), some parts name a
// later one from their finish without a link back, one names an ID no part
// holds and one shares its ID with an earlier part. IDs are renumbered
// sparsely when asked.
void Branched(CritereonSetTyp& design, int n, bool sparseIDs) {
  for (int i = 1; i <= n; ++i) {
    const int part = AddStraight(design, P(i, 0, 0), P(i, 10, 0));
    design.GetPart(part)->AddNode(0.5);
  }
  for (int i = 2; i <= n; ++i) {
    const int earlier = (i * 7919) % (i - 1) + 1;
    ASSERT_FALSE(design.LinkPartNodes(i, earlier, 1, 1 + i % 3));
    if (i % 50 == 0 && i + 5 <= n) {
      ASSERT_FALSE(design.LinkNodeToPart(i, 2, i + 5));
    }
  }
  ASSERT_FALSE(design.LinkNodeToPart(3, 2, n));
  design.GetPart(n)->SetID(design.MaxPartID() + 100);
  design.GetPart(n - 1)->SetID(design.GetPart(7)->GetID());
  if (sparseIDs) design.OffsetPartIDs(1 << 24);
}

// Reads each part's links from the part itself: one Expand at a time.
std::vector<int> StepByStep(const CritereonSetTyp& design, int start, const TklWalkFilter& filter) {
  TklPartSetWalk walk(design);
  walk.StartAt(start);
  for (int p = 0; p <= walk.LastPosition(); ++p) walk.Expand(p, filter);
  return Indexes(walk);
}

// However a long walk reads the links, it reaches the parts in the order,
// and asks the filter the questions, of a walk that reads them part by part.
TEST(TklPartSetWalk, ALongWalkVisitsInTheOrderOfOneExpandAtATime) {
  for (const bool sparseIDs : {false, true}) {
    SCOPED_TRACE(sparseIDs ? "sparse IDs" : "dense IDs");
    CritereonSetTyp design;
    constexpr int kParts = 1500;
    Branched(design, kParts, sparseIDs);
    std::vector<int> askedStepwise;
    std::vector<int> askedWhole;
    const auto stepwise = StepByStep(design, 11, [&askedStepwise](int index) {
      askedStepwise.push_back(index);
      return index % 97 != 0;
    });
    TklPartSetWalk walk(design);
    walk.WalkFrom(11, [&askedWhole](int index) {
      askedWhole.push_back(index);
      return index % 97 != 0;
    });
    EXPECT_EQ(Indexes(walk), stepwise);
    EXPECT_EQ(askedWhole, askedStepwise);
    // Unfiltered, the walk reaches every part but the last two: the links
    // to them name IDs they no longer hold.
    walk.WalkFrom(1);
    EXPECT_EQ(walk.LastPosition() + 1, kParts - 2);
    EXPECT_EQ(Indexes(walk), StepByStep(design, 1, {}));

    TklPairWalk whole(design);
    whole.WalkAll(5);
    TklPairWalk stepped(design);
    stepped.Start(5);
    while (!stepped.Finished()) stepped.Next();
    EXPECT_EQ(Indexes(whole.Walk()), Indexes(stepped.Walk()));
    EXPECT_EQ(Indexes(whole.Parents()), Indexes(stepped.Parents()));
  }
}

TEST(TklPartWalker, AskerAndAnswers) {
  EXPECT_EQ(TklPartWalker::Asker()("Match?", 1, 2, 3), -1);
  TklPartWalker::SetAsker([](const std::string&, std::int32_t a, std::int32_t, std::int32_t) { return a; });
  EXPECT_EQ(TklPartWalker::Asker()("Match?", 7, 0, 0), 7);
  TklPartWalker::SetAsker(nullptr);
  EXPECT_EQ(TklPartWalker::Asker()("Match?", 7, 0, 0), -1);
  EXPECT_EQ(TklPartWalker::AnswerYes(), "Yes");
  EXPECT_EQ(TklPartWalker::AnswerNo(), "No");
}

}  // namespace
