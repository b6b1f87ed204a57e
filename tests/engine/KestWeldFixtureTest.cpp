#include "common/ModuleEnvironment.h"
#include "common/WeldFixtureDesigns.h"
#include "engine/KestBookPack.h"
#include "engine/KestConduit.h"
#include "engine/KestConstants.h"
#include "engine/KestDuct.h"
#include "engine/KestIntersectRepresent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

class WeldFixture : public ::testing::TestWithParam<const char*> {};

// Each fixture design loads, welds every part and develops every part into
// at least one pattern piece whose generators keep their lengths.
TEST_P(WeldFixture, LoadsAndWelds) {
  const std::filesystem::path file = TestDataFolder() / "weld" / (std::string(GetParam()) + ".k6z");
  if (std::getenv("ARCLUME_WRITE_WELD_FIXTURES") != nullptr) {
    Ductsetyp made;
    WeldFixtureDesign(GetParam(), made);
    ASSERT_FALSE(made.SaveToFileWithDefaultView(file));
  }
  std::unique_ptr<Ductsetyp> design = Ductsetyp::LoadDuctDesign(file, 1);
  ASSERT_NE(design, nullptr) << file;
  ASSERT_GT(design->PartCount(), 0);
  for (int i = 1; i <= design->PartCount(); ++i) {
    DuctPartyp* part = design->GetDuctPart(i);
    EXPECT_TRUE(part->IsWelded()) << GetParam() << " " << i;
    EXPECT_GE(part->PatternPieceCount(), 1) << GetParam() << " " << i;
    for (TklPCKPack* pack = part->Flat()->ResultPacks()->FirstPack(); pack != nullptr; pack = pack->NextPack()) {
      if (pack->Kind() == static_cast<std::uint8_t>(LineKind::Plate) || pack->Kind() == static_cast<std::uint8_t>(LineKind::Hole))
        continue;
      TklPCTPoint* a = pack->FirstPoint();
      TklPCTPoint* b = a != nullptr ? a->NextIn(*pack) : nullptr;
      if (b == nullptr) continue;
      EXPECT_NEAR(a->DrawPosition().DistanceTo(b->DrawPosition()), a->Position().DistanceTo(b->Position()), 1e-9)
          << GetParam() << " " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, WeldFixture,
                         ::testing::Values("straight-run", "elbow", "lobster-elbow", "tee", "round-to-rectangle"));

struct HostileFixture {
  const char* Name;
  int Refused;
  const char* Reason;
};

class HostileWeldFixture : public ::testing::TestWithParam<HostileFixture> {};

// Designs that once stopped or spoiled the weld load and weld: the bad part
// is refused with its reason, every other part is welded.
TEST_P(HostileWeldFixture, LoadsAndWeldsAllButTheBadPart) {
  const std::filesystem::path file = TestDataFolder() / "weld" / (std::string(GetParam().Name) + ".k6z");
  if (std::getenv("ARCLUME_WRITE_WELD_FIXTURES") != nullptr) {
    Ductsetyp made;
    WeldFixtureDesign(GetParam().Name, made);
    ASSERT_FALSE(made.SaveToFileWithDefaultView(file));
  }
  std::unique_ptr<Ductsetyp> design = Ductsetyp::LoadDuctDesign(file, 1);
  ASSERT_NE(design, nullptr) << file;
  ASSERT_EQ(design->RefusedParts().size(), 1U);
  EXPECT_EQ(design->RefusedParts()[0].PartID, design->GetDuctPart(GetParam().Refused)->GetID());
  EXPECT_EQ(design->RefusedParts()[0].Reason, GetParam().Reason);
  for (int i = 1; i <= design->PartCount(); ++i) {
    DuctPartyp* part = design->GetDuctPart(i);
    EXPECT_EQ(part->IsWelded(), i != GetParam().Refused) << GetParam().Name << " " << i;
    if (i != GetParam().Refused) {
      EXPECT_EQ(part->PatternPieceCount(), 1) << GetParam().Name << " " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Designs, HostileWeldFixture,
    ::testing::Values(HostileFixture{"nan-diameter-branch", 2, "diameter must be a finite number above 0"},
                      HostileFixture{"nan-point-branch", 2, "the axis points must be finite numbers"},
                      HostileFixture{"zero-length-between", 2, "the part has no length"}),
    [](const ::testing::TestParamInfo<HostileFixture>& info) {
      std::string name = info.param.Name;
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

}  // namespace
