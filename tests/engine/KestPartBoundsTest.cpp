#include "CriterionFixture.h"
#include "SettingScope.h"
#include "engine/KestBookItem.h"
#include "engine/KestBookKinds.h"
#include "engine/KestDuct.h"
#include "engine/KestIntersectionBook.h"
#include "engine/KestPartBounds.h"
#include "engine/KestPartWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

bool Holds(const std::vector<int>& sorted, int index) { return std::binary_search(sorted.begin(), sorted.end(), index); }

// A part of the placement table: an axis start, axis point and end, and the
// two end diameters.
struct Placement {
  TqmXYZArray Start;
  TqmXYZArray Axis;
  TqmXYZArray End;
  double D0 = 100;
  double D1 = 100;
};

int AddPlaced(CritereonSetTyp& design, const Placement& p) {
  const int index = AddStraight(design, P(p.Start[0], p.Start[1], p.Start[2]), P(p.End[0], p.End[1], p.End[2]));
  CritereonTyp& part = *design.GetCriterion(index);
  part.GetConduit().SetAxisPoints({p.Start, p.Axis, p.End});
  part.GetConduit().SetDiameter(0, p.D0);
  part.GetConduit().SetDiameter(1, p.D1);
  return index;
}

Placement Line(const TqmXYZArray& start, const TqmXYZArray& end, double d0 = 100, double d1 = 100) {
  return Placement{start, end, end, d0, d1};
}

// The unlinked-part test of the book of part Q, its trim range set as a run
// sets it.
bool Skipped(CritereonSetTyp& design, int q, int a) {
  TklBISBook book(*design.GetCriterion(q), false);
  TklPartSetWalk walk(design);
  walk.SetWatchesParts(false);
  book.StartWalk(walk);
  return book.SkipUnlinkedPart(q, a);
}

struct PlacementCase {
  const char* Name;
  Placement Other;
  // The other part gets a linked neighbour at its start.
  bool LinkedAtStart;
  bool Kept;
};

// Part 1 runs along x from 0 to 400, diameter 100: with another of diameter
// 100 the two are kept while closer than 110.
TEST(PartBounds, NearHoldsEveryPartTheTestKeeps) {
  BooleanSettingScope scope("NON-RELATIVES", true);
  const std::vector<PlacementCase> cases{
      {"crossing", Line({200, -300, 0}, {200, 300, 0}), false, true},
      {"parallel just inside", Line({0, 109.9, 0}, {400, 109.9, 0}), false, true},
      {"parallel just outside", Line({0, 110.1, 0}, {400, 110.1, 0}), false, false},
      {"skew line just inside", Line({200, 109, -300}, {200, 109, 300}), false, true},
      {"skew line just outside", Line({200, 111, -300}, {200, 111, 300}), false, false},
      // Measured from the end of part 1, (400, 0, 0).
      {"past the end, just inside", Line({430, -300, 100}, {430, 300, 100}), false, true},
      {"past the end, just outside", Line({430, -300, 106}, {430, 300, 106}), false, false},
      // An unlinked part reaches along its whole line.
      {"far along its own line", Line({5000, 50, 0}, {5400, 50, 0}), false, true},
      {"far, held at its linked start", Line({5000, 50, 0}, {5400, 50, 0}), true, false},
      // A cone's foot is held at its apex, 800 from its start.
      {"cone, apex beyond", Line({1000, 60, 0}, {1400, 60, 0}, 200, 100), false, true},
      {"cone, apex between", Line({1400, 60, 0}, {1000, 60, 0}, 200, 100), false, false},
      // A skewed axis grows the reach to 1.1 x 100 / cos 45 / 2: kept within
      // 132.8.
      {"skewed, inside its grown reach", Placement{{200, 130, -300}, {200, 430, 0}, {200, 130, 300}, 100, 100}, false,
       true},
      {"skewed, outside", Placement{{200, 135, -300}, {200, 435, 0}, {200, 135, 300}, 100, 100}, false, false},
      {"no length", Line({200, 0, 0}, {200, 0, 0}), false, false},
  };
  for (const PlacementCase& c : cases) {
    CritereonSetTyp design;
    const int q = AddStraight(design, P(0, 0, 0), P(400, 0, 0));
    const int a = AddPlaced(design, c.Other);
    if (c.LinkedAtStart) {
      const int partner = AddStraight(design, P(5000, 50, 0), P(5000, 2000, 0));
      ASSERT_FALSE(design.LinkPartEnds(a, false, partner, false)) << c.Name;
    }
    // A far part the filter leaves out.
    const int far = AddStraight(design, P(0, 9000, 9000), P(400, 9000, 9000));
    EXPECT_EQ(!Skipped(design, q, a), c.Kept) << c.Name;
    const TklPartBoundsIndex bounds(design);
    const std::vector<int> near = bounds.Near(*design.GetCriterion(q), {0.0, 400.0});
    if (c.Kept) {
      EXPECT_TRUE(Holds(near, a)) << c.Name;
    }
    EXPECT_FALSE(Holds(near, q)) << c.Name;
    EXPECT_FALSE(Holds(near, far)) << c.Name;
    // Part 1 reaches the other as far as the other's test goes.
    if (!Skipped(design, a, q)) {
      EXPECT_TRUE(Holds(bounds.Reaching(*design.GetCriterion(q)), a)) << c.Name;
    }
  }
}

