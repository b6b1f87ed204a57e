/*
 * Checks the geometric values used for drawing: small point lists, extents boxes, viewport
 * rectangles, polygons, and the holders of points and vectors. The tests feed in simple
 * coordinates whose results can be worked out by hand and compare them component by component.
 * Polygon tests with a fixture get a freshly built square each, so reversing or moving it in one
 * test does not reach the next. The holder tests count live objects to follow who owns a source.
 * Points carry a W of 1 and vectors a W of 0 throughout.
 */
#include "DrawingTestSupport.h"
#include "drawing/KelExtentsBox.h"
#include "drawing/KelPointList.h"
#include "drawing/KelPolygon.h"
#include "drawing/KelVectorHolders.h"
#include "drawing/KelViewport.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>

namespace {

// Keep the initializer to the five points that the record can hold, as the result of each add is
// ignored here.
TqmPointListRec PointList(std::initializer_list<TqmPointRec> points) {
  TqmPointListRec list;
  list.InitPointList();
  for (const auto& p : points) list.AddPointListPoint(p);
  return list;
}

TEST(PointListRec, NormalSkipsRepeatedAndCollinearPoints) {
  // The normal needs two independent directions. The second point repeats the first and (2,0,0)
  // lies on the line already found, so (1,1,0) supplies the second one: (1,0,0) x (1,1,0) =
  // (0,0,1).
  const auto list = PointList({P(0, 0, 0), P(0, 0, 0), P(1, 0, 0), P(2, 0, 0), P(1, 1, 0)});
  TqmVectorRec normal;
  ASSERT_TRUE(list.GetPointListNormal(normal));
  ExpectNear(normal, 0, 0, 1);
}

TEST(PointListRec, ClockwiseFaceHasDownwardNormal) {
  // The directions from the first point are (0,1,0) and (1,1,0), whose cross product is (0,0,-1).
  // The common height of 5 drops out.
  const auto list = PointList({P(0, 0, 5), P(0, 1, 5), P(1, 1, 5)});
  TqmVectorRec normal;
  ASSERT_TRUE(list.GetPointListNormal(normal));
  ExpectNear(normal, 0, 0, -1);
}

TEST(PointListRec, CollinearOrCoincidentPointsHaveNoNormal) {
  TqmVectorRec normal;
  // The last point lies behind the first, so its direction is the opposite one, which still counts
  // as collinear.
  EXPECT_FALSE(PointList({P(0, 0, 0), P(1, 1, 1), P(2, 2, 2), P(-3, -3, -3)}).GetPointListNormal(normal));
  EXPECT_FALSE(PointList({P(4, 4, 4), P(4, 4, 4)}).GetPointListNormal(normal));
  EXPECT_FALSE(PointList({}).GetPointListNormal(normal));
}

TEST(PointListRec, HoldsFivePointsAndRefusesASixth) {
  TqmPointListRec list;
  list.InitPointListFrom5(P(1, 0, 0), P(2, 0, 0), P(3, 0, 0), P(4, 0, 0), P(5, 0, 0));
  EXPECT_EQ(list.PointListCount(), 5);
  // The add returns the count, which stays at 5 when the point is refused; the stored points are
  // not shifted or overwritten.
  EXPECT_EQ(list.AddPointListPoint3(6, 0, 0), 5);
  EXPECT_EQ(list.PointListCount(), 5);
  // Points are numbered from 1, so 5 is the last one.
  ExpectNear(list.GetPointListPoint(5), 5, 0, 0);
  EXPECT_EQ(list.GetPointListPoint(5).W, 1.0);
}

TEST(PointListRec, OffsetCopiesEveryPoint) {
  const auto list = PointList({P(1, 2, 3), P(4, 5, 6)});
  TqmPointListRec moved;
  list.OffsetPointList(V(10, 20, 30), moved);
  EXPECT_EQ(moved.PointListCount(), 2);
  ExpectNear(moved.GetPointListPoint(2), 14, 25, 36);
  ExpectNear(list.GetPointListPoint(2), 4, 5, 6);
}

TEST(ExtentsBoxRec, GrowsFromAClearedBox) {
  TqmExtentsBoxRec box;
  box.ClearExtentsBox();
  // A cleared box has no points, yet its size can be asked for and reads as zero.
  ExpectNear(box.GetExtentsBoxSize(), 0, 0, 0);
  box.AddExtentsBoxPoint(P(1, 2, 3));
  EXPECT_TRUE(box.Valid);
  ExpectNear(box.Min, 1, 2, 3);
  ExpectNear(box.Max, 1, 2, 3);
  box.AddExtentsBoxXYZ(-1, 5, 3);
  box.AddExtentsBoxPoint3({0, 0, 7});
  // The box has now taken (1,2,3), (-1,5,3) and (0,0,7). Each axis keeps its own extremes, so a
  // corner need not be one of the added points.
  ExpectNear(box.Min, -1, 0, 3);
  ExpectNear(box.Max, 1, 5, 7);
  ExpectNear(box.GetExtentsBoxSize(), 2, 5, 4);
  ExpectNear(box.GetExtentsBoxCentre(), 0, 2.5, 5);
}

TEST(ExtentsBoxRec, MergingAnInvalidBoxChangesNothing) {
  TqmExtentsBoxRec box;
  box.InitExtentsBox(P(1, 1, 1));
  box.AddExtentsBoxPoint(P(2, 3, 4));
  TqmExtentsBoxRec invalid;
  invalid.ClearExtentsBox();
  invalid.Min = P(-50, -50, -50);  // corners of an invalid box are not looked at
  const TqmExtentsBoxRec before = box;
  box.MergeExtentsBox(invalid);
  EXPECT_TRUE(box.Min.SameAs(before.Min));
  EXPECT_TRUE(box.Max.SameAs(before.Max));

  TqmExtentsBoxRec other;
  other.InitExtentsBox(P(-1, 0, 9));
  box.MergeExtentsBox(other);
  // The box ran from (1,1,1) to (2,3,4) and the other is the single point (-1,0,9), so it lowers X
  // and Y of Min and raises only Z of Max.
  ExpectNear(box.Min, -1, 0, 1);
  ExpectNear(box.Max, 2, 3, 9);
}

TEST(Viewport, GrowRectAboutTheCentre) {
  struct Case {
    double Factor;
    TklDeviceRectRec Expected;
  };
  // A factor of 1.3 adds 30 to the width of 100 and 15 to the height of 50, half on each side: X
  // runs from -15 to 115 and Y from -7.5 to 57.5.
  const Case cases[] = {
      {1.3, {-15, -7.5, 115, 57.5}},
      {1.0, {0, 0, 100, 50}},
      {0.5, {25, 12.5, 75, 37.5}},
  };
  for (const Case& c : cases) {
    const TklDeviceRectRec grown = TklViewport::GrowRect(TklViewport::MakeRect(0, 0, 100, 50), c.Factor);
    EXPECT_NEAR(grown.X1, c.Expected.X1, 1e-9) << c.Factor;
    EXPECT_NEAR(grown.Y1, c.Expected.Y1, 1e-9) << c.Factor;
    EXPECT_NEAR(grown.X2, c.Expected.X2, 1e-9) << c.Factor;
    EXPECT_NEAR(grown.Y2, c.Expected.Y2, 1e-9) << c.Factor;
  }
  EXPECT_EQ(TklViewport(1, 2, 3, 4).Rect(), TklViewport::MakeRect(1, 2, 3, 4));
}

class PolygonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The corners run counter-clockwise seen from +Z and the first is not repeated at the end. The
    // expected indices and the normal in the tests below depend on this order.
    for (const auto& p : {P(0, 0, 0), P(10, 0, 0), P(10, 10, 0), P(0, 10, 0)}) square.AddPoint(p);
  }
  TklPolygon square;
};

