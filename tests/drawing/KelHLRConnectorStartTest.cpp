#include "drawing/KelHLRConnectorStart.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

bool SameStartBits(const TqmPointRec& a, const TqmPointRec& b) {
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  return bits(a.X) == bits(b.X) && bits(a.Y) == bits(b.Y) && bits(a.Z) == bits(b.Z) && bits(a.W) == bits(b.W);
}

TqmLineRec ConnectorTestLine(double x, double y, double z, double dx, double dy, double dz, double length) {
  return TqmLineRec().MakeFromDirection(TqmPointRec().Make(x, y, z), TqmVectorRec().Make(dx, dy, dz), length);
}

}  // namespace

// The start is ConnectorStartTo's to the bit: lines in a plane (as a
// hidden-line walk meets a face's edges, rolls of 0 and a half turn), skew
// lines in space, lines far from the origin, near parallel, parallel and
// without direction, and the same pairs again, which reuse the last roll's
// sine and cosine.
TEST(KelHLRConnectorStart, GivesTheConnectorsStartToTheBit) {
  std::mt19937_64 random(7331);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::vector<std::pair<TqmLineRec, TqmLineRec>> pairs;
  for (int k = 0; k < 3000; ++k) {
    const double scale = k % 7 == 0 ? 1e4 : 10;
    const bool flat = k % 2 == 0;
    auto randomLine = [&] {
      return ConnectorTestLine(scale * unit(random), scale * unit(random), flat ? 0 : scale * unit(random),
                               unit(random), unit(random), flat ? 0 : unit(random), 1 + 5 * std::abs(unit(random)));
    };
    const TqmLineRec a = randomLine();
    TqmLineRec b = randomLine();
    if (k % 11 == 0) {
      // Near parallel, then parallel.
      b = ConnectorTestLine(b.Point.X, b.Point.Y, b.Point.Z, a.Direction.X + 1e-7 * unit(random), a.Direction.Y,
                            a.Direction.Z, 3);
    } else if (k % 13 == 0) {
      b = ConnectorTestLine(b.Point.X, b.Point.Y, b.Point.Z, -a.Direction.X, -a.Direction.Y, -a.Direction.Z, 3);
    }
    pairs.emplace_back(a, b);
  }
  // Along the axes, where angles and their sines are exact or nearly so.
  pairs.emplace_back(ConnectorTestLine(1, 2, 0, 1, 0, 0, 4), ConnectorTestLine(3, -1, 0, 0, 1, 0, 5));
  pairs.emplace_back(ConnectorTestLine(1, 2, 0, -1, 0, 0, 4), ConnectorTestLine(3, -1, 0, 0, -1, 0, 5));
  pairs.emplace_back(ConnectorTestLine(1, 2, 3, 0, 0, 1, 4), ConnectorTestLine(3, -1, 0, 1, 0, 0, 5));
  // Without direction, and a start not finite.
  pairs.emplace_back(ConnectorTestLine(1, 2, 3, 0, 0, 0, 4), ConnectorTestLine(3, -1, 0, 1, 0, 0, 5));
  pairs.emplace_back(ConnectorTestLine(std::numeric_limits<double>::infinity(), 2, 0, 1, 0, 0, 4),
                     ConnectorTestLine(3, -1, 0, 0, 1, 0, 5));
  TklHLRConnectorStart connector;
  int general = 0;
  for (int round = 0; round < 2; ++round) {
    for (std::size_t k = 0; k < pairs.size(); ++k) {
      const auto& [a, b] = pairs[k];
      const TqmPointRec expected = a.ConnectorStartTo(b);
      const TqmPointRec start = connector.StartTo(a, b);
      // Two NaN coordinates of the same bits are the same start too.
      EXPECT_TRUE(SameStartBits(start, expected)) << round << " " << k;
      if (round == 0 && !a.Direction.IsParallelTo(b.Direction) && std::isfinite(expected.X)) ++general;
    }
  }
  EXPECT_GT(general, 2500);
}
