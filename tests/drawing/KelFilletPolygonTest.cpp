#include "drawing/KelFilletPolygon.h"
#include "foundation/GeometryExpect.h"
#include "foundation/KelException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace arc_test_KelFilletPolygonTest {
namespace {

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

// The side of a point is read from its distance to the line where that is
// sure and from the line's frame where it is not: either way it is the side
// the frame gives (TqmLineRec::SideOf). The points lie at distances about the
// tolerance on both sides, the lines run along the axes, within and about the
// tolerance of them (where the frame's azimuth snaps to the axis), steeply,
// straight up and along no direction, near the origin and far from it.
TEST(KelFilletPolygon, LineSidesAreTheSidesOfTheLinesFrame) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> tilts{0, 1e-12, 4e-10, 5e-10, 9.99e-10, 1e-9, 1.01e-9, 2e-9, 3e-9, 1e-6, 0.3, 1};
  const std::vector<double> offsets{0,       1e-13, 5e-10, 9.9e-10, 9.999999e-10, 1e-9, 1.0000001e-9,
                                    1.01e-9, 2e-9,  1e-8,  1e-3,    1,            -0.0};
  std::mt19937_64 random(44);
  std::uniform_real_distribution<double> unit(-1, 1);
  int compared = 0;
  int onLine = 0;
  auto compare = [&](const TqmLineRec& line) {
    const TklLineSides sides(line);
    const TqmVectorRec d = line.Direction.Normalized();
    const double h = std::sqrt(d.X * d.X + d.Y * d.Y);
    const TqmVectorRec left = h > 0 ? TqmVectorRec().Make(-d.Y / h, d.X / h, 0) : TqmVectorRec().Make(0, 1, 0);
    for (const double along : {-3.0, 0.0, 0.5, 7.0}) {
      for (const double offset : offsets) {
        for (const double sign : {1.0, -1.0}) {
          const double z = unit(random);
          const TqmPointRec p = line.PointAtDistance(along).Plus(left.Scaled(sign * offset)).Plus(
              TqmVectorRec().Make(0, 0, z));
          const int expected = line.SideOf(p);
          ASSERT_EQ(sides.Side(p), expected) << line.Point.X << " " << line.Direction.X << " " << line.Direction.Y
                                             << " " << line.Direction.Z << " " << along << " " << sign * offset;
          ++compared;
          if (expected == 0) ++onLine;
        }
      }
    }
  };
  for (const double scale : {1.0, 1e3, 1e6}) {
    for (const double tilt : tilts) {
      for (const double x : {1.0, -1.0, 0.0}) {
        for (const double y : {tilt, -tilt}) {
          const TqmPointRec start = TqmPointRec().Make(scale * unit(random), scale * unit(random), unit(random));
          // Along X tilted towards Y, and along Y tilted towards X.
          compare(TqmLineRec().MakeFromDirection(start, TqmVectorRec().Make(x, y, 0).Normalized(), 2));
          compare(TqmLineRec().MakeFromDirection(start, TqmVectorRec().Make(y, x, 0).Normalized(), 2));
          compare(TqmLineRec().MakeFromDirection(start, TqmVectorRec().Make(x, y, 0.5).Normalized(), 2));
        }
      }
    }
    for (int k = 0; k < 40; ++k) {
      const TqmPointRec start = TqmPointRec().Make(scale * unit(random), scale * unit(random), scale * unit(random));
      compare(TqmLineRec().MakeFromDirection(
          start, TqmVectorRec().Make(unit(random), unit(random), unit(random)).Normalized(), 1));
    }
  }
  // Steep, straight up, without direction and not finite: the frame's own cases.
  const TqmPointRec start = TqmPointRec().Make(2, 3, 4);
  compare(TqmLineRec().MakeFromDirection(start, TqmVectorRec().Make(1e-4, 0, 1).Normalized(), 1));
  compare(TqmLineRec().MakeFromDirection(start, ZAxisVector, 1));
  compare(TqmLineRec().MakeFromDirection(start, ZAxisVector.Negated(), 1));
  compare(TqmLineRec{start, ZeroVector, 0});
  compare(TqmLineRec{TqmPointRec().Make(inf, 0, 0), XAxisVector, 1});
  EXPECT_GT(compared, 20000);
  EXPECT_GT(onLine, 1000);
}

