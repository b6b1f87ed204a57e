#include "CriterionFixture.h"
#include "drawing/KelCADStream.h"
#include "engine/KestBookItem.h"
#include "engine/KestBookKinds.h"
#include "engine/KestBookPack.h"
#include "engine/KestConstants.h"
#include "engine/KestGeneratorAngle.h"
#include "engine/KestUnpack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <span>
#include <utility>
#include <vector>

namespace {

constexpr double kPointTestPi = 3.14159265358979323846;

void ExpectVector(const TqmVectorRec& actual, const TqmVectorRec& expected, double tolerance = 1e-9) {
  EXPECT_NEAR(actual.X, expected.X, tolerance);
  EXPECT_NEAR(actual.Y, expected.Y, tolerance);
  EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}

TqmVectorRec PointTestUnit(double x, double y, double z) { return TqmVectorRec{x, y, z, 0}.Normalized(); }

std::vector<TklPCTPoint*> PointsOf(TklPCKPack& pack) {
  std::vector<TklPCTPoint*> points;
  for (TklPCTPoint* p = pack.FirstPoint(); p != nullptr; p = p->NextIn(pack)) points.push_back(p);
  return points;
}

// Three items on one generator, on pages 0, 1 and 2, each removing
// [10, 80]: their end-1 points stand at one place.
struct LinkScene {
  std::unique_ptr<CritereonTyp> part = Straight(P(0, 0, 0), P(400, 0, 0), 100);
  TklANGAngleManager ring{part.get()};
  TklPCKPackManager packs{part.get()};
  TklANGAngle* g = nullptr;
  std::vector<TklITMData*> items;
  TklPCKPack* pack = packs.AddPack(0);

  // A point of the pack for the end of item i.
  TklPCTPoint* Add(std::size_t i, int end) { return new TklPCTWirePoint(*pack, 4, items[i], end); }

