#include "drawing/KelFilletPolygon.h"
#include "foundation/GeometryExpect.h"
#include "foundation/KelException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

struct XY {
  double X;
  double Y;
};

void Fill(TklFilletPolygon& polygon, const std::vector<XY>& points, double radius = 0) {
  for (const XY& p : points) polygon.AddRadiusVertexXYZ(p.X, p.Y, 0, radius);
}

const std::vector<XY> kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
// An L: the corner at (1, 1) is reflex.
const std::vector<XY> kL{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

}  // namespace

TEST(KelFilletPolygon, SquareWithoutRadiiWalksItsPerimeter) {
  TklFilletPolygon square;
  Fill(square, kSquare);
  ASSERT_EQ(square.EdgeCount(), 4);
  EXPECT_EQ(square.SegmentCount(), 8);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(square.CornerAngle(i), kPi / 2, 1e-12) << i;
    EXPECT_NEAR(square.TangentLength(i), 0, 1e-12) << i;
    EXPECT_FALSE(square.IsReflex(i));
  }
  EXPECT_NEAR(square.TotalLength(), 40, 1e-9);
  EXPECT_TRUE(SamePoint(square.PointAtLength(0), 0, 0, 0));
  EXPECT_TRUE(SamePoint(square.PointAtLength(15), 10, 5, 0));
  EXPECT_TRUE(SamePoint(square.PointAtLength(35), 0, 5, 0));
  EXPECT_EQ(square.OrientationXY(), kCounterClockwise);
  EXPECT_TRUE(SameVector(square.Normal(), 0, 0, 1));
}

TEST(KelFilletPolygon, FilletsOfRadiusTwoOnASquareOfSideTen) {
  TklFilletPolygon square;
  Fill(square, kSquare, 2);
  EXPECT_NEAR(square.CentreDistance(0), 2 * std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(square.TangentLength(0), 2, 1e-12);
  EXPECT_TRUE(SamePoint(square.FilletCentre(0), 2, 2, 0));
  EXPECT_TRUE(SamePoint(square.FilletCentre(2), 8, 8, 0));
  const TqmLineRec edge = square.TangentEdgeLine(0);
  EXPECT_NEAR(edge.Length, 6, 1e-12);
  EXPECT_TRUE(SamePoint(edge.StartPoint(), 2, 0, 0));
  const TqmArcRec arc = square.FilletArc(0);
  EXPECT_NEAR(arc.Length(), kPi, 1e-12);
  EXPECT_TRUE(SamePoint(arc.PointAtOffset(0), 0, 2, 0));
  EXPECT_TRUE(SamePoint(arc.PointAtOffset(arc.Sweep()), 2, 0, 0));

  // The walk runs tangent to tangent: four straights of 6 and four quarter circles.
  EXPECT_NEAR(square.TotalLength(), 24 + 4 * kPi, 1e-9);
  EXPECT_NEAR(square.LengthBefore(1), kPi, 1e-12);
  EXPECT_TRUE(SamePoint(square.PointAtLength(kPi + 3), 5, 0, 0));
  EXPECT_EQ(square.SegmentAt(kPi + 3), 1);
  EXPECT_TRUE(SamePoint(square.PointAtLength(square.TotalLength()), 0, 2, 0));
}

TEST(KelFilletPolygon, ASpikeHasNoFilletRoom) {
  TklFilletPolygon spike;
  Fill(spike, {{0, 0}, {10, 0}, {5, 0}, {0, 5}}, 3);
  EXPECT_NEAR(spike.CornerAngle(1), 0, 1e-12);
  EXPECT_DOUBLE_EQ(spike.CentreDistance(1), 0);
  EXPECT_DOUBLE_EQ(spike.TangentLength(1), 0);
}

TEST(KelFilletPolygon, ClassifyPointOfASquare) {
  TklFilletPolygon square;
  Fill(square, kSquare);
  struct Case {
    double X, Y;
    TklPointClass Class;
    int Index;
  };
  const Case cases[] = {
      {5, 5, kPointInside, -1},   {5, 0, kPointOnBoundary, 0},  {10, 5, kPointOnBoundary, 1},
      {0, 0, kPointOnBoundary, 0}, {10, 0, kPointOnBoundary, 1}, {10, 10, kPointOnBoundary, 2},
      {15, 5, kPointOutside, -1}, {-5, 0, kPointOutside, -1},   {-5, 10, kPointOutside, -1},
      {-5, 5, kPointOutside, -1}, {0.5, 9.5, kPointInside, -1},
  };
  for (const Case& c : cases) {
    int index = 7;
    EXPECT_EQ(square.ClassifyPoint(IdentityMatrix, TqmPointRec().Make(c.X, c.Y, 0), index), c.Class)
        << c.X << "," << c.Y;
    if (c.Class == kPointOnBoundary) {
      EXPECT_EQ(index, c.Index) << c.X << "," << c.Y;
    }
  }
  int index = 0;
  TklPointClass pointClass = kPointOutside;
  EXPECT_TRUE(square.ClassifyPointInPlane(TqmPointRec().Make(5, 5, 0), index, pointClass,
                                          PointClassBit(kPointInside) | PointClassBit(kPointOnBoundary)));
  EXPECT_EQ(pointClass, kPointInside);
  EXPECT_FALSE(square.ClassifyPointInPlane(TqmPointRec().Make(50, 5, 0), index, pointClass,
                                           PointClassBit(kPointInside)));
}

TEST(KelFilletPolygon, ConcaveCornersAndRaysThroughVertices) {
  TklFilletPolygon l;
  Fill(l, kL);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(l.IsReflex(i), i == 3) << i;
    EXPECT_NEAR(l.InteriorAngle(i), i == 3 ? 3 * kPi / 2 : kPi / 2, 1e-12) << i;
  }
  struct Case {
    double X, Y;
    TklPointClass Class;
  };
  // Rays along +X through the reflex vertex and along the inner edges.
  for (const Case& c : {Case{0.5, 1, kPointInside}, Case{0.5, 1.5, kPointInside}, Case{1.5, 1.5, kPointOutside},
                        Case{-1, 1, kPointOutside}, Case{1.5, 0.5, kPointInside}, Case{-1, 2, kPointOutside}}) {
    int index = 0;
    EXPECT_EQ(l.ClassifyPoint(IdentityMatrix, TqmPointRec().Make(c.X, c.Y, 0), index), c.Class) << c.X << "," << c.Y;
  }
  EXPECT_EQ(l.OrientationXY(), kCounterClockwise);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(l.OrientationAt(i), kCounterClockwise) << i;
  EXPECT_TRUE(l.CheckCorners());
}

