/*
 * Exercises a part alone and inside a design: its name and ID, its nodes, its representations, its
 * clones and the parts its links lead to. Links hold the partner's ID and the design turns that ID
 * into a part, so a walk over links depends on the IDs at that moment. The last tests compare the
 * part's own walk with RecursiveClosure, a plain recursive one kept here as the measure. Calls
 * such as ShowRepresentation and the reading ones return true on failure.
 */
#include "DesignBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

TEST(KestPart, NamesFollowTheIndexInTheDesign) {
  TestDesign design;
  BuildThreePartDesign(design);
  EXPECT_EQ(design.GetPart(3)->GetName(), "Part-3");
  EXPECT_EQ(TestPart().GetName(), "");
  EXPECT_EQ(TestPart().GetTypeName(), "Part");
}

TEST(KestPart, NoNodeLineModifierUntilTheCommandLayerRegistersItsMaker) {
  TestPart part;
  part.AddNode(0.5);
  EXPECT_EQ(part.CreateNodeLineModifier(), nullptr);
}

TEST(KestPart, TakeNextIDUsesTheHighestIDOfTheDesign) {
  TestDesign design;
  design.AddTestPart({}).SetID(7);
  TestPart part;
  part.SetID(3);
  // One above the design's highest, 7 + 1 = 8; the part's own 3 plays no role. Without a design
  // the ID stays as it was.
  part.TakeNextID(&design);
  EXPECT_EQ(part.GetID(), 8);
  part.TakeNextID(nullptr);
  EXPECT_EQ(part.GetID(), 8);
}

TEST(KestPart, ShowingFollowsTheRepresentationKind) {
  TestPart part;
  ASSERT_EQ(part.SelectedRepresentationIndex(), 1);
  ASSERT_EQ(part.ShownRepresentationIndex(), 1);
  // Kind 0 is built beside the shown one.
  part.GetRepresentation(2);
  auto plain = std::make_unique<TestRepresentation>(0);
  TestRepresentation& extra = *plain;
  const int extraIndex = part.AddRepresentation(std::move(plain));
  EXPECT_FALSE(part.ShowRepresentation(extraIndex));
  EXPECT_EQ(part.ShownRepresentationIndex(), 1);
  EXPECT_EQ(extra.builds, 1);
  // Kind 1 becomes the shown one.
  EXPECT_FALSE(part.ShowRepresentation(2));
  EXPECT_EQ(part.ShownRepresentationIndex(), 2);
  // A failing build falls back to the selected one.
  part.Representation(2).failBuild = true;
  // Counted before the failing call, because the fallback builds the selected representation once
  // more, and the call still reports the failure. Index 9 does not exist and fails as well.
  const int selectedBuilds = part.Representation(1).builds;
  EXPECT_TRUE(part.ShowRepresentation(2));
  EXPECT_EQ(part.ShownRepresentationIndex(), 1);
  EXPECT_EQ(part.Representation(1).builds, selectedBuilds + 1);
  EXPECT_TRUE(part.ShowRepresentation(9));
}

TEST(KestPart, TheFirstPlainRepresentationBecomesSelected) {
  RepresentSetyp set;
  set.Add(std::make_unique<TestRepresentation>(1));
  // Kind 1 does not take the selection, and 0 means that nothing is selected. The first of kind 0
  // takes it at its own index, 2, and becomes the shown one too.
  EXPECT_EQ(set.SelectedIndex(), 0);
  set.Add(std::make_unique<TestRepresentation>(0));
  EXPECT_EQ(set.SelectedIndex(), 2);
  EXPECT_EQ(set.ShownIndex(), 2);
}

