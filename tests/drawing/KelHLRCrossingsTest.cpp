#include "FaceTestSupport.h"
#include "drawing/KelHLRCrossings.h"
#include "drawing/KelPLCrossings.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using Points = std::vector<std::pair<double, double>>;

struct Outline {
  const char* Name;
  Points Polygon;
};

// The general walk's pairs, as fractions along the line.
std::vector<TklHLRInterval> GeneralIntervals(const TklFacePolygon& face, const TklFacePolygon& planeClone,
                                             const TqmMatrixRec& frame, const TqmLineRec& line) {
  TklPLCrossings crossings(&face, line, planeClone, frame);
  crossings.Compute();
  std::vector<TklHLRInterval> intervals;
  for (int k = 0; k < crossings.PairCount(); ++k)
    intervals.push_back({crossings.Pair(k)->StartFraction(), crossings.Pair(k)->EndFraction()});
  return intervals;
}

}  // namespace

// Lines at random through convex, concave and slanted outlines, and lines
// through their vertices: where the short path answers, its intervals are
// the general walk's to the bit, in the same order; a line through a
// vertex is left to the general walk.
TEST(KelHLRFaceCrossings, GivesTheGeneralWalksIntervalsOrLeavesThemToIt) {
  const std::vector<Outline> outlines{
      {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
      {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
      {"comb", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
      {"slanted", {{-3.5, 0.25}, {7.125, -1.5}, {4.75, 6.5}, {0.5, 3.25}}},
  };
  std::mt19937 random(44);
  std::uniform_real_distribution<double> coordinate(-4, 12);
  for (const Outline& outline : outlines) {
    SCOPED_TRACE(outline.Name);
    auto face = MakeFaceXY(outline.Polygon);
    const TqmMatrixRec frame = face->PlaneFrame();
    auto planeClone = face->CloneFace();
    planeClone->Transform(frame.Inverse());
    const TklHLRFaceCrossings fast(*planeClone, frame);
    std::vector<TqmLineRec> lines;
    for (int i = 0; i < 400; ++i) {
      lines.push_back(TqmLineRec().MakeFromPoints(TqmPointRec().Make(coordinate(random), coordinate(random), 0),
                                                  TqmPointRec().Make(coordinate(random), coordinate(random), 0)));
    }
    // Through a vertex, and along an edge.
    const auto& p = outline.Polygon;
    lines.push_back(TqmLineRec().MakeFromPoints(TqmPointRec().Make(p[0].first, p[0].second, 0),
                                                TqmPointRec().Make(p[2].first + 0.3, p[2].second - 0.7, 0)));
    lines.push_back(TqmLineRec().MakeFromPoints(TqmPointRec().Make(p[0].first, p[0].second, 0),
                                                TqmPointRec().Make(p[1].first, p[1].second, 0)));
    int answered = 0;
    int crossed = 0;
    int left = 0;
    std::vector<TklHLRInterval> intervals;
    for (const TqmLineRec& line : lines) {
      const std::vector<TklHLRInterval> expected = GeneralIntervals(*face, *planeClone, frame, line);
      if (!fast.Intervals(line, intervals)) {
        ++left;
        continue;
      }
      ++answered;
      if (!expected.empty()) ++crossed;
      ASSERT_EQ(intervals.size(), expected.size());
      for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(intervals[k].From, expected[k].From);
        EXPECT_EQ(intervals[k].To, expected[k].To);
      }
    }
    EXPECT_GE(answered, 400);
    EXPECT_GT(crossed, 50);
    EXPECT_EQ(left, 2);
  }
}

// Too few vertices: no intervals, as the general walk finds none.
TEST(KelHLRFaceCrossings, NoIntervalsForTooFewVertices) {
  auto face = MakeFaceXY({{0, 0}, {1, 0}});
  const TqmMatrixRec frame = face->PlaneFrame();
  auto planeClone = face->CloneFace();
  planeClone->Transform(frame.Inverse());
  const TklHLRFaceCrossings fast(*planeClone, frame);
  std::vector<TklHLRInterval> intervals{{0.5, 0.75}};
  EXPECT_TRUE(fast.Intervals(TqmLineRec().MakeFromPoints(TqmPointRec().Make(-1, 0.5, 0), TqmPointRec().Make(2, 0.5, 0)),
                             intervals));
  EXPECT_TRUE(intervals.empty());
}
