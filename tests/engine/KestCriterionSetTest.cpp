/*
 * Checks a whole design: which of its parts are criterion parts, how they are linked and matched,
 * and how they are measured, twisted, reported, copied and stored. Two relations run side by side:
 * links join nodes and decide the relation between two parts, while match links record up to two
 * neighbours by part ID in a part's conduit. Most tests build cylinders from coordinates, link or
 * match them, and then query the design by position. Positions count from 1, 0 stands for no part,
 * and the linking and reading calls return false on success.
 */
#include "CriterionFixture.h"
#include "MatchFixture.h"
#include "engine/KestDuct.h"
#include "engine/KestPartWalk.h"
#include "model/KestParts.h"
#include "model/KestTransformedPart.h"
#include "model/DesignBytes.h"
#include "model/ReportLines.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The result is the stored part ID, not a position, so it is compared with PartIDAt; 0 means an
// empty slot. The part must be a criterion part, because the conduit is dereferenced unchecked.
std::int32_t Neighbour(const CritereonSetTyp& design, int i, int end) {
  return design.GetConduit(i)->GetMatchLink().Neighbour(end);
}

// Four cylinders along X, 100 long each, not linked.
void FourParts(CritereonSetTyp& design) {
  // The part made at i = 0 is part 1 and runs from 0 to 100. Each part starts where the one before
  // ends, yet touching ends alone make no link.
  for (int i = 0; i < 4; ++i) AddStraight(design, P(i * 100.0, 0, 0), P(i * 100.0 + 100, 0, 0));
}

// A class made from a class made from the criterion class.
class DuctMadeAgain : public DuctPartyp {};

// The criterion parts of a design are those of the criterion class and of
// every class made from it, at any depth, and no others: each place answers
// as a cast to the class does, with the same address and the part's own
// conduit.
TEST(CritereonSetTyp, CriterionPartsAreThoseOfTheCriterionClassOrOneMadeFromIt) {
  // Each row holds a factory rather than a part, because the part is created on demand and its
  // ownership moves into the design.
  struct Row {
    const char* what;
    std::function<std::unique_ptr<Partyp>()> make;
    bool criterion;
  };
  const std::vector<Row> rows = {
      {"a plain part", [] { return std::make_unique<Partyp>(); }, false},
      {"a criterion part", [] { return Straight(P(0, 0, 0), P(100, 0, 0)); }, true},
      {"a transformed part", [] { return std::make_unique<TransformedPartyp>(); }, false},
      {"a duct part", [] { return DuctPartyp::CreateDefault(); }, true},
      {"a class made from the criterion class", [] { return std::make_unique<ShowCountingPart>(); }, true},
      {"a class made from the duct class", [] { return std::make_unique<DuctMadeAgain>(); }, true},
      {"a plain part after them", [] { return std::make_unique<Partyp>(); }, false},
  };
  CritereonSetTyp design;
  for (const Row& row : rows) design.AddPart(row.make());
  ASSERT_EQ(design.PartCount(), static_cast<int>(rows.size()));
  for (int i = 1; i <= design.PartCount(); ++i) {
    // Parts count from 1 and rows from 0, hence the shift by one.
    const Row& row = rows[static_cast<std::size_t>(i - 1)];
    SCOPED_TRACE(row.what);
    CritereonTyp* criterion = design.GetCriterion(i);
    EXPECT_EQ(criterion != nullptr, row.criterion);
    // Comparing pointers checks the address as well as the yes or no, so a lookup that skipped a
    // needed base-class adjustment would fail.
    EXPECT_EQ(criterion, dynamic_cast<CritereonTyp*>(design.GetPart(i)));
    EXPECT_EQ(design.GetConduit(i), criterion ? &criterion->GetConduit() : nullptr);
  }
  EXPECT_EQ(design.GetCriterion(0), nullptr);
  EXPECT_EQ(design.GetCriterion(design.PartCount() + 1), nullptr);
}

