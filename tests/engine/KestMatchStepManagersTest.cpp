/*
 * Checks two ways of driving part matching in steps: a chain manager that walks outward from a
 * start part, and an individual manager that matches one part to one or two chosen neighbours.
 * Both reach the design through a packet, and the linked neighbours decide what they offer. The
 * tests first check the offered parts and labels, then run a match and read the recorded
 * neighbours back from the design.
 */
#include "MatchFixture.h"
#include "engine/KestMatchChoices.h"
#include "engine/KestMatchPacket.h"
#include "engine/KestMatchStepManagers.h"

#include <vector>

namespace {

// A main along X with two branches standing on it at 300 and 700 and a top
// joining the branches' finishes: a ring of four parts.
struct RingDesign {
  CritereonSetTyp Design;
  // Part indexes follow the order of the AddStraight calls, starting at 1, so reordering those
  // calls breaks these constants. Index 0 stands for no part.
  static constexpr int kMain = 1;
  static constexpr int kLeft = 2;
  static constexpr int kRight = 3;
  static constexpr int kTop = 4;

  RingDesign() {
    AddStraight(Design, P(0, 0, 0), P(1000, 0, 0), 200);
    AddStraight(Design, P(300, 0, 0), P(300, 0, 600), 100);
    AddStraight(Design, P(700, 0, 0), P(700, 0, 600), 100);
    AddStraight(Design, P(300, 0, 600), P(700, 0, 600), 100);
    EXPECT_FALSE(Design.LinkEndToPart(kLeft, 0, kMain, -1));
    EXPECT_FALSE(Design.LinkEndToPart(kRight, 0, kMain, -1));
    // The flag after each part picks its end, true for the finish. The left finish (300, 0, 600)
    // is the top's start and the right finish (700, 0, 600) is the top's finish, which closes the
    // ring.
    EXPECT_FALSE(Design.LinkPartEnds(kLeft, true, kTop, false));
    EXPECT_FALSE(Design.LinkPartEnds(kRight, true, kTop, true));
  }
};

}  // namespace

TEST(MatchChainManager, AStartWithoutNeighboursIsFinishedAtOnce) {
  CritereonSetTyp design;
  AddStraight(design, P(0, 0, 0), P(500, 0, 0), 100);
  TklMatchPacket packet(&design, 0);
  TklMatchChainManager chain(&packet, TqmMatchOptionsRec{}, 1);
  EXPECT_TRUE(chain.IsFinished());
  EXPECT_FALSE(chain.MatchStep());
  EXPECT_EQ(chain.CurrentCriterion(), nullptr);
  EXPECT_EQ(chain.CurrentLabel(), TklMatchChoices::NoPartName());
  // The start part counts as done before any step is made.
  EXPECT_EQ(chain.DoneParts(), std::vector<int>{1});
}

TEST(MatchChainManager, APartMeetingAWalkedPartAtItsOtherEndIsMatchedBetweenBoth) {
  RingDesign ring;
  TklMatchPacket packet(&ring.Design, 0);
  TqmMatchOptionsRec options = MatchOptions(1, 2);
  options.AskToRingMatch = true;
  TklMatchChainManager chain(&packet, options, RingDesign::kMain);
  // The branches in turn, each from the main, with nothing to select.
  for (int branch : {RingDesign::kLeft, RingDesign::kRight}) {
    ASSERT_FALSE(chain.IsFinished());
    EXPECT_EQ(chain.CurrentIndex(), branch);
    EXPECT_EQ(chain.NextIndex(), RingDesign::kMain);
    EXPECT_EQ(chain.NextLabel(), "Object-1");
    // The top is still unwalked while the branches are matched, so neither branch has a second
    // neighbour to select, and no ring match is asked for although the option is on.
    EXPECT_FALSE(chain.HasSelection());
    EXPECT_FALSE(chain.AsksRingMatch());
    chain.MatchStep();
  }
  // The top, reached from the left branch, meets the right one at its
  // other end.
  ASSERT_FALSE(chain.IsFinished());
  EXPECT_EQ(chain.CurrentIndex(), RingDesign::kTop);
  EXPECT_EQ(chain.NextIndex(), RingDesign::kLeft);
  // The right branch was walked in the step before, which makes it a candidate, and it is selected
  // without a SelectPart call.
  EXPECT_EQ(chain.CandidateParts(), std::vector<int>{RingDesign::kRight});
  EXPECT_EQ(chain.SelectedIndex(), RingDesign::kRight);
  EXPECT_EQ(chain.CandidateLabels(), std::vector<std::string>{"Object-3"});
  EXPECT_TRUE(chain.AsksRingMatch());
  EXPECT_EQ(chain.GetDisplacement(), TklMatchChoices::Displacement(1));
  EXPECT_EQ(chain.GetSection(), TklMatchChoices::Section(2));
  chain.MatchStep();
  int first = 0;
  int second = 0;
  ring.Design.GetEndNeighbourIndexes(RingDesign::kTop, first, second);
  // The part the walk came from is recorded first and the selected one second.
  EXPECT_EQ(first, RingDesign::kLeft);
  EXPECT_EQ(second, RingDesign::kRight);
  EXPECT_TRUE(chain.IsFinished());
  EXPECT_EQ(chain.DoneParts(),
            (std::vector<int>{RingDesign::kMain, RingDesign::kLeft, RingDesign::kRight, RingDesign::kTop}));
  // Clearing the selection.
  chain.SelectPart(nullptr);
  EXPECT_FALSE(chain.HasSelection());
}