TEST(KestPart, ABuiltRepresentationIsSignalledByItsPart) {
  struct Observer : TklEventObject {
    void Handle(TklEventObject* sender, TklSIGArgs*) { senders.push_back(sender); }
    std::vector<TklEventObject*> senders;
  } observer;
  TestPart part;
  part.ConnectHandler(&observer, TklSignalKey(&part, TKL_OPERATION(Partyp, SignalRepresentationChanged)),
                      TklHandler(&observer, TKL_OPERATION(Observer, Handle)));
  part.RebuildRepresentation(2);
  ASSERT_EQ(observer.senders.size(), 1u);
  EXPECT_EQ(observer.senders[0], &part);
  part.DisconnectTarget(&observer);
}

// A freed part ends its node, then its node set, once, then its
// representations, each announcing its end in that order.
TEST(KestPart, AFreedPartEndsItsNodesThenItsNodeSetThenItsRepresentations) {
  struct Recorder : TklEventObject {
    void Watch(TklEventObject* source) {
      source->ConnectKind1(this, TklSignalKey(source, TKL_OPERATION(TklEventObject, SignalDestroyed)),
                           TklHandler(this, TKL_OPERATION(Recorder, Ended)));
    }
    void Ended(TklEventObject* sender, TklSIGArgs*) { ended.push_back(sender); }
    std::vector<TklEventObject*> ended;
  } recorder;
  auto part = std::make_unique<TestPart>();
  ASSERT_EQ(part->AddNode(0.0), 1);
  TklEventObject* node = part->GetNode(1);
  TklEventObject* set = &part->NodeSet();
  TklEventObject* first = part->GetRepresentation(1);
  TklEventObject* second = part->GetRepresentation(2);
  for (TklEventObject* each : {node, set, first, second}) recorder.Watch(each);
  part.reset();
  // Representations end last to first, so the second comes before the first. The pointers are
  // compared as addresses only, since the objects are gone by now.
  EXPECT_EQ(recorder.ended, (std::vector<TklEventObject*>{node, set, second, first}));
}

TEST(KestPart, ReadingTheSelectedIndexBuildsNothing) {
  TestPart written;
  written.SetStoredRepresentationIndex(2);
  TestDesign design;
  auto part = std::make_unique<TestPart>();
  part->SetStoredRepresentationIndex(2);
  design.AddPart(std::move(part));
  const Bytes bytes = DesignBytes(design);
  MemoryStream stream(bytes);
  auto reader = stream.Reader("Design");
  ASSERT_TRUE(reader);
  // Reads in the order of the written bytes: the head of the parts block, the part count, then the
  // part. Leaving out a step would make the next read start at the wrong place.
  ASSERT_FALSE(reader->ReadBeginBlock(Assemblytyp::kPartsBlockTag));
  std::int32_t count = 0;
  ASSERT_FALSE(reader->ReadInteger(Assemblytyp::kPartCountTag, count, 0));
  TestPart read;
  ASSERT_FALSE(read.ReadFromFile(*reader, nullptr));
  EXPECT_EQ(read.SelectedRepresentationIndex(), 2);
  EXPECT_EQ(read.Representation(1).builds + read.Representation(2).builds, 0);
}

TEST(KestPart, MergingNodesKeepsOnlyTheOtherPartsPositions) {
  TestPart part;
  part.AddNode(0.0);
  part.AddNode(1.0);
  TestPart other;
  other.AddNode(0.0);
  other.AddNode(0.5);
  other.SetStoredRepresentationIndex(2);
  // Position 1.0 goes and 0.5 comes, which leaves 0.0 and 0.5. The other part's stored
  // representation index comes along.
  part.MergeNodesFrom(other);
  ASSERT_EQ(part.NodeCount(), 2);
  EXPECT_EQ(part.GetNodePosition(1), 0.0);
  EXPECT_EQ(part.GetNodePosition(2), 0.5);
  EXPECT_EQ(part.SelectedRepresentationIndex(), 2);
}