  LinkScene() {
    g = new TklANGAngle(&ring, 0, 0.4);
    ring.SetFirstAngle(g);
    for (int page = 0; page < 3; ++page) {
      items.push_back(new TklITMData(g, page));
      items.back()->SetParameter(0, 10);
      items.back()->SetParameter(1, 80);
    }
  }
};

TEST(BookPoint, CoincidentPointsOfOtherPagesAreLinkedBothWays) {
  LinkScene scene;
  TklPCKPack* pack = scene.pack;
  TklPCTPoint* a = scene.Add(0, 1);
  TklPCTPoint* b = scene.Add(1, 1);
  TklPCTPoint* far = scene.Add(0, 0);
  TklPCTPoint* sameAsA = scene.Add(0, 1);
  TklPCTPoint* c = scene.Add(2, 1);
  scene.packs.LinkAllCoincidentPoints();

  EXPECT_TRUE(a->IsLinkedTo(*b));
  EXPECT_TRUE(b->IsLinkedTo(*a));
  EXPECT_TRUE(a->IsLinkedTo(*c));
  EXPECT_TRUE(c->IsLinkedTo(*b));
  // Same place, same page: never linked; and once a holds a point of page
  // 0 through b, b takes no second one.
  EXPECT_FALSE(a->IsLinkedTo(*sameAsA));
  EXPECT_FALSE(b->IsLinkedTo(*sameAsA));
  EXPECT_FALSE(far->IsLinkedTo(*a));
  EXPECT_EQ(a->LinkCount(), 2);
  EXPECT_EQ(b->LinkCount(), 2);
  EXPECT_EQ(far->Container(), nullptr);
  EXPECT_EQ(pack->ContainerOf(*a), a->Container());
  EXPECT_EQ(pack->ContainerCount(), 4);
  EXPECT_EQ(a->LinkedContainer(0)->Point(), b);

  // A freed point leaves the links of its partners with its container.
  delete b;
  EXPECT_EQ(a->LinkCount(), 1);
  EXPECT_EQ(c->LinkCount(), 1);
  EXPECT_EQ(pack->ContainerCount(), 3);
  a->ClearLinks();
  EXPECT_EQ(a->LinkCount(), 0);
  EXPECT_TRUE(a->CanLinkTo(*c));
  EXPECT_FALSE(a->CanLinkTo(*a));
}

TEST(BookPoint, NeighboursInTheRingLinkWhereTheyCoincide) {
  LinkScene scene;
  TklPCKPack* pack = scene.pack;
  TklPCTPoint* a = scene.Add(0, 1);
  TklPCTPoint* b = scene.Add(1, 1);
  TklPCTPoint* far = scene.Add(2, 0);
  b->LinkNeighbours();
  EXPECT_TRUE(a->IsLinkedTo(*b));
  EXPECT_TRUE(b->IsLinkedTo(*a));
  EXPECT_EQ(far->LinkCount(), 0);
  EXPECT_EQ(a->StepIn(*pack, 1), b);
  EXPECT_EQ(a->StepIn(*pack, 0), far);
  EXPECT_EQ(b->StepIn(*pack, 0), nullptr);
  EXPECT_EQ(far->StepIn(*pack, 1), nullptr);
}

// Where many points share one place, the search stays within their cells:
// every pair on different pages is linked, none on one page.
TEST(BookPoint, LinkingManyPointsAtOnePlace) {
  LinkScene scene;
  for (std::size_t k = 0; k < 20; ++k) scene.Add(k % 2, 1);
  scene.pack->LinkCoincidentPoints();
  const std::vector<TklPCTPoint*> points = PointsOf(*scene.pack);
  // Each point takes one partner of the other page, the first it meets
  // while it holds none.
  for (TklPCTPoint* p : points) EXPECT_EQ(p->LinkCount(), 1);
  EXPECT_TRUE(points[0]->IsLinkedTo(*points[1]));
  EXPECT_FALSE(points[0]->IsLinkedTo(*points[2]));
  EXPECT_TRUE(points[3]->IsLinkedTo(*points[0]));
  EXPECT_FALSE(points[0]->IsLinkedTo(*points[3]));
}

// For each point in ring order, the ring indexes of the points it links to,
// in the order linked.
std::vector<std::vector<int>> LinksOf(TklPCKPack& pack) {
  const std::vector<TklPCTPoint*> points = PointsOf(pack);
  std::vector<std::vector<int>> links;
  for (TklPCTPoint* p : points) {
    links.emplace_back();
    for (int i = 0; i < p->LinkCount(); ++i) {
      const TklPCTPoint* linked = p->LinkedContainer(i)->Point();
      links.back().push_back(static_cast<int>(std::find(points.begin(), points.end(), linked) - points.begin()));
    }
  }
  return links;
}

// Generators on `ring` at the given angles, each with an item on each of
// `pages` pages whose parameter 1 is 80 plus the generator's shift; the
// items of each generator, page by page.
std::vector<std::vector<TklITMData*>> RingOfItems(TklANGAngleManager& ring,
                                                  std::span<const std::pair<double, double>> generators, int pages) {
  std::vector<std::vector<TklITMData*>> items;
  TklANGAngle* previous = nullptr;
  for (const auto& [angle, shift] : generators) {
    auto* g = new TklANGAngle(&ring, 0, angle);
    if (previous == nullptr)
      ring.SetFirstAngle(g);
    else
      previous->InsertAfter(g);
    previous = g;
    items.emplace_back();
    for (int page = 0; page < pages; ++page) {
      items.back().push_back(new TklITMData(g, page));
      items.back().back()->SetParameter(1, 80 + shift);
    }
  }
  return items;
}

// A repeatable sequence of picks below n, from a seed.
class Picks {
 public:
  explicit Picks(std::uint32_t seed) : state_(seed) {}
  std::uint32_t Next(std::uint32_t n) {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) % n;
  }

 private:
  std::uint32_t state_;
};

