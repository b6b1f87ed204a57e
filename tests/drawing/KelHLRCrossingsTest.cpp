#include "FaceTestSupport.h"
#include "drawing/KelHLRCrossings.h"
#include "drawing/KelPLCrossings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using Points = std::vector<std::pair<double, double>>;

struct Outline {
  const char* Name;
  Points Polygon;
};

}  // namespace

// Lines at random through convex, concave and slanted outlines, lines
// through their vertices, along their edges and touching a corner: the
// intervals are the general walk's to the bit, in the same order. A
// segment's intervals are too, except that a fraction below 0 may be
// -infinity and one above 1 +infinity.
TEST(KelHLRFaceCrossings, GivesTheGeneralWalksIntervals) {
  const std::vector<Outline> outlines{
      {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
      {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
      {"comb", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
      {"slanted", {{-3.5, 0.25}, {7.125, -1.5}, {4.75, 6.5}, {0.5, 3.25}}},
  };
  std::mt19937 random(44);
  std::uniform_real_distribution<double> coordinate(-4, 12);
  std::uniform_real_distribution<double> turn(-1, 1);
  auto point = [](double x, double y) { return TqmPointRec().Make(x, y, 0); };
  for (const Outline& outline : outlines) {
    SCOPED_TRACE(outline.Name);
    auto face = MakeFaceXY(outline.Polygon);
    const TklHLRFaceCrossings fast(*face, face->PlaneFrame());
    std::vector<TqmLineRec> lines;
    for (int i = 0; i < 400; ++i) {
      lines.push_back(TqmLineRec().MakeFromPoints(point(coordinate(random), coordinate(random)),
                                                  point(coordinate(random), coordinate(random))));
    }
    const auto& p = outline.Polygon;
    const std::size_t n = p.size();
    for (std::size_t k = 0; k < n; ++k) {
      const auto& a = p[k];
      const auto& b = p[(k + 1) % n];
      const auto& c = p[(k + 2) % n];
      // Along an edge, both ways; from a vertex to another; through a vertex
      // in a few directions.
      lines.push_back(TqmLineRec().MakeFromPoints(point(a.first, a.second), point(b.first, b.second)));
      lines.push_back(TqmLineRec().MakeFromPoints(point(b.first, b.second), point(a.first, a.second)));
      lines.push_back(TqmLineRec().MakeFromPoints(point(a.first, a.second), point(c.first, c.second)));
      for (int j = 0; j < 6; ++j) {
        lines.push_back(TqmLineRec().MakeFromPoints(point(a.first - 3 * turn(random), a.second - 3 * turn(random)),
                                                    point(a.first, a.second)));
      }
    }
    int crossed = 0;
    int throughVertex = 0;
    int beyondEnds = 0;
    std::vector<TklHLRInterval> intervals;
    std::vector<TklHLRInterval> segment;
    // The segment's fraction is the line's, or beyond the same end.
    auto sameOrBeyond = [&](double fraction, double exact) {
      if (fraction == exact) return true;
      ++beyondEnds;
      return (exact < 0 && fraction == -HUGE_VAL) || (exact > 1 && fraction == HUGE_VAL);
    };
    for (const TqmLineRec& line : lines) {
      TklPLCrossings crossings(face.get(), line);
      crossings.Compute();
      for (int k = 0; k < crossings.PointCount(); ++k) {
        if (crossings.Point(k)->Kind() == kAtVertex) {
          ++throughVertex;
          break;
        }
      }
      fast.Intervals(line, intervals);
      if (crossings.PairCount() > 0) ++crossed;
      ASSERT_EQ(intervals.size(), static_cast<std::size_t>(crossings.PairCount()));
      for (std::size_t k = 0; k < intervals.size(); ++k) {
        EXPECT_EQ(intervals[k].From, crossings.Pair(static_cast<int>(k))->StartFraction());
        EXPECT_EQ(intervals[k].To, crossings.Pair(static_cast<int>(k))->EndFraction());
      }
      fast.SegmentIntervals(line, segment);
      ASSERT_EQ(segment.size(), intervals.size());
      for (std::size_t k = 0; k < segment.size(); ++k) {
        EXPECT_TRUE(sameOrBeyond(segment[k].From, intervals[k].From)) << segment[k].From << " " << intervals[k].From;
        EXPECT_TRUE(sameOrBeyond(segment[k].To, intervals[k].To)) << segment[k].To << " " << intervals[k].To;
      }
    }
    EXPECT_GT(beyondEnds, 50);
    EXPECT_GT(crossed, 100);
    EXPECT_GE(throughVertex, static_cast<int>(9 * n));
  }
}

// Too few vertices: no intervals, as the general walk finds none.
TEST(KelHLRFaceCrossings, NoIntervalsForTooFewVertices) {
  auto face = MakeFaceXY({{0, 0}, {1, 0}});
  const TklHLRFaceCrossings fast(*face, face->PlaneFrame());
  std::vector<TklHLRInterval> intervals{{0.5, 0.75}};
  fast.Intervals(TqmLineRec().MakeFromPoints(TqmPointRec().Make(-1, 0.5, 0), TqmPointRec().Make(2, 0.5, 0)),
                 intervals);
  EXPECT_TRUE(intervals.empty());
}
