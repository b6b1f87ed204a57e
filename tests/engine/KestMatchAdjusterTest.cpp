#include "MatchFixture.h"
#include "engine/KestMatchAdjuster.h"

#include <cmath>

namespace {

// Runs the adjuster on the tee's branch against the main.
struct AdjustedTee {
  TeeDesign Tee;
  std::unique_ptr<TklMatchAdjuster> Adjuster;
  std::unique_ptr<TklMDLMultiConduit> Before;
  bool Result = false;

  AdjustedTee(double y, double lean, double d, const TqmMatchOptionsRec& options) : Tee(y, lean, d) {
    Before = std::make_unique<TklMDLMultiConduit>(Tee.BranchConduit(), false);
    Adjuster = std::make_unique<TklMatchAdjuster>(Tee.Design, TeeDesign::kMain, TeeDesign::kBranch, false, false, 0,
                                                  options);
    Result = Adjuster->Iterate();
  }
  bool Unchanged() { return Tee.BranchConduit().SameAs(*Before); }
};

// Grows the part a little every round, so it never converges.
class EndlessAdjuster : public TklMatchAdjuster {
 public:
  using TklMatchAdjuster::TklMatchAdjuster;
  int Adjusted = 0;
  void Adjust() override {
    ++Adjusted;
    AdjustedConduit().GrowEnd(0, 1);
    RecordCorrections(0, 1);
  }
};

}  // namespace

TEST(MatchAdjuster, APartAlreadySquareNeedsNoChangeYetRunsTwentyRounds) {
  // A branch as wide as the main, square on its axis: the joint is square.
  TeeDesign tee(0, 0, 200);
  const TklMDLMultiConduit before(tee.BranchConduit(), false);
  TklMatchAdjuster adjuster(tee.Design, TeeDesign::kMain, TeeDesign::kBranch, false, false, 0, MatchOptions(1, 2));
  EXPECT_TRUE(adjuster.Iterate());
  EXPECT_FALSE(adjuster.Done());
  EXPECT_EQ(adjuster.Rounds(), 20);
  EXPECT_LT(std::abs(adjuster.LastDisplacement()), 1e-11);
  EXPECT_LT(std::abs(adjuster.LastDiameterChange()), 1e-11);
  EXPECT_TRUE(tee.BranchConduit().SameAs(before));
}

TEST(MatchAdjuster, WithoutSectionChangeTheDisplacementDecidesWhatMoves) {
  // Offset by 20 across the main: offset moves it back onto the main's axis
  // and keeps its section; no displacement changes nothing.
  AdjustedTee none(20, 0, 100, MatchOptions(3, 0));
  EXPECT_TRUE(none.Result);
  EXPECT_FALSE(none.Adjuster->Done());
  EXPECT_EQ(none.Adjuster->Rounds(), 20);
  EXPECT_TRUE(none.Unchanged());

  AdjustedTee offset(20, 0, 100, MatchOptions(2, 0));
  EXPECT_TRUE(offset.Result);
  EXPECT_TRUE(offset.Adjuster->Done());
  const TklMDLMultiConduit& c = offset.Tee.BranchConduit();
  EXPECT_EQ(c.Diameter(0), 100);
  EXPECT_EQ(c.Diameter(1), 100);
  const TqmAxisRec& axis = c.GetAxis();
  ExpectPoint(PointOf(axis.Start), P(500, 0, 0));
  ExpectPoint(PointOf(axis.End), P(500, 0, 600));
}

TEST(MatchAdjuster, GrowAndTaperMeetTheMainWithItsOwnDiameter) {
  // Growing makes the branch as wide as the main at both ends; a taper
  // widens only the joined end and keeps the far end that the joint turns
  // about.
  AdjustedTee grow(0, 0, 100, MatchOptions(1, 1));
  EXPECT_TRUE(grow.Result);
  EXPECT_TRUE(grow.Adjuster->Done());
  EXPECT_NEAR(grow.Tee.BranchConduit().Diameter(0), 200, 1e-9);
  EXPECT_NEAR(grow.Tee.BranchConduit().Diameter(1), 200, 1e-9);

  AdjustedTee taper(0, 0, 100, MatchOptions(1, 2));
  EXPECT_TRUE(taper.Result);
  EXPECT_GT(taper.Tee.BranchConduit().Diameter(0), 200);
  EXPECT_NEAR(taper.Tee.BranchConduit().Diameter(1), 100, 1e-9);
  EXPECT_DOUBLE_EQ(taper.Adjuster->ReferencePosition(), 600);
}

