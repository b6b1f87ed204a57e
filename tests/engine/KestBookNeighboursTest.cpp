/*
 * Covers how a book turns a part's caps and neighbours into pages, and how the items on those
 * pages get their ends. The first tests run a whole book over a small design and walk the ring of
 * generators, reading the item of each page by the page's index. The later ones build a ring of
 * two generators by hand and call a single step, so its effect can be checked against known
 * numbers.
 */
#include "CriterionFixture.h"
#include "SettingScope.h"
#include "engine/KestBookItem.h"
#include "engine/KestIntersectionBook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Goes once round the closed ring: NextUnless gives null when the next generator would be the
// first again, which ends the loop. A generator with no item on the page counts as not active
// there.
int ActiveItemsOnPage(const TklBISBook& book, int page) {
  int active = 0;
  TklANGAngle* first = book.FirstAngle();
  for (TklANGAngle* g = first; g != nullptr; g = static_cast<TklANGAngle*>(g->NextUnless(first))) {
    const TklITMData* item = g->Item(page);
    if (item != nullptr && item->Active()) ++active;
  }
  return active;
}

TEST(BookNeighbours, PartWithoutNeighboursGetsTheTwoCapPages) {
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(400, 0, 0), 200);
  TklBISBook book(*design.GetCriterion(a), false);
  // The base book has no sorter, so the run ends unfinished after its steps.
  EXPECT_TRUE(book.Run());
  EXPECT_EQ(book.AngleCount(), book.FirstAngle()->Count());
  ASSERT_EQ(book.PageCount(), 2);
  EXPECT_EQ(book.Page(0)->Side(), kPageStartSide);
  EXPECT_EQ(book.Page(1)->Side(), kPageFinishSide);
  TklANGAngle* first = book.FirstAngle();
  for (TklANGAngle* g = first; g != nullptr; g = static_cast<TklANGAngle*>(g->NextUnless(first))) {
    ASSERT_EQ(g->ItemCount(), 2);
    // 1e36 stands for infinity: the start cap removes all before 0 and the finish cap all beyond
    // the part's length of 400.
    EXPECT_EQ(g->Item(0)->Parameter(0), -1e36);
    EXPECT_EQ(g->Item(0)->Parameter(1), 0.0);
    EXPECT_EQ(g->Item(1)->Parameter(0), 400.0);
    EXPECT_EQ(g->Item(1)->Parameter(1), 1e36);
    EXPECT_TRUE(g->Item(0)->Active() && g->Item(1)->Active());
  }
}

TEST(BookNeighbours, UnlinkedPartIsIntersectedOnlyWithNonRelatives) {
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(400, 0, 0), 200);
  const int b = AddStraight(design, P(200, -300, 0), P(200, 300, 0), 100);
  const int far = AddStraight(design, P(0, 5000, 0), P(400, 5000, 0), 100);
  for (const bool nonRelatives : {false, true}) {
    BooleanSettingScope scope("NON-RELATIVES", nonRelatives);
    TklBISBook book(*design.GetCriterion(a), false);
    book.Run();
    // The two parts cross without being linked, so the setting alone decides. The part 5000 away
    // and the part itself are skipped under both values.
    EXPECT_EQ(book.SkipUnlinkedPart(a, b), !nonRelatives);
    EXPECT_TRUE(book.SkipUnlinkedPart(a, far));
    EXPECT_TRUE(book.SkipUnlinkedPart(a, a));
    ASSERT_EQ(book.PageCount(), nonRelatives ? 3 : 2) << nonRelatives;
    if (!nonRelatives) continue;
    // The crossing cylinder's page comes first, an ordinary neighbour's.
    EXPECT_EQ(book.Page(0)->Part(), design.GetCriterion(b));
    EXPECT_EQ(book.Page(0)->Side(), kPageNeighbourSide);
    EXPECT_GT(ActiveItemsOnPage(book, 0), 0);
    // The crossing cylinder has radius 50 and this part radius 100, so only generators with z
    // between about -50 and 50 meet it.
    EXPECT_LT(ActiveItemsOnPage(book, 0), book.AngleCount());
    // Both caps stay: the neighbour joins neither end.
    EXPECT_TRUE(book.CapAtStart() && book.CapAtFinish());
  }
}