TEST(CritereonSetTyp, SetMatchLinksRecordsBothAndTheyForgetThePart) {
  CritereonSetTyp design;
  FourParts(design);
  TqmMatchOptionsRec options{};
  options.MatchDisplace = 1;
  // Parts 2 and 4 both name part 3 first, so that the later call has entries to remove.
  design.SetMatchLinks(2, 3, 0, options);
  design.SetMatchLinks(4, 3, 0, options);
  ASSERT_EQ(Neighbour(design, 2, 1), design.PartIDAt(3));

  options.MatchDisplace = 2;
  options.MatchDiameter = 1;
  options.AngleConstant = true;
  // Once part 3 names 2 and 4, their own entries for part 3 are cleared, so neither pair names
  // each other in both directions.
  design.SetMatchLinks(3, 2, 4, options);
  EXPECT_EQ(Neighbour(design, 3, 1), design.PartIDAt(2));
  EXPECT_EQ(Neighbour(design, 3, 2), design.PartIDAt(4));
  EXPECT_EQ(Neighbour(design, 2, 1), 0);
  EXPECT_EQ(Neighbour(design, 4, 1), 0);

  TqmMatchOptionsRec read{};
  // AddMatch is set to false before the call and is still false after it, while the other options
  // are filled from the record.
  read.AddMatch = false;
  design.GetMatchLinks(3, read);
  EXPECT_EQ(read.MatchDisplace, 2);
  EXPECT_EQ(read.MatchDiameter, 1);
  EXPECT_TRUE(read.AngleConstant);
  EXPECT_FALSE(read.AddMatch);
}

TEST(CritereonSetTyp, ForgettingTheFirstNeighbourMovesTheSecondUp) {
  CritereonSetTyp design;
  FourParts(design);
  design.SetMatchLinks(1, 2, 3, TqmMatchOptionsRec{});
  // The slots hold parts 2 and 3. Removing part 2 shifts part 3 into the first slot and empties
  // the second, so a single neighbour is found in slot 1.
  design.ForgetNeighbour(1, 2);
  EXPECT_EQ(Neighbour(design, 1, 1), design.PartIDAt(3));
  EXPECT_EQ(Neighbour(design, 1, 2), 0);
  // Forgetting 0 changes nothing, although 0 is also the value of the empty second slot.
  design.ForgetNeighbour(1, 0);
  EXPECT_EQ(Neighbour(design, 1, 1), design.PartIDAt(3));
  design.ClearMatchNeighbours(1);
  EXPECT_EQ(Neighbour(design, 1, 1), 0);
}

TEST(CritereonSetTyp, EndNeighbourIndexesSkipCentreLinesAndPutASingleOneFirst) {
  CritereonSetTyp design;
  FourParts(design);
  AddStraight(design, P(0, 0, 0), P(0, 100, 0), 100, true);
  TklMDLMultiConduit& conduit = *design.GetConduit(1);
  // The record is a copy, so changes to it count only after SetMatchLink writes it back.
  TqmMatchLinkRec record = conduit.GetMatchLink();
  record.SetNeighbour(1, design.PartIDAt(5));
  record.SetNeighbour(2, design.PartIDAt(3));
  conduit.SetMatchLink(record);
  // Starting from -1 shows that both results are written, even when there is no neighbour to
  // report.
  int first = -1;
  int second = -1;
  design.GetEndNeighbourIndexes(1, first, second);
  // The first slot names part 5, a centre line, and is skipped; part 3 moves from the second slot
  // to the first result.
  EXPECT_EQ(first, 3);
  EXPECT_EQ(second, 0);
  // Unknown IDs and the part itself are no neighbours.
  record.SetNeighbour(1, 999);
  record.SetNeighbour(2, design.PartIDAt(1));
  conduit.SetMatchLink(record);
  design.GetEndNeighbourIndexes(1, first, second);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  // A position past the five parts is accepted and gives no neighbours.
  design.GetEndNeighbourIndexes(17, first, second);
  EXPECT_EQ(first, 0);
}

