/*
 * Exercises how parts of a design are joined through links on their nodes: joining, refusing,
 * unlinking, deleting, storing, looking up and reporting. A link sits on one part's node and names
 * its partner by ID, so a full join needs a link on either side, and parts sharing a place are all
 * linked to one another. The link and unlink calls checked here return true when they refuse or
 * fail, so ASSERT_FALSE on them states success. Parts, nodes and links are counted from 1, while
 * part lists, node sets and the nodes within a set are counted from 0.
 */
#include "DesignBytes.h"
#include "TwinDesigns.h"
#include "foundation/KelStringStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

TEST(KestLink, LinkingANodeLinksEveryPartAlreadyThere) {
  TestDesign design;
  design.AddTestPart({0.0});       // A
  design.AddTestPart({0.0, 1.0});  // B
  design.AddTestPart({0.0, 1.0});  // C
  ASSERT_FALSE(design.LinkPartNodes(3, 2, 2, 2));
  // A is joined only to B's node 2, yet must also gain a link to C, which already meets B there.
  ASSERT_FALSE(design.LinkPartNodes(1, 2, 1, 2));
  EXPECT_TRUE(design.ArePartIndexesLinked(1, 3));
  EXPECT_TRUE(design.ArePartIndexesLinked(3, 1));
  // At C's node that links to B.
  EXPECT_EQ(design.GetPart(3)->NodeIndexLinkedTo(1), 2);
  EXPECT_EQ(design.GetPart(1)->NodeIndexLinkedTo(3), 1);
  // A's node, B's node 2 and C's node 2 form one set; B's node 1 and C's node 1 stand alone, which
  // makes 3.
  EXPECT_EQ(design.NodeSetCount(), 3);
}

// The refusals depend on the pair of parts, not on the nodes named. Comparing the bytes before and
// after shows that a refused call leaves no half-made link behind.
TEST(KestLink, LinkingTwiceFailsWithoutChange) {
  TestDesign design;
  design.AddTestPart({0.0, 1.0});
  design.AddTestPart({0.0, 1.0});
  ASSERT_FALSE(design.LinkPartNodes(1, 2, 2, 1));
  const Bytes before = DesignBytes(design);
  // Nodes 1 and 2 are still free of each other, but the parts are already linked. The next calls
  // try the same pair in reverse, a part with itself, and a part 3 that does not exist.
  EXPECT_TRUE(design.LinkPartNodes(1, 2, 1, 2));
  EXPECT_TRUE(design.LinkPartNodes(2, 1, 1, 2));
  EXPECT_TRUE(design.LinkPartNodes(1, 1, 1, 2));
  EXPECT_TRUE(design.LinkPartNodes(1, 3, 1, 1));
  EXPECT_EQ(DesignBytes(design), before);
}

TEST(KestLink, NodesOutOfRangeOrADesignWithoutLinkPairsRefuseLinking) {
  TestDesign design;
  design.AddTestPart({0.0});
  design.AddTestPart({0.0});
  // Each part has one node, so 2 lies just above the range and 0 just below it.
  EXPECT_TRUE(design.LinkPartNodes(1, 2, 2, 1));
  EXPECT_TRUE(design.LinkPartNodes(1, 2, 0, 1));
  // Node index 0 asks for the links of all the part's nodes together.
  EXPECT_EQ(design.LinkCountOfPart(1, 0) + design.LinkCountOfPart(2, 0), 0);

  Assemblytyp base;
  base.AddPart(std::make_unique<TestPart>());
  base.AddPart(std::make_unique<TestPart>());
  base.GetPart(1)->AddNode(0.0);
  base.GetPart(2)->AddNode(0.0);
  // Both node indexes are valid here, so the refusal comes from the plain Assemblytyp and not from
  // a range check.
  EXPECT_TRUE(base.LinkPartNodes(1, 2, 1, 1));
  EXPECT_FALSE(base.ArePartIndexesLinked(1, 2));
}

