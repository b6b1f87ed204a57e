// The welded and developed points of the weld fixtures, to the bit, against
// a golden file written when the weld was last known good. Work that only
// makes the weld faster must leave every point, its order and its links as
// they were. ARCLUME_WRITE_WELD_GOLDEN=1 writes the file afresh.

#include "SettingScope.h"
#include "WeldDesignFixture.h"
#include "common/ModuleEnvironment.h"
#include "common/WeldFixtureDesigns.h"
#include "model/KestSection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// FNV-1a over the bytes given, in order.
class GoldenHash {
 public:
  void Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * 1099511628211ULL;
  }
  void Add(double v) { Add(&v, sizeof v); }
  void Add(std::int64_t v) { Add(&v, sizeof v); }
  void Add(const TqmPointRec& p) {
    Add(p.X);
    Add(p.Y);
    Add(p.Z);
  }
  std::uint64_t Value() const { return value_; }

 private:
  std::uint64_t value_ = 14695981039346656037ULL;
};

// Every point of the packs, pack after pack: its kind, item end, position,
// drawn position, parameter and the points it links to by their place in
// this order. "count hash", or "none" without a result.
std::string GoldenSummary(const TklPCKPackManager* packs) {
  if (packs == nullptr) return "none";
  std::unordered_map<const TklPCTPoint*, std::int64_t> order;
  for (TklPCKPack* pack = packs->FirstPack(); pack != nullptr; pack = pack->NextPack())
    for (TklPCTPoint* p = pack->FirstPoint(); p != nullptr; p = p->NextIn(*pack))
      order.emplace(p, static_cast<std::int64_t>(order.size()));
  GoldenHash hash;
  for (TklPCKPack* pack = packs->FirstPack(); pack != nullptr; pack = pack->NextPack()) {
    hash.Add(std::int64_t{pack->Kind()});
    for (TklPCTPoint* p = pack->FirstPoint(); p != nullptr; p = p->NextIn(*pack)) {
      hash.Add(std::int64_t{p->LineKind()});
      hash.Add(std::int64_t{p->End()});
      hash.Add(p->Position());
      hash.Add(p->DrawPosition());
      hash.Add(p->Parameter());
      hash.Add(std::int64_t{p->LinkCount()});
      for (int i = 0; i < p->LinkCount(); ++i) {
        const TklPCTPoint* linked = p->LinkedContainer(i)->Point();
        const auto found = order.find(linked);
        hash.Add(found != order.end() ? found->second : std::int64_t{-1});
      }
    }
    hash.Add(std::int64_t{-2});
  }
  std::ostringstream out;
  out << order.size() << " " << std::hex << hash.Value();
  return out.str();
}

// Elbow chains of faceted parts: an octagon and a rectangle, turning 90
// degrees at each joint.
void GoldenFacetedElbows(Ductsetyp& design, bool rectangle) {
  const std::vector<TqmXYZArray> points{{0, 0, 0}, {300, 0, 0}, {300, 300, 0}, {600, 300, 0}};
  WeldFixtureChain(design, points);
  for (int i = 1; i <= design.PartCount(); ++i) {
    DuctPartyp& part = *design.GetDuctPart(i);
    if (rectangle) {
      for (const int end : {1, 2}) ASSERT_FALSE(part.SetEndSection(end, SharedRadiusRectangleSectionPartyp(80, 120, 10)));
    } else {
      part.GetConduit().SetSectionKind(static_cast<std::uint8_t>(TklSectionKind::RegularCylinder));
      part.GetConduit().SetSideCount(8);
    }
  }
}

struct GoldenDesign {
  const char* Name;
  // Loaded from the weld fixtures' folder, or made by WeldFixtureDesign.
  bool Saved;
  bool NonRelatives = false;
  int Passes = 2;
};

const GoldenDesign kGoldenDesigns[] = {
    {"straight-run", true},
    {"elbow", true},
    {"lobster-elbow", true},
    {"tee", true},
    {"round-to-rectangle", true},
    {"cone-to-a-point", true},
    {"zero-length-between", true},
    {"zigzag", false},
    {"zigzag", false, true},
    {"zigzag", false, false, 1},
    {"refused-between", false},
    {"centre-line-between", false},
    {"nan-diameter-branch", false},
    {"octagon-elbows", false},
    {"rectangle-elbows", false},
};

std::string GoldenKey(const GoldenDesign& d) {
  return std::string(d.Name) + (d.NonRelatives ? "+non-relatives" : "") + "/passes-" + std::to_string(d.Passes);
}

// Per design and part, the summaries of its solid and of its flat pattern.
std::map<std::string, std::string> GoldenNow() {
  std::map<std::string, std::string> lines;
  for (const GoldenDesign& d : kGoldenDesigns) {
    BooleanSettingScope nonRelatives("NON-RELATIVES", d.NonRelatives);
    IntegerSettingScope passes("Duct_Passes", d.Passes);
    std::unique_ptr<Ductsetyp> design;
    if (d.Saved) {
      TklResult<std::unique_ptr<Ductsetyp>> loaded =
          Ductsetyp::LoadDuctDesign(TestDataFolder() / "weld" / (std::string(d.Name) + ".k6z"), 0);
      if (loaded) design = loaded.Take();
    } else {
      design = std::make_unique<Ductsetyp>();
      const std::string name = d.Name;
      if (name == "octagon-elbows" || name == "rectangle-elbows") {
        GoldenFacetedElbows(*design, name == "rectangle-elbows");
      } else {
        WeldFixtureDesign(name, *design);
      }
    }
    EXPECT_NE(design, nullptr) << d.Name;
    if (design == nullptr) continue;
    WeldAndDevelop(*design);
    for (int i = 1; i <= design->PartCount(); ++i) {
      const DuctPartyp& part = *design->GetDuctPart(i);
      lines[GoldenKey(d) + " " + std::to_string(i)] =
          GoldenSummary(part.Solid()->ResultPacks()) + " " + GoldenSummary(part.Flat()->ResultPacks());
    }
  }
  return lines;
}

TEST(WeldGolden, DevelopedPointsStayToTheBit) {
  const std::filesystem::path file = TestDataFolder() / "weld" / "developed-points.txt";
  const std::map<std::string, std::string> now = GoldenNow();
  if (std::getenv("ARCLUME_WRITE_WELD_GOLDEN") != nullptr) {
    std::ofstream out(file);
    for (const auto& [key, value] : now) out << key << " " << value << "\n";
    ASSERT_TRUE(out.good()) << file;
  }
  std::ifstream in(file);
  ASSERT_TRUE(in.good()) << file;
  std::map<std::string, std::string> golden;
  for (std::string design, part, rest; in >> design >> part && std::getline(in, rest);)
    golden[design + " " + part] = rest.substr(1);
  EXPECT_EQ(golden.size(), now.size());
  for (const auto& [key, value] : golden) {
    const auto found = now.find(key);
    ASSERT_NE(found, now.end()) << key;
    EXPECT_EQ(found->second, value) << key;
  }
  // Every part of a design without a refused part or a centre line is
  // welded and developed, so the file holds points to keep.
  for (const auto& [key, value] : now) {
    if (key.find("between") == std::string::npos && key.rfind("nan-", 0) != 0) {
      EXPECT_EQ(value.find("none"), std::string::npos) << key;
    }
  }
}

}  // namespace
