#include "drawing/KelHLRSegment.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

// The segment between two points is MakeFromPoints's to the bit: points at
// random near and far from the origin, close together, the same point,
// coordinates whose squares leave the range of a double, and infinities.
TEST(KelHLRSegment, IsMakeFromPointsToTheBit) {
  std::mt19937_64 random(2718);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::vector<std::pair<TqmPointRec, TqmPointRec>> cases;
  auto point = [](double x, double y, double z) { return TqmPointRec().Make(x, y, z); };
  for (int k = 0; k < 2000; ++k) {
    const double scale = k % 5 == 0 ? 1e4 : (k % 5 == 1 ? 1e-3 : 10);
    const TqmPointRec a = point(scale * unit(random), scale * unit(random), scale * unit(random));
    const double gap = k % 3 == 0 ? 1e-10 : scale;
    cases.emplace_back(a, point(a.X + gap * unit(random), a.Y + gap * unit(random), a.Z + gap * unit(random)));
  }
  const double huge = 1e200;
  const double inf = std::numeric_limits<double>::infinity();
  cases.emplace_back(point(1, 2, 3), point(1, 2, 3));
  cases.emplace_back(point(0, 0, 0), point(huge, -huge, 1));
  cases.emplace_back(point(0, 0, 0), point(1e-170, 2e-170, 0));
  cases.emplace_back(point(0, 0, 0), point(inf, 1, 0));
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const auto& [a, b] = cases[k];
    const TqmLineRec expected = TqmLineRec().MakeFromPoints(a, b);
    const TqmLineRec segment = TklHLRSegmentBetween(a, b);
    static_assert(sizeof(TqmLineRec) == 9 * sizeof(double));
    EXPECT_EQ(std::memcmp(&segment, &expected, sizeof(TqmLineRec)), 0) << k;
  }
}