TEST(KestLink, FreeingANodeRemovesTheLinksNamingItsPart) {
  TestDesign design;
  design.AddTestPart({0.0});  // A
  design.AddTestPart({0.0});  // B
  design.AddTestPart({0.0});  // C
  // Both joins use B's only node, so the second one also links C to A. That link does not name B
  // and has to outlive B's node.
  ASSERT_FALSE(design.LinkPartNodes(1, 2, 1, 1));
  ASSERT_FALSE(design.LinkPartNodes(3, 2, 1, 1));
  ASSERT_TRUE(design.ArePartIndexesLinked(1, 3));
  design.GetPart(2)->FreeNode(design.GetPart(2)->GetNode(1));
  EXPECT_EQ(design.GetPart(1)->NodeIndexLinkedTo(2), 0);
  EXPECT_EQ(design.GetPart(3)->NodeIndexLinkedTo(2), 0);
  EXPECT_TRUE(design.ArePartIndexesLinked(1, 3));
  // A had links to B and to C; only the one to C is left.
  EXPECT_EQ(design.LinkCountOfPart(1, 0), 1);
}

TEST(KestLink, UnlinkingAndDeletingFreeBothSides) {
  TestDesign design;
  BuildThreePartDesign(design);
  EXPECT_FALSE(design.UnlinkParts(1, 2));
  // Already unlinked from the other side, so there is nothing left to free and the call reports
  // failure.
  EXPECT_TRUE(design.UnlinkParts(2, 1));
  EXPECT_EQ(design.LinkCountOfPart(2, 0), 1);
  // Deleting part 3 must also take away the link that part 2 holds to it, or part 2 would go on
  // naming a part that is gone.
  design.DeletePart(3);
  EXPECT_EQ(design.LinkCountOfPart(2, 0), 0);
  // A one-sided link leaves no partner behind to free.
  ASSERT_FALSE(design.LinkNodeToPart(1, 1, 2));
  EXPECT_EQ(design.LinkCountOfPart(1, 0), 1);
  EXPECT_FALSE(design.UnlinkNodeOfPart(1, 1));
  EXPECT_EQ(design.LinkCountOfPart(1, 0), 0);
}

// Writes a node set to a clipboard and reads it into a part without nodes. The reader has to
// create both nodes, restore their positions and put the link back on the right one.
TEST(KestLink, ANodeSetReadsIntoAPartThatMakesItsNodesOnDemand) {
  TestPart written;
  written.AddNode(0.0);
  written.AddNode(1.0);
  auto link = std::make_unique<Linktyp>(0);
  link->SetPartnerID(4);
  written.AddLinkToNode(1, std::move(link));
  TklMemoryClipboard clipboard(1000);
  {
    auto writerOpened = ClipboardVersionFiletyp::CreateWriterOn(ClipboardMemoryBanktyp::CreateWriterOn(clipboard), 2, "Design");
    auto writer = writerOpened ? writerOpened.Take() : nullptr;
    ASSERT_TRUE(writer);
    // Writing and committing both have to succeed, and the writer goes out of scope before a
    // reader is opened on the same clipboard.
    ASSERT_FALSE(written.NodeSet().WriteToFile(*writer));
    ASSERT_FALSE(writer->Commit());
  }
  auto reader = ClipboardVersionFiletyp::CreateReaderOn(ClipboardMemoryBanktyp::CreateReaderOn(clipboard), 10, "Design");
  ASSERT_TRUE(reader);
  TestPart read;
  ASSERT_FALSE(read.NodeSet().ReadFromFile(*reader.Value(), nullptr, read));
  ASSERT_EQ(read.NodeCount(), 2);
  EXPECT_EQ(read.GetNodePosition(1), 0.0);
  EXPECT_EQ(read.GetNodePosition(2), 1.0);
  ASSERT_EQ(read.LinkCountOfNode(1), 1);
  // The partner ID written as 4 comes back as 14, because the 10 given to the reader is added to
  // it.
  EXPECT_EQ(read.GetLinkOfNode(1, 1)->GetPartnerID(), 14);
  EXPECT_EQ(read.LinkCountOfNode(2), 0);
}