// Points at exact places; at places closer than the tolerance that chain
// (each near the next, not the one after); at places a hair apart, all
// within the tolerance of each other; on both sides of a step of a
// micrometre, within the tolerance of each other; and far off; on four
// pages, some linked beforehand to a ring neighbour: linking by places gives
// every point exactly the links, in the same order, that trying every pair
// gives.
TEST(BookPoint, LinkingByPlacesLinksAsEveryPairWould) {
  auto part = Straight(P(0, 0, 0), P(400, 0, 0), 100);
  TklANGAngleManager ring(part.get());
  const std::pair<double, double> generators[] = {
      {0.4, 0},          {0.4, 4e-10},      {0.4, 8e-10},      {0.4, 1.2e-9},     {0.4, 3e-9},
      {0.4, -70},        {2.0, 0},          {2.0, 3e-13},      {2.0, 6e-13},      {2.0, 5e-10},
      {0.4, 1e-6 - 6e-10}, {0.4, 1e-6 - 2e-10}, {0.4, 1e-6 + 2e-10}, {0.4, 1e-6 + 7e-10}, {2.0, 2e-6 - 3e-10},
      {2.0, 2e-6 + 3e-10}, {2.0, 2e-6 + 1.1e-9}};
  const std::vector<std::vector<TklITMData*>> items = RingOfItems(ring, generators, 4);
  TklPCKPackManager packs(part.get());
  TklPCKPack* byPlaces = packs.AddPack(0);
  TklPCKPack* byPairs = packs.AddPack(0);
  Picks picks(12345);
  for (int k = 0; k < 400; ++k) {
    TklITMData* item = items[picks.Next(static_cast<std::uint32_t>(items.size()))][picks.Next(4)];
    for (TklPCKPack* pack : {byPlaces, byPairs}) new TklPCTWirePoint(*pack, 4, item, 1);
  }
  for (TklPCKPack* pack : {byPlaces, byPairs}) {
    const std::vector<TklPCTPoint*> points = PointsOf(*pack);
    for (std::size_t i = 0; i < points.size(); i += 7) points[i]->LinkNeighbours();
  }
  byPlaces->LinkCoincidentPoints();
  byPairs->LinkCoincidentPointsPairwise();
  const std::vector<std::vector<int>> links = LinksOf(*byPlaces);
  EXPECT_EQ(links, LinksOf(*byPairs));
  int linked = 0;
  for (const auto& l : links) linked += static_cast<int>(l.size());
  EXPECT_GT(linked, 400);
}

// Packs of some dozens of points try only the pairs that lie close along x
// (in the same or neighbouring grid cells). At each size from where that
// starts to where the places take over, with points at one place on three
// pages, a hair apart, in chains within the tolerance, on both sides of a
// step of a micrometre within the tolerance of each other, and at places
// that are not numbers or infinite: each point takes exactly the links, in
// the same order, that trying every pair gives.
TEST(BookPoint, LinkingByNearPairsLinksAsEveryPairWould) {
  auto part = Straight(P(0, 0, 0), P(400, 0, 0), 100);
  TklANGAngleManager ring(part.get());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::pair<double, double> generators[] = {{0.4, 0},    {0.4, 4e-10}, {0.4, 8e-10}, {0.4, 1.2e-9},
                                                  {0.4, 3e-9}, {2.0, 0},     {2.0, 6e-13}, {2.0, 5e-10},
                                                  {0.4, 1e-6 - 3e-10}, {0.4, 1e-6 + 3e-10},
                                                  {0.4, nan},  {2.0, inf},   {0.4, -inf}};
  const std::vector<std::vector<TklITMData*>> items = RingOfItems(ring, generators, 3);
  Picks picks(2718);
  for (const int count : {16, 17, 40, 95, 96}) {
    TklPCKPackManager packs(part.get());
    TklPCKPack* byNearPairs = packs.AddPack(0);
    TklPCKPack* byPairs = packs.AddPack(0);
    for (int k = 0; k < count; ++k) {
      TklITMData* item = items[picks.Next(static_cast<std::uint32_t>(items.size()))][picks.Next(3)];
      for (TklPCKPack* pack : {byNearPairs, byPairs}) new TklPCTWirePoint(*pack, 4, item, 1);
    }
    for (TklPCKPack* pack : {byNearPairs, byPairs}) {
      const std::vector<TklPCTPoint*> points = PointsOf(*pack);
      for (std::size_t i = 0; i < points.size(); i += 5) points[i]->LinkNeighbours();
    }
    byNearPairs->LinkCoincidentPoints();
    byPairs->LinkCoincidentPointsPairwise();
    const std::vector<std::vector<int>> links = LinksOf(*byNearPairs);
    EXPECT_EQ(links, LinksOf(*byPairs)) << count << " points";
    int linked = 0;
    for (const auto& l : links) linked += static_cast<int>(l.size());
    EXPECT_GT(linked, count / 2) << count << " points";
  }
}