TEST(BookNeighbours, BranchEndingOnAMainPartLosesItsFinishCap) {
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(400, 0, 0), 200);
  // The branch ends on y = 0, inside the main part, and is shifted by 20 in z so that its
  // generators meet the wall at differing heights.
  const int b = AddStraight(design, P(200, -300, 20), P(200, 0, 20), 100);
  ASSERT_FALSE(design.LinkEndToPart(b, 1, a, -1.0));
  TklBISBook book(*design.GetCriterion(b), false);
  book.Run();
  EXPECT_TRUE(book.CapAtStart());
  // The main part's wall closes the linked end, so its page takes the finish side in place of a
  // cap and the page count stays at two.
  EXPECT_FALSE(book.CapAtFinish());
  ASSERT_EQ(book.PageCount(), 2);
  EXPECT_EQ(book.Page(0)->Part(), design.GetCriterion(a));
  EXPECT_EQ(book.Page(0)->Side(), kPageFinishSide);
  EXPECT_EQ(book.Page(1)->Part(), nullptr);
  EXPECT_EQ(book.Page(1)->Side(), kPageStartSide);
  // The main part's wall cuts every generator of the branch and runs past
  // its finish: each item starts where the generator meets the main part's
  // surface, y^2 + z^2 = 100^2, and is open beyond.
  TklANGAngle* first = book.FirstAngle();
  for (TklANGAngle* g = first; g != nullptr; g = static_cast<TklANGAngle*>(g->NextUnless(first))) {
    const TklITMData* item = g->Item(0);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->Active());
    EXPECT_EQ(item->Code(1), kItemEndOpen);
    EXPECT_TRUE(g->EndFlag(1));
    const TqmPointRec p = g->SurfacePoint(item->Parameter(0));
    EXPECT_NEAR(std::hypot(p.Y, p.Z), 100.0, 1e-6);
    // The branch's z runs from 20 - 50 = -30 to 20 + 50 = 70, within the main radius of 100, so
    // each generator's line crosses the wall at a negative and a positive y. The item must start
    // at the first crossing, on the side the branch comes from: at z = 70 that is y = -71.4.
    EXPECT_LT(p.Y, 0.0);
  }
}

// A ring of two generators on one face with the given pages.
struct HandRing {
  // Declared before the book, so it is destroyed after it: the book is built on one of the
  // design's parts.
  CritereonSetTyp design;
  std::unique_ptr<TklBISBook> book;
  TklANGAngle* g = nullptr;
  TklANGAngle* h = nullptr;

  // Adds one page for each side given, in order, so page i has sides[i]. The book is not run, so
  // the ring holds just the two generators and the items a test puts on them.
  explicit HandRing(const std::vector<std::uint8_t>& sides) {
    const int a = AddStraight(design, P(0, 0, 0), P(400, 0, 0), 200);
    book = std::make_unique<TklBISBook>(*design.GetCriterion(a), false);
    g = book->AddAngle(0, kGeneratorRadial, 1.0);
    h = book->AddAngle(0, kGeneratorRadial, 2.0);
    for (const std::uint8_t side : sides) book->AddPageFor(0)->SetSide(side);
  }
  // Callers keep the pointer only for items they check afterwards; the step under test reaches the
  // others through their generator.
  TklITMData* Item(TklANGAngle* angle, int page, double p0, double p1, std::uint8_t c0, std::uint8_t c1,
                   bool active = true) {
    auto* item = new TklITMData(angle, page);
    item->SetParameter(0, p0);
    item->SetParameter(1, p1);
    item->SetCode(0, c0);
    item->SetCode(1, c1);
    item->SetActive(active);
    return item;
  }
};