// The winding read at every corner is the sign of the enclosed area: of
// convex outlines, whose bisector crosses the outline once, and of star
// shapes with reflex corners, whose bisector may cross it several times or
// leave through a corner; both ways round, near the origin and far from it,
// and with a last vertex just beside the first corner's bisector.
TEST(KelFilletPolygon, WindingAtEveryCornerIsTheSignOfTheArea) {
  std::mt19937_64 random(4444);
  std::uniform_real_distribution<double> unit(0, 1);
  int compared = 0;
  for (int k = 0; k < 300; ++k) {
    const int n = 3 + static_cast<int>(unit(random) * 9);
    const bool convex = k % 2 == 0;
    const double offset = k % 3 == 0 ? 1e5 : 0;
    std::vector<double> angles;
    for (int i = 0; i < n; ++i) angles.push_back(2 * kPi * (i + 0.8 * unit(random)) / n);
    std::vector<XY> points;
    for (const double a : angles) {
      const double r = convex ? 10 : 3 + 7 * unit(random);
      points.push_back({offset + r * std::cos(a), offset + r * std::sin(a)});
    }
    if (k % 4 == 1) std::reverse(points.begin(), points.end());
    double area = 0;
    for (int i = 0; i < n; ++i) {
      const XY& p = points[static_cast<std::size_t>(i)];
      const XY& q = points[static_cast<std::size_t>((i + 1) % n)];
      area += (p.X - offset) * (q.Y - offset) - (q.X - offset) * (p.Y - offset);
    }
    TklFilletPolygon polygon;
    Fill(polygon, points);
    const TklWinding expected = area > 0 ? kCounterClockwise : kClockwise;
    for (int i = 0; i < n; ++i) {
      ASSERT_EQ(polygon.OrientationFrom(IdentityMatrix, i), expected) << k << " " << i;
      ++compared;
    }
  }
  EXPECT_GT(compared, 1500);
  // The bisector of the corner at (0, 0) runs along y = x: the last vertex
  // lies just beside it, the crossing next to the corner.
  for (const double beside : {1e-6, -1e-6, 1e-12, -1e-12}) {
    TklFilletPolygon kite;
    Fill(kite, {{0, 0}, {4, 0}, {5, 5}, {1e-3, 1e-3 + beside}, {0, 4}});
    EXPECT_EQ(kite.OrientationXY(), kCounterClockwise) << beside;
  }
}

// The plane frame is the first corner's frame, turned over where the
// polygon winds clockwise in it; a polygon surely convex is never turned
// over, and its normal is the frame's Z axis. Convex outlines both ways
// round in planes at random, corners nearly straight, and stars.
TEST(KelFilletPolygon, APlaneFrameIsTheFirstCornerFrameOrientedToTheBit) {
  std::mt19937_64 random(4040);
  std::uniform_real_distribution<double> unit(0, 1);
  int convexCount = 0;
  int notSure = 0;
  for (int k = 0; k < 600; ++k) {
    const int kind = k % 3;  // 0 convex, 1 a corner nearly straight, 2 a star
    const int n = kind == 2 ? 6 + 2 * static_cast<int>(unit(random) * 6) : 3 + static_cast<int>(unit(random) * 14);
    std::vector<std::pair<double, double>> flat;
    const double stretch = 1 + unit(random);
    for (int i = 0; i < n; ++i) {
      if (kind == 2) {
        // Points at radius 3 between points at radius 10: a star.
        const double a = 2 * kPi * i / n;
        const double r = i % 2 == 1 ? 3 : 10;
        flat.emplace_back(r * std::cos(a), r * std::sin(a));
        continue;
      }
      const double a = 2 * kPi * (i + 0.6 * unit(random)) / n;
      flat.emplace_back(10 * std::cos(a) * stretch, 10 * std::sin(a));
    }
    if (kind == 1 && n > 3) {
      // Vertex 2 just off the straight line from vertex 1 to vertex 3.
      const auto& a = flat[1];
      const auto& b = flat[3];
      flat[2] = {(a.first + b.first) / 2 + 1e-6 * (b.second - a.second),
                 (a.second + b.second) / 2 - 1e-6 * (b.first - a.first)};
    }
    if (k % 2 == 1) std::reverse(flat.begin(), flat.end());
    const double offset = k % 5 == 0 ? 1e4 : 10 * unit(random);
    const TqmMatrixRec place = TqmMatrixRec().MakeFrame(
        TqmPointRec().Make(offset, -offset, offset / 2),
        TqmVectorRec().Make(unit(random) - 0.5, unit(random) - 0.5, unit(random) - 0.5),
        TqmVectorRec().Make(unit(random) - 0.5, unit(random) - 0.5, unit(random) - 0.5));
    TklFilletPolygon polygon;
    for (const auto& [x, y] : flat) {
      const TqmPointRec p = place.TransformPoint(TqmPointRec().Make(x, y, 0));
      polygon.AddRadiusVertexXYZ(p.X, p.Y, p.Z, 0);
    }
    const TqmMatrixRec corner = polygon.CornerFrame(0);
    const TqmMatrixRec expected = polygon.Orientation(corner.Inverse()) != kClockwise
                                      ? corner
                                      : TqmMatrixRec().MakeRotationX(kPi).Multiply(corner);
    const TqmMatrixRec frame = polygon.PlaneFrame();
    ASSERT_TRUE(frame.EqualsExactly(expected)) << k;
    TqmVectorRec normal;
    if (polygon.SurelyConvex(normal)) {
      ++convexCount;
      EXPECT_NE(kind, 2) << k;
      const TqmVectorRec z = frame.ZAxis();
      EXPECT_NEAR(normal.X * z.X + normal.Y * z.Y + normal.Z * z.Z, 1, 1e-12) << k;
    } else {
      ++notSure;
    }
  }
  EXPECT_GT(convexCount, 150);
  EXPECT_GT(notSure, 300);
}