TEST(CritereonSetTyp, EndLinkKindAndItsName) {
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(100, 0, 0));
  const int b = AddStraight(design, P(100, 0, 0), P(200, 0, 0));
  const int branch = AddStraight(design, P(150, 0, 0), P(150, 100, 0));
  const int cross = AddStraight(design, P(50, -50, 0), P(50, 50, 0));
  const int alone = AddStraight(design, P(0, 500, 0), P(1, 500, 0));
  ASSERT_FALSE(design.LinkPartEnds(a, true, b, false));
  ASSERT_FALSE(design.LinkPartToEnd(b, branch, 0));
  // Both positions are 0.5, which is (50, 0, 0) on each part, so the two cross away from their
  // ends.
  ASSERT_FALSE(design.LinkPartsAtPositions(a, cross, 0.5, 0.5));

  struct Case {
    int A;
    int B;
    int Kind;
    const char* Name;
  };
  // The kind depends on which part asks. The branch meets the side of b with its end, so it sees
  // 3, and b looking back sees 4. Joined ends give 2, a crossing 1, and no link or no part 0.
  const Case cases[] = {
      {a, b, 2, "BEND"},   {branch, b, 3, "TEE"},  {b, branch, 4, "TEEoN"}, {a, cross, 1, "JUNC"},
      {a, alone, 0, "SQUARE"}, {0, a, 0, "SQUARE"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(design.EndLinkKind(c.A, c.B), c.Kind) << c.A << "-" << c.B;
    // Position 0 has no criterion part to ask for the text, so only the kind is checked for that
    // row.
    if (c.A > 0) {
      EXPECT_EQ(design.GetCriterion(c.A)->RelationText(*design.GetPart(c.B)), c.Name);
    }
  }
  // The branch is linked half way along b.
  EXPECT_DOUBLE_EQ(design.LinkNodePositionBetween(b, branch), 0.5);
}

TEST(CritereonSetTyp, RelationFlagsGiveTheFacingEnds) {
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(100, 0, 0));
  // This part runs backwards, from 200 to 100, so the finishes of both parts meet at (100, 0, 0).
  // Both sides therefore get equal values: code 2 in each direction, and 1 for each facing end.
  const int b = AddStraight(design, P(200, 0, 0), P(100, 0, 0));
  ASSERT_FALSE(design.LinkPartEnds(a, true, b, true));
  TqmEndRelationRec relation{};
  EXPECT_TRUE(design.RelateParts(b, a, relation));
  EXPECT_EQ(relation.ThisCodes[2], 2);
  EXPECT_EQ(relation.OtherCodes[2], 2);
  int facingA = -1;
  int facingB = -1;
  design.RelationFlags(a, b, facingA, facingB);
  EXPECT_EQ(facingA, 1);
  EXPECT_EQ(facingB, 1);
}

TEST(CritereonSetTyp, LinkPositionFor) {
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(100, 0, 0));
  const int b = AddStraight(design, P(75, -20, 5), P(75, 20, 5));
  const int point = AddStraight(design, P(30, 8, 0), P(30, 8, 0));
  const int none = AddStraight(design, P(9, 9, 9), P(9, 9, 9));
  // End 1 fixes the position at 0 and end 2 at 1, whatever position is passed. Only end 0 uses the
  // given value, and a negative one asks for the position to be worked out.
  EXPECT_DOUBLE_EQ(design.LinkPositionFor(a, 0, b, 0.3), 0.3);
  EXPECT_DOUBLE_EQ(design.LinkPositionFor(a, 1, b, 0.3), 0.0);
  EXPECT_DOUBLE_EQ(design.LinkPositionFor(a, 2, b, 0.3), 1.0);
  // The other line passes a at x = 75 with a gap of 5 in Z. The nearest place on a is 75 of 100
  // along it, so 0.75; the lines need not intersect.
  EXPECT_NEAR(design.LinkPositionFor(a, 0, b, -1.0), 0.75, 1e-9);
  EXPECT_NEAR(design.LinkPositionFor(a, 0, point, -1.0), 0.3, 1e-9);
  // A part of no length has no direction to measure along, so the position is 0.
  EXPECT_DOUBLE_EQ(design.LinkPositionFor(none, 0, a, -1.0), 0.0);

  ASSERT_FALSE(design.LinkEndToPart(b, 1, a, -1.0));
  EXPECT_EQ(design.EndLinkKind(b, a), 3);
  EXPECT_NEAR(design.LinkNodePositionBetween(a, b), 0.75, 1e-9);
  // The position given for a wins over the nearest one: 0.1 is stored although the point lies
  // nearest to 0.3.
  ASSERT_FALSE(LinkPartsAtGivenPositions(design, a, point, 0.1, -1.0));
  EXPECT_NEAR(design.LinkNodePositionBetween(a, point), 0.1, 1e-9);
  design.UnlinkPartEnd(b, 2);
  EXPECT_EQ(design.EndLinkKind(b, a), 0);
  // This link sits at 0.1 along a, away from its ends, and is removed by passing end 0.
  design.UnlinkPartEnd(a, 0);
  EXPECT_EQ(design.EndLinkKind(a, point), 0);
}