TEST(BookNeighbours, OpenEndsReachInfinityFromTheOutermostItem) {
  HandRing ring({kPageNeighbourSide, kPageNeighbourSide, kPageNeighbourSide});
  TklITMData* near = ring.Item(ring.g, 0, 100, 500, kItemEndReal, kItemEndOpen);
  // Both items end open at 500, but only this one, which starts farther along at 200 instead of
  // 100, is stretched to infinity.
  TklITMData* outer = ring.Item(ring.g, 1, 200, 500, kItemEndReal, kItemEndOpen);
  TklITMData* ahead = ring.Item(ring.g, 2, -30, 50, kItemEndOpen, kItemEndReal);
  ring.book->OpenEndsToInfinity();
  EXPECT_EQ(near->Parameter(1), 500.0);
  EXPECT_EQ(outer->Parameter(1), 1e36);
  // At the lower end infinity is negative: the open end at -30 moves to -1e36, while the real end
  // at 50 stays.
  EXPECT_EQ(ahead->Parameter(0), -1e36);
  EXPECT_EQ(ahead->Parameter(1), 50.0);
}

TEST(BookNeighbours, HiddenEndsAreTrimmedToTheNextRealEnd) {
  HandRing ring({kPageNeighbourSide, kPageNeighbourSide, kPageNeighbourSide});
  // The real ends above are 60 and 80, and the hidden end at 100 is drawn back to the nearer to
  // the start, 60. It stops 1e-9 short of it, just inside the other item.
  TklITMData* hidden = ring.Item(ring.g, 0, 0, 100, kItemEndReal, kItemEndHidden);
  ring.Item(ring.g, 1, 10, 60, kItemEndReal, kItemEndReal);
  ring.Item(ring.g, 2, 20, 80, kItemEndReal, kItemEndReal);
  // The mirrored case: a hidden start at 0 moves up to 1e-9 past the other item's start at 30,
  // again just inside it.
  TklITMData* lower = ring.Item(ring.h, 0, 0, 100, kItemEndHidden, kItemEndReal);
  ring.Item(ring.h, 1, 30, 90, kItemEndReal, kItemEndReal);
  ring.book->TrimHiddenEnds();
  EXPECT_EQ(hidden->Parameter(0), 0.0);
  EXPECT_DOUBLE_EQ(hidden->Parameter(1), 60 - 1e-9);
  EXPECT_DOUBLE_EQ(lower->Parameter(0), 30 + 1e-9);
  EXPECT_EQ(lower->Parameter(1), 100.0);
}

TEST(BookNeighbours, DiscardedItemNestedInAnotherIsRepaired) {
  HandRing ring({kPageNeighbourSide, kPageNeighbourSide});
  // Its range of 10 to 20 lies within the 0 to 50 of the other item on g, and h has an active item
  // on the same page. The repair makes it active again, with both ends hidden instead of
  // discarded.
  TklITMData* discarded = ring.Item(ring.g, 0, 10, 20, kItemEndDiscarded, kItemEndDiscarded, false);
  ring.Item(ring.h, 0, 10, 20, kItemEndReal, kItemEndReal);
  ring.Item(ring.g, 1, 0, 50, kItemEndReal, kItemEndReal);
  // Its range of 60 to 70 lies outside the 10 to 20 of the other item on h, so it stays inactive.
  TklITMData* apart = ring.Item(ring.h, 1, 60, 70, kItemEndDiscarded, kItemEndDiscarded, false);
  ring.book->RepairDiscardedItems();
  EXPECT_TRUE(discarded->Active());
  EXPECT_EQ(discarded->Codes(), kItemEndHidden | (kItemEndHidden << 8));
  // Its neighbour's item on that page is not active, and nothing nests.
  EXPECT_FALSE(apart->Active());
}

}  // namespace