TEST(KestLink, NodeAndLinkLookups) {
  TestPart part;
  part.AddNode(0.5);
  part.AddNode(0.5);
  int index = 0;
  // Two nodes share the position 0.5 and the later one is the answer. A miss returns null and sets
  // the index to 0, so no earlier index lingers.
  EXPECT_EQ(part.NodeSet().FindNodeAt(index, 0.5), part.GetNode(2));
  EXPECT_EQ(index, 2);
  EXPECT_EQ(part.NodeSet().FindNodeAt(index, 0.7), nullptr);
  EXPECT_EQ(index, 0);
  for (int n = 1; n <= 2; ++n) {
    for (int k = 0; k < 2; ++k) {
      auto link = std::make_unique<Linktyp>(0);
      // Node 1 gets the partners 10 and 11, node 2 gets 20 and 21, so an ID tells which node and
      // place it came from.
      link->SetPartnerID(10 * n + k);
      part.AddLinkToNode(n, std::move(link));
    }
  }
  // With node 0 the links are numbered on through all nodes: 1 and 2 are on node 1, 3 and 4 on
  // node 2, so number 3 is node 2's first link and number 5 is null. With a node given, the count
  // starts afresh at that node.
  EXPECT_EQ(part.LinkInNodes(0, 3), part.GetLinkOfNode(2, 1));
  EXPECT_EQ(part.PartnerIDInNodes(0, 4), 21);
  EXPECT_EQ(part.LinkInNodes(0, 5), nullptr);
  EXPECT_EQ(part.PartnerIDInNodes(2, 2), 21);
  EXPECT_EQ(part.LinkCountInNodes(0), 4);
  // A node that does not exist counts as having no links.
  EXPECT_EQ(part.LinkCountInNodes(3), 0);
  EXPECT_EQ(part.NodeIndexLinkedTo(20), 2);
}

TEST(KestLink, ConnectionPoints) {
  TestDesign design;
  design.AddTestPart({0.0, 1.0});
  design.AddTestPart({0.0, 1.0}, 1.0);
  ASSERT_FALSE(design.LinkPartNodes(1, 2, 2, 1));
  TklLinkNodesSet set;
  design.CollectNodeSets(set);
  // The joined nodes, part 1's second and part 2's first, share a set; the two outer ends have one
  // each. That gives 3 sets holding 4 nodes.
  ASSERT_EQ(set.Count(), 3);
  EXPECT_EQ(set.TotalNodeCount(), 4);
  EXPECT_EQ(set.GetNodes(1)->Count(), 2);
  EXPECT_TRUE(design.IsNodeSetAtOnePoint(*set.GetNodes(1)));
  TqmPointRec point{};
  ASSERT_TRUE(design.GetNodeSetPoint(*set.GetNodes(1), point));
  EXPECT_EQ(point.X, 1.0);

  TklLinkNodes apart;
  apart.AddNode(design.GetPart(1)->GetNode(2));
  apart.AddNode(design.GetPart(2)->GetNode(2));
  // These are the joined end of part 1 and the far end of part 2, which lie at different points.
  // An empty set has no point to share and is answered with false as well.
  EXPECT_FALSE(design.IsNodeSetAtOnePoint(apart));
  EXPECT_FALSE(design.IsNodeSetAtOnePoint(TklLinkNodes()));

  TklParts first;
  first.AddPart(design.GetPart(1));
  // Part 1 touches two sets, its free end and the join, but only the join also holds a node of a
  // part outside the list.
  EXPECT_EQ(design.NodeSetCountOfParts(first), 2);
  EXPECT_EQ(design.BoundaryNodeSetCount(first), 1);
  EXPECT_EQ(design.PartOwningNode(design.GetPart(2)->GetNode(1)), design.GetPart(2));
  EXPECT_EQ(first.BoundaryNodeCount(), 1);
  TklLinkNodes outside;
  first.CollectOutsideBoundaryNodes(outside);
  ASSERT_EQ(outside.Count(), 1);
  EXPECT_EQ(outside.GetNode(0), design.GetPart(2)->GetNode(1));
  // Once every part is listed, no partner lies outside and the boundary is gone.
  design.AddAllPartsTo(first);
  EXPECT_EQ(first.BoundaryNodeCount(), 0);
}

}  // namespace

