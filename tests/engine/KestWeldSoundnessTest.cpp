#include "WeldDesignFixture.h"
#include "common/ModuleEnvironment.h"
#include "engine/KestBookItem.h"
#include "engine/KestBookKinds.h"
#include "engine/KestWeldRefusal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <limits>
#include <numbers>
#include <string>

namespace {

// ---- a generator lying on its neighbour's wall

// A D200 straight part joined to an eccentric reducer from D200 to D100,
// 100 long, its finish centre Offset off the axis. At offset 50 the
// reducer's top generator lies on the straight part's wall (and every
// generator of the straight part is parallel to it); just off 50 it does
// not. The joint is the plane of the reducer's start circle either way, so
// neither part is cut anywhere else.
class ReducerContact : public ::testing::TestWithParam<double> {};

TEST_P(ReducerContact, BothPartsKeepTheirWholeSurface) {
  const double offset = GetParam();
  Ductsetyp design;
  const int straight = design.AddPart(WeldTestStraight({-300, 0, 0}, {0, 0, 0}, 200));
  const int reducer = design.AddPart(WeldTestPart({0, 0, 0}, {100, 0, 0}, {100, offset, 0}, 200, 100));
  ASSERT_FALSE(design.LinkPartEnds(straight, true, reducer, false));
  WeldAndDevelop(design);
  for (const int i : {straight, reducer}) {
    DuctPartyp& part = *design.GetDuctPart(i);
    ASSERT_TRUE(part.IsWelded()) << i;
    EXPECT_EQ(part.PatternPieceCount(), 1) << i;
    // Every outline point stands on one of the part's own end circles.
    const double length = i == straight ? 300 : 100;
    for (const WeldTestPoint& p : FlatPoints(part)) {
      if (p.Kind != static_cast<std::uint8_t>(LineKind::Plate)) continue;
      EXPECT_TRUE(std::abs(p.Parameter) < 1e-9 || std::abs(p.Parameter - length) < 1e-9) << i << " " << p.Parameter;
    }
  }
  const TqmExtentsBoxRec box = PlateBox(*design.GetDuctPart(straight));
  EXPECT_NEAR(box.Max.X - box.Min.X, 300, 1e-9);
  EXPECT_NEAR(box.Max.Y - box.Min.Y, 200 * std::numbers::pi, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Offsets, ReducerContact, ::testing::Values(49.99, 50.0, 51.0));

// ---- a sound result

// The book of a straight part, run; its result replaced by a plate of the
// given item ends on generators (from the first) of the ring.
struct SoundnessScene {
  Ductsetyp Design;
  std::unique_ptr<TklBISWireBook> Book;

  SoundnessScene() {
    Design.AddPart(WeldTestStraight({0, 0, 0}, {300, 0, 0}, 100));
    Book = std::make_unique<TklBISWireBook>(*Design.GetCriterion(1), false);
    EXPECT_FALSE(Book->Run());
  }
  TklANGAngle* Generator(int k) const {
    TklANGAngle* g = Book->FirstAngle();
    for (int i = 0; i < k; ++i) g = g->NextAngle();
    return g;
  }
  // An item from 0 to the length on generator k, or with a start that is
  // not a number.
  TklITMData* Item(int k, bool noNumber = false) const {
    TklITMData* item = Book->CreateItem(Generator(k));
    item->SetParameter(0, noNumber ? std::numeric_limits<double>::quiet_NaN() : 0.0);
    item->SetParameter(1, 300);
    return item;
  }
  void Plate(const std::vector<std::pair<TklITMData*, int>>& ends) const {
    TklPCKPack* pack = Book->PackManager().AddPack(static_cast<std::uint8_t>(LineKind::Plate));
    for (const auto& [item, end] : ends) new TklPCTWirePoint(*pack, static_cast<std::uint8_t>(LineKind::Plate), item, end);
  }
};

// A part counts as welded only with a sound result: finite points and a
// piece that encloses a girth.
TEST(WeldResult, IsSoundOnlyWithFinitePointsAndAPieceOfSomeGirth) {
  {
    SoundnessScene scene;
    EXPECT_TRUE(WeldResultIsSound(*scene.Book));
    scene.Book->PackManager().FreePacks();
    EXPECT_FALSE(WeldResultIsSound(*scene.Book)) << "no piece";
  }
  {
    SoundnessScene scene;
    scene.Book->PackManager().FreePacks();
    TklITMData* a = scene.Item(1);
    TklITMData* b = scene.Item(2);
    scene.Plate({{a, 0}, {b, 0}, {b, 1}, {a, 1}});
    EXPECT_TRUE(WeldResultIsSound(*scene.Book)) << "a strip between two generators";
  }
  {
    SoundnessScene scene;
    scene.Book->PackManager().FreePacks();
    TklITMData* a = scene.Item(1);
    scene.Plate({{a, 0}, {a, 1}, {a, 0}});
    EXPECT_FALSE(WeldResultIsSound(*scene.Book)) << "along one generator and back";
  }
  {
    SoundnessScene scene;
    scene.Book->PackManager().FreePacks();
    TklITMData* a = scene.Item(1, true);
    TklITMData* b = scene.Item(2);
    scene.Plate({{a, 0}, {b, 0}, {b, 1}, {a, 1}});
    EXPECT_FALSE(WeldResultIsSound(*scene.Book)) << "a point that is not a number";
  }
}

// A branch wholly inside its main is cut away everywhere: no piece is
// left, and it is not welded; the weld lists it with its reason.
TEST(WeldResult, ABranchWhollyInsideItsMainIsNotWelded) {
  Ductsetyp design;
  design.AddPart(WeldTestStraight({0, 0, 0}, {600, 0, 0}, 200));
  design.AddPart(WeldTestStraight({300, 50, 0}, {300, 0, 0}, 20));
  ASSERT_FALSE(design.LinkEndToPart(2, 1, 1, -1.0));
  WeldAndDevelop(design);
  EXPECT_TRUE(design.GetDuctPart(1)->IsWelded());
  EXPECT_FALSE(design.GetDuctPart(2)->IsWelded());
  ASSERT_EQ(design.RefusedParts().size(), 1u);
  EXPECT_EQ(design.RefusedParts()[0].PartID, design.GetDuctPart(2)->GetID());
  EXPECT_EQ(design.RefusedParts()[0].JointPartID, design.GetDuctPart(1)->GetID());
  EXPECT_EQ(design.RefusedParts()[0].Reason, "its cut at its joint with part " +
                                                 std::to_string(design.GetDuctPart(1)->GetID()) +
                                                 " leaves no sound pattern");
}

// ---- the same design at any size

using ScaledDesign = std::function<void(Ductsetyp&, double)>;

struct ScaleCase {
  const char* Name;
  ScaledDesign Build;
};

void ScaledChain(Ductsetyp& design, double s, const std::vector<TqmXYZArray>& points, double d) {
  for (std::size_t k = 0; k + 1 < points.size(); ++k) {
    const TqmXYZArray a{points[k][0] * s, points[k][1] * s, points[k][2] * s};
    const TqmXYZArray b{points[k + 1][0] * s, points[k + 1][1] * s, points[k + 1][2] * s};
    const int index = design.AddPart(WeldTestStraight(a, b, d * s));
    if (k > 0) {
      ASSERT_FALSE(design.LinkPartEnds(index - 1, true, index, false));
    }
  }
}

void ScaledTee(Ductsetyp& design, double s, double mainD, double branchD, double offset) {
  design.AddPart(WeldTestStraight({0, 0, 0}, {600 * s, 0, 0}, mainD * s));
  design.AddPart(WeldTestStraight({300 * s, 300 * s, offset * s}, {300 * s, 0, offset * s}, branchD * s));
  ASSERT_FALSE(design.LinkEndToPart(2, 1, 1, -1.0));
}

std::vector<TqmXYZArray> LobsterPoints() {
  std::vector<TqmXYZArray> points{{-200, 0, 0}};
  for (int k = 0; k <= 4; ++k) {
    const double a = k * std::numbers::pi / 8;
    points.push_back({300 * std::sin(a), 300 - 300 * std::cos(a), 0});
  }
  return points;
}

std::vector<ScaleCase> ScaleCases() {
  return {
      // The branch off the main's axis: a generator of the main touches the
      // branch at each extreme of the hole.
      {"offset-tee", [](Ductsetyp& d, double s) { ScaledTee(d, s, 200, 100, 40); }},
      {"equal-tee", [](Ductsetyp& d, double s) { ScaledTee(d, s, 100, 100, 0); }},
      {"elbow", [](Ductsetyp& d, double s) { ScaledChain(d, s, {{0, 0, 0}, {300, 0, 0}, {300, 300, 0}}, 100); }},
      {"lobster", [](Ductsetyp& d, double s) { ScaledChain(d, s, LobsterPoints(), 100); }},
      {"eccentric-reducer",
       [](Ductsetyp& d, double s) {
         d.AddPart(WeldTestStraight({-300 * s, 0, 0}, {0, 0, 0}, 200 * s));
         d.AddPart(WeldTestPart({0, 0, 0}, {100 * s, 0, 0}, {100 * s, 50 * s, 0}, 200 * s, 100 * s));
         ASSERT_FALSE(d.LinkPartEnds(1, true, 2, false));
       }},
      {"oblique-branch",
       [](Ductsetyp& d, double s) {
         d.AddPart(WeldTestStraight({0, 0, 0}, {600 * s, 0, 0}, 200 * s));
         d.AddPart(WeldTestStraight({100 * s, 300 * s, 30 * s}, {300 * s, 0, 30 * s}, 120 * s));
         ASSERT_FALSE(d.LinkEndToPart(2, 1, 1, -1.0));
       }},
  };
}

class WeldScale : public ::testing::TestWithParam<ScaleCase> {};

// Scaled by 0.001 and by 1000, the design develops to its pattern at size
// 1 scaled: the same points, within 1e-9 of the design's size.
TEST_P(WeldScale, DevelopsToThePatternScaled) {
  Ductsetyp unit;
  GetParam().Build(unit, 1.0);
  WeldAndDevelop(unit);
  constexpr double kDesignSize = 1000;
  for (const double s : {0.001, 1000.0}) {
    Ductsetyp scaled;
    GetParam().Build(scaled, s);
    WeldAndDevelop(scaled);
    ASSERT_EQ(scaled.PartCount(), unit.PartCount());
    for (int i = 1; i <= unit.PartCount(); ++i) {
      ASSERT_TRUE(scaled.GetDuctPart(i)->IsWelded()) << s << " " << i;
      const std::vector<WeldTestPoint> expected = FlatPoints(*unit.GetDuctPart(i));
      const std::vector<WeldTestPoint> actual = FlatPoints(*scaled.GetDuctPart(i));
      ASSERT_GT(expected.size(), 0U);
      ASSERT_EQ(actual.size(), expected.size()) << s << " part " << i;
      for (std::size_t k = 0; k < actual.size(); ++k) {
        EXPECT_EQ(actual[k].Kind, expected[k].Kind);
        EXPECT_NEAR(actual[k].Position.X / s, expected[k].Position.X, 1e-9 * kDesignSize) << s << " " << i << " " << k;
        EXPECT_NEAR(actual[k].Position.Y / s, expected[k].Position.Y, 1e-9 * kDesignSize) << s << " " << i << " " << k;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, WeldScale, ::testing::ValuesIn(ScaleCases()),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) {
                           std::string name = info.param.Name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