TEST(KestPart, PositionsCompareWithinTheTolerance) {
  TestPart part;
  part.AddNode(0.5);
  // Off by 1e-10 counts as the same position, off by 1e-5 does not. Asking to add at a near
  // position gives the node that is there, and FindOrAddNodeAt returns false when it had to add
  // one.
  EXPECT_TRUE(part.HasNodeAt(0.5000000001));
  EXPECT_FALSE(part.HasNodeAt(0.50001));
  EXPECT_EQ(part.GetOrAddNodeAt(0.5000000001), part.GetNode(1));
  EXPECT_EQ(part.NodeCount(), 1);
  int index = 0;
  EXPECT_FALSE(part.FindOrAddNodeAt(index, 2.0));
  EXPECT_EQ(index, 2);
}

TEST(KestPart, PositionsOfPointsRunAlongTheAxis) {
  TestPart part(1.0);
  // The 1.0 given to the constructor is taken off the point's first coordinate, 4 - 1 = 3; a plain
  // part gives 4.
  EXPECT_DOUBLE_EQ(part.AxisPositionOfPoint({4, 2, 0, 1}), 3.0);
  EXPECT_DOUBLE_EQ(Partyp().AxisPositionOfPoint({4, 2, 0, 1}), 4.0);
}

TEST(KestPart, ClonesKeepIDAndLinks) {
  TestDesign design;
  BuildThreePartDesign(design);
  auto clone = design.GetPart(2)->Clone();
  EXPECT_TRUE(clone->SameAs(*design.GetPart(2)));
  // With 0 for the node, the links of all nodes count: part 2 has one to each neighbour, and the
  // second leads to part 3.
  EXPECT_EQ(clone->LinkCountInNodes(0), 2);
  EXPECT_EQ(clone->PartnerIDInNodes(0, 2), 3);
  EXPECT_FALSE(clone->SameAs(*design.GetPart(1)));
}

TEST(KestPart, LinkedPartCollections) {
  TestDesign design;
  BuildThreePartDesign(design);
  design.AddTestPart({0.0});
  Partyp& middle = *design.GetPart(2);
  TklParts all;
  design.GetPart(1)->CollectAllLinkedParts(all);
  // The closure holds the start part itself, so parts 1, 2 and 3 are counted and the loose fourth
  // is not. Taken away from node 2 of the middle part, it leaves out part 3 and holds two parts.
  EXPECT_EQ(all.Count(), 3);
  TklParts atNode;
  middle.CollectPartsLinkedAtNodeAll(middle.GetNode(2), atNode);
  ASSERT_EQ(atNode.Count(), 1);
  EXPECT_EQ(atNode.GetPart(0), design.GetPart(3));
  TklParts away;
  middle.CollectClosureAwayFromNode(middle.GetNode(2), away);
  EXPECT_EQ(away.Count(), 2);
  EXPECT_FALSE(away.HasPart(design.GetPart(3)));
  TklParts unlinked;
  design.GetPart(1)->CollectUnlinkedParts(unlinked);
  // This is not the complement of the closure, which would hold the fourth part alone.
  EXPECT_EQ(unlinked.Count(), 2);
}

TEST(KestPart, LinkClosureIsDepthFirstAndReachesTheEndOfALongRun) {
  // 1-2-3 and 1-4-5: depth first visits 3 before 4.
  TestDesign design;
  for (int i = 0; i < 5; ++i) design.AddTestPart({0.0, 1.0, 2.0});
  // The first two numbers are the parts, the last two their nodes: node 2 of part 1 meets node 1
  // of part 2. Part 1 reaches part 4 from its node 3, so the branch through part 2 comes first.
  design.LinkPartNodes(1, 2, 2, 1);
  design.LinkPartNodes(2, 3, 2, 1);
  design.LinkPartNodes(1, 4, 3, 1);
  design.LinkPartNodes(4, 5, 2, 1);
  TklParts closure;
  design.GetPart(1)->CollectAllLinkedParts(closure);
  std::vector<int> ids;
  for (int i = 0; i < closure.Count(); ++i) ids.push_back(closure.GetPart(i)->GetID());
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5}));

  TestDesign run;
  const int length = 3000;
  for (int i = 0; i < length; ++i) run.AddTestPart({0.0, 1.0});
  for (int i = 1; i < length; ++i) run.LinkPartNodes(i, i + 1, 2, 1);
  TklParts whole;
  run.GetPart(1)->CollectAllLinkedParts(whole);
  EXPECT_EQ(whole.Count(), length);
  EXPECT_EQ(whole.GetPart(length - 1)->GetID(), length);
}

