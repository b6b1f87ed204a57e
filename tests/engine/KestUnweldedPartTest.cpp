// The net under every refusal: a sectioned part that a weld was to develop
// and did not is listed on the design's refusal list and reported with its
// reason, naming its joint when it has only one. Each case here was left
// unwelded without a word before.
#include "FacetedWeldFixture.h"
#include "RefusalReports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace faceted_weld {
namespace {

class UnweldedPart : public ::testing::Test {
 protected:
  void SetUp() override {
    RefusalReports().clear();
    SetStatusHook(&RecordRefusalReport);
  }
  void TearDown() override { SetStatusHook(nullptr); }
};

// A square main 200 across with a square branch 300 across ending on its
// middle (part 2 on part 1), and with Beyond a third part going on in line
// from the branch's far end.
void BuildWideBranch(Ductsetyp& design, bool beyond) {
  design.AddPart(MakePart({0, 0, 0}, {600, 0, 0}, Rect(200, 200), Rect(200, 200)));
  design.AddPart(MakePart({300, 500, 0}, {300, 0, 0}, Rect(300, 300), Rect(300, 300)));
  ASSERT_FALSE(design.LinkEndToPart(2, 2, 1, -1.0));
  if (!beyond) return;
  design.AddPart(MakePart({300, 900, 0}, {300, 500, 0}, Rect(300, 300), Rect(300, 300)));
  ASSERT_FALSE(design.LinkPartEnds(3, true, 2, false));
}

TEST_F(UnweldedPart, IsListedAndReportedWithItsReason) {
  struct Case {
    const char* Name;
    bool Beyond;
    // The part at the joint named, 0 for none.
    int JointPart;
    const char* Reason;
  };
  const Case cases[] = {
      {"a branch wider than its main", false, 1, "its cut at its joint with part 1 leaves no sound pattern"},
      {"the wide branch between two parts", true, 0, "its cuts at its joints leave no sound pattern"},
  };
  for (const Case& c : cases) {
    RefusalReports().clear();
    Ductsetyp design;
    BuildWideBranch(design, c.Beyond);
    design.WeldAll();
    DuctPartyp& main = *design.GetDuctPart(1);
    DuctPartyp& branch = *design.GetDuctPart(2);
    EXPECT_TRUE(main.IsWelded()) << c.Name;
    EXPECT_EQ(main.PatternPieceCount(), 1) << c.Name;
    ASSERT_FALSE(branch.IsWelded()) << c.Name;
    ASSERT_EQ(design.RefusedParts().size(), 1u) << c.Name;
    const TklRefusedPart& refused = design.RefusedParts()[0];
    EXPECT_EQ(refused.PartID, branch.GetID()) << c.Name;
    EXPECT_EQ(refused.JointPartID, c.JointPart == 0 ? 0 : design.GetDuctPart(c.JointPart)->GetID()) << c.Name;
    EXPECT_EQ(refused.Reason, c.Reason) << c.Name;
    ASSERT_EQ(RefusalReports().size(), 1u) << c.Name;
    EXPECT_EQ(RefusalReports()[0].Value, branch.GetID()) << c.Name;
    EXPECT_EQ(RefusalReports()[0].Text, c.Reason) << c.Name;
  }
}

// Every part welded: nothing is listed, nothing reported, however often
// the design is welded.
TEST_F(UnweldedPart, NothingIsListedWhenEveryPartWelds) {
  Ductsetyp design;
  design.AddPart(MakePart({0, 0, 0}, {600, 0, 0}, Rect(200, 200), Rect(200, 200)));
  design.AddPart(MakePart({300, 500, 0}, {300, 0, 0}, Rect(100, 100), Rect(100, 100)));
  ASSERT_FALSE(design.LinkEndToPart(2, 2, 1, -1.0));
  for (int round = 0; round < 2; ++round) {
    design.WeldAll();
    ExpectWelded(design, "a narrow branch");
    EXPECT_TRUE(design.RefusedParts().empty());
    EXPECT_TRUE(RefusalReports().empty());
  }
}

}  // namespace
}  // namespace faceted_weld
