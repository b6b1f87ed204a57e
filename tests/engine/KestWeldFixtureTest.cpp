#include "common/ModuleEnvironment.h"
#include "engine/KestConduit.h"
#include "engine/KestDuct.h"
#include "engine/KestIntersectRepresent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

std::unique_ptr<DuctPartyp> FixturePart(const TqmXYZArray& start, const TqmXYZArray& finish, double diameter) {
  auto part = DuctPartyp::CreateDefault();
  part->GetConduit().SetAxisPoints({start, finish, finish});
  part->SetDiameter(0, diameter);
  part->SetDiameter(1, diameter);
  return part;
}

// Parts through the points, each linked end to end with the one before.
void FixtureChain(Ductsetyp& design, const std::vector<TqmXYZArray>& points) {
  for (std::size_t k = 0; k + 1 < points.size(); ++k) {
    const int index = design.AddPart(FixturePart(points[k], points[k + 1], 100));
    if (k > 0) {
      ASSERT_FALSE(design.LinkPartEnds(index - 1, true, index, false));
    }
  }
}

void FixtureDesign(const std::string& name, Ductsetyp& design) {
  if (name == "straight-run") {
    FixtureChain(design, {{0, 0, 0}, {300, 0, 0}, {600, 0, 0}, {900, 0, 0}});
  } else if (name == "elbow") {
    FixtureChain(design, {{0, 0, 0}, {300, 0, 0}, {300, 300, 0}});
  } else if (name == "lobster-elbow") {
    // Four segments round a quarter turn of radius 300.
    std::vector<TqmXYZArray> points{{-200, 0, 0}};
    for (int k = 0; k <= 4; ++k) {
      const double a = k * 3.14159265358979323846 / 8;
      points.push_back({300 * std::sin(a), 300 - 300 * std::cos(a), 0});
    }
    FixtureChain(design, points);
  } else if (name == "tee") {
    const int main = design.AddPart(FixturePart({0, 0, 0}, {600, 0, 0}, 100));
    const int branch = design.AddPart(FixturePart({300, 300, 0}, {300, 0, 0}, 100));
    ASSERT_FALSE(design.LinkEndToPart(branch, 1, main, -1.0));
  } else if (name == "round-to-rectangle") {
    auto part = FixturePart({0, 0, 0}, {300, 0, 0}, 200);
    TklMDLMultiConduit& conduit = part->GetConduit();
    conduit.MakeAdapter();
    TqmEndProfileRec rectangle = conduit.GetEndProfile(1);
    rectangle.Corner = 20;
    rectangle.ExtraWidth = 160;
    rectangle.ExtraHeight = 80;
    conduit.SetEndProfile(1, rectangle);
    design.AddPart(std::move(part));
  }
}

class WeldFixture : public ::testing::TestWithParam<const char*> {};

// Each fixture design loads, welds every part and develops every part into
// at least one pattern piece whose generators keep their lengths.
TEST_P(WeldFixture, LoadsAndWelds) {
  const std::filesystem::path file = TestDataFolder() / "weld" / (std::string(GetParam()) + ".k6z");
  if (std::getenv("ARCLUME_WRITE_WELD_FIXTURES") != nullptr) {
    Ductsetyp made;
    FixtureDesign(GetParam(), made);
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

}  // namespace
