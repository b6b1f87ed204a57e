// The end sections of every face piece, over seeded random conduits of every
// section kind: a piece's surface at axial distance 0 and at the axis length
// lies on the section of that end.

#include "engine/KestConduit.h"
#include "foundation/KelMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

class RandomConduits {
 public:
  explicit RandomConduits(unsigned seed) : random_(seed) {}

  double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  // Zero now and then, so that ovals, circles and sharp corners occur.
  double LengthOrZero(double high) { return Between(0, 4) == 0 ? 0.0 : Uniform(0.5, high); }

  void Fill(TklMDLMultiConduit& conduit, int kind) {
    const TqmXYZArray start{Uniform(-500, 500), Uniform(-500, 500), Uniform(-500, 500)};
    TqmVectorRec direction{Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), 0};
    if (direction.Length() < 0.1) direction = XAxisVector;
    direction = direction.NormalizedTimes(Uniform(10, 1000));
    const TqmXYZArray axisPoint{start[0] + direction.X, start[1] + direction.Y, start[2] + direction.Z};
    TqmXYZArray end = axisPoint;
    if (Between(0, 2) == 0) end = {end[0] + Uniform(-50, 50), end[1] + Uniform(-50, 50), end[2] + Uniform(-50, 50)};
    conduit.SetAxisPoints({start, axisPoint, end});
    conduit.SetAngleOffset(Uniform(-kPi, kPi));
    conduit.SetDiameter(0, Uniform(1, 600));
    conduit.SetDiameter(1, Uniform(1, 600));
    if (kind >= 5) {
      conduit.MakeAdapter();
      for (int e = 0; e < 2; ++e) {
        TqmEndProfileRec profile{LengthOrZero(200), LengthOrZero(400), LengthOrZero(400), 0};
        if (profile.Corner + profile.ExtraWidth + profile.ExtraHeight == 0) profile.Corner = 10;
        conduit.SetEndProfile(e, profile);
      }
    } else if (kind >= 3) {
      conduit.SetSideCount(Between(3, 12));
    }
    conduit.SetSectionKind(static_cast<std::uint8_t>(kind));
  }

 private:
  std::mt19937 random_;
};

// How far the point lies off the section of the conduit's end, in the end's
// frame: along the axis, and within the end plane.
struct Offsets {
  double Axial;
  double Section;
};

Offsets OffSection(TklMDLMultiConduit& conduit, int end, const TqmMatrixRec& toEnd, const TqmPointRec& point) {
  const TqmPointRec local = toEnd.TransformPoint(point);
  // Angle 0 lies on local +Z, angle pi/2 on local -Y.
  const double p = local.Z;
  const double q = -local.Y;
  const double radius = conduit.Diameter(end) / 2;
  double section = 0.0;
  switch (conduit.KindFamily()) {
    case 1:
      section = std::hypot(p, q) - radius;
      break;
    case 2: {
      // On the polygon whose corners lie on the circle: the furthest face
      // line it reaches is exactly at the apothem.
      const int n = conduit.SideCount();
      double reach = -1e300;
      for (int i = 0; i < n; ++i) {
        const double normal = 2 * i * kPi / n;
        reach = std::max(reach, p * std::cos(normal) + q * std::sin(normal));
      }
      section = reach - radius * std::cos(kPi / n);
      break;
    }
    default: {
      const TqmEndProfileRec profile = conduit.GetEndProfile(end);
      const double x = std::abs(p) - profile.ExtraHeight / 2;
      const double y = std::abs(q) - profile.ExtraWidth / 2;
      section = std::hypot(std::max(x, 0.0), std::max(y, 0.0)) + std::min(std::max(x, y), 0.0) - profile.Corner / 2;
      break;
    }
  }
  return {local.X, section};
}