// A 90 degree elbow of diameter 100: part a along x to (L, 0, 0), part b
// from there along y.
struct ElbowScene {
  static constexpr double kLength = 300;
  CritereonSetTyp design;
  int a = AddStraight(design, P(0, 0, 0), P(kLength, 0, 0), 100);
  int b = AddStraight(design, P(kLength, 0, 0), P(kLength, kLength, 0), 100);
  CritereonTyp& partA = *design.GetCriterion(a);
  CritereonTyp& partB = *design.GetCriterion(b);

  ElbowScene() { EXPECT_FALSE(design.LinkPartEnds(a, true, b, false)); }
};

TEST(BookPoint, CutPointsAreDescribedOnBothPartsAndNormalsMeetAtTheMitre) {
  ElbowScene scene;
  TklBISWireBook book(scene.partA, false);
  ASSERT_FALSE(book.Run());
  int cuts = 0, caps = 0;
  for (TklPCKPack* pack = book.AngleManager().Packs().FirstPack(); pack != nullptr; pack = pack->NextPack()) {
    if (pack->Kind() != static_cast<std::uint8_t>(LineKind::Plate)) continue;
    for (TklPCTPoint* p : PointsOf(*pack)) {
      const TqmPointRec s = p->Position();
      TklPointDescription own;
      p->Describe(0, own);
      EXPECT_EQ(own.Part, &scene.partA);
      EXPECT_EQ(own.Face, p->Face());
      EXPECT_EQ(own.Angle, p->AngleValue());
      EXPECT_EQ(own.Selector, p->End());
      EXPECT_EQ(own.Kind, p->Angle()->Kind());
      // Along a's axis, from end 0 forwards and from end 1 backwards.
      ExpectVector(p->GeneratorVector(0), TqmVectorRec{p->End() == 0 ? 1.0 : -1.0, 0, 0, 0});
      const TqmVectorRec radialA = PointTestUnit(0, s.Y, s.Z);
      ExpectVector(p->SurfaceNormal(0), radialA);
      EXPECT_NEAR(p->AxisPosition(), s.X / ElbowScene::kLength, 1e-9);
      if (p->PagePart() != &scene.partB) {
        ++caps;
        EXPECT_FALSE(p->HasPagePart());
        ExpectVector(p->Normal(), radialA);
        ExpectVector(p->NormalLine().Direction, radialA);
        continue;
      }
      ++cuts;
      EXPECT_EQ(p->PagePartIndex(), scene.b);
      // The neighbour's generator at the described place runs through the
      // point.
      TklPointDescription other;
      p->Describe(1, other);
      EXPECT_EQ(other.Part, &scene.partB);
      const TqmPointRec b0 = scene.partB.FillAnglePoint(other.Face, 0, other.Angle);
      const TqmPointRec b1 = scene.partB.FillAnglePoint(other.Face, ElbowScene::kLength, other.Angle);
      EXPECT_NEAR(s.X, b0.X, 1e-6);
      EXPECT_NEAR(s.Z, b0.Z, 1e-6);
      EXPECT_NEAR(b1.X, b0.X, 1e-9);
      // Both cylinders' normals at the point, summed.
      const TqmVectorRec radialB = PointTestUnit(s.X - ElbowScene::kLength, 0, s.Z);
      ExpectVector(p->SurfaceNormal(1), radialB, 1e-6);
      const TqmVectorRec sum = radialA.Plus(radialB).Normalized();
      ExpectVector(p->Normal(), sum, 1e-6);
      const TqmDirectedLineRec line = p->NormalLine();
      ExpectPoint(line.Point, s);
      ExpectVector(line.Direction, sum, 1e-6);
      ExpectVector(p->ReverseNormalLine().Direction, sum.Negated(), 1e-6);
      ExpectVector(p->AverageNormalLine().Direction, sum, 1e-6);
      std::vector<CritereonTyp*> parts;
      p->CollectParts(parts);
      EXPECT_EQ(parts, (std::vector<CritereonTyp*>{&scene.partA, &scene.partB}));
      const double mean = (s.X / ElbowScene::kLength + s.Y / ElbowScene::kLength) / 2;
      EXPECT_NEAR(p->MeanAxisPosition(), mean, 1e-9);
    }
  }
  EXPECT_GE(cuts, book.AngleCount());
  EXPECT_GE(caps, book.AngleCount());
}

