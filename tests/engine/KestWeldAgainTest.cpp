// Welding a design again welds the same parts and refuses the same ones
// with the same reason: a book reads the results its neighbours hold, and
// a weld reads none left by an earlier weld. The case here welded, the
// second time, a part the first weld had refused.
#include "FacetedWeldFixture.h"
#include "RefusalReports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace faceted_weld {
namespace {

class WeldAgain : public ::testing::Test {
 protected:
  void SetUp() override {
    RefusalReports().clear();
    SetStatusHook(&RecordRefusalReport);
  }
  void TearDown() override { SetStatusHook(nullptr); }
};

// A lobster elbow of five round parts 100 across, each linked end to end
// with the next, whose middle part cannot be developed: it starts 108
// across and 3 short of the end of the part before, and its end lies far
// off its axis. The part before it also ends 5 off its own axis.
void BuildBentElbow(Ductsetyp& design) {
  const Section round = Round(100);
  design.AddPart(MakePart({-200, 0, 0}, {0, 0, 0}, round, round));
  design.AddPart(MakePart({0, 0, 0}, {114.80502970952693, 16.83614024661398, 0}, round, round, 0, {0, 5, 0}));
  design.AddPart(MakePart({114.80502970952693, 18.83614024661398, 0}, {212.13203435596424, 87.86796564403573, 0},
                          Round(108), round, 0, {-212.13203435596424, 0, 0}));
  design.AddPart(MakePart({212.13203435596424, 87.86796564403573, 0}, {277.163859753386, 185.19497029047307, 0},
                          round, round));
  design.AddPart(MakePart({277.163859753386, 185.19497029047307, 0}, {300, 300, 0}, round, round));
  for (int i = 1; i <= 4; ++i) ASSERT_FALSE(design.LinkPartEnds(i, true, i + 1, false)) << i;
  for (int i = 1; i <= 5; ++i) design.GetDuctPart(i)->SetAngleStep(kPi / 12);
}

std::vector<bool> WeldedParts(const Ductsetyp& design) {
  std::vector<bool> welded;
  for (int i = 1; i <= design.PartCount(); ++i) welded.push_back(design.GetDuctPart(i)->IsWelded());
  return welded;
}

TEST_F(WeldAgain, WeldsTheSamePartsAndRefusesTheSameWithTheSameReason) {
  Ductsetyp design;
  BuildBentElbow(design);
  design.WeldAll();
  const std::vector<bool> first = WeldedParts(design);
  EXPECT_EQ(first, (std::vector<bool>{true, true, false, true, true}));
  ASSERT_EQ(design.RefusedParts().size(), 1u);
  const TklRefusedPart refused = design.RefusedParts()[0];
  EXPECT_EQ(refused.PartID, design.GetDuctPart(3)->GetID());
  EXPECT_EQ(refused.Reason, "its cuts at its joints leave no sound pattern");
  for (int again = 1; again <= 2; ++again) {
    RefusalReports().clear();
    design.WeldAll();
    EXPECT_EQ(WeldedParts(design), first) << again;
    ASSERT_EQ(design.RefusedParts().size(), 1u) << again;
    EXPECT_EQ(design.RefusedParts()[0].PartID, refused.PartID) << again;
    EXPECT_EQ(design.RefusedParts()[0].Reason, refused.Reason) << again;
    // Each weld tells the user again.
    ASSERT_EQ(RefusalReports().size(), 1u) << again;
    EXPECT_EQ(RefusalReports()[0].Value, refused.PartID) << again;
    EXPECT_EQ(RefusalReports()[0].Text, refused.Reason) << again;
  }
}

}  // namespace
}  // namespace faceted_weld