TEST(MatchAdjuster, AJoinedEndTurnsNoSectionChangeIntoTaper) {
  // Two parts joined end to end: the second one's joined end has code 2.
  CritereonSetTyp design;
  AddStraight(design, P(0, 0, 0), P(500, 0, 0), 200);
  AddStraight(design, P(500, 0, 0), P(800, 300, 0), 100);
  ASSERT_FALSE(design.LinkPartEnds(1, true, 2, false));
  TklMatchAdjuster adjuster(design, 1, 2, false, false, 0, MatchOptions(1, 0));
  EXPECT_EQ(adjuster.Options().MatchDiameter, 2);
  // The joint lies at the joined end's axial distance.
  EXPECT_DOUBLE_EQ(adjuster.ReferencePosition(), design.GetConduit(2)->AxisPointDistance(1));
}

TEST(MatchAdjuster, FiftyRoundsWithoutConvergenceRestoreThePartAndFail) {
  TeeDesign tee(0, 0, 100);
  const TklMDLMultiConduit before(tee.BranchConduit(), false);
  EndlessAdjuster adjuster(tee.Design, TeeDesign::kMain, TeeDesign::kBranch, false, false, 0, MatchOptions(1, 2));
  EXPECT_FALSE(adjuster.Iterate());
  EXPECT_EQ(adjuster.Adjusted, 50);
  EXPECT_EQ(adjuster.Status(), TklMatchAdjuster::kNotConverged);
  EXPECT_FALSE(adjuster.Done());
  EXPECT_TRUE(tee.BranchConduit().SameAs(before));
}

TEST(MatchAdjuster, AskingOnlyAnswersTheMiddleTangentPositionAndChangesNothing) {
  TeeDesign tee(20, 0, 100);
  const TklMDLMultiConduit before(tee.BranchConduit(), false);
  bool askOnly = true;
  bool done = false;
  double result = 600;
  EXPECT_TRUE(TklMatchAdjuster::Match(tee.Design, TeeDesign::kMain, TeeDesign::kBranch, true, askOnly, done, result,
                                      MatchOptions(1, 2)));
  EXPECT_TRUE(askOnly);
  EXPECT_TRUE(done);
  // The branch's start lies on the main's axis: both tangent points are at
  // its start.
  EXPECT_NEAR(result, 0, 1e-9);
  EXPECT_TRUE(tee.BranchConduit().SameAs(before));
}

TEST(MatchAdjuster, WithoutCriticalPointsOnlyTheSectionChangeIsMadeAndKept) {
  // Two round parts on one axis have no critical points. Without the round
  // contact the joined end takes the neighbour's diameter, and that stays.
  struct Case {
    int Diameter;
    bool FaceMatch;
    double Start;
    double Finish;
  };
  for (const Case& c : {Case{2, true, 200, 100}, Case{1, true, 200, 200}, Case{2, false, 100, 100}}) {
    CritereonSetTyp design;
    AddCoaxialPair(design);
    TqmMatchOptionsRec options = MatchOptions(1, c.Diameter);
    options.SphereMatch = false;
    options.FaceMatch = c.FaceMatch;
    bool askOnly = false;
    bool done = true;
    double result = 0;
    EXPECT_FALSE(TklMatchAdjuster::Match(design, 1, 2, false, askOnly, done, result, options));
    EXPECT_FALSE(done);
    EXPECT_DOUBLE_EQ(design.GetConduit(2)->Diameter(0), c.Start) << c.Diameter;
    EXPECT_DOUBLE_EQ(design.GetConduit(2)->Diameter(1), c.Finish) << c.Diameter;
  }
}

TEST(MatchAdjuster, APartIsNotMatchedToItselfNorToAMissingPart) {
  TeeDesign tee(0, 0, 100);
  for (int reference : {TeeDesign::kBranch, 0, 3}) {
    bool askOnly = false;
    bool done = true;
    double result = 0;
    EXPECT_FALSE(TklMatchAdjuster::Match(tee.Design, reference, TeeDesign::kBranch, false, askOnly, done, result,
                                         MatchOptions(1, 2)));
    EXPECT_FALSE(done);
  }
}

TEST(MatchAdjuster, RoundPartsOnOneAxisMeetAsARoundContactWhenSphereMatching) {
  CritereonSetTyp design;
  AddCoaxialPair(design);
  TklMatchAdjuster adjuster(design, 1, 2, false, false, 0, MatchOptions(1, 2));
  EXPECT_TRUE(adjuster.RoundContact());
  EXPECT_TRUE(adjuster.Iterate());
  EXPECT_TRUE(adjuster.Done());
  // The taper widens the joined end towards the neighbour's 200 and keeps
  // the far end it turns about.
  EXPECT_GT(design.GetConduit(2)->Diameter(0), 190);
  EXPECT_DOUBLE_EQ(design.GetConduit(2)->Diameter(1), 100);
}