TEST(BookPoint, NormalLinesHitThePartThroughItsWall) {
  ElbowScene scene;
  TklBISWireBook book(scene.partA, false);
  ASSERT_FALSE(book.Run());
  TklPCTPoint* cap = book.AngleManager().Packs().FirstPack()->FirstPoint();
  ASSERT_FALSE(cap->HasPagePart());
  // Inwards it crosses the axis and the far wall; a line across the part
  // but above it misses it.
  EXPECT_TRUE(cap->NormalLineHitsPart(cap->ReverseNormalLine()));
  const TqmDirectedLineRec above = TqmDirectedLineRec{}.Make(P(100, -500, 60), TqmVectorRec{0, 1, 0, 0});
  EXPECT_FALSE(cap->NormalLineHitsPart(above));
}

// The development frame carries each point's generator direction onto its
// developed direction and the surface normal onto z; the developed straight
// lines run along the developed directions of their ends.
TEST(BookPoint, DevelopmentFrameTurnsGeneratorsAndNormalsIntoThePattern) {
  struct Case {
    double D0, D1;
  };
  for (const Case c : {Case{100, 100}, Case{200, 100}}) {
    CritereonSetTyp design;
    const int a = AddStraight(design, P(0, 0, 0), P(100, 0, 0), c.D0);
    design.GetCriterion(a)->GetConduit().SetDiameter(1, c.D1);
    TklBISFlatBook book(*design.GetCriterion(a), false);
    ASSERT_FALSE(book.Run());
    int lines = 0;
    for (TklPCKPack* pack = book.AngleManager().Packs().FirstPack(); pack != nullptr; pack = pack->NextPack()) {
      for (TklPCTPoint* p : PointsOf(*pack)) {
        auto& flat = dynamic_cast<TklPCTFlatPoint&>(*p);
        const TqmVectorRec developed = flat.DevelopedDirection();
        EXPECT_NEAR(developed.Z, 0.0, 1e-12);
        ExpectVector(flat.DevelopVector(flat.GeneratorVector(0).Negated()), developed);
        ExpectVector(flat.DevelopVector(flat.SurfaceNormal(0)), TqmVectorRec{0, 0, 1, 0});
        if (c.D0 == c.D1) {
          ExpectPoint(flat.NormalLine().Point, flat.DrawPosition());
          ExpectVector(flat.NormalLine().Direction, TqmVectorRec{0, 0, 1, 0});
          ExpectVector(flat.ReverseNormalLine().Direction, TqmVectorRec{0, 0, -1, 0});
        }
      }
      const std::uint8_t k = pack->Kind();
      if (k != static_cast<std::uint8_t>(LineKind::RadlLine) && k != static_cast<std::uint8_t>(LineKind::SeamLine))
        continue;
      auto& start = dynamic_cast<TklPCTFlatPoint&>(*pack->FirstPoint());
      auto& finish = dynamic_cast<TklPCTFlatPoint&>(*start.NextPoint());
      ASSERT_EQ(start.End(), 1);
      ASSERT_EQ(finish.End(), 0);
      const TqmPointRec s = start.DrawPosition(), f = finish.DrawPosition();
      const TqmVectorRec along = TqmVectorRec{f.X - s.X, f.Y - s.Y, 0, 0}.Normalized();
      ExpectVector(along, start.DevelopedDirection());
      ExpectVector(along, finish.DevelopedDirection().Negated());
      ++lines;
    }
    EXPECT_GT(lines, 30);
  }
  // Without a part nothing turns.
  TklPCKPackManager none(nullptr);
  TklPCKPack* pack = none.AddPack(0);
  auto* lone = new TklPCTFlatPoint(*pack, 4, nullptr, 0);
  lone->SetRotation(kPointTestPi / 2);
  ExpectVector(lone->DevelopedDirection(), TqmVectorRec{0, 1, 0, 0});
  ExpectVector(lone->DevelopVector(TqmVectorRec{0, 0, 2, 0}), TqmVectorRec{0, 0, 1, 0});
}