TEST(CritereonSetTyp, FreeEndsAreUnlinkedEndNodesOfEndParts) {
  CritereonSetTyp design;
  FourParts(design);
  ASSERT_FALSE(design.LinkPartEnds(1, true, 2, false));
  ASSERT_FALSE(design.LinkPartEnds(2, true, 3, false));
  TklLinkNodesSet sets;
  design.CollectFreeEndNodeSets(sets);
  // Part 1's start, part 3's finish and both ends of part 4; part 2 has two
  // linked nodes.
  ASSERT_EQ(sets.Count(), 4);
  // Sets and their nodes count from 0, while a part's nodes count from 1, with the start as node 1
  // and the finish as node 2. The sets follow the order of the parts.
  EXPECT_EQ(sets.GetNodes(0)->GetNode(0), design.GetPart(1)->GetNode(1));
  EXPECT_EQ(sets.GetNodes(1)->GetNode(0), design.GetPart(3)->GetNode(2));
}

TEST(CritereonSetTyp, ExtentsOfTheEndCircles) {
  CritereonSetTyp design;
  AddStraight(design, P(0, 0, 0), P(100, 0, 0), 20);
  auto part = Straight(P(0, 0, 0), P(0, 0, 50), 8);
  part->SetDiameter(1, 40);
  design.AddPart(std::move(part));
  TqmExtentsBoxRec box{};
  box.ClearExtentsBox();
  design.GetExtentsRect(box);
  // An end circle spreads only across its part's axis. The start circle of the second part, of
  // radius 20 around the Z axis, gives -20 in X and Y; the first part, of radius 10 along X, gives
  // -10 in Z. The upper corner takes 100 from the first part's finish and 50 from the second's.
  ExpectPoint(box.Min, P(-20, -20, -10));
  ExpectPoint(box.Max, P(100, 20, 50));
}

TEST(CritereonSetTyp, NeighbourChainsAndRecordedNeighbours) {
  CritereonSetTyp design;
  FourParts(design);
  design.SetMatchLinks(2, 1, 0, TqmMatchOptionsRec{});
  design.SetMatchLinks(3, 2, 4, TqmMatchOptionsRec{});
  TklParts without;
  // Parts 1 and 4 are named by others but record no neighbour themselves, and only a part's own
  // record counts here.
  design.CollectPartsWithoutNeighbours(without);
  ASSERT_EQ(without.Count(), 2);
  EXPECT_EQ(without.GetPart(0), design.GetPart(1));
  EXPECT_EQ(without.GetPart(1), design.GetPart(4));

  TklParts list;
  list.AddPart(design.GetPart(1));
  // The chain is followed from the named part to the one naming it: part 2 names part 1 and is
  // added. Part 3 names part 2 but stays out of the list.
  design.AddNeighbourChains(list);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetPart(1), design.GetPart(2));

  TklParts listed;
  listed.AddPart(design.GetPart(3));
  // This goes the other way, adding the neighbours that part 3 itself records, the first before
  // the second.
  design.AddRecordedNeighbours(listed);
  ASSERT_EQ(listed.Count(), 3);
  EXPECT_EQ(listed.GetPart(1), design.GetPart(2));
  EXPECT_EQ(listed.GetPart(2), design.GetPart(4));
}

TEST(CritereonSetTyp, CommonMeetingPointOfATee) {
  CritereonSetTyp design;
  const int main = AddStraight(design, P(0, 0, 0), P(100, 0, 0));
  const int up = AddStraight(design, P(100, 0, 0), P(100, 100, 0));
  const int on = AddStraight(design, P(100, 0, 0), P(200, 0, 0));
  ASSERT_FALSE(design.LinkPartEnds(main, true, up, false));
  ASSERT_FALSE(design.LinkPartEnds(main, true, on, false));
  int count = 0;
  TqmPointRec point{};
  // False means that the joints agree on one point. Both links sit at the finish of the main part,
  // so the count is 2 and the point is (100, 0, 0).
  EXPECT_FALSE(design.CommonMeetingPoint(main, count, point));
  EXPECT_EQ(count, 2);
  ExpectPoint(point, P(100, 0, 0));

  // A second joint elsewhere on the part gives no common point.
  const int far = AddStraight(design, P(0, 0, 0), P(0, -100, 0));
  ASSERT_FALSE(design.LinkPartEnds(main, false, far, false));
  EXPECT_TRUE(design.CommonMeetingPoint(main, count, point));
}

