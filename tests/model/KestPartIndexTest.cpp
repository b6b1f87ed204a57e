/*
 * Compares a design's quick lookups, from part to index, from ID to index and the highest ID, with
 * a plain walk over its part list. ExpectIndexAgreesWithScan runs between the steps of a scenario,
 * so a lookup gone stale shows up near the step that caused it. Two tests delete the same parts in
 * bulk and one by one, then compare the written bytes and the order of destruction. The last test
 * follows the list stamp, a number that tells whether places or IDs have changed.
 */
#include "DesignBytes.h"
#include "TwinDesigns.h"
#include "common/ModuleEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The design's constant-time answers against a plain scan of its list.
void ExpectIndexAgreesWithScan(const Assemblytyp& design, const std::string& step) {
  SCOPED_TRACE(step);
  // Starts at 0, so an empty design, or one holding only negative IDs, is expected to answer 0 as
  // its highest ID.
  std::int32_t highest = 0;
  for (int i = 1; i <= design.PartCount(); ++i) {
    const Partyp* part = design.GetPart(i);
    ASSERT_EQ(design.IndexOfPart(part), i);
    EXPECT_EQ(part->IndexInOwner(), i);
    // The lowest index wins when IDs repeat: with IDs 5, 8, 5 both parts that have 5 must lead to
    // index 1. ID 0 counts as no ID and is expected to give index 0, even though a part holds it.
    int first = 0;
    for (int j = 1; j <= design.PartCount() && first == 0; ++j) {
      if (design.PartIDAt(j) == part->GetID()) first = j;
    }
    EXPECT_EQ(design.IndexOfPartID(part->GetID()), part->GetID() == 0 ? 0 : first) << "ID " << part->GetID();
    EXPECT_EQ(design.PartWithID(part->GetID()), design.GetPart(design.IndexOfPartID(part->GetID())));
    highest = std::max(highest, part->GetID());
  }
  EXPECT_EQ(design.MaxPartID(), highest);
  EXPECT_EQ(design.IndexOfPartID(highest + 1), 0);
  EXPECT_EQ(design.IndexOfPartID(0), 0);
}

std::vector<std::int32_t> IDsOf(const Assemblytyp& design) {
  std::vector<std::int32_t> ids;
  for (int i = 1; i <= design.PartCount(); ++i) ids.push_back(design.PartIDAt(i));
  return ids;
}

