/*
 * Checks the ring of generators that a book lays around a part, and the pages and items that
 * record cuts on it. A ring comes from BuildAngles or is put together one generator at a time, and
 * RingOf copies it out for comparison. The capping tests call ResetAngles on the finished ring and
 * then CapEnd, which adds a page and gives each generator an item for it, so item i belongs to
 * page i. The last steps show what survives when the result is taken or cleared.
 */
#include "engine/KestBookItem.h"
#include "engine/KestConduit.h"
#include "engine/KestIntersectionBook.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelGlobals.h"
#include "CriterionFixture.h"
#include "SettingScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kBookTestTwoPi = 2.0 * 3.14159265358979323846;

struct RingEntry {
  int Face;
  double Angle;
  int Kind;
};

// Copies plain values, starting at the first generator and stopping where the closed ring would
// return to it. An empty ring gives an empty list.
std::vector<RingEntry> RingOf(const TklBISBook& book) {
  std::vector<RingEntry> ring;
  TklANGAngle* first = book.FirstAngle();
  for (TklANGAngle* g = first; g != nullptr; g = static_cast<TklANGAngle*>(g->NextUnless(first)))
    ring.push_back({g->Face(), g->Angle(), g->Kind()});
  return ring;
}

std::unique_ptr<CritereonTyp> RoundPart(double step) {
  auto part = Straight(P(0, 0, 0), P(0, 0, 1000));
  part->SetAngleStep(step);
  return part;
}

TEST(IntersectionBook, RoundConduitRingHasTheSeamAndRadials) {
  auto part = RoundPart(kBookTestTwoPi / 36);
  TklBISBook book(*part, false);
  book.BuildAngles();
  const std::vector<RingEntry> ring = RingOf(book);
  // 36 steps need 37 generators because the seam counts twice, at 0 and at a full turn: one line
  // on the surface, but two edges of the sheet.
  ASSERT_EQ(ring.size(), 37u);
  EXPECT_EQ(ring.front().Face, 0);
  EXPECT_EQ(ring.front().Angle, 0.0);
  EXPECT_EQ(ring.front().Kind, kGeneratorSeam);
  EXPECT_EQ(ring.back().Angle, kBookTestTwoPi);
  EXPECT_EQ(ring.back().Kind, kGeneratorSeam);
  for (std::size_t k = 1; k + 1 < ring.size(); ++k) {
    EXPECT_EQ(ring[k].Kind, kGeneratorRadial) << k;
    EXPECT_NEAR(ring[k].Angle, static_cast<double>(k) * kBookTestTwoPi / 36, 1e-12) << k;
  }
  ASSERT_EQ(book.AngleManager().SeamCount(), 1);
  EXPECT_EQ(book.AngleManager().Seam(0).StartAngle, book.FirstAngle());
  // The ring is closed, so the generator before the first one is the last one, at the full turn.
  EXPECT_EQ(book.AngleManager().Seam(0).EndAngle, book.FirstAngle()->PreviousAngle());
  book.ResetAngles();
  EXPECT_EQ(book.AngleCount(), 37);
}

TEST(IntersectionBook, GapsAreSubdividedToTheStepWithHalvesToEven) {
  const double step = 0.1;
  struct Case {
    double gap;
    std::size_t added;
  };
  // The gap is cut into gap / step parts, rounded, which takes one generator fewer than there are
  // parts. 2.5 rounds to 2 parts of 0.125, so one is added; 3.5 rounds to 4 parts of 0.0875, so
  // three are; 1 needs none. Rounding halves up would cut the first gap into 3.
  for (const Case& c : {Case{2.5 * step, 1}, Case{3.5 * step, 3}, Case{step, 0}}) {
    auto part = RoundPart(step);
    TklBISBook book(*part, false);
    book.AddAngle(0, kGeneratorRadial, 1.0);
    book.AddAngle(0, kGeneratorRadial, 1.0 + c.gap);
    book.SubdivideGaps(kGeneratorNew);
    const std::vector<RingEntry> ring = RingOf(book);
    // The way back from the last generator to the first is not filled, so the size is the two
    // given generators plus those between them.
    ASSERT_EQ(ring.size(), 2 + c.added) << c.gap;
    const double part_gap = c.gap / static_cast<double>(c.added + 1);
    for (std::size_t k = 1; k + 1 < ring.size(); ++k) {
      EXPECT_NEAR(ring[k].Angle, 1.0 + static_cast<double>(k) * part_gap, 1e-12);
      EXPECT_EQ(ring[k].Kind, kGeneratorNew);
    }
  }
}

