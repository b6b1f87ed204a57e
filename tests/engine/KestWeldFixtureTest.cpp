#include "common/ModuleEnvironment.h"
#include "common/WeldFixtureDesigns.h"
#include "engine/KestBookPack.h"
#include "engine/KestConduit.h"
#include "engine/KestConstants.h"
#include "engine/KestDuct.h"
#include "engine/KestIntersectRepresent.h"
#include "engine/KestIntersectSorter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class WeldFixture : public ::testing::TestWithParam<const char*> {};

// Where a generator's length from its free end is known in closed form: the
// end centre it starts round and that length, from its offset off the axis
// there. Parts of diameter 100 (r = R = 50) and length L = 300.
struct ClosedFormCut {
  const char* Design;
  int Part;
  TqmPointRec FreeCentre;
  // Of the offset (u, v) in the end plane: u along the first direction.
  TqmVectorRec First, Second;
  double (*Length)(double u, double v);
};

double WeldFixtureAngle(double u, double v) { return std::atan2(v, u); }

double WeldFixtureDot(const TqmVectorRec& a, const TqmVectorRec& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

const ClosedFormCut kClosedFormCuts[] = {
    // The elbow's mitre x + y = 300: L + r cos(phi), phi from the outside of
    // the bend.
    {"elbow", 1, TqmPointRec{0, 0, 0, 1}, TqmVectorRec{0, -1, 0, 0}, TqmVectorRec{0, 0, 1, 0},
     [](double u, double v) { return 300 + 50 * std::cos(WeldFixtureAngle(u, v)); }},
    {"elbow", 2, TqmPointRec{300, 300, 0, 1}, TqmVectorRec{1, 0, 0, 0}, TqmVectorRec{0, 0, 1, 0},
     [](double u, double v) { return 300 + 50 * std::cos(WeldFixtureAngle(u, v)); }},
    // The tee's branch meets the main's wall at sqrt(R^2 - r^2 sin^2 phi)
    // from the main's axis, phi from the plane of both axes.
    {"tee", 2, TqmPointRec{300, 300, 0, 1}, TqmVectorRec{1, 0, 0, 0}, TqmVectorRec{0, 0, 1, 0},
     [](double u, double v) {
       const double s = std::sin(WeldFixtureAngle(u, v));
       return 300 - std::sqrt(50.0 * 50 - 50.0 * 50 * s * s);
     }},
};

const ClosedFormCut* FindClosedFormCut(const std::string& design, int part) {
  for (const ClosedFormCut& cut : kClosedFormCuts)
    if (design == cut.Design && part == cut.Part) return &cut;
  return nullptr;
}

// Each fixture design loads, welds every part and develops every part into
// at least one pattern piece whose generators keep their lengths.
TEST_P(WeldFixture, LoadsAndWelds) {
  const std::filesystem::path file = TestDataFolder() / "weld" / (std::string(GetParam()) + ".k6z");
  if (std::getenv("ARCLUME_WRITE_WELD_FIXTURES") != nullptr) {
    Ductsetyp made;
    WeldFixtureDesign(GetParam(), made);
    ASSERT_TRUE(made.SaveToFileWithDefaultView(file).Ok());
  }
  TklResult<std::unique_ptr<Ductsetyp>> loaded = Ductsetyp::LoadDuctDesign(file, 1);
  ASSERT_TRUE(loaded.Ok()) << loaded.Reason().Text();
  std::unique_ptr<Ductsetyp> design = loaded.Take();
  ASSERT_GT(design->PartCount(), 0);
  for (int i = 1; i <= design->PartCount(); ++i) {
    DuctPartyp* part = design->GetDuctPart(i);
    EXPECT_TRUE(part->IsWelded()) << GetParam() << " " << i;
    EXPECT_GE(part->PatternPieceCount(), 1) << GetParam() << " " << i;
    const ClosedFormCut* cut = FindClosedFormCut(GetParam(), i);
    int generators = 0;
    for (TklPCKPack* pack = part->Flat()->ResultPacks()->FirstPack(); pack != nullptr; pack = pack->NextPack()) {
      if (pack->Kind() == static_cast<std::uint8_t>(LineKind::Plate) || pack->Kind() == static_cast<std::uint8_t>(LineKind::Hole))
        continue;
      TklPCTPoint* a = pack->FirstPoint();
      TklPCTPoint* b = a != nullptr ? a->NextIn(*pack) : nullptr;
      if (b == nullptr) continue;
      EXPECT_NEAR(a->DrawPosition().DistanceTo(b->DrawPosition()), a->Position().DistanceTo(b->Position()), 1e-9)
          << GetParam() << " " << i;
      ++generators;
      if (cut == nullptr) continue;
      const bool aFree = std::fabs(a->PositionPoint().DistanceTo(cut->FreeCentre) - 50) < 1e-6;
      const TqmPointRec freeEnd = (aFree ? a : b)->PositionPoint();
      ASSERT_NEAR(freeEnd.DistanceTo(cut->FreeCentre), 50, 1e-6) << GetParam() << " " << i;
      const TqmVectorRec offset = cut->FreeCentre.VectorTo(freeEnd);
      const double length = cut->Length(WeldFixtureDot(offset, cut->First), WeldFixtureDot(offset, cut->Second));
      EXPECT_NEAR(a->Position().DistanceTo(b->Position()), length, 1e-6) << GetParam() << " " << i;
      EXPECT_NEAR(a->DrawPosition().DistanceTo(b->DrawPosition()), length, 1e-6) << GetParam() << " " << i;
    }
    // A part whose packs hold no generator would check nothing above.
    EXPECT_GT(generators, 0) << GetParam() << " " << i;
  }
}

// For each point of each pack of a book, the points it links to, in order.
std::vector<std::vector<const TklPCTPoint*>> FixtureLinks(TklPCKPackManager& packs) {
  std::vector<std::vector<const TklPCTPoint*>> links;
  for (TklPCKPack* pack = packs.FirstPack(); pack != nullptr; pack = pack->NextPack())
    for (TklPCTPoint* p = pack->FirstPoint(); p != nullptr; p = p->NextIn(*pack)) {
      links.emplace_back();
      for (int i = 0; i < p->LinkCount(); ++i) links.back().push_back(p->LinkedContainer(i)->Point());
    }
  return links;
}

// A book that, once its outlines are sorted, links their coincident points
// afresh by places and then by trying every pair, and keeps both results.
class LinkComparingBook : public TklBISBook {
 public:
  using TklBISBook::TklBISBook;
  std::vector<std::vector<const TklPCTPoint*>> byPlaces;
  std::vector<std::vector<const TklPCTPoint*>> byPairs;

  bool SortAndConvert() override {
    TklANGAngle* first = FirstAngle();
    if (first == nullptr || !TklIntersectSorter::SortBook(*this, first, false, first->PreviousAngle())) return true;
    for (const bool pairs : {false, true}) {
      for (TklPCKPack* pack = PackManager().FirstPack(); pack != nullptr; pack = pack->NextPack()) {
        for (TklPCTPoint* p = pack->FirstPoint(); p != nullptr; p = p->NextIn(*pack)) p->ClearLinks();
        if (pairs)
          pack->LinkCoincidentPointsPairwise();
        else
          pack->LinkCoincidentPoints();
      }
      (pairs ? byPairs : byPlaces) = FixtureLinks(PackManager());
    }
    return false;
  }
};

// The sorted outlines of every part of a fixture take the same links, in
// the same order, linked by places as by trying every pair.
TEST_P(WeldFixture, CoincidentPointsLinkAsEveryPairWould) {
  TklResult<std::unique_ptr<Ductsetyp>> loaded =
      Ductsetyp::LoadDuctDesign(TestDataFolder() / "weld" / (std::string(GetParam()) + ".k6z"), 1);
  ASSERT_TRUE(loaded.Ok()) << loaded.Reason().Text();
  std::unique_ptr<Ductsetyp> design = loaded.Take();
  for (int i = 1; i <= design->PartCount(); ++i) {
    LinkComparingBook book(*design->GetCriterion(i), false);
    EXPECT_FALSE(book.Run()) << GetParam() << " " << i;
    EXPECT_FALSE(book.byPlaces.empty()) << GetParam() << " " << i;
    EXPECT_EQ(book.byPlaces, book.byPairs) << GetParam() << " " << i;
  }
}

// Two branches ending on a main at one station, at right angles to each
// other and opposite each other: where their cut curves meet on a part,
// points of two pages share a place and are linked, the same by places as
// by trying every pair.
TEST(WeldLinks, WhereCutCurvesMeetPointsLinkAsEveryPairWould) {
  for (const TqmXYZArray& second : {TqmXYZArray{300, 0, 300}, TqmXYZArray{300, -300, 0}}) {
    Ductsetyp design;
    const int main = design.AddPart(WeldFixturePart({0, 0, 0}, {600, 0, 0}, 100));
    const int first = design.AddPart(WeldFixturePart({300, 300, 0}, {300, 0, 0}, 100));
    const int other = design.AddPart(WeldFixturePart(second, {300, 0, 0}, 100));
    ASSERT_FALSE(design.LinkEndToPart(first, 1, main, -1.0));
    ASSERT_FALSE(design.LinkEndToPart(other, 1, main, -1.0));
    design.WeldAll();
    std::size_t linked = 0;
    for (int i = 1; i <= design.PartCount(); ++i) {
      LinkComparingBook book(*design.GetCriterion(i), false);
      // The main between opposite branches may report its trace unfinished;
      // its links are compared all the same.
      (void)book.Run();
      EXPECT_EQ(book.byPlaces, book.byPairs) << i;
      for (const auto& links : book.byPlaces) linked += links.size();
    }
    EXPECT_GE(linked, 8u) << second[1];
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, WeldFixture,
                         ::testing::Values("straight-run", "elbow", "lobster-elbow", "tee", "round-to-rectangle",
                                           "cone-to-a-point"));

struct HostileFixture {
  const char* Name;
  int Refused;
  const char* Reason;
  // A value that is not a number is refused when the file is read; the
  // weld still refuses the part when the design is made in code.
  bool Readable;
};

class HostileWeldFixture : public ::testing::TestWithParam<HostileFixture> {};

// Designs that once stopped or spoiled the weld load and weld: the bad part
// is refused with its reason, every other part is welded.
TEST_P(HostileWeldFixture, LoadsAndWeldsAllButTheBadPart) {
  const std::filesystem::path file = TestDataFolder() / "weld" / (std::string(GetParam().Name) + ".k6z");
  if (std::getenv("ARCLUME_WRITE_WELD_FIXTURES") != nullptr) {
    Ductsetyp made;
    WeldFixtureDesign(GetParam().Name, made);
    ASSERT_TRUE(made.SaveToFileWithDefaultView(file).Ok());
  }
  TklResult<std::unique_ptr<Ductsetyp>> loaded = Ductsetyp::LoadDuctDesign(file, 1);
  std::unique_ptr<Ductsetyp> design = loaded ? loaded.Take() : nullptr;
  if (!GetParam().Readable) {
    ASSERT_FALSE(loaded.Ok()) << file;
    ASSERT_TRUE(loaded.Reason().Failed());
    design = std::make_unique<Ductsetyp>();
    WeldFixtureDesign(GetParam().Name, *design);
    design->WeldAll();
  }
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
    ::testing::Values(HostileFixture{"nan-diameter-branch", 2, "diameter must be a finite number above 0", false},
                      HostileFixture{"nan-point-branch", 2, "the axis points must be finite numbers", false},
                      HostileFixture{"zero-length-between", 2, "the part has no length", true}),
    [](const ::testing::TestParamInfo<HostileFixture>& info) {
      std::string name = info.param.Name;
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

}  // namespace
