#include "FaceTestSupport.h"
#include "drawing/KelPLCrossings.h"
#include "foundation/GeometryExpect.h"
#include "foundation/KelMath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using Points = std::vector<std::pair<double, double>>;

const Points kUnitSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const Points kL{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

struct Interval {
  double StartX, StartY, EndX, EndY;
};

struct CrossingCase {
  const char* Name;
  const Points* Polygon;
  double X1, Y1, X2, Y2;
  // Expected single points of each kind, line points and intervals.
  int AtVertex;
  int InsideEdge;
  int LinePoints;
  std::vector<Interval> Pairs;
};

int CountKind(const TklPLCrossings& crossings, std::uint8_t kind) {
  int count = 0;
  for (int i = 0; i < crossings.PointCount(); ++i) {
    const auto* single = dynamic_cast<const TklPLCrossingSinglePoint*>(crossings.Point(i));
    if (single && single->Kind() == kind) ++count;
  }
  return count;
}

}  // namespace

TEST(KelPLCrossings, IntervalsOfLinesInsidePolygons) {
  const CrossingCase cases[] = {
      {"mid-line parallel to an edge", &kUnitSquare, -1, 0.5, 2, 0.5, 0, 2, 0, {{0, 0.5, 1, 0.5}}},
      {"diagonal", &kUnitSquare, -1, -1, 2, 2, 2, 0, 0, {{0, 0, 1, 1}}},
      {"along an edge", &kUnitSquare, -1, 0, 2, 0, 0, 0, 1, {{0, 0, 1, 0}}},
      {"touching a convex corner", &kUnitSquare, 0, -1, 2, 1, 0, 0, 1, {{1, 0, 1, 0}}},
      {"through both arms of an L", &kL, -0.5, 3, 3, -0.5, 0, 4, 0, {{0.5, 2, 1, 1.5}, {1.5, 1, 2, 0.5}}},
      {"through the reflex corner of an L", &kL, -1, 3, 3, -1, 2, 0, 1, {{0, 2, 2, 0}}},
      {"missing the polygon", &kUnitSquare, -1, 5, 2, 5, 0, 0, 0, {}},
  };
  for (const CrossingCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto face = MakeFaceXY(*c.Polygon);
    const TqmLineRec line = TqmLineRec().MakeFromCoordinates(c.X1, c.Y1, 0, c.X2, c.Y2, 0);
    TklPLCrossings crossings(face.get(), line);
    EXPECT_TRUE(crossings.Compute());
    EXPECT_EQ(CountKind(crossings, kAtVertex), c.AtVertex);
    EXPECT_EQ(CountKind(crossings, kInsideEdge), c.InsideEdge);
    EXPECT_EQ(crossings.LinePointCount(), c.LinePoints);
    ASSERT_EQ(crossings.PairCount(), static_cast<int>(c.Pairs.size()));
    for (int i = 0; i < crossings.PairCount(); ++i) {
      const TklPLCrossingPair* pair = crossings.Pair(i);
      const Interval& expected = c.Pairs[static_cast<std::size_t>(i)];
      EXPECT_TRUE(SamePoint(pair->StartPosition(), expected.StartX, expected.StartY, 0)) << i;
      EXPECT_TRUE(SamePoint(pair->EndPosition(), expected.EndX, expected.EndY, 0)) << i;
      EXPECT_LE(pair->StartDistance(), pair->EndDistance());
      if (i > 0) {
        EXPECT_LT(crossings.Pair(i - 1)->EndDistance(), pair->StartDistance());
      }
      EXPECT_NEAR(pair->StartFraction(), pair->StartDistance() / line.Length, 1e-12);
      EXPECT_EQ(pair->Start()->Role(), kPairStart);
      EXPECT_EQ(pair->End()->Role(), kPairEnd);
    }
  }
}