TEST(CritereonSetTyp, FixedTwistsTouchOnlyThePartsThatExist) {
  // The sizes start with a single part, which has no joint to turn, and go up to ten.
  for (int n : {1, 3, 8, 10}) {
    CritereonSetTyp design;
    for (int i = 0; i < n; ++i) {
      // A zigzag, so that every joint has a turning axis.
      AddStraight(design, P(i * 100.0, (i % 2) * 50.0, 0), P(i * 100.0 + 100, ((i + 1) % 2) * 50.0, 0));
    }
    // Lengths are taken before the twists, because turning a part may move it but not stretch it.
    // Each one is the root of 100² + 50², about 111.8.
    std::vector<double> lengths;
    for (int i = 1; i <= n; ++i) lengths.push_back(design.GetCriterion(i)->Length());
    design.ApplyFixedTwists();
    ExpectPoint(design.GetCriterion(1)->StartPointRec(), P(0, 0, 0));
    ExpectPoint(design.GetCriterion(1)->FinishPointRec(), P(100, 50, 0));
    for (int i = 1; i <= n; ++i) EXPECT_NEAR(design.GetCriterion(i)->Length(), lengths[i - 1], 1e-9) << n;
    // Every joint stays closed.
    for (int i = 1; i < n; ++i) {
      ExpectPoint(design.GetCriterion(i + 1)->StartPointRec(), design.GetCriterion(i)->FinishPointRec());
    }
    if (n >= 2) {
      // Part 2 turns about an axis through its own start.
      ExpectPoint(design.GetCriterion(2)->StartPointRec(), P(100, 50, 0));
      // All points start with Z at 0, so a finish outside that plane shows that the twists did
      // turn the chain.
      EXPECT_GT(std::abs(design.GetCriterion(n)->FinishPointRec().Z), 1e-3) << n;
    }
  }
}

TEST(CritereonSetTyp, ReportHeadingDescriptionAndParts) {
  class Described : public CritereonSetTyp {
   public:
    // The override lets the test set the description that the report asks the design for.
    std::string GetDescription() const override { return description; }
    std::string description;
  } design;
  AddStraight(design, P(0, 0, 0), P(100, 0, 0), 100, true);
  ReportLines lines;
  design.WriteReport("> ", lines);
  ASSERT_GE(lines.Lines.size(), 3u);
  EXPECT_EQ(lines.Lines[0], "> Arclume Design");
  EXPECT_EQ(lines.Lines[1], "> Number of Parts:1");
  // A part's lines are indented by two spaces below the design's own, with the same prefix.
  EXPECT_EQ(lines.Lines[2], "  > Object: Line-1");

  design.description = "Kitchen";
  ReportLines described;
  design.WriteReport("> ", described);
  // The description takes the line after the heading and pushes the part count down, so the report
  // grows by exactly one line.
  EXPECT_EQ(described.Lines[1], "> Description: Kitchen");
  EXPECT_EQ(described.Lines.size(), lines.Lines.size() + 1);
}

TEST(CritereonSetTyp, AppendedCopiesKeepTheirConduits) {
  CritereonSetTyp source;
  AddStraight(source, P(0, 0, 0), P(100, 0, 0), 30);
  source.GetCriterion(1)->SetName("Tail");
  CritereonSetTyp design;
  AddStraight(design, P(0, 0, 0), P(5, 0, 0));
  ASSERT_FALSE(design.AppendCopiesOf(source));
  ASSERT_EQ(design.PartCount(), 2);
  // The copy follows the existing part, so it is at position 2. The conduits are compared by
  // content, since the copy belongs to another design.
  EXPECT_TRUE(design.GetConduit(2)->SameAs(*source.GetConduit(1)));
  EXPECT_EQ(design.GetCriterion(2)->GetName(), "Tail");
  // The call returns the position of the new part, which can be used at once to fetch it.
  EXPECT_EQ(design.AddNewCriterion(), 3);
  EXPECT_NE(design.GetCriterion(3), nullptr);
}

}  // namespace

