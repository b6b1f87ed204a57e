#include "MatchFixture.h"
#include "engine/KestBookKinds.h"
#include "engine/KestConstants.h"
#include "engine/KestDuct.h"
#include "engine/KestIntersectRepresent.h"
#include "engine/KestMatchAdjuster.h"
#include "engine/KestMatchChoices.h"
#include "engine/KestMatchManager.h"
#include "engine/KestMatchPacket.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

// A manager whose adjuster always reports a change, recording the options
// it was handed.
class RestlessManager : public TklMatchManager {
 public:
  using TklMatchManager::TklMatchManager;
  int Calls = 0;
  std::vector<TqmMatchOptionsRec> Seen;

 protected:
  bool Adjust(int /*reference*/, int part, bool /*mode*/, bool& /*askOnly*/, bool& done, double& result,
              const TqmMatchOptionsRec& options) override {
    ++Calls;
    Seen.push_back(options);
    GetDesign()->GetConduit(part)->GrowEnd(0, 1);
    done = true;
    result += 1;
    return true;
  }
};

// A manager that notes the part's far diameter when the adjuster would run.
class ObservingManager : public TklMatchManager {
 public:
  using TklMatchManager::TklMatchManager;
  double FarDiameter = -1;

 protected:
  bool Adjust(int /*reference*/, int part, bool /*mode*/, bool& /*askOnly*/, bool& /*done*/, double& /*result*/,
              const TqmMatchOptionsRec& /*options*/) override {
    FarDiameter = GetDesign()->GetConduit(part)->Diameter(1);
    return true;
  }
};

// The generators of the packs that have a cut against Other.
int GeneratorsCutBy(TklPCKPackManager& packs, const CritereonTyp* other) {
  std::set<const TklANGAngle*> cut;
  for (TklPCKPack* pack = packs.FirstPack(); pack != nullptr; pack = pack->NextPack()) {
    if (pack->Kind() != static_cast<std::uint8_t>(LineKind::Plate)) continue;
    for (TklPCTPoint* p = pack->FirstPoint(); p != nullptr; p = p->NextIn(*pack))
      if (p->PagePart() == other) cut.insert(p->Angle());
  }
  return static_cast<int>(cut.size());
}

// The generators of a representation's result.
int ResultGeneratorCount(const IntersectGeneraltyp& represent) {
  const TklBISAngleManager* result = represent.Result();
  return result != nullptr && result->FirstAngle() != nullptr ? result->FirstAngle()->Count() : 0;
}

int PositionIn(const std::vector<int>& order, int part) {
  return static_cast<int>(std::find(order.begin(), order.end(), part) - order.begin());
}

}  // namespace

TEST(MatchManager, ATeeBranchMatchedOnceIsSquareTheSecondTime) {
  // The branch stands 20 off the main's axis and leans by 40 over its
  // height.
  TeeDesign tee(20, 40);
  TklMatchPacket packet(&tee.Design, 0);
  TklMatchManager manager(&packet, MatchOptions(1, 2));
  EXPECT_TRUE(manager.MatchPair(TeeDesign::kMain, TeeDesign::kBranch));
  EXPECT_EQ(tee.Branch->Shown, 1);
  // The match is recorded on the branch.
  int first = 0;
  int second = 0;
  tee.Design.GetEndNeighbourIndexes(TeeDesign::kBranch, first, second);
  EXPECT_EQ(first, TeeDesign::kMain);
  EXPECT_EQ(second, 0);

  const TklMDLMultiConduit matched(tee.BranchConduit(), false);
  EXPECT_TRUE(JointIsSquare(tee.Design, TeeDesign::kMain, TeeDesign::kBranch, MatchOptions(1, 2)));
  EXPECT_TRUE(manager.MatchPair(TeeDesign::kMain, TeeDesign::kBranch));
  EXPECT_TRUE(tee.BranchConduit().SameAs(matched));
  // Nothing changed: the branch is not shown again.
  EXPECT_EQ(tee.Branch->Shown, 1);
}

TEST(MatchManager, CopyAngleContinuesTheNeighboursTaper) {
  CritereonSetTyp design;
  // The neighbour narrows from 200 at the joint to 100 over 500.
  AddStraight(design, P(0, 0, 0), P(500, 0, 0), 100);
  design.GetConduit(1)->SetDiameter(1, 200);
  AddStraight(design, P(500, 0, 0), P(750, 0, 0), 200);
  ASSERT_FALSE(design.LinkPartEnds(1, true, 2, false));
  TklMatchPacket packet(&design, 0);
  TqmMatchOptionsRec options = MatchOptions(1, 2);
  options.AngleConstant = true;
  ObservingManager manager(&packet, options);
  EXPECT_TRUE(manager.MatchPair(1, 2));
  // The adjuster starts from the copied taper.
  EXPECT_NEAR(manager.FarDiameter, 250, 1e-9);
  EXPECT_DOUBLE_EQ(design.GetConduit(2)->Diameter(0), 200);
  // Without the option the far end stays.
  design.GetConduit(2)->SetDiameter(1, 200);
  options.AngleConstant = false;
  manager.SetOptions(options);
  EXPECT_TRUE(manager.MatchPair(1, 2));
  EXPECT_DOUBLE_EQ(manager.FarDiameter, 200);
}