TEST(KelPLCrossings, ATouchedCornerGivesOneLinePointAtOneVertex) {
  auto face = MakeFaceXY(kUnitSquare);
  TklPLCrossings crossings(face.get(), TqmLineRec().MakeFromCoordinates(0, -1, 0, 2, 1, 0));
  ASSERT_TRUE(crossings.Compute());
  ASSERT_EQ(crossings.LinePointCount(), 1);
  const TklPLCrossingLinePoint* touch = crossings.LinePoint(0);
  EXPECT_EQ(touch->First()->VertexIndex(), 1);
  EXPECT_EQ(touch->Second()->VertexIndex(), 1);
  EXPECT_EQ(touch->OutsideCount(), 2);
  EXPECT_NEAR(crossings.Pair(0)->EndDistance() - crossings.Pair(0)->StartDistance(), 0, 1e-12);
}

TEST(KelPLCrossings, NoCrossingsForTooFewVerticesOrAPolygonOnTheLine) {
  auto flat = MakeFaceXY({{0, 0}, {1, 0}, {2, 0}});
  TklPLCrossings onLine(flat.get(), TqmLineRec().MakeFromCoordinates(-1, 0, 0, 3, 0, 0));
  EXPECT_FALSE(onLine.Compute());
  EXPECT_EQ(onLine.PairCount(), 0);

  auto two = MakeFaceXY({{0, 0}, {1, 0}});
  TklPLCrossings tooFew(two.get(), TqmLineRec().MakeFromCoordinates(0.5, -1, 0, 0.5, 1, 0));
  EXPECT_FALSE(tooFew.Compute());
  EXPECT_EQ(tooFew.PointCount(), 0);
}

TEST(KelPLCrossings, LeavesPolygonTellsWhetherASegmentStaysInside) {
  struct Case {
    double X1, Y1, X2, Y2;
    bool Leaves;
  };
  // Segments between boundary points of the L.
  const Case cases[] = {
      {1, 2, 2, 0, true},   // crosses the notch
      {2, 1, 1, 2, true},   // the notch's own diagonal
      {0, 2, 2, 0, false},  // through the reflex corner, inside throughout
      {1, 1, 0, 0, false},  // a diagonal of the lower left square
      {0, 0, 2, 0, false},  // along an edge
      {1, 1, 1, 1, false},  // no length
  };
  auto face = MakeFaceXY(kL);
  for (const Case& c : cases) {
    TklPLCrossings crossings(face.get(), TqmLineRec().MakeFromCoordinates(c.X1, c.Y1, 0, c.X2, c.Y2, 0));
    crossings.Compute();
    EXPECT_EQ(crossings.LeavesPolygon(), c.Leaves) << c.X1 << "," << c.Y1 << " " << c.X2 << "," << c.Y2;
  }
}

TEST(KelPLCrossings, WorksInTheFacePlaneAndReportsInWorldCoordinates) {
  // The unit square standing in the plane y = 3, crossed by a vertical line.
  auto face = MakeFace({{0, 3, 0}, {1, 3, 0}, {1, 3, 1}, {0, 3, 1}});
  face->SetName("SIDE");
  TklPLCrossings crossings(face.get(), TqmLineRec().MakeFromCoordinates(0.25, 3, -2, 0.25, 3, 2));
  ASSERT_TRUE(crossings.Compute());
  ASSERT_EQ(crossings.PairCount(), 1);
  EXPECT_TRUE(SamePoint(crossings.Pair(0)->StartPosition(), 0.25, 3, 0));
  EXPECT_TRUE(SamePoint(crossings.Pair(0)->EndPosition(), 0.25, 3, 1));
  EXPECT_NEAR(crossings.Pair(0)->StartDistance(), 2, 1e-12);
  EXPECT_EQ(crossings.Pair(0)->StartIndex(), 0);
  EXPECT_EQ(crossings.OutsideCount(), 2);

  const std::string report = crossings.ReportText();
  EXPECT_NE(report.find("Crossing"), std::string::npos);
  EXPECT_NE(report.find("Pair"), std::string::npos);
  EXPECT_NE(report.find("FACE:SIDE"), std::string::npos);
  EXPECT_GT(crossings.Pair(0)->Serial(), crossings.Serial());
}