// The parts a recursive depth-first walk adds after the list's own: each
// link's partner in node and link order, unless listed already or, on the
// first step only, in the filter.
void RecursiveClosure(const Partyp& part, const TklParts* filter, bool first, std::vector<const Partyp*>& listed) {
  for (int n = 1; n <= part.NodeCount(); ++n) {
    const LinkNodetyp* node = part.GetNode(n);
    for (int k = 1; k <= node->LinkCount(); ++k) {
      // Null when the ID names nobody. With a repeated ID the design answers with the first part
      // that has it.
      const Partyp* partner = part.GetOwner()->PartWithID(node->GetLink(k)->GetPartnerID());
      // The filter bars only partners of the start part. One barred there is still added when a
      // later part links to it.
      if (!partner || (first && filter && filter->HasPart(partner))) continue;
      if (std::find(listed.begin(), listed.end(), partner) != listed.end()) continue;
      // Listed before it is walked, so a cycle ends when it comes back here. A part that was in
      // the list beforehand is not walked through either.
      listed.push_back(partner);
      if (partner->HasOwner()) RecursiveClosure(*partner, filter, false, listed);
    }
  }
}

std::vector<const Partyp*> Listed(const TklParts& list) {
  std::vector<const Partyp*> parts;
  for (int i = 0; i < list.Count(); ++i) parts.push_back(list.GetPart(i));
  return parts;
}