TEST(IntersectionBook, NoRadialsWithRadialsZero) {
  IntegerSettingScope radials("RADIALS", 0);
  // A step of a whole turn leaves the edges alone.
  auto part = RoundPart(kBookTestTwoPi);
  TklBISBook book(*part, false);
  book.BuildAngles();
  const std::vector<RingEntry> ring = RingOf(book);
  ASSERT_EQ(ring.size(), 2u);
  EXPECT_EQ(ring[0].Kind, kGeneratorSeam);
  EXPECT_EQ(ring[1].Kind, kGeneratorSeam);
}

TEST(IntersectionBook, AdapterSeamsFollowTheDivisions) {
  struct Case {
    int divisions;
    std::vector<int> faces;
  };
  // These settings give 2 to the power of the divisions as the number of seams, spread evenly over
  // faces 1 to 8. With 2 there are four seams 8 / 4 = 2 faces apart, with 1 there are two, 4
  // apart, and with 0 just the one on face 1.
  for (const Case& c : {Case{2, {1, 3, 5, 7}}, Case{0, {1}}, Case{1, {1, 5}}}) {
    IntegerSettingScope divisions("ADAPTER-DIVISIONS", c.divisions);
    auto part = RoundPart(kBookTestTwoPi / 36);
    part->GetConduit().MakeAdapter();
    part->GetConduit().SetSectionKind(7);
    TklBISBook book(*part, false);
    ASSERT_EQ(book.FirstFace(), 1);
    ASSERT_EQ(book.LastFace(), 8);
    book.BuildAngles();
    std::vector<int> seams;
    for (int i = 0; i < book.AngleManager().SeamCount(); ++i) {
      const TklBISSeam& seam = book.AngleManager().Seam(i);
      seams.push_back(seam.StartAngle->Face());
      EXPECT_EQ(seam.EndAngle->Face(), seam.StartAngle->Face());
      EXPECT_EQ(seam.StartAngle->Angle(), 0.0);
      EXPECT_EQ(seam.EndAngle->Angle(), 0.0);
      // A seam is two generators at the same place, the end edge directly before the start edge.
      // With a single seam this is also where the ring closes.
      EXPECT_EQ(seam.EndAngle->NextAngle(), seam.StartAngle);
    }
    EXPECT_EQ(seams, c.faces) << c.divisions;
    EXPECT_EQ(book.FirstAngle(), book.AngleManager().Seam(0).StartAngle);
  }
}

TEST(IntersectionBook, AddAngleNearAnExistingGeneratorMakesNone) {
  auto part = RoundPart(0.1);
  TklBISBook book(*part, false);
  TklANGAngle* t = book.AddAngle(0, kGeneratorRadial, 1.0);
  TklANGAngle* u = book.AddAngle(0, kGeneratorRadial, 2.0);
  EXPECT_EQ(book.AddAngle(0, kGeneratorNew, 1.0 + 1e-7), t);
  // Just below 2.0 the answer is t, not the nearer u: the place still lies in the gap that t
  // opens, but too close to its end for a new generator. At 2.0 itself the answer is u.
  EXPECT_EQ(book.AddAngle(0, kGeneratorNew, 2.0 - 1e-7), t);
  EXPECT_EQ(book.AddAngle(0, kGeneratorNew, 2.0), u);
  EXPECT_EQ(book.FirstAngle()->Count(), 2);
  // A generator that is found keeps its own kind; the kind asked for applies only when a new one
  // is made.
  EXPECT_EQ(t->Kind(), kGeneratorRadial);
  TklANGAngle* made = book.AddAngle(0, kGeneratorNew, 1.5);
  EXPECT_EQ(made->Kind(), kGeneratorNew);
  EXPECT_EQ(t->NextAngle(), made);
}

// A place that is not a number lies in no gap of the ring: nothing is
// made, and the ring stays as it was.
TEST(IntersectionBook, AddAngleAtNoNumberMakesNone) {
  auto part = RoundPart(0.1);
  TklBISBook book(*part, false);
  book.AddAngle(0, kGeneratorRadial, 1.0);
  book.AddAngle(0, kGeneratorRadial, 2.0);
  EXPECT_EQ(book.AddAngle(0, kGeneratorNew, std::numeric_limits<double>::quiet_NaN()), nullptr);
  EXPECT_EQ(book.FirstAngle()->Count(), 2);
}