// Parts strewn at random, some skewed, some cones, some linked end to end:
// whatever the test keeps, the index offers, both ways; and it offers far
// fewer than every part.
TEST(PartBounds, RandomPlacementsLoseNoPartTheTestKeeps) {
  BooleanSettingScope scope("NON-RELATIVES", true);
  CritereonSetTyp design;
  std::mt19937 random(20261214);
  std::uniform_real_distribution<double> place(0, 4000), length(50, 600), diameter(20, 200), unit(-1, 1);
  constexpr int kParts = 90;
  for (int i = 0; i < kParts; ++i) {
    const TqmXYZArray start{place(random), place(random), place(random) / 4};
    TqmXYZArray dir{unit(random), unit(random), unit(random)};
    const double norm = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]) + 1e-9;
    const double l = length(random);
    TqmXYZArray end{};
    for (int k = 0; k < 3; ++k) end[k] = start[k] + dir[k] / norm * l;
    TqmXYZArray axis = end;
    if (i % 5 == 1) axis = {end[0] + 40, end[1] - 30, end[2] + 20};
    const double d0 = diameter(random);
    const double d1 = i % 4 == 2 ? diameter(random) : d0;
    AddPlaced(design, Placement{start, axis, end, d0, d1});
  }
  for (int i = 1; i + 1 <= kParts; i += 6) ASSERT_FALSE(design.LinkPartEnds(i, true, i + 1, false));
  const TklPartBoundsIndex bounds(design);
  std::vector<std::unique_ptr<TklBISBook>> books;
  for (int q = 1; q <= kParts; ++q) {
    books.push_back(std::make_unique<TklBISBook>(*design.GetCriterion(q), false));
    TklPartSetWalk walk(design);
    walk.SetWatchesParts(false);
    books.back()->StartWalk(walk);
  }
  std::size_t offered = 0;
  int kept = 0;
  for (int q = 1; q <= kParts; ++q) {
    const CritereonTyp& part = *design.GetCriterion(q);
    const std::vector<int> near = bounds.Near(part, {0.0, part.DistanceToAxisPoint1()});
    const std::vector<int> reaching = bounds.Reaching(part);
    const std::vector<int> linked = books[static_cast<std::size_t>(q - 1)]->LinkedPartIndexes();
    offered += near.size();
    for (int a = 1; a <= kParts; ++a) {
      if (a == q || Holds(linked, a)) continue;
      if (!books[static_cast<std::size_t>(q - 1)]->SkipUnlinkedPart(q, a)) {
        ++kept;
        EXPECT_TRUE(Holds(near, a)) << q << " keeps " << a;
      }
      if (!books[static_cast<std::size_t>(a - 1)]->SkipUnlinkedPart(a, q)) {
        EXPECT_TRUE(Holds(reaching, a)) << a << " keeps " << q;
      }
    }
  }
  EXPECT_GT(kept, 0);
  EXPECT_LT(offered, static_cast<std::size_t>(kParts * kParts / 3));
}

