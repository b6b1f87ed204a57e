/*
 * Checks the points that packs hold for the ends of a generator's items. A point is made from a
 * pack, an item and an end number; it takes its place from that end's parameter, joins the end of
 * the pack's list and leaves the list when deleted. The extents over all packs then show which
 * kind of point an offset moves.
 */
#include "CriterionFixture.h"
#include "engine/KestBookItem.h"
#include "engine/KestBookPack.h"
#include "engine/KestGeneratorAngle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A cylinder of radius 50 along x with one generator and one item on it.
struct PackScene {
  // Declared first, so it outlives the ring and the packs, which are built with its raw pointer.
  std::unique_ptr<CritereonTyp> part = Straight(P(0, 0, 0), P(400, 0, 0), 100);
  TklANGAngleManager ring{part.get()};
  TklPCKPackManager packs{part.get()};
  TklANGAngle* g = nullptr;
  TklITMData* item = nullptr;
  TklITMData* other = nullptr;

  PackScene() {
    g = new TklANGAngle(&ring, 0, 0.4);
    ring.SetFirstAngle(g);
    item = new TklITMData(g);
    item->SetParameter(0, 10);
    item->SetParameter(1, 80);
    other = new TklITMData(g);
    other->SetParameter(0, 100);
    other->SetParameter(1, 150);
  }
};

TEST(BookPack, PointsStandAtTheirItemsEnds) {
  PackScene scene;
  TklPCKPack* pack = scene.packs.AddPack(0);
  auto* a = new TklPCTWirePoint(*pack, 4, scene.item, 0);
  auto* b = new TklPCTWirePoint(*pack, 4, scene.item, 1);
  auto* c = new TklPCTWirePoint(*pack, 4, scene.other, 0);
  EXPECT_EQ(b->Position().X, 80.0);
  EXPECT_NEAR(std::hypot(b->Position().Y, b->Position().Z), 50.0, 1e-9);
  EXPECT_EQ(pack->EndPoint(true), a);
  EXPECT_EQ(pack->EndPoint(false), c);
  EXPECT_EQ(a->NextIn(*pack), b);
  EXPECT_EQ(c->NextIn(*pack), nullptr);
  // Two ends of one item are no jump; from end 1 of one item to end 0 of
  // another that starts beyond it is.
  EXPECT_FALSE(b->IsJump());
  // Here b ends at 80 and c starts at 100, which leaves a gap of 20 to jump.
  EXPECT_TRUE(c->IsJump());
  EXPECT_EQ(b->Part(), scene.part.get());
  delete a;
  EXPECT_EQ(pack->FirstPoint(), b);
  EXPECT_EQ(pack->FirstPoint()->Count(), 2);
}

TEST(BookPack, OffsetAllMovesDevelopedPositionsOnly) {
  for (const bool flat : {true, false}) {
    // Built anew on each pass, so the offset of the flat points does not carry over to the wire
    // points.
    PackScene scene;
    for (int k = 0; k < 2; ++k) {
      TklPCKPack* pack = scene.packs.AddPack(static_cast<std::uint8_t>(k));
      for (int end = 0; end < 2; ++end) {
        TklITMData* item = k == 0 ? scene.item : scene.other;
        if (flat)
          new TklPCTFlatPoint(*pack, 4, item, end);
        else
          new TklPCTWirePoint(*pack, 4, item, end);
      }
    }
    TqmExtentsBoxRec before;
    ASSERT_TRUE(scene.packs.Extents(before));
    // The first pack holds the ends at 10 and 80 and the second those at 100 and 150, so 10 to 150
    // proves that both were gathered.
    EXPECT_EQ(before.Min.X, 10.0);
    EXPECT_EQ(before.Max.X, 150.0);
    scene.packs.OffsetAll(1, 2, 3);
    TqmExtentsBoxRec after;
    ASSERT_TRUE(scene.packs.Extents(after));
    // Wire points stay on the surface of the part, so for them the factor 0 cancels the offset on
    // each axis.
    const double moved = flat ? 1.0 : 0.0;
    EXPECT_DOUBLE_EQ(after.Min.X, before.Min.X + moved);
    EXPECT_DOUBLE_EQ(after.Max.Y, before.Max.Y + 2 * moved);
    EXPECT_DOUBLE_EQ(after.Min.Z, before.Min.Z + 3 * moved);
    EXPECT_DOUBLE_EQ(after.Max.Z, before.Max.Z + 3 * moved);
  }
  // With no points there is no box to give, which the false result reports.
  TklPCKPackManager empty(nullptr);
  TqmExtentsBoxRec box;
  EXPECT_FALSE(empty.Extents(box));
}

}  // namespace
