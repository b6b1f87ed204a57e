/*
 * Checks how the cuts along each generator are sorted into packs of points: the plate outline, the
 * lines on the generators and the face strips. Some tests run a whole book on a small design and
 * walk the packs it made; others feed the marking of interval ends and the root search by hand.
 * Run returns false on success. The helpers collect raw pointers into the book's result, so these
 * are used only while that book lives.
 */
#include "CriterionFixture.h"
#include "SettingScope.h"
#include "engine/KestBookItem.h"
#include "engine/KestBookKinds.h"
#include "engine/KestConstants.h"
#include "engine/KestGeneratorAngle.h"
#include "engine/KestIntersectSorter.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelGlobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

std::vector<TklPCKPack*> SorterPacks(TklBISBook& book) {
  std::vector<TklPCKPack*> packs;
  for (TklPCKPack* p = book.AngleManager().Packs().FirstPack(); p != nullptr; p = p->NextPack()) packs.push_back(p);
  return packs;
}

std::vector<TklPCTPoint*> SorterPoints(TklPCKPack& pack) {
  std::vector<TklPCTPoint*> points;
  for (TklPCTPoint* p = pack.FirstPoint(); p != nullptr; p = p->NextIn(pack)) points.push_back(p);
  return points;
}

// The generators form a closed ring, so a plain walk would not end; NextUnless gives null on
// coming back to the first one. An empty ring counts 0.
int SorterRingCount(const TklBISBook& book, std::uint8_t kind) {
  int n = 0;
  TklANGAngle* first = book.FirstAngle();
  for (TklANGAngle* g = first; g != nullptr; g = static_cast<TklANGAngle*>(g->NextUnless(first))) n += g->Kind() == kind;
  return n;
}

TEST(IntersectSorter, PlainCylinderGivesOnePlateAndOneLinePerGenerator) {
  for (const bool triple : {true, false}) {
    BooleanSettingScope scope("TRIPLE-POINTS", triple);
    CritereonSetTyp design;
    const int a = AddStraight(design, P(0, 0, 0), P(400, 0, 0), 200);
    TklBISWireBook book(*design.GetCriterion(a), false);
    ASSERT_FALSE(book.Run());
    const std::vector<TklPCKPack*> packs = SorterPacks(book);
    ASSERT_FALSE(packs.empty());
    EXPECT_EQ(packs[0]->Kind(), static_cast<std::uint8_t>(LineKind::Plate));
    const int n = book.AngleCount();
    // Forward along the start cap over every generator, then back along the
    // finish cap, closing on the first point.
    const std::vector<TklPCTPoint*> outline = SorterPoints(*packs[0]);
    // Each cap gives n points, and one more closes the outline. With n = 4, indices 0 to 3 run
    // along the start and 4 to 7 back along the finish, so generator k has its finish point at 2n
    // - 1 - k: 7 for k = 0 and 4 for k = 3.
    ASSERT_EQ(static_cast<int>(outline.size()), 2 * n + 1);
    TklANGAngle* g = book.FirstAngle();
    for (int k = 0; k < n; ++k, g = g->NextAngle()) {
      EXPECT_EQ(outline[static_cast<std::size_t>(k)]->Angle(), g) << k;
      EXPECT_EQ(outline[static_cast<std::size_t>(k)]->Parameter(), 0.0) << k;
      EXPECT_EQ(outline[static_cast<std::size_t>(2 * n - 1 - k)]->Angle(), g) << k;
      EXPECT_EQ(outline[static_cast<std::size_t>(2 * n - 1 - k)]->Parameter(), 400.0) << k;
    }
    EXPECT_TRUE(outline.back()->SameItemEnd(*outline.front()));
    std::map<std::uint8_t, int> kinds;
    for (std::size_t p = 1; p < packs.size(); ++p) {
      ++kinds[packs[p]->Kind()];
      const std::vector<TklPCTPoint*> line = SorterPoints(*packs[p]);
      ASSERT_EQ(line.size(), 2u);
      EXPECT_EQ(line[0]->Parameter(), 0.0);
      EXPECT_EQ(line[1]->Parameter(), 400.0);
      EXPECT_EQ(line[0]->Angle(), line[1]->Angle());
    }
    EXPECT_EQ(kinds[static_cast<std::uint8_t>(LineKind::SeamLine)], 2);
    EXPECT_EQ(kinds[static_cast<std::uint8_t>(LineKind::RadlLine)], SorterRingCount(book, kGeneratorRadial));
    EXPECT_EQ(kinds[static_cast<std::uint8_t>(LineKind::NetLine)], SorterRingCount(book, kGeneratorNew));
    // The seam has two generators, one for each edge of the sheet. That makes one plate, two seam
    // lines and one line for each of the other n - 2 generators.
    EXPECT_EQ(packs.size(), 3 + static_cast<std::size_t>(n - 2));
  }
}

