#include "engine/KestBookItem.h"
#include "engine/KestBookKinds.h"
#include "engine/KestConstants.h"
#include "engine/KestDuct.h"
#include "engine/KestIntersectRepresent.h"
#include "SettingScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kPropagateTwoPi = 2.0 * 3.14159265358979323846;

// Two duct parts of diameter 100, the first's finish linked to the
// second's start. Their own angle step is larger than a turn, so without
// radials a ring holds only its seam.
struct PropagateDesign {
  Ductsetyp design;
  int a = 0, b = 0;

  PropagateDesign(const TqmXYZArray& start, const TqmXYZArray& joint, const TqmXYZArray& finish) {
    a = Add(start, joint);
    b = Add(joint, finish);
    EXPECT_FALSE(design.LinkPartEnds(a, true, b, false));
  }
  int Add(const TqmXYZArray& from, const TqmXYZArray& to) {
    auto part = DuctPartyp::CreateDefault();
    part->GetConduit().SetAxisPoints({from, to, to});
    part->SetDiameter(0, 100);
    part->SetDiameter(1, 100);
    part->SetAngleStep(10);
    return design.AddPart(std::move(part));
  }
  DuctPartyp& Part(int i) { return *design.GetDuctPart(i); }
};

struct PropagateEntry {
  double Angle;
  int Kind;
  int Depth;
};

std::vector<PropagateEntry> PropagateRing(TklANGAngle* first) {
  std::vector<PropagateEntry> ring;
  for (TklANGAngle* g = first; g != nullptr; g = static_cast<TklANGAngle*>(g->NextUnless(first)))
    ring.push_back({g->Angle(), g->Kind(), g->Depth()});
  return ring;
}

int PropagatedCount(const std::vector<PropagateEntry>& ring, int depth) {
  int n = 0;
  for (const PropagateEntry& e : ring) n += e.Kind == kGeneratorPropagated && e.Depth == depth;
  return n;
}

// Two coaxial parts end to end share their generators: with propagation
// the second's twelve radials reach the first as generators at the same
// angles, one deeper; without it the first keeps its seam alone.
TEST(BookPropagate, GeneratorsComeFromTheNeighboursResult) {
  IntegerSettingScope radials("RADIALS", 12);
  IntegerSettingScope mode("Duct_Propagation", 1);
  PropagateDesign run({0, 0, 0}, {200, 0, 0}, {400, 0, 0});
  ASSERT_FALSE(run.Part(run.b).Solid()->Build());
  radials.Set(0);
  for (const int propagation : {0, 1, 2}) {
    mode.Set(propagation);
    TklBISWireBook book(run.Part(run.a), false);
    ASSERT_FALSE(book.Run());
    const std::vector<PropagateEntry> ring = PropagateRing(book.FirstAngle());
    if (propagation == 0) {
      EXPECT_EQ(ring.size(), 2U);
      continue;
    }
    ASSERT_EQ(ring.size(), 13U) << propagation;
    EXPECT_EQ(PropagatedCount(ring, 1), 11);
    for (std::size_t k = 1; k < 12; ++k) {
      EXPECT_NEAR(ring[k].Angle, static_cast<double>(k) * kPropagateTwoPi / 12, 1e-9) << k;
      EXPECT_EQ(ring[k].Kind, kGeneratorPropagated);
    }
  }
}

// Propagation runs back and forth between neighbours: with the limit 1
// only generators made on a part itself are handed on, with mode 2 every
// one, each a step deeper.
TEST(BookPropagate, TheLimitStopsGeneratorsThatCameFromANeighbour) {
  IntegerSettingScope radials("RADIALS", 12);
  IntegerSettingScope mode("Duct_Propagation", 1);
  IntegerSettingScope limit("Duct_Propagation_Limit", 1);
  PropagateDesign run({0, 0, 0}, {200, 0, 0}, {400, 0, 0});
  ASSERT_FALSE(run.Part(run.b).Solid()->Build());
  radials.Set(0);
  // The first part's result holds the seam (depth 0) and eleven generators
  // of depth 1 from the second.
  ASSERT_FALSE(run.Part(run.a).Solid()->Build());
  run.Part(run.b).Solid()->Invalidate();
  struct Case {
    int Mode;
    std::size_t Ring;
    int Deeper;
  };
  for (const Case c : {Case{1, 2, 0}, Case{2, 13, 11}}) {
    mode.Set(c.Mode);
    TklBISWireBook book(run.Part(run.b), false);
    ASSERT_FALSE(book.Run());
    const std::vector<PropagateEntry> ring = PropagateRing(book.FirstAngle());
    EXPECT_EQ(ring.size(), c.Ring) << c.Mode;
    EXPECT_EQ(PropagatedCount(ring, 2), c.Deeper) << c.Mode;
  }
}

// In an elbow the neighbour's generators reach this part at other angles;
// on each propagated generator this part's cut point is the neighbour's
// point, so the two patterns meet point for point at the mitre.
TEST(BookPropagate, PropagatedCutPointsMeetTheNeighboursPoints) {
  PropagateDesign elbow({0, 0, 0}, {300, 0, 0}, {300, 300, 0});
  DuctPartyp& a = elbow.Part(elbow.a);
  DuctPartyp& b = elbow.Part(elbow.b);
  b.SetAngleStep(kPropagateTwoPi / 36);
  ASSERT_FALSE(b.Solid()->Build());
  std::vector<TqmPointRec> cuts;
  TklPCKPackManager* packs = b.Solid()->ResultPacks();
  for (TklPCKPack* pack = packs->FirstPack(); pack != nullptr; pack = pack->NextPack()) {
    if (pack->Kind() != static_cast<std::uint8_t>(LineKind::Plate)) continue;
    for (TklPCTPoint* p = pack->FirstPoint(); p != nullptr; p = p->NextIn(*pack))
      if (p->PagePart() == &a) cuts.push_back(p->Position());
  }
  ASSERT_GE(cuts.size(), 37U);

  IntegerSettingScope radials("RADIALS", 0);
  TklBISWireBook book(a, false);
  ASSERT_FALSE(book.Run());
  EXPECT_EQ(book.AngleCount(), 37);
  int met = 0;
  for (TklPCKPack* pack = book.AngleManager().Packs().FirstPack(); pack != nullptr; pack = pack->NextPack()) {
    if (pack->Kind() != static_cast<std::uint8_t>(LineKind::Plate)) continue;
    for (TklPCTPoint* p = pack->FirstPoint(); p != nullptr; p = p->NextIn(*pack)) {
      if (p->PagePart() != &b || p->Angle()->Kind() != kGeneratorPropagated) continue;
      double nearest = 1e9;
      for (const TqmPointRec& q : cuts) nearest = std::min(nearest, p->Position().DistanceTo(q));
      EXPECT_LT(nearest, 1e-6) << p->AngleValue();
      ++met;
    }
  }
  EXPECT_EQ(met, 35);
}

}  // namespace