TEST(ConduitSurfaces, EveryPieceEndsOnTheSectionsOfItsConduit) {
  RandomConduits random(20261214);
  std::array<int, 10> casesOfKind{};
  for (int c = 0; c < 360; ++c) {
    const int kind = c % 9 + 1;
    TklMDLMultiConduit conduit;
    random.Fill(conduit, kind);
    ++casesOfKind[static_cast<std::size_t>(kind)];
    const std::array<TqmMatrixRec, 2> toEnd{conduit.PlacementAtFraction(0, 0).Inverse(),
                                            conduit.PlacementAtFraction(0, 1).Inverse()};
    const int first = conduit.KindFamily() == 1 ? 0 : 1;
    const int last = conduit.KindFamily() == 1 ? 0 : conduit.SideCount();
    ASSERT_GE(last, first) << "case " << c;
    for (int i = first; i <= last; ++i) {
      const TklMDLSplitConduit* piece = conduit.Piece(i);
      const double length = piece->AxisPointDistance(1);
      for (int s = 0; s <= 8; ++s) {
        const double x = piece->StartAngle() + (piece->EndAngle() - piece->StartAngle()) * s / 8;
        for (int end = 0; end < 2; ++end) {
          const Offsets off = OffSection(conduit, end, toEnd[static_cast<std::size_t>(end)], piece->SurfacePoint(end * length, x));
          ASSERT_NEAR(off.Axial, 0.0, 1e-9) << "case " << c << " kind " << kind << " piece " << i << " end " << end;
          ASSERT_NEAR(off.Section, 0.0, 1e-9)
              << "case " << c << " kind " << kind << " piece " << i << " end " << end << " angle " << x;
        }
      }
    }
  }
  for (int kind = 1; kind <= 9; ++kind) EXPECT_EQ(casesOfKind[static_cast<std::size_t>(kind)], 40);
}

// The adapter's section function agrees with its pieces: the radius at an
// angle is the distance of the section point that angle points at.
TEST(ConduitSurfaces, TheAdapterSectionRadiusLiesOnTheEndSection) {
  RandomConduits random(7);
  for (int c = 0; c < 100; ++c) {
    TklMDLMultiConduit conduit;
    random.Fill(conduit, 5 + c % 5);
    const TqmMatrixRec toEnd = conduit.PlacementAtFraction(0, 1).Inverse();
    for (int s = 0; s < 24; ++s) {
      const double x = random.Uniform(-2 * kPi, 4 * kPi);
      int piece = 0;
      double radius = 0;
      double parameter = 0;
      conduit.AdapterSectionPoint(1, x, piece, radius, parameter);
      ASSERT_GE(piece, 1);
      ASSERT_LE(piece, 8);
      const TqmPointRec point = conduit.GetAxis().PointAtFraction(1.0, x, radius);
      ASSERT_NEAR(OffSection(conduit, 1, toEnd, point).Section, 0.0, 1e-9) << "case " << c << " angle " << x;
    }
  }
}

// Pieces are made once, whichever thread asks first; every thread gets the
// same pieces.
TEST(ConduitSurfaces, PiecesAskedForFromManyThreadsAreMadeOnce) {
  TklMDLMultiConduit conduit;
  RandomConduits random(11);
  random.Fill(conduit, 6);
  constexpr int kThreads = 4;
  std::vector<std::vector<const TklMDLSplitConduit*>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&conduit, &seen, t] {
      for (int round = 0; round < 50; ++round) {
        for (int i = 0; i <= 8; ++i) {
          const TklMDLSplitConduit* piece = conduit.Piece((i + t) % 9);
          if (round == 0) seen[static_cast<std::size_t>(t)].push_back(piece);
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::vector<const TklMDLSplitConduit*> pieces;
  for (int i = 0; i <= 8; ++i) pieces.push_back(conduit.Piece(i));
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i <= 8; ++i) {
      EXPECT_EQ(seen[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)], pieces[static_cast<std::size_t>((i + t) % 9)]);
    }
  }
}

}  // namespace