TEST(KelPLCrossings, AdjacentFacesOfACrossingAreTheNeighboursThere) {
  auto model = MakeFaceXY(kUnitSquare)->Extrude(ZAxisVector, 1);
  TklFacePolygon* front = model->FindFace("FRONT");
  ASSERT_NE(front, nullptr);
  // The diagonal of the top face passes its corners 0 and 2.
  TklPLCrossings crossings(front, TqmLineRec().MakeFromCoordinates(-1, -1, 1, 2, 2, 1));
  ASSERT_TRUE(crossings.Compute());
  ASSERT_EQ(crossings.PairCount(), 1);
  TklPLCrossingPoint* start = crossings.Pair(0)->Start();
  const TklFaces& faces = start->AdjacentFaces();
  ASSERT_EQ(faces.Count(), 2);
  EXPECT_EQ(faces.Face(0), front->Neighbour(0));
  EXPECT_EQ(faces.Face(1), front->Neighbour(-1));
  EXPECT_EQ(start->PolygonModel(), model.get());
}

namespace {

// Outlines for the boxed walk: points in their plane, tilted into space.
std::vector<FacePoint> Tilted(const Points& points) {
  std::vector<FacePoint> spatial;
  for (const auto& [x, y] : points) spatial.push_back({x, 0.6 * y, 0.8 * y});
  return spatial;
}

Points RegularPolygon(int n, double radius) {
  Points points;
  for (int k = 0; k < n; ++k) points.emplace_back(radius * std::cos(2 * std::numbers::pi * k / n), radius * std::sin(2 * std::numbers::pi * k / n));
  return points;
}

Points Star(int tips) {
  Points points;
  for (int k = 0; k < 2 * tips; ++k) {
    const double r = k % 2 ? 40 : 100;
    points.emplace_back(r * std::cos(std::numbers::pi * k / tips), r * std::sin(std::numbers::pi * k / tips));
  }
  return points;
}

// A bottom edge of many vertices on one line (or within the tolerance of
// it), and teeth along the top.
Points Comb(double jitter) {
  Points points;
  for (int k = 0; k <= 10; ++k) points.emplace_back(k, k % 2 ? jitter : -jitter);
  for (int k = 10; k > 0; k -= 2) {
    points.emplace_back(k, 3);
    points.emplace_back(k - 1, 1);
    points.emplace_back(k - 1, 3);
  }
  points.emplace_back(0, 3);
  return points;
}

}  // namespace

TEST(KelPLCrossings, OutlineBoxesPassOnlyRunsTheLineSurelyMisses) {
  auto face = MakeFaceXY(RegularPolygon(40, 100));
  const TklOutlineBoxes boxes(*face);
  ASSERT_EQ(boxes.VertexCount(), 40);
  // The diameter through vertices 0 and 20: vertices 1 to 19 lie well to one side.
  const TklLineSides sides(TqmLineRec().MakeFromPoints(face->VertexPoint(20), face->VertexPoint(0)));
  const int side = sides.Side(face->VertexPoint(10));
  ASSERT_NE(side, 0);
  EXPECT_EQ(boxes.FirstNotSurelyOn(1, 19, side, sides), 20);
  EXPECT_EQ(boxes.FirstNotSurelyOn(1, 30, side, sides), 20);
  EXPECT_EQ(boxes.FirstNotSurelyOn(21, 39, side, sides), 21);
  // Wrapped round: positions 41 to 59 are vertices 1 to 19.
  EXPECT_EQ(boxes.FirstNotSurelyOn(41, 59, side, sides), 60);
  EXPECT_EQ(boxes.FirstNotSurelyOn(30, 45, side, sides), 30);
  // Further rounds either way: position 80 is vertex 0, on the line.
  EXPECT_EQ(boxes.FirstNotSurelyOn(80, 80, side, sides), 80);
  EXPECT_EQ(boxes.FirstNotSurelyOn(81, 99, side, sides), 100);
  EXPECT_EQ(boxes.FirstNotSurelyOn(-39, -21, side, sides), -20);
  EXPECT_EQ(boxes.FirstNotSurelyOn(-19, -1, side, sides), -19);
  // No vertices: nothing is sure.
  const TklFacePolygon empty;
  EXPECT_EQ(TklOutlineBoxes(empty).FirstNotSurelyOn(0, 5, side, sides), 0);
}