TEST(MatchIndividualManager, OnlyASecondChoiceActsAsTheFirstAndMatchesAPair) {
  TeeDesign tee(20, 40);
  TklMatchPacket packet(&tee.Design, 0);
  TklMatchIndividualManager manager(&packet, MatchOptions(1, 2), TeeDesign::kBranch);
  EXPECT_FALSE(manager.HasChoice());
  EXPECT_FALSE(manager.MatchChoices());
  EXPECT_EQ(manager.FirstCandidates(), std::vector<int>{TeeDesign::kMain});
  // The second list begins with the entry for no second choice.
  EXPECT_EQ(manager.SecondCandidates(), (std::vector<int>{0, TeeDesign::kMain}));
  EXPECT_EQ(manager.SecondCandidateLabels(), (std::vector<std::string>{"", "Object-1"}));
  EXPECT_EQ(manager.PartToMatchLabel(), "Object-2");

  manager.SetSecondChoice(tee.Main);
  // A lone second choice is reported as the first, leaving the second index at 0, so MatchChoices
  // records a pair match with the main only.
  EXPECT_EQ(manager.FirstChoiceIndex(), TeeDesign::kMain);
  EXPECT_EQ(manager.SecondChoiceIndex(), 0);
  EXPECT_TRUE(manager.HasChoice());
  EXPECT_FALSE(manager.HasTwoChoices());
  // The main is the second choice: no first candidate is left.
  EXPECT_FALSE(manager.HasFirstCandidates());
  EXPECT_TRUE(manager.MatchChoices());
  int first = 0;
  int second = 0;
  tee.Design.GetEndNeighbourIndexes(TeeDesign::kBranch, first, second);
  EXPECT_EQ(first, TeeDesign::kMain);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(tee.Branch->Shown, 1);
}

TEST(MatchIndividualManager, ChoicesAtOneNodeAreNotOfferedTogether) {
  RingDesign ring;
  TklMatchPacket packet(&ring.Design, 0);
  // The top meets the left branch at its start and the right at its finish.
  TklMatchIndividualManager top(&packet, TqmMatchOptionsRec{}, RingDesign::kTop);
  EXPECT_TRUE(top.ChoicesAtDifferentPositions(RingDesign::kLeft, RingDesign::kRight));
  top.SetFirstChoice(ring.Design.GetPart(RingDesign::kLeft));
  // The left branch, now the first choice, drops out of this list, while the right one stays
  // because it meets the top's other end.
  EXPECT_EQ(top.SecondCandidates(), (std::vector<int>{0, RingDesign::kRight}));
  top.SetSecondChoice(ring.Design.GetPart(RingDesign::kRight));
  EXPECT_TRUE(top.HasTwoChoices());
  EXPECT_EQ(top.GetDisplacement(), TklMatchChoices::Displacement(1));
  top.AllCandidates();
  // Both neighbours are listed even though both are already chosen, and the 0 entry is absent.
  EXPECT_EQ(top.PartList(), (std::vector<int>{RingDesign::kLeft, RingDesign::kRight}));
}