TEST(KestPart, LinkClosureOfAListAlreadyHoldingPartsIsTheRecursiveWalks) {
  // 1-2-3-1 a cycle, 3-4-5 a branch, 4-6 a part whose ID changes so that the
  // link from 4 names nobody, and part 7 takes part 2's ID: the index finds
  // part 2 for it.
  TestDesign design;
  for (int i = 0; i < 8; ++i) design.AddTestPart({0.0, 1.0, 2.0});
  design.LinkPartNodes(1, 2, 1, 1);
  design.LinkPartNodes(2, 3, 2, 1);
  design.LinkPartNodes(3, 1, 2, 2);
  design.LinkPartNodes(3, 4, 3, 1);
  design.LinkPartNodes(4, 5, 2, 1);
  design.LinkPartNodes(4, 6, 3, 1);
  design.LinkPartNodes(5, 7, 2, 1);
  design.LinkPartNodes(7, 8, 2, 1);
  design.GetPart(6)->SetID(99);
  design.GetPart(7)->SetID(2);
  TestDesign other;
  other.AddTestPart({0.0});
  struct Case {
    const char* Name;
    int Start;
    std::vector<int> Filter;
    std::vector<int> Before;  // 0: the other design's part
  };
  // In the second case 3 and 4 are barred at first, but the cycle comes back to 3, which is then
  // added and followed to 4 and 5. In the third, part 2 is listed beforehand and not followed, so
  // part 1 is reached through 3.
  const Case cases[] = {
      {"from one end, nothing listed", 1, {}, {}},
      {"from the middle, filtered", 3, {3, 4}, {}},
      {"with a listed part of the design and of another", 4, {}, {0, 2}},
      {"a filtered start part is not added", 2, {2, 1}, {8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TklParts filter;
    for (int i : c.Filter) filter.AddPart(design.GetPart(i));
    TklParts list;
    for (int i : c.Before) list.AddPart(i == 0 ? other.GetPart(1) : design.GetPart(i));
    const Partyp& start = *design.GetPart(c.Start);
    std::vector<const Partyp*> expected = Listed(list);
    if (!filter.HasPart(&start) && std::find(expected.begin(), expected.end(), &start) == expected.end()) {
      expected.push_back(&start);
    }
    RecursiveClosure(start, c.Filter.empty() ? nullptr : &filter, true, expected);
    start.CollectAllLinkedPartsExcept(c.Filter.empty() ? nullptr : &filter, list);
    EXPECT_EQ(Listed(list), expected);
  }
}

// The array form against the recursive walk, with its marks against each
// listed part's place, over a long random design: most links join
// neighbours in the list (so a partner's place is guessed beside the
// part's), some join parts far apart, nodes hold several links, parts swap
// places, one ID names nobody, two parts share an ID and one part has ID 0.
TEST(KestPart, LinkClosureIntoAnArrayIsTheRecursiveWalksWithItsPlacesMarked) {
  TestDesign design;
  const int count = 600;
  for (int i = 0; i < count; ++i) design.AddTestPart({0.0, 1.0, 2.0});
  std::mt19937 random(44);
  std::uniform_int_distribution<int> anyPart(1, count);
  std::uniform_int_distribution<int> anyNode(1, 3);
  // Every seventh link of the chain is left out and every fifth part gets a random one, so the
  // walks meet gaps and shortcuts.
  for (int i = 1; i < count; ++i) {
    if (i % 7 != 0) design.LinkPartNodes(i, i + 1, 2, 1);
    if (i % 5 == 0) design.LinkPartNodes(i, anyPart(random), anyNode(random), anyNode(random));
  }
  for (int k = 0; k < 40; ++k) design.SwapParts(anyPart(random), anyPart(random));
  design.GetPart(100)->SetID(5000);
  // A link that names this ID leads to place 200, the first to have it, so place 300 enters a list
  // only when the walk starts there.
  design.GetPart(200)->SetID(design.GetPart(300)->GetID());
  design.GetPart(400)->SetID(0);
  for (const int start : {1, 50, 299, 300, 400, 598}) {
    for (const bool filtered : {false, true}) {
      SCOPED_TRACE(testing::Message() << "from " << start << (filtered ? ", filtered" : ""));
      const Partyp& part = *design.GetPart(start);
      TklParts filter;
      if (filtered) {
        filter.AddPart(const_cast<Partyp*>(&part));
        filter.AddPart(design.GetPart(start == count ? 1 : start + 1));
      }
      const TklParts* used = filtered ? &filter : nullptr;
      std::vector<const Partyp*> expected;
      // With a filter the start part is in it and does not open the list, though a link from a
      // later part may still bring it in.
      if (!filtered) expected.push_back(&part);
      RecursiveClosure(part, used, true, expected);
      TklParts list;
      part.CollectAllLinkedPartsExcept(used, list);
      EXPECT_EQ(Listed(list), expected);
      std::vector<Partyp*> array;
      std::vector<bool> marks;
      part.CollectAllLinkedPartsExcept(used, array, marks);
      EXPECT_EQ(std::vector<const Partyp*>(array.begin(), array.end()), expected);
      // Indexes run from 1, so there is one element more than there are parts, and place 0 stays
      // false.
      std::vector<bool> places(static_cast<std::size_t>(count) + 1, false);
      for (const Partyp* listed : expected) places[static_cast<std::size_t>(design.IndexOfPart(listed))] = true;
      EXPECT_EQ(marks, places);
    }
  }
  // Without a design the array holds the part alone and nothing is marked.
  TestPart alone;
  std::vector<Partyp*> array;
  // Starts with a mark, to show that the call clears what was left in it.
  std::vector<bool> marks{true};
  alone.CollectAllLinkedPartsExcept(nullptr, array, marks);
  EXPECT_EQ(array, std::vector<Partyp*>{&alone});
  EXPECT_TRUE(marks.empty());
}

}  // namespace
