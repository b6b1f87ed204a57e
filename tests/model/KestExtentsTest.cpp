/*
 * These tests check how bounding boxes are gathered from parts, part lists and whole designs. A
 * caller starts with a cleared box and each source widens it, so results add up and a source that
 * draws nothing changes nothing. The expected corners are the smallest and largest coordinates of
 * the shown lines on each axis.
 */
#include "DesignFixture.h"
#include "tests/drawing/DrawingTestSupport.h"
#include "drawing/KelCADStream.h"
#include "model/KestParts.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A part whose shown representation is the line; a second line is added as
// a representation that is not shown.
std::unique_ptr<Partyp> LinePart(const TqmPointRec& start, const TqmPointRec& end) {
  auto part = std::make_unique<Partyp>();
  part->AddRepresentation(std::make_unique<LineRepresentation>(start, end));
  // The first representation is the one shown. If this second one were counted too, the box would
  // become the cube from -100 to 100 and the checks would fail.
  part->AddRepresentation(std::make_unique<LineRepresentation>(P(-100, -100, -100), P(100, 100, 100)));
  return part;
}

TqmExtentsBoxRec ClearedBox() {
  TqmExtentsBoxRec box;
  box.ClearExtentsBox();
  return box;
}

void ExpectBox(const TqmExtentsBoxRec& box, const TqmXYZArray& min, const TqmXYZArray& max) {
  // The corners are compared only when the box holds something; a failed ASSERT leaves this
  // helper, not the calling test.
  ASSERT_TRUE(box.Valid);
  EXPECT_EQ(box.GetExtentsBoxMin3(), min);
  EXPECT_EQ(box.GetExtentsBoxMax3(), max);
}

TEST(KestExtents, APartWidensTheBoxByItsShownRepresentationOnly) {
  auto part = LinePart(P(1, -2, 3), P(-4, 5, 0.5));
  TqmExtentsBoxRec box = ClearedBox();
  part->GetExtents(box);
  ExpectBox(box, {-4, -2, 0.5}, {1, 5, 3});

  TqmExtentsBoxRec holding = ClearedBox();
  holding.AddExtentsBoxXYZ(10, 0, 0);
  part->GetExtents(holding);
  // The point (10, 0, 0) was already in the box, so X still reaches 10 and Z starts at 0 instead
  // of 0.5.
  ExpectBox(holding, {-4, -2, 0}, {10, 5, 3});
}

TEST(KestExtents, APartThatDrawsNothingLeavesTheBoxAsItIs) {
  Partyp part;
  TqmExtentsBoxRec empty = ClearedBox();
  part.GetExtents(empty);
  EXPECT_FALSE(empty.Valid);

  TqmExtentsBoxRec holding = ClearedBox();
  holding.AddExtentsBoxXYZ(1, 2, 3);
  part.GetExtents(holding);
  ExpectBox(holding, {1, 2, 3}, {1, 2, 3});
}

TEST(KestExtents, AnEmptyDesignLeavesTheBoxEmptyAndCentresAtTheOrigin) {
  TestDesign empty;
  TqmExtentsBoxRec box = ClearedBox();
  empty.GetExtents(box);
  EXPECT_FALSE(box.Valid);
  // With no valid box to take a centre from, the origin is returned.
  const TqmPointRec centre = empty.GetCentre();
  EXPECT_EQ((TqmXYZArray{centre.X, centre.Y, centre.Z}), (TqmXYZArray{0, 0, 0}));
}

class KestDesignExtents : public ::testing::Test {
 protected:
  void SetUp() override {
    design.AddPart(LinePart(P(0, 0, 0), P(2, 0, 0)));
    design.AddPart(LinePart(P(1, -4, 6), P(1, 2, -2)));
    // This part draws nothing and must not affect the design's box.
    design.AddPart(std::make_unique<Partyp>());
  }
  TestDesign design;
};

TEST_F(KestDesignExtents, TheDesignBoxHoldsEveryPartAndItsCentreIsTheBoxCentre) {
  TqmExtentsBoxRec box = ClearedBox();
  design.GetExtents(box);
  ExpectBox(box, {0, -4, -2}, {2, 2, 6});
  TqmExtentsBoxRec rect = ClearedBox();
  design.GetExtentsRect(rect);
  ExpectBox(rect, {0, -4, -2}, {2, 2, 6});
  const TqmPointRec centre = design.GetCentre();
  // Halfway between the corners: (0 + 2) / 2 = 1, (-4 + 2) / 2 = -1 and (-2 + 6) / 2 = 2.
  EXPECT_EQ((TqmXYZArray{centre.X, centre.Y, centre.Z}), (TqmXYZArray{1, -1, 2}));
}

TEST_F(KestDesignExtents, APartListUnitesTheBoxesOfItsParts) {
  TklParts list;
  EXPECT_FALSE(list.GetExtents().Valid);
  list.AddPart(design.GetPart(2));
  list.AddPart(design.GetPart(3));
  ExpectBox(list.GetExtents(), {1, -4, -2}, {1, 2, 6});

  TqmExtentsBoxRec box = ClearedBox();
  box.AddExtentsBoxXYZ(-1, 0, 0);
  // The box keeps its earlier point at x = -1 and grows by the list's box.
  list.UniteExtents(box);
  ExpectBox(box, {-1, -4, -2}, {1, 2, 6});

  ExpectBox(TklParts::CreateFromDesign(design)->GetExtents(), {0, -4, -2}, {2, 2, 6});
}

}  // namespace