namespace {

// Equal to the bit: a position that is not a number matches only itself.
bool SameBits(const TqmPointRec& a, const TqmPointRec& b) {
  const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  return bits(a.X) == bits(b.X) && bits(a.Y) == bits(b.Y) && bits(a.Z) == bits(b.Z);
}

// The crossings of Line found by the walk that passes sure runs, against
// those of the walk over every vertex.
void ExpectSameCrossings(const TklFacePolygon& face, const TklFacePolygon& clone, const TqmMatrixRec& frame,
                         const TklOutlineBoxes& boxes, const TqmLineRec& line) {
  TklPLCrossings plain(&face, line, clone, frame);
  TklPLCrossings boxed(&face, line, clone, frame);
  boxed.UseOutlineBoxes(&boxes);
  ASSERT_EQ(plain.Compute(), boxed.Compute());
  ASSERT_EQ(plain.PointCount(), boxed.PointCount());
  for (int k = 0; k < plain.PointCount(); ++k) {
    EXPECT_TRUE(SameBits(plain.Point(k)->Position(), boxed.Point(k)->Position())) << k;
    const auto* single = dynamic_cast<const TklPLCrossingSinglePoint*>(plain.Point(k));
    const auto* other = dynamic_cast<const TklPLCrossingSinglePoint*>(boxed.Point(k));
    ASSERT_EQ(single == nullptr, other == nullptr);
    if (single) {
      EXPECT_EQ(single->Kind(), other->Kind());
      EXPECT_EQ(single->VertexIndex(), other->VertexIndex());
    }
  }
  ASSERT_EQ(plain.LinePointCount(), boxed.LinePointCount());
  for (int k = 0; k < plain.LinePointCount(); ++k) {
    EXPECT_EQ(plain.LinePoint(k)->First()->VertexIndex(), boxed.LinePoint(k)->First()->VertexIndex());
    EXPECT_EQ(plain.LinePoint(k)->Second()->VertexIndex(), boxed.LinePoint(k)->Second()->VertexIndex());
  }
  ASSERT_EQ(plain.PairCount(), boxed.PairCount());
  for (int k = 0; k < plain.PairCount(); ++k) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(plain.Pair(k)->StartDistance()),
              std::bit_cast<std::uint64_t>(boxed.Pair(k)->StartDistance()));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(plain.Pair(k)->EndDistance()),
              std::bit_cast<std::uint64_t>(boxed.Pair(k)->EndDistance()));
  }
  EXPECT_EQ(plain.LeavesPolygon(), boxed.LeavesPolygon());
}

// Every line through two vertices (each way when BothWays), compared; the
// number of lines.
int ExpectSameCrossingsThroughVertices(const std::vector<FacePoint>& outline, bool bothWays) {
  auto face = MakeFace(outline);
  const TqmMatrixRec frame = face->PlaneFrame();
  std::unique_ptr<TklFacePolygon> clone = face->CloneFace();
  clone->Transform(frame.Inverse());
  const TklOutlineBoxes boxes(*clone);
  const int n = face->VertexCount();
  int lines = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = bothWays ? 0 : i + 1; j < n; ++j) {
      if (i == j) continue;
      SCOPED_TRACE(std::to_string(i) + " to " + std::to_string(j));
      ExpectSameCrossings(*face, *clone, frame, boxes,
                          TqmLineRec().MakeFromPoints(face->VertexPoint(i), face->VertexPoint(j)));
      ++lines;
    }
  }
  return lines;
}

}  // namespace

// The walk that passes sure runs finds the same points, pairs and answer as
// the walk over every vertex, for every line through two vertices; also
// where vertices lie on the line or within its tolerance of it.
TEST(KelPLCrossings, OutlineBoxesGiveTheSameCrossings) {
  const std::vector<std::vector<FacePoint>> outlines{Tilted(RegularPolygon(24, 100)), Tilted(Star(12)),
                                                     Tilted(Comb(0)), Tilted(Comb(4e-10))};
  int lines = 0;
  for (std::size_t o = 0; o < outlines.size(); ++o) {
    SCOPED_TRACE(o);
    lines += ExpectSameCrossingsThroughVertices(outlines[o], false);
  }
  EXPECT_EQ(lines, 2 * (24 * 23 / 2) + 2 * (27 * 26 / 2));
}