// A pass over many faces reads their points once into an array: the first
// corner's frame made from those points is the polygon's own to the bit,
// and the convexity test on them answers as the polygon's, with the same
// normal. Outlines in planes at random, both ways round, concave ones and
// polygons of one and two vertices.
TEST(KelFilletPolygon, TheFirstCornerFrameAndConvexityOfItsPointsAreItsOwn) {
  std::mt19937_64 random(5150);
  std::uniform_real_distribution<double> unit(0, 1);
  int convexCount = 0;
  for (int k = 0; k < 400; ++k) {
    const int n = k < 20 ? 1 + k % 2 : 3 + static_cast<int>(unit(random) * 10);
    const TqmMatrixRec place = TqmMatrixRec().MakeFrame(
        TqmPointRec().Make(100 * unit(random) - 50, 100 * unit(random) - 50, 100 * unit(random) - 50),
        TqmVectorRec().Make(unit(random) - 0.5, unit(random) - 0.5, unit(random) - 0.5),
        TqmVectorRec().Make(unit(random) - 0.5, unit(random) - 0.5, unit(random) - 0.5));
    TklFilletPolygon polygon;
    std::vector<TqmPointRec> points;
    for (int i = 0; i < n; ++i) {
      // Every third outline has a notch at its vertex 1.
      const double a = 2 * kPi * (i + 0.5 * unit(random)) / n * (k % 2 == 0 ? 1 : -1);
      const double r = k % 3 == 0 && i == 1 ? 2 : 10;
      const TqmPointRec p = place.TransformPoint(TqmPointRec().Make(r * std::cos(a), r * std::sin(a), 0));
      polygon.AddRadiusVertexXYZ(p.X, p.Y, p.Z, 0);
      points.push_back(polygon.VertexPoint(i));
    }
    EXPECT_TRUE(TklFilletPolygon::FirstCornerFrameOfPoints(points.data(), n).EqualsExactly(polygon.CornerFrame(0)))
        << k;
    TqmVectorRec own;
    TqmVectorRec fromPoints;
    const bool convex = polygon.SurelyConvex(own);
    ASSERT_EQ(TklFilletPolygon::SurelyConvexPoints(points.data(), n, fromPoints), convex) << k;
    if (!convex) continue;
    ++convexCount;
    EXPECT_TRUE(fromPoints.SameAs(own) && fromPoints.X == own.X && fromPoints.Y == own.Y && fromPoints.Z == own.Z)
        << k;
  }
  EXPECT_GT(convexCount, 100);
}

}  // namespace
}  // namespace arc_test_KelFilletPolygonTest
