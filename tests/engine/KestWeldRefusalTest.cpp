#include "RefusalReports.h"
#include "WeldDesignFixture.h"
#include "common/ModuleEnvironment.h"
#include "engine/KestStatus.h"
#include "engine/KestWeldRefusal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

std::vector<char> SavedBytes(Ductsetyp& design, const TemporaryFolder& folder, const char* name) {
  const std::filesystem::path file = folder.Path() / name;
  EXPECT_TRUE(design.SaveToFileWithDefaultView(file).Ok());
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A main part from 0 to 600 along X with a branch ending on its middle;
// the case spoils the branch.
struct RefusalCase {
  const char* Name;
  std::function<void(DuctPartyp&)> Spoil;
  const char* Reason;
};

void BuildRefusalTee(Ductsetyp& design, bool withBranch) {
  design.AddPart(WeldTestStraight({0, 0, 0}, {600, 0, 0}, 100));
  if (!withBranch) return;
  design.AddPart(WeldTestStraight({300, 300, 0}, {300, 0, 0}, 100));
  ASSERT_FALSE(design.LinkEndToPart(2, 1, 1, -1.0));
}

const char* const kDiameterReason = "diameter must be a finite number above 0";
const char* const kEndDiameterReason = "end diameter must be a finite number above 0";
const char* const kAxisReason = "the axis points must be finite numbers";

std::vector<RefusalCase> RefusalCases() {
  auto diameter = [](int end, double d) { return [end, d](DuctPartyp& p) { p.SetDiameter(end, d); }; };
  auto point = [](int index, int axis, double v) {
    return [index, axis, v](DuctPartyp& p) {
      TqmXYZArray q = p.GetConduit().GetAxisPoint(index);
      q[static_cast<std::size_t>(axis)] = v;
      p.GetConduit().SetAxisPoint(index, q);
    };
  };
  return {
      {"nan-diameter", diameter(0, kNaN), kDiameterReason},
      {"infinite-diameter", diameter(0, kInfinity), kDiameterReason},
      {"zero-diameter", diameter(0, 0.0), kDiameterReason},
      {"negative-diameter", diameter(0, -100.0), kDiameterReason},
      {"nan-end-diameter", diameter(1, kNaN), kEndDiameterReason},
      {"infinite-end-diameter", diameter(1, -kInfinity), kEndDiameterReason},
      {"zero-end-diameter", diameter(1, 0.0), kEndDiameterReason},
      {"negative-end-diameter", diameter(1, -100.0), kEndDiameterReason},
      {"nan-start-point", point(0, 2, kNaN), kAxisReason},
      {"infinite-end-point", point(2, 0, kInfinity), kAxisReason},
      {"nan-axis-point", point(1, 1, kNaN), kAxisReason},
      {"no-length", point(0, 1, 0.0), "the part has no length"},
  };
}

class WeldRefusal : public ::testing::TestWithParam<RefusalCase> {
 protected:
  void SetUp() override {
    RefusalReports().clear();
    SetStatusHook(&RecordRefusalReport);
  }
  void TearDown() override { SetStatusHook(nullptr); }
};

// The spoiled branch is not welded, is listed and reported with its reason,
// and the main welds as it does without the branch; the saved design is
// the same before the weld and after it.
TEST_P(WeldRefusal, TheBadPartIsLeftOutWithItsReason) {
  Ductsetyp alone;
  BuildRefusalTee(alone, false);
  WeldAndDevelop(alone);
  EXPECT_TRUE(alone.RefusedParts().empty());

  Ductsetyp design;
  BuildRefusalTee(design, true);
  DuctPartyp& branch = *design.GetDuctPart(2);
  GetParam().Spoil(branch);
  TemporaryFolder folder;
  const std::vector<char> before = SavedBytes(design, folder, "before.k6z");
  WeldAndDevelop(design);

  EXPECT_FALSE(branch.IsWelded());
  EXPECT_EQ(branch.Flat()->ResultPacks(), nullptr);
  ASSERT_EQ(design.RefusedParts().size(), 1U);
  EXPECT_EQ(design.RefusedParts()[0].PartID, branch.GetID());
  EXPECT_EQ(design.RefusedParts()[0].Reason, GetParam().Reason);
  ASSERT_GE(RefusalReports().size(), 1U);
  for (const RefusalReport& report : RefusalReports()) {
    EXPECT_EQ(report.Value, branch.GetID());
    EXPECT_EQ(report.Text, GetParam().Reason);
  }

  DuctPartyp& main = *design.GetDuctPart(1);
  ASSERT_TRUE(main.IsWelded());
  const std::vector<WeldTestPoint> expected = FlatPoints(*alone.GetDuctPart(1));
  const std::vector<WeldTestPoint> actual = FlatPoints(main);
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t k = 0; k < actual.size(); ++k) {
    EXPECT_EQ(actual[k].Kind, expected[k].Kind);
    EXPECT_EQ(actual[k].Position.X, expected[k].Position.X);
    EXPECT_EQ(actual[k].Position.Y, expected[k].Position.Y);
  }
  EXPECT_EQ(SavedBytes(design, folder, "after.k6z"), before);
}

INSTANTIATE_TEST_SUITE_P(Branches, WeldRefusal, ::testing::ValuesIn(RefusalCases()),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                           std::string name = info.param.Name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// A part of no length between the two halves of an elbow: both halves
// develop as the straight parts they are without it, 300 long with the
// full girth, each in one piece.
TEST(WeldRefusalChain, APartOfNoLengthInAnElbowLeavesItsNeighboursStraight) {
  Ductsetyp design;
  design.AddPart(WeldTestStraight({0, 0, 0}, {300, 0, 0}, 100));
  design.AddPart(WeldTestStraight({300, 0, 0}, {300, 0, 0}, 100));
  design.AddPart(WeldTestStraight({300, 0, 0}, {300, 300, 0}, 100));
  ASSERT_FALSE(design.LinkPartEnds(1, true, 2, false));
  ASSERT_FALSE(design.LinkPartEnds(2, true, 3, false));
  WeldAndDevelop(design);
  EXPECT_FALSE(design.GetDuctPart(2)->IsWelded());
  ASSERT_EQ(design.RefusedParts().size(), 1U);
  EXPECT_EQ(design.RefusedParts()[0].PartID, design.GetDuctPart(2)->GetID());
  EXPECT_EQ(design.RefusedParts()[0].Reason, "the part has no length");
  for (const int i : {1, 3}) {
    DuctPartyp& part = *design.GetDuctPart(i);
    ASSERT_TRUE(part.IsWelded()) << i;
    EXPECT_EQ(part.PatternPieceCount(), 1) << i;
    const TqmExtentsBoxRec box = PlateBox(part);
    EXPECT_NEAR(box.Max.X - box.Min.X, 300, 1e-9) << i;
    EXPECT_NEAR(box.Max.Y - box.Min.Y, 100 * std::numbers::pi, 1e-9) << i;
  }
}

}  // namespace