// Records the point marks of the outlines.
class PointMarkStream : public TklCADStream {
 public:
  void DrawPoint(const TqmPointRec& point) override { marks.emplace_back(point.X, point.Y); }
  std::vector<std::pair<double, double>> marks;
};

// A plain round pattern is a rectangle: its outline is marked on the first
// point and on both sides of each corner, where the outline leaves one cap
// for the other, and nowhere else.
TEST(BookPoint, OutlineMarksStandOnTheCornersOfThePattern) {
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(200, 0, 0), 100);
  TklBISFlatBook book(*design.GetCriterion(a), false);
  ASSERT_FALSE(book.Run());
  TklPCKPack* plate = book.AngleManager().Packs().FirstPack();
  ASSERT_EQ(plate->Kind(), static_cast<std::uint8_t>(LineKind::Plate));
  for (const bool polygon : {false, true}) {
    PointMarkStream stream;
    GeneralUnpacktyp unpack(stream);
    if (polygon)
      unpack.DrawPolygonPack(*plate);
    else
      unpack.DrawProfile(*plate);
    ASSERT_EQ(stream.marks.size(), 5U);
    std::set<std::pair<double, double>> corners;
    for (const auto& [x, y] : stream.marks) corners.emplace(std::round(x * 1e6) / 1e6, std::round(y * 1e6) / 1e6);
    const double girth = std::round(100 * kPointTestPi * 1e6) / 1e6;
    EXPECT_EQ(corners, (std::set<std::pair<double, double>>{{0, 0}, {0, girth}, {200, 0}, {200, girth}}));
  }
}

TEST(BookPoint, PointsDifferOnThisPartByFaceOrEnd) {
  LinkScene scene;
  // A generator of face 1, off the part: its points stand at the origin.
  TklANGAngleManager loose(nullptr);
  auto* other = new TklANGAngle(&loose, 1, 0.4);
  loose.SetFirstAngle(other);
  auto* onOther = new TklITMData(other, 0);
  TklPCTPoint* a = scene.Add(0, 1);
  TklPCTPoint* sameEnd = scene.Add(1, 1);
  TklPCTPoint* otherEnd = scene.Add(1, 0);
  auto* otherFace = new TklPCTWirePoint(*scene.pack, 4, onOther, 1);
  EXPECT_FALSE(a->DiffersOnThisPart(*sameEnd));
  EXPECT_TRUE(a->DiffersOnThisPart(*otherEnd));
  EXPECT_TRUE(a->DiffersOnThisPart(*otherFace));
  // Without page parts the pages' parts agree.
  EXPECT_FALSE(a->DiffersOnPagePart(*sameEnd));
  EXPECT_EQ(TklPCTPoint::Opposite(0), 1);
  EXPECT_EQ(TklPCTPoint::Opposite(1), 0);
}

}  // namespace