TEST(IntersectSorter, IdenticalIntervalsKeepMarksOnlyOnTheEarlierPage) {
  TklANGAngleManager manager;
  TklANGAngle g(&manager, 0, 0.0);
  struct Case {
    double a0, b0, a1, b1;
    std::array<int, 4> marks;  // item 0 end 0, end 1, item 1 end 0, end 1
  };
  // Marks belong on the ends of the union. 0 to 10 with 5 to 20 gives 0 to 20, so item 0 keeps its
  // end 0 and item 1 its end 1, while 10 and 5 lie inside the other interval. In the last case the
  // intervals are apart, and only the ends at 10 and 20 are marked.
  const Case cases[] = {
      {0, 10, 0, 10, {1, 1, 0, 0}},      // identical
      {0, 10, 2, 8, {1, 1, 0, 0}},       // contained
      {0, 10, 5, 20, {1, 0, 0, 1}},      // overlapping
      {-2e36, 10, 20, 2e36, {0, 1, 1, 0}},  // open ends
  };
  for (const Case& c : cases) {
    auto* i0 = new TklITMData(&g, 0);
    auto* i1 = new TklITMData(&g, 1);
    i0->SetParameter(0, c.a0), i0->SetParameter(1, c.b0);
    i1->SetParameter(0, c.a1), i1->SetParameter(1, c.b1);
    TklCaptureType::MarkGenerator(g);
    EXPECT_EQ((std::array<int, 4>{i0->Code(0), i0->Code(1), i1->Code(0), i1->Code(1)}), c.marks) << c.a1;
    // Marking runs again on the same items, so it must also clear what the first pass left on an
    // item that is now inactive.
    i1->SetActive(false);
    TklCaptureType::MarkGenerator(g);
    EXPECT_EQ(i1->Code(0) + i1->Code(1), 0);
    g.ClearItems();
  }
}

TEST(IntersectSorter, BisectionFindsSignChangesOnly) {
  double x = 0;
  // The callback hands the value back through v and returns whether it could be computed; the
  // comma expression does both.
  TklBinarySearch cube(0, 2, [](double at, double& v) { return v = at * at * at - 1, true; });
  ASSERT_TRUE(cube.Search(x));
  EXPECT_NEAR(x, 1.0, 1e-9);
  // The function is 3 at 2 and 8 at 3, the same sign at both ends, so no root is reported.
  TklBinarySearch same(2, 3, [](double at, double& v) { return v = at * at - 1, true; });
  EXPECT_FALSE(same.Search(x));
  int calls = 0;
  // The value at the start is about 1e-11, small enough to count as zero, so the start itself is
  // the answer after a single call.
  TklBinarySearch atEnd(1 + 1e-11, 5, [&](double at, double& v) { return ++calls, v = at - 1, true; });
  ASSERT_TRUE(atEnd.Search(x));
  EXPECT_EQ(x, 1 + 1e-11);
  EXPECT_EQ(calls, 1);
  TklBinarySearch failing(0, 1, [](double, double&) { return false; });
  EXPECT_FALSE(failing.Search(x));
  // A discontinuous sign change is no root: the limit ends the search.
  TklBinarySearch jump(0, 1, [](double at, double& v) { return v = at < 0.3 ? -1 : 1, true; });
  EXPECT_FALSE(jump.Search(x));
  // Halving closes in on 0.3, but the value there is still -1 or 1, so it is the cap of 100 rounds
  // that stops the search.
  EXPECT_EQ(jump.Iterations(), 100);
}