TEST_F(PolygonTest, IndicesWrapCyclically) {
  TqmPointRec p;
  // With four points, -1 means index 3, 4 means 0 and 9 means 1. The C++ remainder of -1 by 4 is
  // -1, so negative indices need a correction of their own.
  square.GetPoint(-1, p);
  ExpectNear(p, 0, 10, 0);
  square.GetPoint(4, p);
  ExpectNear(p, 0, 0, 0);
  square.GetPoint(9, p);
  ExpectNear(p, 10, 0, 0);
  // The count covers the segments between successive points, 3 for four points, although index 3
  // is still accepted for the closing one.
  EXPECT_EQ(square.SegmentCount(), 3);
  TqmLineRec last;
  square.Segment(3, last);  // wraps back to the first point
  ExpectNear(last.EndPoint(), 0, 0, 0);
}

TEST_F(PolygonTest, ReverseKeepsTheFirstPoint) {
  square.Reverse();
  // Index 0 stays in place and the rest follow as the old 3, 2 and 1.
  const double expected[][2] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  for (int i = 0; i < 4; ++i) ExpectNear(square.PointPtr(i), expected[i][0], expected[i][1], 0);
}

TEST_F(PolygonTest, ClosestSegmentIsTheNearestInfiniteLine) {
  // The point is 0.5 from the line X = 10, which is segment 1. In the next check it is 1 from Y =
  // 10, segment 2.
  EXPECT_EQ(square.ClosestSegment(P(9.5, 5, 0)), 1);
  EXPECT_EQ(square.ClosestSegment(P(5, 9, 0)), 2);
  TklPolygon single;
  single.AddPoint(P(1, 1, 1));
  // A single point forms no segment, so there is no index to return.
  EXPECT_EQ(single.ClosestSegment(P(0, 0, 0)), -1);
}