TEST(KestPartIndex, IDsAndIndexesFollowLoadAppendDeleteAndPaste) {
  // The copies come after the parts whose IDs moved above them, so the file
  // holds IDs out of order.
  TestDesign source;
  BuildThreePartDesign(source);
  TestDesign three;
  BuildThreePartDesign(three);
  ASSERT_FALSE(source.AppendCopiesOf(three));
  // Appending moves the IDs already there up by 3, from 1, 2, 3 to 4, 5, 6, and the copies keep
  // theirs.
  ASSERT_EQ(IDsOf(source), (std::vector<std::int32_t>{4, 5, 6, 1, 2, 3}));
  ExpectIndexAgreesWithScan(source, "append copies");
  TemporaryFolder folder;
  const auto file = folder.Path() / "six.k6z";
  ASSERT_TRUE(source.SaveToFileWithDefaultView(file).Ok());

  TestDesign design;
  TklView view;
  ASSERT_TRUE(design.LoadFromFile(view, file));
  EXPECT_EQ(IDsOf(design), IDsOf(source));
  ExpectIndexAgreesWithScan(design, "load");
  ASSERT_TRUE(design.InsertFromFile(file));
  // Inserting works the other way round: the six parts already here keep their IDs and those from
  // the file move up by 6, so 4 becomes 10 and 1 becomes 7.
  EXPECT_EQ(IDsOf(design), (std::vector<std::int32_t>{4, 5, 6, 1, 2, 3, 10, 11, 12, 7, 8, 9}));
  ExpectIndexAgreesWithScan(design, "insert");
  ASSERT_FALSE(design.AppendCopiesOf(three));
  ExpectIndexAgreesWithScan(design, "append");
  // A cut file reads some parts before it fails; they go again.
  Bytes cut = FileBytes(file);
  cut.resize(cut.size() * 2 / 3);
  WriteFileBytes(folder.Path() / "cut.k6z", cut);
  const std::vector<std::int32_t> before = IDsOf(design);
  EXPECT_FALSE(design.InsertFromFile(folder.Path() / "cut.k6z"));
  EXPECT_EQ(IDsOf(design), before);
  ExpectIndexAgreesWithScan(design, "failed insert");

  TklParts doomed;
  // Picks indexes 1, 4, 7, 10 and 13 of the 15 parts before any is deleted, since a deletion moves
  // the later ones down. Ten parts stay.
  for (int i = 1; i <= design.PartCount(); i += 3) doomed.AddPart(design.GetPart(i));
  design.DeleteListedParts(doomed);
  ExpectIndexAgreesWithScan(design, "delete a list");
  design.DeletePart(2);
  design.DeleteParts(4, 5);
  ExpectIndexAgreesWithScan(design, "delete");
  std::unique_ptr<Partyp> removed = design.RemovePart(1);
  EXPECT_EQ(design.IndexOfPart(removed.get()), 0);
  // The removed part belongs to the caller now. Giving it an ID that is in use inside the design
  // must not touch the design's index.
  removed->SetID(design.PartIDAt(1));
  ExpectIndexAgreesWithScan(design, "remove");

  design.SwapParts(1, design.PartCount());
  ExpectIndexAgreesWithScan(design, "swap");
  // Part 2 first takes a free ID, then that of part 4, so the lookup must lead to 2 and no longer
  // to 4. Part 4 then takes the ID kept here, after which each of the two is found at its own
  // index.
  const std::int32_t kept = design.PartIDAt(2);
  design.GetPart(2)->SetID(1000);
  ExpectIndexAgreesWithScan(design, "new ID");
  design.GetPart(2)->SetID(design.PartIDAt(4));
  ExpectIndexAgreesWithScan(design, "repeated ID");
  design.GetPart(4)->SetID(kept);
  ExpectIndexAgreesWithScan(design, "repeat gone");
  ASSERT_NE(design.DuplicatePart(3), 0);
  ExpectIndexAgreesWithScan(design, "duplicate");
  design.OffsetPartIDs(7);
  ExpectIndexAgreesWithScan(design, "offset");

  ASSERT_TRUE(source.CopyToClipboard(view));
  ASSERT_TRUE(design.PasteFromClipboard(view));
  EXPECT_EQ(IDsOf(design), IDsOf(source));
  ExpectIndexAgreesWithScan(design, "paste");
  EXPECT_EQ(DesignBytes(design), DesignBytes(source));
  // The pasted design's index came with its parts and follows what comes next.
  EXPECT_EQ(design.PartIDAt(design.AddNewPart()), 7);
  ExpectIndexAgreesWithScan(design, "added after the paste");
}

// Lookups stay right while IDs that crowd the same slots come and go.
TEST(KestPartIndex, ScatteredIDsComeAndGo) {
  TestDesign design;
  for (std::int32_t i = 1; i <= 300; ++i) {
    auto part = std::make_unique<TestPart>();
    design.InsertPartKeepingID(std::move(part));
    // Spreads the IDs: 1 gives 7919, and 3 gives 23757 + 1048576 = 1072333. The 300 values all
    // differ, because 100003 is a prime above 300 and the amount added to every third one exceeds
    // it.
    design.GetPart(i)->SetID((i * 7919) % 100003 + (i % 3 == 0 ? 1 << 20 : 0));
  }
  ExpectIndexAgreesWithScan(design, "filled");
  for (int step = 0; design.PartCount() > 0; ++step) {
    // Jumps about the list while staying within 1 to PartCount: step 0 deletes index 1 of 300,
    // step 1 index 38 of 299. The comparison costs the square of the part count, so it runs at
    // every 25th step only.
    design.DeletePart((step * 37) % design.PartCount() + 1);
    if (step % 25 == 0) ExpectIndexAgreesWithScan(design, "step " + std::to_string(step));
  }
  EXPECT_EQ(design.MaxPartID(), 0);
  EXPECT_EQ(design.AddNewPart(), 1);
  EXPECT_EQ(design.PartIDAt(1), 1);
}