// Everything a book's result holds, in order: its pages, its generators with
// their items, and its packs with their points.
std::vector<double> BookSignature(TklBISBook& book) {
  std::vector<double> out;
  for (int i = 0; i < book.PageCount(); ++i) {
    out.push_back(book.Page(i)->PartIndex());
    out.push_back(book.Page(i)->Side());
  }
  TklANGAngle* first = book.FirstAngle();
  for (TklANGAngle* g = first; g != nullptr; g = static_cast<TklANGAngle*>(g->NextUnless(first))) {
    out.insert(out.end(), {static_cast<double>(g->Face()), g->Angle(), static_cast<double>(g->Depth())});
    for (int i = 0; i < g->ItemCount(); ++i) {
      const TklITMData* item = g->Item(i);
      if (item == nullptr) continue;
      out.insert(out.end(), {static_cast<double>(item->Active()), static_cast<double>(item->Code(0)),
                             static_cast<double>(item->Code(1)), item->Parameter(0), item->Parameter(1)});
    }
  }
  for (TklPCKPack* pack = book.PackManager().FirstPack(); pack != nullptr; pack = pack->NextPack()) {
    out.push_back(pack->Kind());
    for (const TklPCTPoint* p = pack->FirstPoint(); p != nullptr; p = p->NextIn(*pack))
      out.insert(out.end(), {p->Position().X, p->Position().Y, p->Position().Z,
                             static_cast<double>(p->PagePartIndex()), static_cast<double>(p->LineKind())});
  }
  return out;
}

std::unique_ptr<DuctPartyp> Duct(const TqmXYZArray& start, const TqmXYZArray& finish, double d0, double d1) {
  auto part = DuctPartyp::CreateDefault();
  part->GetConduit().SetAxisPoints({start, finish, finish});
  part->SetDiameter(0, d0);
  part->SetDiameter(1, d1);
  return part;
}

// An elbow chain with a tee on it, and loose parts: one crossing the chain,
// one passing just clear of it, one far away along the chain's line, one a
// cone, one far off. Welded, then each part's book is run again with the
// walk over the parts it may need and with the walk over every part: the
// results are the same to the bit, with and without "NON-RELATIVES", and
// with the hidden-end test that reads the neighbours' own relations.
TEST(PartBounds, FilteredWalkGivesTheResultsOfTheWalkOverEveryPart) {
  for (const int run : {0, 1, 2}) {
    const bool nonRelatives = run != 0;
    BooleanSettingScope scope("NON-RELATIVES", nonRelatives);
    IntegerSettingScope termination("TERMINATION", run == 2 ? 2 : 0);
    Ductsetyp design;
    TqmXYZArray at{0, 0, 0};
    for (int k = 0; k < 8; ++k) {
      TqmXYZArray next = at;
      next[k % 2 == 1 ? 1 : 0] += 300;
      const int index = design.AddPart(Duct(at, next, 100, 100));
      if (k > 0) {
        ASSERT_FALSE(design.LinkPartEnds(index - 1, true, index, false));
      }
      at = next;
    }
    const int tee = design.AddPart(Duct({150, -400, 0}, {150, 0, 0}, 80, 80));
    ASSERT_FALSE(design.LinkEndToPart(tee, 1, 1, -1.0));
    design.AddPart(Duct({450, 150, -300}, {450, 150, 300}, 60, 60));
    design.AddPart(Duct({150, 300 + 100, -300}, {150, 300 + 100, 300}, 60, 60));
    design.AddPart(Duct({4000, 0, 60}, {4300, 0, 60}, 50, 50));
    design.AddPart(Duct({900, 400, 0}, {900, 700, 0}, 200, 90));
    design.AddPart(Duct({0, 8000, 8000}, {300, 8000, 8000}, 100, 100));
    design.WeldAll();
    const TklWeldBoundsScope bounds(design);
    EXPECT_EQ(design.WeldBounds() != nullptr, nonRelatives);
    int pages = 0;
    for (int i = 1; i <= design.PartCount(); ++i) {
      TklBISWireBook filtered(*design.GetCriterion(i), false);
      filtered.SetNeighbourBounds(design.WeldBounds());
      TklBISWireBook every(*design.GetCriterion(i), false);
      every.SetVisitsEveryPart(true);
      const bool failed = filtered.Run();
      EXPECT_EQ(every.Run(), failed) << i;
      pages += filtered.PageCount();
      EXPECT_EQ(BookSignature(filtered), BookSignature(every)) << "part " << i << " non-relatives " << nonRelatives;
    }
    EXPECT_GT(pages, 2 * design.PartCount());
  }
}

}  // namespace