TEST_F(PolygonTest, NormalOfACounterClockwiseSquareIsUp) {
  TqmVectorRec normal;
  ASSERT_TRUE(square.Normal(normal));
  ExpectNear(normal, 0, 0, 1);
}

TEST_F(PolygonTest, CopiesAreIndependent) {
  auto copy = square.Clone();
  copy->Translate(V(1, 1, 1));
  copy->SetPoint(0, P(-5, -5, -5));
  ExpectNear(square.PointPtr(1), 10, 0, 0);
  ExpectNear(copy->PointPtr(1), 11, 1, 1);
  ExpectNear(copy->PointPtr(0), -5, -5, -5);
}

TEST_F(PolygonTest, TransformAndScaleMoveEveryPoint) {
  square.Transform(TqmMatrixRec().MakeTranslationXYZ(0, 0, 5));
  // After the lift to Z = 5, halving the distances from (0,0,5) turns (10,10,5) into (5,5,5).
  square.ScaleAbout(P(0, 0, 5), 0.5);
  ExpectNear(square.PointPtr(2), 5, 5, 5);
  TqmPointRec q;
  // The search skips index 0, which equals the given point, and returns index 1.
  ASSERT_TRUE(square.FindPointDifferentFrom(P(0, 0, 5), q));
  ExpectNear(q, 5, 0, 5);
  TqmDirectedLineRec xAxis;
  xAxis.Make(P(0, 0, 5), V(1, 0, 0));
  // Indices 0 and 1 both lie on this line, so index 2 is the first one off it.
  ASSERT_TRUE(square.FindPointOffLine(xAxis, q));
  ExpectNear(q, 5, 5, 5);
}

TEST(Polygon, EmptyPolygonRaisesOnIndexedAccess) {
  TklPolygon empty;
  TqmPointRec p;
  // Cyclic wrapping has no meaning with zero points, so even index 0 raises.
  EXPECT_THROW(empty.GetPoint(0, p), EklListIndexError);
  EXPECT_THROW(empty.SetPoint(2, p), EklListIndexError);
  // The count stops at 0 here and does not become -1, as points minus one would.
  EXPECT_EQ(empty.SegmentCount(), 0);
  TqmVectorRec normal;
  EXPECT_FALSE(empty.Normal(normal));
}

TEST(Polygon, AddedPointsArePoints) {
  TklPolygon polygon;
  TqmPointRec raw = P(1, 2, 3);
  raw.W = 0;
  // The result is the index of the new point. W is set to 1 on storing, whatever the caller
  // passed.
  EXPECT_EQ(polygon.AddPoint(raw), 0);
  EXPECT_EQ(polygon.PointPtr(0).W, 1.0);
}

// A point holder that counts how many of its kind are alive.
class CountedPoint : public TqmPoint {
 public:
  explicit CountedPoint(TqmPointRec value) : value_(value) { ++Alive; }
  ~CountedPoint() override { --Alive; }
  TqmPointRec GetValue() const override { return value_; }
  // Goes through the counting constructor. An implicit copy would not raise Alive, while its
  // destructor would still lower it.
  std::unique_ptr<TqmPoint> Clone() const override { return std::make_unique<CountedPoint>(value_); }
  static inline int Alive = 0;

