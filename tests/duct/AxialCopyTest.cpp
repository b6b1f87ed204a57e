#include "common/WeldFixtureDesigns.h"
#include "engine/KestDuct.h"
#include "shapes/KelAxialCopyPart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace axial_copy_test {

// The tee: a branch from (300, 300, 0) whose end 1 sits on the body of the
// main part along X.
struct Tee {
  Ductsetyp design;
  AxialCopyPartyp copy;
  Tee() {
    WeldFixtureDesign("tee", design);
    copy.SetDuctDesign(&design);
    copy.SetAxisPart(design.GetDuctPart(1));
  }
};

// Whether the point is, within rounding, one of the expected.
bool Near(const TqmXYZArray& p, const TqmXYZArray& q) {
  return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]) < 1e-9;
}

TEST(AxialCopy, TheDefaultsGiveThreeCopiesAQuarterTurnApartLinkedAsTheOriginal) {
  Tee tee;
  tee.copy.SetCopiedPart(tee.design.GetDuctPart(2));
  const auto* generated = dynamic_cast<Ductsetyp*>(tee.copy.GetGenerated());
  ASSERT_NE(generated, nullptr);
  ASSERT_EQ(generated->PartCount(), 2 + 3);
  EXPECT_EQ(tee.design.PartCount(), 2);  // the design waits for OK
  // The branch's free end turned by 90, 180 and 270 degrees about X.
  std::vector<TqmXYZArray> expected{{300, 0, 300}, {300, -300, 0}, {300, 0, -300}};
  for (int i = 3; i <= 5; ++i) {
    const DuctPartyp& copy = *generated->GetDuctPart(i);
    const TqmXYZArray start = copy.GetAxisPoint0();
    const auto found = std::find_if(expected.begin(), expected.end(), [&](const auto& p) { return Near(p, start); });
    ASSERT_NE(found, expected.end()) << start[0] << " " << start[1] << " " << start[2];
    expected.erase(found);
    EXPECT_TRUE(Near(copy.GetAxisPoint2(), {300, 0, 0}));
    EXPECT_TRUE(generated->ArePartIndexesLinked(i, 1)) << i;
    EXPECT_TRUE(generated->ArePartIndexesLinked(i, 2)) << i;  // sharing the branch's end
  }
  ASSERT_TRUE(tee.copy.PassDefinition());
  EXPECT_EQ(tee.design.PartCount(), 2 + 3);
}

// Twenty copies round the main part all meet at the branch's end on its
// axis: each part there lists every other, the main part, the branch and
// then the copies in the order they were made.
TEST(AxialCopy, CopiesMeetingAtOnePlaceListTheOthersInTheOrderTheyCame) {
  constexpr int kCopies = 20;
  Tee tee;
  tee.copy.Copies = kCopies;
  tee.copy.Increment = 2 * 3.14159265358979323846 / (kCopies + 1);
  tee.copy.SetCopiedPart(tee.design.GetDuctPart(2));
  const Assemblytyp& generated = *tee.copy.GetGenerated();
  ASSERT_EQ(generated.PartCount(), 2 + kCopies);
  for (int i = 1; i <= generated.PartCount(); ++i) {
    const Partyp& part = *generated.GetPart(i);
    std::vector<int> expected;
    for (int other = 1; other <= generated.PartCount(); ++other) {
      if (other != i) expected.push_back(other);
    }
    std::vector<int> listed;
    for (int n = 1; n <= part.NodeCount(); ++n) {
      for (int k = 1; k <= part.LinkCountOfNode(n); ++k) {
        listed.push_back(generated.IndexOfPartID(part.GetLinkOfNode(n, k)->GetPartnerID()));
      }
    }
    EXPECT_EQ(listed, expected) << i;
  }
}

TEST(AxialCopy, WithoutRelatingDuplicatesTheCopiesAreLinkedToTheAxisPartOnly) {
  Tee tee;
  tee.copy.RelateDuplicates = false;
  tee.copy.SetCopiedPart(tee.design.GetDuctPart(2));
  const Assemblytyp& generated = *tee.copy.GetGenerated();
  ASSERT_EQ(generated.PartCount(), 5);
  for (int i = 3; i <= 5; ++i) {
    EXPECT_TRUE(generated.ArePartIndexesLinked(i, 1)) << i;
    for (int other = 2; other <= 5; ++other) {
      if (other != i) {
        EXPECT_FALSE(generated.ArePartIndexesLinked(i, other)) << i << " " << other;
      }
    }
  }
}

TEST(AxialCopy, ACopiedPartThatIsTheAxisPartBuildsNothing) {
  Tee tee;
  tee.copy.SetCopiedPart(tee.design.GetDuctPart(1));
  EXPECT_FALSE(tee.copy.HasDefinition());
  EXPECT_FALSE(tee.copy.Regenerate());
  EXPECT_FALSE(tee.copy.PassDefinition());
  EXPECT_EQ(tee.design.PartCount(), 2);
}

}  // namespace axial_copy_test