namespace {

// A node answers its links' partner IDs without reading the links: through
// links added, renamed, taken out (the first among them), renamed once out
// and freed, past the length where it counts its partners, each answer is
// what the link itself names.
TEST(KestLink, ANodeNamesEachLinksPartnerThroughAddsRenamesAndRemovals) {
  LinkNodetyp node;
  std::vector<std::unique_ptr<Linktyp>> out;
  // The fixed seed repeats the same sequence of steps on each run, so a step number in a failure
  // message can be followed up.
  std::mt19937 random(7);
  const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(1, n)(random); };
  const auto expectSameAsLinks = [&node](int step) {
    // Runs from 0 to one past the last link, so the answers just outside the range are compared
    // too; where there is no link, the ID must be 0.
    for (int k = 0; k <= node.LinkCount() + 1; ++k) {
      const Linktyp* link = node.GetLink(k);
      ASSERT_EQ(node.PartnerIDOfLink(k), link ? link->GetPartnerID() : 0) << "step " << step << ", link " << k;
    }
  };
  int most = 0;
  for (int step = 0; step < 400; ++step) {
    const int count = node.LinkCount();
    most = std::max(most, count);
    // The first 60 steps only add, which takes the node well past 16 links. With just nine IDs to
    // draw from, many links then share a partner. After that the five actions are drawn evenly.
    switch (step < 60 ? 0 : pick(5) - 1) {
      case 0: {
        auto link = std::make_unique<Linktyp>();
        link->SetPartnerID(pick(9));
        node.AddLink(std::move(link));
        break;
      }
      case 1:
        // The check on count also guards pick, since a distribution from 1 to 0 is not allowed.
        if (count > 0) node.GetLink(pick(count))->SetPartnerID(pick(9));
        break;
      case 2:
        // The first link most often, whose ID the node keeps.
        if (count > 0) out.push_back(node.RemoveLink(node.GetLink(pick(2) == 1 ? 1 : pick(count))));
        break;
      case 3:
        // A link taken out belongs to the test, and renaming it must no longer change what the
        // node answers.
        if (!out.empty()) out.back()->SetPartnerID(pick(9));
        break;
      case 4:
        if (count > 0) node.FreeLink(pick(count));
        break;
    }
    expectSameAsLinks(step);
  }
  // Proves that the run really reached the lengths where partners are counted.
  EXPECT_GT(most, 16);
  // Empties the node from the front, so the first link changes each time and the way back down to
  // no links is checked as well. Step -1 marks this stage in messages.
  while (node.LinkCount() > 0) {
    node.FreeLink(1);
    expectSameAsLinks(-1);
  }
}

TEST(KestLink, TheNodeReportListsEveryNode) {
  TestDesign design;
  BuildThreePartDesign(design);
  TklStringStream stream;
  // Removes the stream's own indent, so the spaces searched for below come from the report itself.
  stream.SetIndentWidthOverride(0);
  design.GetPart(2)->WriteNodeReport("> ", stream);
  const std::string text = stream.Text();
  EXPECT_NE(text.find("> Number of Nodes: 2"), std::string::npos) << text;
  EXPECT_NE(text.find("> Node: Node-2"), std::string::npos) << text;
  EXPECT_NE(text.find("  > Distance1:"), std::string::npos) << text;
  EXPECT_NE(text.find("  > Point:"), std::string::npos) << text;
  EXPECT_NE(text.find("  > Number of Links:1"), std::string::npos) << text;
}

