/*
 * Checks TklANGAngle, a generator placed by a face number and an angle on that face, and the
 * manager that holds a ring of them. The cases ask which positions fall in the gap from one angle
 * to the next, compare sines and cosines bit for bit, and cover face ranges, position matching and
 * line kinds. The angles are built with a null first argument, so they work from face and angle
 * alone.
 */
#include "engine/KestGeneratorAngle.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

struct GapCase {
  int face;
  double x;
  bool inside;
};

// With no second angle to bound it, the gap takes in every position tried, its own included. The
// flag reports landing on an angle: (1, 0.2) sets it, and the next calls must clear it.
TEST(GeneratorAngle, LoneAngleGapContainsAll) {
  TklANGAngle a(nullptr, 1, 0.2);
  bool on = false;
  EXPECT_TRUE(a.NextGapContains(1, on, 0.2));
  EXPECT_TRUE(on);
  for (const GapCase& c : {GapCase{1, 0.9, true}, GapCase{3, -2.0, true}}) {
    EXPECT_TRUE(a.NextGapContains(c.face, on, c.x));
    EXPECT_FALSE(on);
  }
}

// A generator's sine and cosine are its angle's own to the bit, whether made
// with the generator or set later, and whatever angles came before: -0
// keeps its sign, and a ring's angles asked again answer as the first time.
TEST(GeneratorAngle, SineAndCosineAreTheAnglesOwn) {
  const std::vector<double> angles{0.0, -0.0, 0.2, std::nextafter(0.2, 1.0), -3.0, 100.0, 1e-300};
  for (int round = 0; round < 2; ++round) {
    for (const double x : angles) {
      const TklANGAngle made(nullptr, 1, x);
      // Bits are compared because == holds 0.0 and -0.0 equal and would miss a lost sign.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(made.Sin()), std::bit_cast<std::uint64_t>(std::sin(x))) << x;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(made.Cos()), std::bit_cast<std::uint64_t>(std::cos(x))) << x;
      // Starts at 1.0, which is not in the list, so values left over from construction would show.
      TklANGAngle set(nullptr, 1, 1.0);
      set.SetAngle(x);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(set.Sin()), std::bit_cast<std::uint64_t>(std::sin(x))) << x;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(set.Cos()), std::bit_cast<std::uint64_t>(std::cos(x))) << x;
    }
  }
  EXPECT_TRUE(std::signbit(TklANGAngle(nullptr, 1, -0.0).Sin()));
}

TEST(GeneratorAngle, GapsInsideOneFaceAndWrappingRound) {
  TklANGAngleManager manager;
  struct Ring {
    TklANGAngle* from;
    std::vector<GapCase> cases;
  };
  auto* a = new TklANGAngle(nullptr, 1, 0.2);
  manager.SetFirstAngle(a);
  a->InsertAfter(new TklANGAngle(nullptr, 1, 0.5));
  auto* w = new TklANGAngle(nullptr, 2, 0.5);
  TklANGAngleManager wrapping;
  wrapping.SetFirstAngle(w);
  w->InsertAfter(new TklANGAngle(nullptr, 2, -0.5));
  // The first gap runs from 0.2 to 0.5 on face 1, its far end excluded. The second starts at 0.5
  // on face 2 and ends at -0.5 on the same face, so it goes round through the other faces: 0.7 and
  // -0.7 are inside, 0.0 is not.
  for (const Ring& r : {Ring{a, {{1, 0.3, true}, {1, 0.5, false}, {2, 0.0, false}, {1, 0.1, false}}},
                        Ring{w, {{3, 0.0, true}, {2, 0.7, true}, {2, -0.7, true}, {2, 0.0, false}}}}) {
    for (const GapCase& c : r.cases) {
      bool on = true;
      EXPECT_EQ(r.from->NextGapContains(c.face, on, c.x), c.inside) << c.face << ", " << c.x;
    }
  }
  bool on = false;
  // The far angle is outside the gap, yet the flag is still set for it.
  EXPECT_FALSE(a->NextGapContains(1, on, 0.5));
  EXPECT_TRUE(on);
  EXPECT_EQ(a->AngleManager(), &manager);
  EXPECT_EQ(a->NextAngle()->AngleManager(), &manager);
}

TEST(GeneratorAngle, FacesBetweenPositionsAndKinds) {
  EXPECT_TRUE(TklANGAngle::FaceBetween(1, 4, 2));
  EXPECT_FALSE(TklANGAngle::FaceBetween(1, 4, 4));
  // A first face above the last wraps round: from 6 to 2 takes in 7 and 1 but not 4.
  EXPECT_TRUE(TklANGAngle::FaceBetween(6, 2, 7));
  EXPECT_TRUE(TklANGAngle::FaceBetween(6, 2, 1));
  EXPECT_FALSE(TklANGAngle::FaceBetween(6, 2, 4));
  EXPECT_FALSE(TklANGAngle::FaceBetween(3, 3, 4));
  TklANGAngle a(nullptr, 1, 0.2);
  // SamePosition forgives a difference of 1e-7 in the angle but not another face; ExactPosition
  // forgives neither.
  EXPECT_TRUE(a.SamePosition(1, 0.2000001));
  EXPECT_FALSE(a.ExactPosition(1, 0.2000001));
  EXPECT_FALSE(a.SamePosition(2, 0.2));
  EXPECT_EQ(a.Kind(), kGeneratorNew);
  EXPECT_EQ(a.Depth(), 0);
  const std::pair<std::uint8_t, std::uint8_t> kinds[] = {{0, 4}, {1, 4}, {2, 3}, {3, 2}, {4, 4}, {5, 9}};
  for (auto [kind, line] : kinds) {
    a.SetKind(kind);
    EXPECT_EQ(a.LineKind(), line);
  }
  EXPECT_DOUBLE_EQ(a.RadialFactor(), 1.0);
  const TqmPointRec p = a.SurfacePoint(10.0);
  EXPECT_EQ(p.X + p.Y + p.Z, 0.0);
}

}  // namespace