namespace {

TEST(CritereonSetTyp, StoredDesignReadsBackByteForByte) {
  CritereonSetTyp design;
  FourParts(design);
  ASSERT_FALSE(design.LinkPartEnds(1, true, 2, false));
  // The middle of part 2 is joined to the start of part 3. After reading, part 3 must therefore
  // still see part 2 as kind 3, while the joined ends of parts 1 and 2 give kind 2.
  ASSERT_FALSE(design.LinkPartsAtPositions(2, 3, 0.5, 0.0));
  design.SetMatchLinks(2, 1, 0, TqmMatchOptionsRec{});
  design.GetCriterion(4)->SetEndSection(0, RectangleSectionPartyp(80, 120));
  const Bytes bytes = DesignBytes(design);
  ASSERT_FALSE(bytes.empty());
  CritereonSetTyp read;
  ASSERT_FALSE(ReadDesignBytes(read, bytes));
  EXPECT_TRUE(read.SameAs(design));
  EXPECT_EQ(read.EndLinkKind(1, 2), 2);
  EXPECT_EQ(read.EndLinkKind(3, 2), 3);
  int first = 0;
  int second = 0;
  read.GetEndNeighbourIndexes(2, first, second);
  EXPECT_EQ(first, 1);
  // Writing the restored design again compares the full stored form, which would also reveal a
  // difference that SameAs does not look at.
  EXPECT_EQ(DesignBytes(read), bytes);
  // A cut stream leaves nothing behind.
  CritereonSetTyp cut;
  // With the last ten bytes missing, reading reports failure with true, and the design stays empty
  // instead of holding the parts read so far.
  EXPECT_TRUE(ReadDesignBytes(cut, Bytes(bytes.begin(), bytes.end() - 10)));
  EXPECT_TRUE(cut.IsEmpty());
}

TEST(CritereonSetTyp, SectionedNeighboursAndWholeDesignChanges) {
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(100, 0, 0));
  const int line = AddStraight(design, P(100, 0, 0), P(200, 0, 0), 100, true);
  const int b = AddStraight(design, P(200, 0, 0), P(300, 0, 0));
  ASSERT_FALSE(design.LinkPartEnds(a, true, line, false));
  // The only neighbour of a is a centre line, which has no section, so both questions are false.
  // Asked from the line, a is a sectioned neighbour and both are true.
  EXPECT_FALSE(design.GetCriterion(a)->HasSectionedNeighbour());
  EXPECT_FALSE(design.GetCriterion(a)->HasLinkedSectionedCriterion());
  EXPECT_TRUE(design.GetCriterion(line)->HasSectionedNeighbour());
  EXPECT_TRUE(design.GetCriterion(line)->HasLinkedSectionedCriterion());
  TklParts sectioned;
  design.GetCriterion(line)->CollectSectionedNeighbours(sectioned);
  ASSERT_EQ(sectioned.Count(), 1);
  EXPECT_EQ(sectioned.GetPart(0), design.GetPart(a));
  EXPECT_TRUE(design.PartHasSection(a));
  EXPECT_FALSE(design.PartHasSection(line));
  EXPECT_FALSE(design.PartHasSection(9));

  EXPECT_FALSE(design.AnyAxisPointsDiffer());
  // Moving the axis point of one part is enough to change the answer for the whole design.
  design.GetCriterion(b)->SetAxisPoint(1, {200, 50, 0});
  EXPECT_TRUE(design.AnyAxisPointsDiffer());

  design.GetCriterion(a)->SetEndSection(1, RectangleSectionPartyp(80, 120));
  design.GetCriterion(a)->SetEndSection(2, RectangleSectionPartyp(40, 60));
  design.GetCriterion(b)->MakeAdapter();
  design.CopyProfileAtPosition(a, b, 1, 0.5);
  // The section's first argument is its height and the second its width. Half way along a, the
  // width lies midway between 120 and 60, so b receives 90.
  EXPECT_NEAR(design.GetCriterion(b)->FinishSection()->Width(), 90, 1e-9);
  design.OffsetAllEndSections(10);
  // The offset of 10 is added once to each full dimension, not once per side: the start width goes
  // from 120 to 130 and the finish height from 40 to 50.
  EXPECT_NEAR(design.GetCriterion(a)->StartSection()->Width(), 130, 1e-9);
  EXPECT_NEAR(design.GetCriterion(a)->FinishSection()->Height(), 50, 1e-9);
}

}  // namespace