 private:
  TqmPointRec value_;
};

TEST(ContainedPoint, FollowsItsSourceWhileOneIsSet) {
  TqmContainedPoint holder(P(1, 1, 1));
  holder.SetValue(P(2, 2, 2));
  ExpectNear(holder.GetValue(), 2, 2, 2);
  EXPECT_EQ(holder.SetSource(std::make_unique<CountedPoint>(P(7, 7, 7))), nullptr);
  ExpectNear(holder.GetValue(), 7, 7, 7);
  // The value is stored but stays hidden behind the source; it shows up once the source is taken
  // away below.
  holder.SetValue(P(3, 3, 3));
  ExpectNear(holder.GetValue(), 7, 7, 7);
  // The replaced source goes back to the caller rather than being freed.
  auto previous = holder.SetSource(nullptr);
  ASSERT_NE(previous, nullptr);
  ExpectNear(previous->GetValue(), 7, 7, 7);
  ExpectNear(holder.GetValue(), 3, 3, 3);
  ExpectNear(TqmContainedPoint().GetValue(), 0, 0, 0);
}

TEST(ContainedPoint, AssignLeavesEverySourceWithOneOwner) {
  // The counter is static and outlives each test, so it has to start from a known value.
  CountedPoint::Alive = 0;
  {
    TqmContainedPoint source(P(0, 0, 0));
    source.SetSource(std::make_unique<CountedPoint>(P(4, 5, 6)));
    TqmContainedPoint target(P(1, 1, 1));
    target.SetSource(std::make_unique<CountedPoint>(P(9, 9, 9)));
    EXPECT_EQ(CountedPoint::Alive, 2);
    // The clone of the source's point replaces the target's old one, so the count is back at 2
    // afterwards.
    target.Assign(source);
    // The target follows its own copy of the source's source; its old one is gone.
    ExpectNear(target.GetValue(), 4, 5, 6);
    ASSERT_NE(target.Source(), nullptr);
    EXPECT_NE(target.Source(), source.Source());
    EXPECT_EQ(CountedPoint::Alive, 2);
    // The returned owner is discarded, so the detached point dies at the end of this statement and
    // only the target's copy is left.
    source.SetSource(nullptr);
    ExpectNear(target.GetValue(), 4, 5, 6);
    EXPECT_EQ(CountedPoint::Alive, 1);
    // Assigning a holder its own source's owner is safe too.
    target.Assign(target);
    EXPECT_EQ(CountedPoint::Alive, 1);
  }
  // Zero after both holders are gone shows that each point was destroyed exactly once.
  EXPECT_EQ(CountedPoint::Alive, 0);
}

TEST(VectorHolders, ClassLevelMakers) {
  ExpectNear(TqmVector::XYUnitVectorAtAngle(std::numbers::pi / 2), 0, 1, 0);
  // This angle is not measured from +Y towards +Z, which would give (0,0,1) at a quarter turn.
  ExpectNear(TqmVector::YZUnitVectorAtAngle(std::numbers::pi / 2), 0, -1, 0);
  // The vector is the second point minus the first: (4-1, 4-2, 4-3).
  ExpectNear(TqmVector::VectorBetween(P(1, 2, 3), P(4, 4, 4)), 3, 2, 1);
  ExpectNear(TqmVector::VectorBetweenAxes({1, 2, 3}, {0, 0, 0}), -1, -2, -3);
  // The W of 0 keeps a translation matrix from moving a direction, while the 1 of a point lets it
  // move.
  EXPECT_EQ(TqmVector::VectorFromPoint(P(1, 2, 3)).W, 0.0);
  EXPECT_EQ(TqmPoint::PointFromVector(V(1, 2, 3)).W, 1.0);
  ExpectNear(TqmPoint::PointFrom2D(5, 6), 5, 6, 0);
  EXPECT_EQ(TqmPoint::PointToTriple(P(7, 8, 9)), (TqmXYZArray{7, 8, 9}));
  TqmContainedVector vector(V(1, 0, 0));
  ExpectNear(vector.GetValue(), 1, 0, 0);
}

}  // namespace