// Unlinking a list from the other parts, and counting the links across,
// follow only the listed parts' links, yet free the same links in the same
// order as trying every pair of a listed and an unlisted part.
TEST(KestLink, UnlinkingAListFromTheOthersMatchesTryingEveryPair) {
  const TwinCase cases[] = {
      {"inner parts of a chain", [](TestDesign& d) { LinkedChain(d, 6); }, {3, 2, 5}},
      {"a hub whose spokes are not in ID order",
       [](TestDesign& d) {
         for (int i = 0; i < 6; ++i) d.AddTestPart({0.0});
         // All spokes meet at the hub's one node, so they are linked to each other too. Swapping
         // parts 2 and 6 afterwards makes the order by index differ from the order by ID.
         for (int i = 2; i <= 6; ++i) d.LinkPartNodes(1, i, 1, 1);
         d.SwapParts(2, 6);
       },
       {1}},
      {"stray links, listed twice", ChainWithStrayLinks, {1, 4, 1}},
      {"a part of another design", [](TestDesign& d) { LinkedChain(d, 4); }, {2, 0}},
      {"a repeated ID",
       [](TestDesign& d) {
         LinkedChain(d, 5);
         // Changed only after the chain is linked, so two parts answer to one ID while links are
         // already in place.
         d.GetPart(4)->SetID(2);
       },
       {3}},
      {"a part without ID",
       [](TestDesign& d) {
         LinkedChain(d, 4);
         d.GetPart(2)->SetID(0);
         // Made after part 2 has lost its ID, and from part 1's side only.
         d.LinkNodeToPart(1, 1, 2);
       },
       {1, 3}},
      {"the last listed part alone linked to the rest", [](TestDesign& d) { LinkedChain(d, 6); }, {2, 1, 3}},
      {"IDs far apart",
       [](TestDesign& d) {
         for (int i = 1; i <= 5; ++i) d.AddTestPart({0.0, 1.0});
         // The IDs are set before linking, so the links carry 1000 to 5000, far beyond the number
         // of parts.
         for (int i = 1; i <= 5; ++i) d.GetPart(i)->SetID(1000 * i);
         for (int i = 1; i < 5; ++i) d.LinkPartNodes(i, i + 1, 2, 1);
       },
       {2, 3}},
      {"IDs below 0",
       [](TestDesign& d) {
         for (int i = 1; i <= 5; ++i) d.AddTestPart({0.0, 1.0});
         // Parts 2 and 4 get the IDs -2 and -4 before linking, which mixes negative and positive
         // partners.
         for (int i = 2; i <= 5; i += 2) d.GetPart(i)->SetID(-i);
         for (int i = 1; i < 5; ++i) d.LinkPartNodes(i, i + 1, 2, 1);
       },
       {2, 3}},
  };
  for (const TwinCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TwinDesigns twins(c);
    TestDesign& everyPair = twins.Design[1];
    const TklParts& list = twins.List[1];
    // Counted by brute force on the second design, before either design is unlinked, as the
    // yardstick for the first one.
    int pairs = 0;
    for (int i = 0; i < list.Count(); ++i) {
      for (int j = 1; j <= everyPair.PartCount(); ++j) {
        if (!list.HasPart(everyPair.GetPart(j)) && list.GetPart(i)->IsLinkedTo(*everyPair.GetPart(j))) ++pairs;
      }
    }
    // A case with no link across would let the comparisons below pass without testing anything.
    EXPECT_GT(pairs, 0);
    EXPECT_EQ(twins.Design[0].CountListedPartsLinked(twins.List[0]), pairs);
    EXPECT_TRUE(twins.Design[0].IsListLinked(twins.List[0]));

    twins.Design[0].UnlinkListFromOthers(twins.List[0]);
    // Going through the list outside and the parts by index inside sets the order in which links
    // are freed, and the first design has to match it.
    for (int i = 0; i < list.Count(); ++i) {
      for (int j = 1; j <= everyPair.PartCount(); ++j) {
        if (!list.HasPart(everyPair.GetPart(j))) list.GetPart(i)->UnlinkFrom(*everyPair.GetPart(j));
      }
    }
    EXPECT_FALSE(twins.Recorder[0].gone.empty());
    // Compares both what was freed and in which order.
    EXPECT_EQ(twins.Recorder[0].gone, twins.Recorder[1].gone);
    EXPECT_EQ(DesignBytes(twins.Design[0]), DesignBytes(everyPair));
    // The other design must come out the same on both sides too, as a listed part may belong to
    // it.
    EXPECT_EQ(DesignBytes(twins.Stranger[0]), DesignBytes(twins.Stranger[1]));
    EXPECT_EQ(twins.Design[0].CountListedPartsLinked(twins.List[0]), everyPair.CountListedPartsLinked(list));
    EXPECT_FALSE(twins.Design[0].IsListLinked(twins.List[0]));
  }
}

}  // namespace