TEST(IntersectSorter, FaceBookTracesOneFacePackPerStrip) {
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(400, 0, 0), 200);
  TklBISFaceBook book(*design.GetCriterion(a), false);
  ASSERT_FALSE(book.Run());
  int faces = 0;
  for (TklPCKPack* pack : SorterPacks(book)) {
    if (pack->Kind() != static_cast<std::uint8_t>(LineKind::Face)) continue;
    const std::vector<TklPCTPoint*> strip = SorterPoints(*pack);
    ASSERT_GE(strip.size(), 4u);
    EXPECT_EQ(strip[0]->Angle()->NextAngle(), strip[1]->Angle());
    EXPECT_EQ(strip[0]->Parameter(), 0.0);
    EXPECT_EQ(strip[2]->Parameter(), 400.0);
    ++faces;
  }
  // In a closed ring n generators leave n gaps, but the one across the seam gets no strip.
  EXPECT_EQ(faces, book.AngleCount() - 1);
}

}  // namespace

namespace {

// A part whose finish joins two branches, one of them leaning out of the
// plane: each branch cuts it on its mitre plane through the joint, normal
// to the sum of the axis directions, and the two cuts meet where
// the line common to both planes pierces the part's surface. There the
// sorter inserts a crossing generator with one point of each cut, both
// at that triple point; without "TRIPLE-POINTS" there is none.
TEST(IntersectSorter, CrossingCutsMeetAtTheTriplePoint) {
  constexpr double kRadius = 50, kLength = 300;
  const TqmVectorRec along{1, 0, 0, 0};
  const TqmVectorRec toB = TqmVectorRec{300 * std::cos(0.7), 300 * std::sin(0.7), 90, 0}.Normalized();
  const TqmVectorRec toC = TqmVectorRec{300 * std::cos(-1.1), 300 * std::sin(-1.1), 0, 0}.Normalized();
  const TqmPointRec joint = P(kLength, 0, 0);
  // The triple points: joint + s d on the cylinder y^2 + z^2 = R^2.
  TqmVectorRec d;
  // The two sums are the normals of the mitre planes, so their cross product points along the line
  // both planes share.
  along.Plus(toB).Cross(along.Plus(toC), d);
  // The joint lies on the X axis, so joint + s d is s * hypot(d.Y, d.Z) away from that axis;
  // setting this equal to the radius gives s. For that reason d need not be a unit vector.
  const double s = kRadius / std::hypot(d.Y, d.Z);
  const TqmPointRec triple[2] = {joint.Plus(d.Scaled(s)), joint.Plus(d.Scaled(-s))};
  for (const bool on : {true, false}) {
    BooleanSettingScope scope("TRIPLE-POINTS", on);
    CritereonSetTyp design;
    const int a = AddStraight(design, P(0, 0, 0), joint, 2 * kRadius);
    const int b = AddStraight(design, joint, joint.Plus(toB.Scaled(300)), 2 * kRadius);
    const int c = AddStraight(design, joint, joint.Plus(toC.Scaled(300)), 2 * kRadius);
    ASSERT_FALSE(design.LinkPartEnds(a, true, b, false));
    ASSERT_FALSE(design.LinkPartEnds(a, true, c, false));
    TklBISWireBook book(*design.GetCriterion(a), false);
    ASSERT_FALSE(book.Run());
    std::vector<TklPCTPoint*> crossing;
    for (TklPCKPack* pack : SorterPacks(book))
      for (TklPCTPoint* p : SorterPoints(*pack))
        if (p->Angle()->Kind() == kGeneratorCrossing) crossing.push_back(p);
    if (!on) {
      EXPECT_TRUE(crossing.empty());
      continue;
    }
    // Two triple points with one point of each cut make four. The loop below relies on the two
    // points of one crossing generator following each other in the walk.
    ASSERT_EQ(crossing.size(), 4u);
    for (std::size_t k = 0; k < 4; k += 2) {
      TklPCTPoint* first = crossing[k];
      TklPCTPoint* second = crossing[k + 1];
      EXPECT_EQ(first->Angle(), second->Angle());
      EXPECT_NE(first->PagePart(), second->PagePart());
      const TqmPointRec& at = first->Position();
      // The order in which the outline meets the two triple points is left open, so each pair is
      // compared with the nearer one.
      const bool nearFirst = at.DistanceTo(triple[0]) < at.DistanceTo(triple[1]);
      EXPECT_NEAR(at.DistanceTo(nearFirst ? triple[0] : triple[1]), 0, 1e-6);
      EXPECT_NEAR(second->Position().DistanceTo(at), 0, 1e-6);
    }
    // Rules out that both pairs sit at the same triple point: the true ones lie on opposite sides
    // of the axis, at least 2 * 50 = 100 apart.
    EXPECT_GT(crossing[0]->Position().DistanceTo(crossing[2]->Position()), kRadius);
  }
}

}  // namespace