namespace {

// Outlines where a box's margin, the wrap of the walk or the tree's shape
// could go wrong.
struct NastyOutline {
  const char* Name;
  std::vector<FacePoint> Outline;
};

std::vector<NastyOutline> NastyOutlines() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double t = FineTolerance;
  // A bottom edge whose vertices lie at the tolerance, a unit in the last
  // place either side of it, and within it.
  const double offsets[] = {0, t, -t, std::nextafter(t, 0.0), std::nextafter(t, 1.0), -std::nextafter(t, 1.0),
                            2 * t, t / 2, -t / 2};
  std::vector<FacePoint> tolerance;
  for (int k = 0; k < 9; ++k) tolerance.push_back({static_cast<double>(k), offsets[k], 0});
  tolerance.push_back({8, 3, 0});
  tolerance.push_back({0, 3, 0});
  std::vector<FacePoint> notANumber = Tilted(RegularPolygon(12, 10));
  notANumber[5].X = nan;
  std::vector<NastyOutline> outlines{
      {"three vertices", Tilted({{0, 0}, {4, 0}, {0, 3}})},
      {"collinear runs and repeated vertices",
       Tilted({{0, 0}, {1, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 0}, {3, 1}, {3, 2}, {2, 2}, {0, 2}, {0, 2}, {0, 1}})},
      {"vertices at the tolerance", tolerance},
      {"five vertices", Tilted(RegularPolygon(5, 1))},
      {"thirteen vertices", Tilted(RegularPolygon(13, 100))},
      {"large coordinates", Tilted(RegularPolygon(17, 1e150))},
      {"coordinates near the largest", Tilted(RegularPolygon(9, 1.7e308))},
      {"a vertex not a number", notANumber},
  };
  // Self-crossing outlines on a small grid: repeated and collinear vertices.
  std::mt19937 random(20261214);
  for (int k = 0; k < 4; ++k) {
    Points points;
    const int n = 9 + static_cast<int>(random() % 10);
    for (int i = 0; i < n; ++i) points.emplace_back(random() % 4, random() % 4);
    outlines.push_back({"grid", Tilted(points)});
  }
  return outlines;
}

}  // namespace

TEST(KelPLCrossings, OutlineBoxesGiveTheSameCrossingsOnNastyOutlines) {
  for (const NastyOutline& outline : NastyOutlines()) {
    SCOPED_TRACE(outline.Name);
    const int n = static_cast<int>(outline.Outline.size());
    EXPECT_EQ(ExpectSameCrossingsThroughVertices(outline.Outline, true), n * (n - 1));
  }
}

// The whole triangulation, with and without boxes: the same triangles in
// the same order.
TEST(KelPLCrossings, OutlineBoxesGiveTheSameTriangulation) {
  std::vector<std::vector<FacePoint>> outlines{Tilted(Star(12)), Tilted(Comb(0)), Tilted(Comb(4e-10))};
  for (NastyOutline& outline : NastyOutlines()) outlines.push_back(std::move(outline.Outline));
  std::size_t triangles = 0;
  for (std::size_t o = 0; o < outlines.size(); ++o) {
    SCOPED_TRACE(o);
    auto face = MakeFace(outlines[o]);
    TklTriangleList plain;
    TklTriangleList boxed;
    face->TriangulateInto(plain, false);
    face->TriangulateInto(boxed);
    ASSERT_EQ(plain.size(), boxed.size());
    for (std::size_t k = 0; k < plain.size(); ++k) {
      ASSERT_EQ(plain[k]->Count(), boxed[k]->Count());
      for (int v = 0; v < plain[k]->Count(); ++v) EXPECT_TRUE(SameBits(plain[k]->PointPtr(v), boxed[k]->PointPtr(v)));
    }
    triangles += plain.size();
  }
  // Not all empty: the five and thirteen vertex outlines give 3 and 11.
  EXPECT_GE(triangles, 14u);
}