namespace {

// Part 1 with n parts joined to it, each at a place of its own, or all at
// one place; at sizes on either side of a long list, the answers are the same.
class ManyLinks : public ::testing::TestWithParam<int> {};

TEST_P(ManyLinks, EachPartJoinedAtAPlaceOfItsOwnIsFoundAtItsNode) {
  const int n = GetParam();
  TestDesign design;
  design.AddTestPart({});
  for (int k = 1; k <= n; ++k) design.AddTestPart({0.0});
  // Spreads the places evenly strictly between 0 and 1: for n = 3 they are 0.25, 0.5 and 0.75. As
  // k is a double, the division keeps its fraction.
  const auto place = [n](double k) { return k / (n + 1); };
  // The hub starts without nodes, so each call has to make one at the place given; node k then
  // belongs to part k + 1.
  for (int k = 1; k <= n; ++k) ASSERT_FALSE(design.LinkPartsAtPositions(1, k + 1, place(k), 0.0)) << k;
  Partyp& hub = *design.GetPart(1);
  ASSERT_EQ(hub.NodeCount(), n);
  for (int k = 1; k <= n; ++k) {
    EXPECT_EQ(hub.NodeIndexLinkedTo(design.GetPart(k + 1)->GetID()), k);
    EXPECT_EQ(hub.FindNodeAt(place(k)), k);
    // Halfway to the next place, such as 0.375 for n = 3 and k = 1, there is no node.
    EXPECT_EQ(hub.FindNodeAt(place(k + 0.5)), 0);
    EXPECT_EQ(design.GetPart(k + 1)->NodeIndexLinkedTo(hub.GetID()), 1);
  }
  // Linking again at its own place changes nothing.
  EXPECT_TRUE(design.LinkPartsAtPositions(1, 2, place(1), 0.0));
  EXPECT_EQ(hub.NodeCount(), n);
  // A node moved is found at its new place only; one unlinked is gone.
  design.GetPart(1)->NodeSet().SetNodePosition(1, 0.999999);
  EXPECT_EQ(hub.FindNodeAt(0.999999), 1);
  EXPECT_EQ(hub.FindNodeAt(place(1)), 0);
  ASSERT_FALSE(design.UnlinkParts(1, 3));
  EXPECT_EQ(hub.NodeIndexLinkedTo(design.GetPart(3)->GetID()), 0);
  EXPECT_EQ(design.GetPart(3)->NodeIndexLinkedTo(hub.GetID()), 0);
  // Part 4 is still found at node 3, so unlinking part 3 from node 2 did not shift the later
  // nodes.
  EXPECT_EQ(hub.NodeIndexLinkedTo(design.GetPart(4)->GetID()), 3);
  // Every ID shifted: found by the new IDs only.
  design.GetPart(1)->NodeSet().OffsetPartnerIDs(1000);
  EXPECT_EQ(hub.NodeIndexLinkedTo(design.GetPart(4)->GetID() + 1000), 3);
  EXPECT_EQ(hub.NodeIndexLinkedTo(design.GetPart(4)->GetID()), 0);
}

TEST_P(ManyLinks, PartsJoinedAtOnePlaceAllMeetInTheOrderTheyCame) {
  const int n = GetParam();
  TestDesign design;
  design.AddTestPart({});
  for (int k = 1; k <= n; ++k) design.AddTestPart({0.0});
  for (int k = 1; k <= n; ++k) ASSERT_FALSE(design.LinkPartsAtPositions(1, k + 1, 0.5, 0.0)) << k;
  const LinkNodetyp& node = *design.GetPart(1)->GetNode(1);
  // The first join makes the node at 0.5 and the later ones must reuse it.
  ASSERT_EQ(design.GetPart(1)->NodeCount(), 1);
  ASSERT_EQ(node.LinkCount(), n);
  for (int k = 1; k <= n; ++k) EXPECT_EQ(node.GetLink(k)->GetPartnerID(), design.GetPart(k + 1)->GetID());
  for (int a = 1; a <= n + 1; ++a) {
    // Each of the n + 1 parts is linked to the n others: for n = 3, four parts with three links
    // each. No part is linked to itself.
    EXPECT_EQ(design.LinkCountOfPart(a, 0), n);
    for (int b = 1; b <= n + 1; ++b) EXPECT_EQ(design.ArePartIndexesLinked(a, b), a != b) << a << " " << b;
  }
  // Freeing the shared node leaves every other part linked to the others.
  ASSERT_FALSE(design.UnlinkNodeOfPart(1, 1));
  for (int b = 2; b <= n + 1; ++b) {
    EXPECT_FALSE(design.ArePartIndexesLinked(1, b));
    // Each remaining part loses just its link to part 1.
    EXPECT_EQ(design.LinkCountOfPart(b, 0), n - 1);
  }
}

// Below, at and above the length from which a list counts its partners.
INSTANTIATE_TEST_SUITE_P(Sizes, ManyLinks, ::testing::Values(3, 16, 17, 40));

}  // namespace