// Runs of consecutive IDs share stretches of the index: lookups stay right
// for long runs, for IDs that differ only within a run or only above it, and
// while they come and go.
TEST(KestPartIndex, RunsOfIDsAndIDsSharingTheirLowBitsComeAndGo) {
  struct Case {
    const char* Name;
    std::int32_t (*ID)(std::int32_t i);
  };
  // With i from 1 to 200, the runs of 16 jump from 16 at i = 15 to 100004 at i = 16. The same
  // place in many runs gives 21, 37, 53. The low bits stay 7 while i sits from bit 20 upwards. The
  // last case gives 1, -2, 3, -4.
  const Case cases[] = {
      {"one long run", [](std::int32_t i) { return i; }},
      {"runs of 16 far apart", [](std::int32_t i) { return (i / 16) * 100003 + i % 16 + 1; }},
      {"the same place in many runs", [](std::int32_t i) { return i * 16 + 5; }},
      {"the same low bits, far apart", [](std::int32_t i) { return (i << 20) | 7; }},
      {"negative and positive", [](std::int32_t i) { return i % 2 == 0 ? -i : i; }},
  };
  for (const Case& c : cases) {
    TestDesign design;
    for (std::int32_t i = 1; i <= 200; ++i) {
      design.InsertPartKeepingID(std::make_unique<TestPart>());
      design.GetPart(i)->SetID(c.ID(i));
    }
    ExpectIndexAgreesWithScan(design, std::string(c.Name) + ", filled");
    for (int step = 0; design.PartCount() > 0; ++step) {
      design.DeletePart((step * 37) % design.PartCount() + 1);
      if (step % 50 == 0) ExpectIndexAgreesWithScan(design, std::string(c.Name) + ", step " + std::to_string(step));
    }
  }
}

// Deleting a list at once leaves the same design as deleting its parts one
// after another, and frees the same parts and links in the same order.
TEST(KestPartIndex, DeletingAListMatchesDeletingEachPartInTurn) {
  const TwinCase cases[] = {
      {"every second part of a chain", [](TestDesign& d) { LinkedChain(d, 8); }, {1, 3, 5, 7}},
      {"reversed, repeated, with a stranger", [](TestDesign& d) { LinkedChain(d, 8); }, {6, 2, 2, 0, 4, 8}},
      {"neighbours", [](TestDesign& d) { LinkedChain(d, 6); }, {3, 2, 4}},
      {"a hub and its spokes",
       [](TestDesign& d) {
         for (int i = 0; i < 6; ++i) d.AddTestPart({0.0});
         for (int i = 2; i <= 6; ++i) d.LinkPartNodes(1, i, 1, 1);
       },
       {2, 1, 5}},
      {"stray links", ChainWithStrayLinks, {3, 1, 2}},
      {"a repeated ID",
       [](TestDesign& d) {
         LinkedChain(d, 5);
         d.GetPart(4)->SetID(2);
       },
       {2, 4}},
      {"a part without ID",
       [](TestDesign& d) {
         LinkedChain(d, 4);
         d.GetPart(3)->SetID(0);
       },
       {3, 1}},
  };
  for (const TwinCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TwinDesigns twins(c);
    // Each part once, and only parts of the design, as DeletePart finds them.
    std::vector<Partyp*> each;
    for (int i = 0; i < twins.List[1].Count(); ++i) {
      Partyp* part = twins.List[1].GetPart(i);
      // Leaves out a part of another design, whose index here is 0, and a second mention of the
      // same part. Without this the loop below would look up a part that it had already freed.
      if (twins.Design[1].IndexOfPart(part) != 0 && std::find(each.begin(), each.end(), part) == each.end()) {
        each.push_back(part);
      }
    }

    twins.Design[0].DeleteListedParts(twins.List[0]);
    for (Partyp* part : each) twins.Design[1].DeletePart(twins.Design[1].IndexOfPart(part));
    // Two empty records would match as well, so this makes sure that deletions were seen at all.
    EXPECT_FALSE(twins.Recorder[0].gone.empty());
    EXPECT_EQ(twins.Recorder[0].gone, twins.Recorder[1].gone);
    EXPECT_EQ(DesignBytes(twins.Design[0]), DesignBytes(twins.Design[1]));
    EXPECT_EQ(twins.Stranger[0].PartCount(), 3);
    ExpectIndexAgreesWithScan(twins.Design[0], c.Name);
  }
}