TEST(KelFilletPolygon, AClockwiseSquareIsCounterClockwiseInItsPlaneFrame) {
  TklFilletPolygon square;
  Fill(square, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
  EXPECT_EQ(square.OrientationXY(), kClockwise);
  EXPECT_TRUE(SameVector(square.PlaneFrame().ZAxis(), 0, 0, -1));
  EXPECT_EQ(square.OwnOrientation(), kCounterClockwise);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(square.InteriorAngle(i), kPi / 2, 1e-12);
}

TEST(KelFilletPolygon, APolygonInAVerticalPlane) {
  TklFilletPolygon face;
  for (const XY& p : kSquare) face.AddRadiusVertexXYZ(p.X, 0, p.Y, 0);
  EXPECT_TRUE(SameVector(face.Normal(), 0, -1, 0));
  EXPECT_FALSE(face.IsHorizontal());
  EXPECT_TRUE(face.IsFlatIn(face.PlaneFrame().Inverse()));
  int index = 0;
  EXPECT_EQ(face.ContainsPointInPlane(TqmPointRec().Make(3, 0, 4), index), kPointInside);
  EXPECT_EQ(face.ContainsPointInPlane(TqmPointRec().Make(3, 0, 14), index), kPointOutside);
}

TEST(KelFilletPolygon, OpenPolygons) {
  TklFilletPolygon open;
  open.SetClosed(false);
  Fill(open, {{0, 0}, {10, 0}, {10, 10}}, 2);
  EXPECT_EQ(open.EdgeCount(), 2);
  EXPECT_EQ(open.SegmentCount(), 5);
  // No fillet at the open ends; one of radius 2 at the corner.
  EXPECT_NEAR(open.TotalLength(), 8 + 8 + kPi, 1e-9);
  TklPolygonVertex* last = open.Vertex(2);
  open.ReverseVertices();
  EXPECT_EQ(open.Vertex(0), last);
  EXPECT_TRUE(SamePoint(open.VertexPoint(2), 0, 0, 0));

  TklFilletPolygon copy;
  copy.Assign(open);
  EXPECT_FALSE(copy.IsClosed());
  EXPECT_EQ(copy.VertexCount(), 3);
  EXPECT_DOUBLE_EQ(copy.VertexRadius(1), 2);
}

TEST(KelFilletPolygon, EmptyAndTinyPolygonsGiveNeutralAnswers) {
  TklFilletPolygon empty;
  EXPECT_EQ(empty.EdgeCount(), 0);
  EXPECT_EQ(empty.SegmentCount(), 0);
  EXPECT_DOUBLE_EQ(empty.TotalLength(), 0);
  EXPECT_EQ(empty.RadiusVertex(0), nullptr);
  EXPECT_TRUE(SamePoint(empty.VertexPoint(3), 0, 0, 0));
  EXPECT_TRUE(SameVector(empty.Normal(), 0, 0, 0));
  EXPECT_EQ(empty.OrientationXY(), kWindingUnknown);
  int index = 0;
  EXPECT_EQ(empty.ClassifyPoint(IdentityMatrix, OriginPoint, index), kPointOutside);
  EXPECT_EQ(index, -1);

  TklFilletPolygon plain;
  plain.AddVertex(std::make_unique<TklPolygonVertex>(OriginPoint));
  EXPECT_THROW(plain.RadiusVertex(0), EklInvalidTypeError);
}