TEST(IntersectionBook, InsertAngleKeepsFaceOrder) {
  auto part = RoundPart(0.1);
  part->GetConduit().MakeAdapter();
  TklBISBook book(*part, false);
  TklANGAngle* a = nullptr;
  book.InsertAngle(2, a, 0.1);
  ASSERT_NE(a, nullptr);
  // The first insertion into an empty ring makes two generators, not one. The second is moved to
  // 0.5 below so that 0.3 has a gap to go into.
  EXPECT_EQ(book.FirstAngle()->Count(), 2);
  book.FirstAngle()->NextAngle()->SetAngle(0.5);
  TklANGAngle* b = nullptr;
  book.InsertAngle(2, b, 0.3);
  EXPECT_EQ(a->NextAngle(), b);
  TklANGAngle* again = nullptr;
  book.InsertAngle(2, again, 0.3);
  EXPECT_EQ(again, b);
  EXPECT_EQ(book.FirstAngle()->Count(), 3);
}

TEST(IntersectionBook, PartWithoutNeighboursGetsTwoCapPages) {
  auto part = RoundPart(kBookTestTwoPi / 36);
  TklBISBook book(*part, false);
  book.BuildAngles();
  book.ResetAngles();
  book.CapEnd(0, true, 0.0);
  book.CapEnd(1, true, 1000.0);
  ASSERT_EQ(book.PageCount(), 2);
  EXPECT_EQ(book.Page(0)->Side(), kPageStartSide);
  EXPECT_EQ(book.Page(1)->Side(), kPageFinishSide);
  EXPECT_EQ(book.Page(0)->Part(), nullptr);
  TklANGAngle* first = book.FirstAngle();
  int generators = 0;
  for (TklANGAngle* g = first; g != nullptr; g = static_cast<TklANGAngle*>(g->NextUnless(first)), ++generators) {
    const TklITMData* start = g->Item(0);
    const TklITMData* finish = g->Item(1);
    ASSERT_TRUE(start && finish);
    EXPECT_TRUE(start->Active() && finish->Active());
    EXPECT_EQ(start->Parameter(0), -1e36);
    EXPECT_EQ(start->Parameter(1), 0.0);
    // The low byte holds the code of end 0 and the next byte that of end 1. The start item runs
    // from far outside up to the part's end at 0, so its end 0 is open and its end 1 real; the
    // finish item mirrors this from 1000 outwards.
    EXPECT_EQ(start->Codes(), kItemEndOpen | (kItemEndReal << 8));
    EXPECT_EQ(finish->Parameter(0), 1000.0);
    EXPECT_EQ(finish->Parameter(1), 1e36);
    EXPECT_EQ(finish->Codes(), kItemEndReal | (kItemEndOpen << 8));
  }
  EXPECT_EQ(generators, 37);
  book.RemoveLastPage();
  EXPECT_EQ(book.PageCount(), 1);
  // Removing a page also takes its item off the generators, which keeps item and page indices in
  // step.
  EXPECT_EQ(first->ItemCount(), 1);
}

TEST(IntersectionBook, CapIsLeftOutWhereNeighboursRunPastTheEnd) {
  auto part = RoundPart(kBookTestTwoPi / 36);
  TklBISBook book(*part, false);
  book.BuildAngles();
  book.ResetAngles();
  TklANGAngle* first = book.FirstAngle();
  for (TklANGAngle* g = first; g != nullptr; g = static_cast<TklANGAngle*>(g->NextUnless(first)))
    g->SetEndFlag(0, true);
  book.CapEnd(0, false, 0.0);
  EXPECT_EQ(book.PageCount(), 0);
  auto* open = static_cast<TklANGAngle*>(first->Advance(10, 1));
  // A single generator without the flag is enough to bring the cap back.
  open->SetEndFlag(0, false);
  book.CapEnd(0, false, 0.0);
  ASSERT_EQ(book.PageCount(), 1);
  for (TklANGAngle* g = first; g != nullptr; g = static_cast<TklANGAngle*>(g->NextUnless(first))) {
    // The cap is active on the open generator and on one neighbour to each side, so it spans both
    // gaps next to the open one.
    const bool near = g == open || g == open->NextAngle() || g == open->PreviousAngle();
    EXPECT_EQ(g->Item(0)->Active(), near);
  }
}