TEST(MatchManager, MatchingBetweenTwoNeighboursTurnsAndTapersAndStopsAfterThirtyOneIterations) {
  TeeDesign tee(0, 0);
  AddCounted(tee.Design, P(500, 0, 1200), P(1500, 0, 1200), 200);
  ShowCountingPart* branch = tee.Branch;
  TklMatchPacket packet(&tee.Design, 0);
  RestlessManager manager(&packet, MatchOptions(2, 0));
  EXPECT_FALSE(manager.Match(TeeDesign::kMain, TeeDesign::kBranch, 3));
  EXPECT_EQ(manager.Calls, 2 * 31);
  for (const TqmMatchOptionsRec& seen : manager.Seen) {
    EXPECT_EQ(seen.MatchDisplace, 1);
    EXPECT_EQ(seen.MatchDiameter, 2);
  }
  TqmMatchOptionsRec recorded{};
  tee.Design.GetMatchLinks(TeeDesign::kBranch, recorded);
  EXPECT_EQ(recorded.MatchDisplace, 1);
  EXPECT_EQ(recorded.MatchDiameter, 2);
  // The changed branch is shown again although the match failed.
  EXPECT_EQ(branch->Shown, 1);
}

TEST(MatchManager, TheOrderPutsUnmatchedPartsFirstAndEveryPartAfterItsNeighbours) {
  CritereonSetTyp design;
  for (int i = 0; i < 5; ++i) AddStraight(design, P(i * 1000.0, 0, 0), P(i * 1000.0 + 500, 0, 0), 100);
  const TqmMatchOptionsRec options{};
  // 3 matched between 2 and 4; 2 and 4 matched to 1; 5 matched to nothing.
  design.SetMatchLinks(2, 1, 0, options);
  design.SetMatchLinks(4, 1, 0, options);
  design.SetMatchLinks(3, 2, 4, options);
  TklMatchPacket packet(&design, 0);
  TklMatchManager manager(&packet, options);
  manager.MatchAllConnected();
  const std::vector<int>& order = manager.PartList();
  ASSERT_EQ(order.size(), 5u);
  EXPECT_EQ(order[0], 5);
  EXPECT_EQ(order[1], 1);
  EXPECT_LT(PositionIn(order, 2), PositionIn(order, 3));
  EXPECT_LT(PositionIn(order, 4), PositionIn(order, 3));
  std::vector<int> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(MatchManager, ALongChainIsOrderedFromItsHead) {
  CritereonSetTyp design;
  constexpr int kParts = 10000;
  for (int i = 0; i < kParts; ++i) AddStraight(design, P(i * 10.0, 0, 0), P(i * 10.0 + 5, 0, 0), 2);
  // Each part matched to the next: the walk goes the whole chain deep.
  for (int i = 1; i < kParts; ++i) design.SetMatchLinks(i, i + 1, 0, TqmMatchOptionsRec{});
  TklMatchPacket packet(&design, 0);
  TklMatchManager manager(&packet, TqmMatchOptionsRec{});
  manager.MatchAllConnected();
  ASSERT_EQ(manager.PartList().size(), static_cast<std::size_t>(kParts));
  for (int p = 0; p < kParts; ++p) ASSERT_EQ(manager.PartList()[static_cast<std::size_t>(p)], kParts - p);
}

TEST(MatchManager, RunningAllMatchesTheRecordedPairs) {
  TeeDesign tee(20, 40);
  tee.Design.SetMatchLinks(TeeDesign::kBranch, TeeDesign::kMain, 0, MatchOptions(1, 2));
  const TklMDLMultiConduit before(tee.BranchConduit(), false);
  EXPECT_EQ(tee.Design.AutoMatch(), 1);
  EXPECT_FALSE(tee.BranchConduit().SameAs(before));
  // Matched again, the joint is square.
  EXPECT_TRUE(JointIsSquare(tee.Design, TeeDesign::kMain, TeeDesign::kBranch, MatchOptions(1, 2)));
}

TEST(MatchManager, ChoicesLabelsAndConnectedParts) {
  TeeDesign tee(0, 0);
  AddStraight(tee.Design, P(0, 500, 0), P(0, 900, 0), 100);
  TklMatchPacket packet(&tee.Design, 0);
  TklMatchManager manager(&packet, TqmMatchOptionsRec{});
  EXPECT_EQ(manager.GetDisplacement(), TklMatchChoices::Displacement(1));
  EXPECT_EQ(manager.GetSection(), TklMatchChoices::Section(2));
  EXPECT_EQ(manager.DisplacementChoices().size(), 4u);
  EXPECT_EQ(manager.SectionChoices().size(), 3u);
  manager.SetDisplacement(TklMatchChoices::Displacement(3));
  manager.SetSection(TklMatchChoices::Section(1));
  EXPECT_EQ(manager.Options().MatchDisplace, 2);
  EXPECT_EQ(manager.Options().MatchDiameter, 1);
  EXPECT_EQ(manager.PartLabel(tee.Design.GetPart(3)), "Object-3");
  EXPECT_EQ(manager.PartLabel(nullptr), "");
  manager.ConnectedParts(TeeDesign::kBranch);
  EXPECT_EQ(manager.PartList(), (std::vector<int>{TeeDesign::kBranch, TeeDesign::kMain}));
  manager.CollectWalkFrom(3);
  EXPECT_EQ(manager.PartList(), (std::vector<int>{3}));
}

TEST(MatchManager, APairMatchThatFailsShowsThePartOnlyWhenItChanged) {
  // Two round parts on one axis: no critical point, so only the section
  // change is made, and kept; without face matching nothing changes.
  for (bool faceMatch : {true, false}) {
    CritereonSetTyp design;
    AddCounted(design, P(0, 0, 0), P(500, 0, 0), 200);
    ShowCountingPart* part = AddCounted(design, P(500, 0, 0), P(1000, 0, 0), 100);
    ASSERT_FALSE(design.LinkPartEnds(1, true, 2, false));
    TklMatchPacket packet(&design, 0);
    TqmMatchOptionsRec options = MatchOptions(1, 2);
    options.SphereMatch = false;
    options.FaceMatch = faceMatch;
    TklMatchManager manager(&packet, options);
    EXPECT_FALSE(manager.MatchPair(1, 2));
    EXPECT_DOUBLE_EQ(design.GetConduit(2)->Diameter(0), faceMatch ? 200 : 100);
    EXPECT_EQ(part->Shown, faceMatch ? 1 : 0);
  }
}

// A duct tee whose branch of diameter 100 stands 80 off the main's axis (main
// diameter 200), so its far side misses the main wall, and leans by 40:
// matching turns and tapers the branch until every generator meets the main.
TEST(MatchManager, MatchingAnOffsetTeeBranchCutsEveryGeneratorOnTheMain) {
  Ductsetyp design;
  const auto add = [&design](const TqmXYZArray& start, const TqmXYZArray& finish, double d) {
    auto part = DuctPartyp::CreateDefault();
    part->GetConduit().SetAxisPoints({start, finish, finish});
    part->GetConduit().SetSectionKind(static_cast<std::uint8_t>(TklSectionKind::Cylinder));
    part->SetDiameter(0, d);
    part->SetDiameter(1, d);
    return design.AddPart(std::move(part));
  };
  const int main = add({0, 0, 0}, {1000, 0, 0}, 200);
  const int branch = add({500, 80, 0}, {540, 80, 600}, 100);
  ASSERT_FALSE(design.LinkEndToPart(branch, 0, main, -1));
  const CritereonTyp* mainPart = design.GetCriterion(main);
  DuctPartyp* branchPart = design.GetDuctPart(branch);

  // Before matching some generators pass the main: its book fails, and the
  // branch does not weld.
  {
    TklBISFlatBook book(*design.GetCriterion(branch), false);
    EXPECT_TRUE(book.Run());
    const int cut = GeneratorsCutBy(book.AngleManager().Packs(), mainPart);
    EXPECT_GT(cut, 0);
    EXPECT_LT(cut, book.AngleCount());
  }
  // Welded, the branch takes generators from the main's result, down to
  // where the main's cut ends, and its own start cap closes the far side.
  design.WeldAll();
  ASSERT_TRUE(branchPart->IsWelded());
  EXPECT_LT(GeneratorsCutBy(*branchPart->Solid()->ResultPacks(), mainPart), ResultGeneratorCount(*branchPart->Solid()));

  TklMatchPacket packet(&design, 0);
  TklMatchManager manager(&packet, MatchOptions(1, 2));
  ASSERT_TRUE(manager.MatchPair(main, branch));
  EXPECT_TRUE(JointIsSquare(design, main, branch, MatchOptions(1, 2)));

  TklBISFlatBook book(*design.GetCriterion(branch), false);
  EXPECT_FALSE(book.Run());
  EXPECT_EQ(GeneratorsCutBy(book.AngleManager().Packs(), mainPart), book.AngleCount());
  // Welding again propagates the main's new cut into the branch: more
  // generators, every one of them still cut by the main.
  design.WeldAll();
  ASSERT_TRUE(branchPart->IsWelded());
  ASSERT_GE(branchPart->PatternPieceCount(), 1);
  EXPECT_GE(ResultGeneratorCount(*branchPart->Flat()), book.AngleCount());
  EXPECT_EQ(GeneratorsCutBy(*branchPart->Flat()->ResultPacks(), mainPart), ResultGeneratorCount(*branchPart->Flat()));
}