TEST(KestPartIndex, DeletingARangeAndKeepingAListMatchDeletingInTurn) {
  DestroyRecorder rangeRecorder;
  DestroyRecorder inTurnRecorder;
  TestDesign range;
  TestDesign inTurn;
  LinkedChain(range, 7);
  LinkedChain(inTurn, 7);
  rangeRecorder.Watch(range);
  inTurnRecorder.Watch(inTurn);
  // The bounds may come in either order: 5 and 3 mean indexes 3 to 5. Deleting index 3 three times
  // takes the same parts, as the next one moves into its place.
  range.DeleteParts(5, 3);
  for (int n = 0; n < 3; ++n) inTurn.DeletePart(3);
  EXPECT_EQ(rangeRecorder.gone, inTurnRecorder.gone);
  EXPECT_EQ(DesignBytes(range), DesignBytes(inTurn));

  TestDesign design;
  LinkedChain(design, 7);
  TklParts keep;
  keep.AddPart(design.GetPart(1));
  keep.AddPart(design.GetPart(2));
  keep.AddPart(design.GetPart(6));
  const auto kept = design.CloneKeepingOnly(keep);
  auto expected = design.CreateClone();
  // Goes by ID because indexes shift as parts leave the clone, while design stays whole and still
  // gives the IDs.
  for (int i : {3, 4, 5, 7}) expected->DeletePart(expected->IndexOfPartID(design.PartIDAt(i)));
  EXPECT_EQ(IDsOf(*kept), (std::vector<std::int32_t>{1, 2, 6}));
  EXPECT_EQ(DesignBytes(*kept), DesignBytes(*expected));
}

// The list's stamp changes with every change of the parts' places or IDs, to
// a number no list had, and stays while the design is only asked or its
// parts' geometry moves.
TEST(KestPartIndex, TheListStampChangesWithEveryChangeOfPlaceOrIDAndOnlyThen) {
  TestDesign design;
  LinkedChain(design, 6);
  TestDesign other;
  LinkedChain(other, 2);
  EXPECT_NE(design.ListStamp(), other.ListStamp());
  struct Step {
    const char* Name;
    std::function<void()> Do;
    bool Changes;
  };
  TklParts two;
  // The steps run in this order on one design, and each finds what those before it left. From 6
  // parts it grows to 9 with the duplicate, falls to 4 with the deleted list and is empty at the
  // end, so a step's indexes must suit the count at that point.
  const Step steps[] = {
      {"asked", [&] { (void)(design.IndexOfPartID(3) + design.MaxPartID() + design.PartWithID(2)->GetID()); }, false},
      {"moved", [&] { design.TranslateAll(TqmVectorRec{1, 2, 3}); }, false},
      {"the same ID again", [&] { design.GetPart(2)->SetID(design.PartIDAt(2)); }, false},
      {"a swap out of range", [&] { design.SwapParts(0, 9); }, false},
      {"added", [&] { design.AddNewPart(); }, true},
      {"inserted keeping its ID", [&] { design.InsertPartKeepingID(std::make_unique<TestPart>()); }, true},
      {"duplicated", [&] { design.DuplicatePart(2); }, true},
      {"swapped", [&] { design.SwapParts(1, 3); }, true},
      {"renumbered", [&] { design.GetPart(2)->SetID(100); }, true},
      {"given a repeated ID", [&] { design.GetPart(4)->SetID(design.PartIDAt(5)); }, true},
      {"IDs offset", [&] { design.OffsetPartIDs(3); }, true},
      {"deleted", [&] { design.DeletePart(2); }, true},
      {"removed", [&] { (void)design.RemovePart(1); }, true},
      {"a range deleted", [&] { design.DeleteParts(2, 3); }, true},
      {"a list deleted",
       [&] {
         two.AddPart(design.GetPart(1));
         design.DeleteListedParts(two);
       },
       true},
      {"copies appended", [&] { ASSERT_FALSE(design.AppendCopiesOf(other)); }, true},
      {"another's parts taken", [&] { design.MoveAllPartsFrom(other); }, true},
      {"cleared", [&] { design.Clear(); }, true},
  };
  std::vector<std::uint64_t> seen{design.ListStamp()};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.Name);
    const std::uint64_t before = design.ListStamp();
    step.Do();
    if (!step.Changes) {
      EXPECT_EQ(design.ListStamp(), before);
      continue;
    }
    // Compared with each stamp seen so far and not just the last, so a stamp may not return to an
    // old value even if the list looks as it once did.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), design.ListStamp()), 0);
    seen.push_back(design.ListStamp());
  }
  EXPECT_EQ(design.PartCount(), 0);
}

}  // namespace