TEST(IntersectionBook, TakenResultLeavesAnEmptyOne) {
  auto part = RoundPart(kBookTestTwoPi / 36);
  TklBISBook book(*part, false);
  book.BuildAngles();
  // The ring moves out with its manager, so the book is left with no ring instead of sharing one
  // with the new owner.
  std::unique_ptr<TklBISAngleManager> taken = book.TakeAngleManager();
  EXPECT_EQ(taken->FirstAngle()->Count(), 37);
  EXPECT_EQ(book.FirstAngle(), nullptr);
  // The base book has no sorter: its run cannot finish.
  EXPECT_TRUE(book.SortAndConvert());
}

TEST(IntersectionBook, ClearingTheResultKeepsTheRingAndItsSeams) {
  auto part = RoundPart(kBookTestTwoPi / 36);
  TklBISBook book(*part, false);
  TklANGAngle* angle = nullptr;
  book.CreateAngleAfter(angle, 0, 0.5);
  // CreateAngleAfter moves angle on to the generator it makes, so the first one has to be saved
  // before the next call.
  TklANGAngle* first = angle;
  book.CreateAngleAfter(angle, 0, 1.5);
  EXPECT_EQ(first->NextAngle(), angle);
  // A seam needs both of its generators; with one missing nothing is recorded.
  book.AddPageSeam(first, nullptr);
  EXPECT_EQ(book.AngleManager().SeamCount(), 0);
  book.AddPageSeam(first, angle);
  book.AddPageFor(0);
  TklITMData* item = book.CreateItem(first);
  EXPECT_EQ(first->Item(0), item);
  book.PackManager().AddPack(0);
  // An extra generator is owned by the manager but is no member of the ring, so the count below
  // stays 2.
  book.AngleManager().AddExtraAngle(std::unique_ptr<TklANGAngle>(book.CreateAngle(0, 1.0)));
  book.ClearResult();
  EXPECT_EQ(book.PageCount(), 0);
  EXPECT_EQ(first->Item(0), nullptr);
  EXPECT_EQ(book.PackManager().FirstPack(), nullptr);
  EXPECT_EQ(first->Count(), 2);
  EXPECT_EQ(book.AngleManager().SeamCount(), 1);
}

}  // namespace

namespace {

// An equal-diameter tee: the generators of the branch that touch the main
// part join the branch's ring; without "IncludeCriticalsAngles" none.
TEST(IntersectionBook, CriticalAnglesOfAnEqualTeeJoinTheRing) {
  IntegerSettingScope radials("RADIALS", 7);
  for (const bool include : {true, false}) {
    auto* setting = dynamic_cast<TklBooleanGlobalVariable*>(
        TklGlobalVariableManager::Current()->FindByName("IncludeCriticalsAngles"));
    ASSERT_NE(setting, nullptr);
    setting->SetValue(include);
    CritereonSetTyp design;
    const int a = AddStraight(design, P(0, 0, 0), P(400, 0, 0), 100);
    const int b = AddStraight(design, P(200, -300, 0), P(200, 0, 0), 100);
    ASSERT_FALSE(design.LinkEndToPart(b, 1, a, -1.0));
    CritereonTyp& branch = *design.GetCriterion(b);
    branch.SetAngleStep(kBookTestTwoPi);
    TklBISBook book(branch, false);
    book.BuildAngles();
    // Counted after BuildAngles and just before the call, so the difference comes from
    // AddCriticalAngles alone.
    const int before = book.FirstAngle()->Count();
    book.AddCriticalAngles();
    setting->ResetToDefault();
    const int added = book.FirstAngle()->Count() - before;
    // The branch's generators that touch the main part run along its top
    // and bottom, x = 200 and z = +-50; the seam already lies on one of
    // them, so one generator is added.
    bool top = false;
    bool bottom = false;
    TklANGAngle* first = book.FirstAngle();
    for (TklANGAngle* g = first; g != nullptr; g = static_cast<TklANGAngle*>(g->NextUnless(first))) {
      // The distance along the branch does not matter: its axis runs along Y, so X and Z stay the
      // same over the whole length of a generator.
      const TqmPointRec p = g->SurfacePoint(100);
      if (std::fabs(p.X - 200) > 1e-9) continue;
      top = top || std::fabs(p.Z - 50) < 1e-9;
      bottom = bottom || std::fabs(p.Z + 50) < 1e-9;
    }
    EXPECT_EQ(added, include ? 1 : 0);
    EXPECT_TRUE(top || bottom);
    // Both lines are covered only when the critical generators join the ring; without them just
    // one is, by the seam.
    EXPECT_EQ(top && bottom, include);
  }
}

}  // namespace
