#include "FaceTestSupport.h"
#include "drawing/KelPLCrossings.h"
#include "foundation/GeometryExpect.h"

#include <gtest/gtest.h>

#include <cmath>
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
