/*
 * Checks the flattening of a surface given as a row of straight lines, from the layout of single
 * quadrilaterals to cutting and drawing. Lines are added to a manager, get a mode, and are
 * flattened; only then are flat lines, pieces and flat drawings read. Two neighbouring lines O1-O2
 * and S1-S2 span a quadrilateral: mode 0 lays it out by the diagonal O1-S2, mode 1 by O2-S1, and
 * mode 2 by both. The first flat line runs from its length on the X axis to the origin, so most
 * expected coordinates can be worked out by hand. Refused input must leave no flat line behind.
 */
#include "drawing/KelLayer.h"
#include "drawing/StreamSpy.h"
#include "foundation/KelMath.h"
#include "foundation/KelMatrix.h"
#include "shapes/KelTriangulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

TqmPointRec TriangulationPoint(double x, double y, double z = 0) { return TqmPointRec{}.Make(x, y, z); }

// The spy's calls with the layers and sequences written down too.
class TriangulationSpy : public StreamSpy {
 public:
  // An end is written with the word "end" in front, so that counting the calls that begin with
  // "sequence" or "layer" finds only the openings.
  void BeginLayer(TklLayer* layer) override { Calls.push_back("layer " + layer->Name()); }
  void EndLayer() override { Calls.push_back("end layer"); }
  void BeginSequence() override { Calls.push_back("sequence"); }
  void EndSequence() override { Calls.push_back("end sequence"); }
};

void ExpectSameTriangulationPoint(const TqmPointRec& actual, const TqmPointRec& expected, double tolerance = 1e-9) {
  EXPECT_NEAR(actual.X, expected.X, tolerance);
  EXPECT_NEAR(actual.Y, expected.Y, tolerance);
  EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}

void AddTriangulationLine(TklRadialsManager& manager, const TqmPointRec& start, const TqmPointRec& end,
                          std::uint8_t kind = kRadialKindIntermediate) {
  // Add hands back the stored line, and its kind is set there.
  manager.Add(TklRadialLine::CreateFromPoints(start, end))->SetKind(kind);
}

// ---- Parallel lines: a plane strip develops to itself, wherever it lies.

struct TriangulationPlacement {
  const char* name;
  TqmMatrixRec placement;
};

// Two turns and a shift leave no line of the strip along a coordinate axis, but keep all
// distances, so the flat result must not change.
TqmMatrixRec TriangulationTurnedAndMoved() {
  return TqmMatrixRec{}
      .MakeRotationX(0.5)
      .Multiply(TqmMatrixRec{}.MakeRotationZ(0.9))
      .Multiply(TqmMatrixRec{}.MakeTranslationXYZ(3, -7, 11));
}

TqmMatrixRec TriangulationMirrored() {
  TqmMatrixRec m = IdentityMatrix;
  // Flips Y. Distances stay the same while the orientation is reversed, and the flat strip must
  // still grow towards +Y.
  m.M[1][1] = -1;
  return m.Multiply(TqmMatrixRec{}.MakeTranslationXYZ(0, 0, 5));
}

TEST(Triangulation, ParallelLinesTenApartFlattenToTheirSpacingInEveryMode) {
  constexpr double length = 25;
  const std::vector<TriangulationPlacement> placements{
      {"in the XY plane", IdentityMatrix},
      {"turned and moved", TriangulationTurnedAndMoved()},
      {"mirrored", TriangulationMirrored()}};
  for (const TriangulationPlacement& placement : placements) {
    // In a plane rectangle both diagonals are true, sqrt(25 x 25 + 10 x 10) for neighbouring
    // lines, so the three modes have to agree.
    for (std::uint8_t mode : {0, 1, 2}) {
      SCOPED_TRACE(std::string(placement.name) + ", mode " + std::to_string(mode));
      TklRadialsManager manager;
      for (int i = 0; i < 3; ++i)
        AddTriangulationLine(manager, TriangulationPoint(0, 10 * i).Transformed(placement.placement),
                             TriangulationPoint(length, 10 * i).Transformed(placement.placement));
      manager.SetMode(mode);
      ASSERT_TRUE(manager.Flatten());
      ASSERT_EQ(manager.FlatCount(), 3);
      for (int i = 0; i < 3; ++i) {
        // Start and end change sides against the strip in space: the flat line starts at X = 25
        // and ends at X = 0.
        ExpectSameTriangulationPoint(manager.FlatItem(i)->StartPoint(), TriangulationPoint(length, 10 * i));
        ExpectSameTriangulationPoint(manager.FlatItem(i)->EndPoint(), TriangulationPoint(0, 10 * i));
      }
      // A plane strip has no folds between its triangles, and parallel lines do not turn against
      // each other.
      EXPECT_NEAR(manager.FoldAngleSum(), 0, 1e-9);
      EXPECT_NEAR(manager.FlatSweepAngle(), 0, 1e-9);
    }
  }
}

// ---- A twisted quadrilateral: O1 (0, 0, 0) -> O2 (10, 0, 0), S1 (0, 4, 3)
// -> S2 (10, 4, -3). Its corner distances are |O1S1| = |O2S2| = 5 and
// |O1S2| = |O2S1| = sqrt(125), so keeping all four lays it out as the
// rectangle (10, 0), (0, 0), (10, 5), (0, 5): a flat length of 10 against
// the true sqrt(136).

TklRadialsManager& TriangulationQuadrilateral(TklRadialsManager& manager, std::uint8_t mode) {
  AddTriangulationLine(manager, TriangulationPoint(0, 0, 0), TriangulationPoint(10, 0, 0));
  AddTriangulationLine(manager, TriangulationPoint(0, 4, 3), TriangulationPoint(10, 4, -3));
  manager.SetMode(mode);
  return manager;
}

TEST(Triangulation, TwistedQuadrilateralKeepsItsTrueLengthOnlyWithOneDiagonal) {
  TklRadialsManager start, end, both;
  ASSERT_TRUE(TriangulationQuadrilateral(start, 0).Flatten());
  ASSERT_TRUE(TriangulationQuadrilateral(end, 1).Flatten());
  ASSERT_TRUE(TriangulationQuadrilateral(both, 2).Flatten());

  // The true length is sqrt(10 x 10 + 6 x 6), about 11.66. With one diagonal the line is itself a
  // side of a triangle and so keeps its length.
  EXPECT_NEAR(start.FlatItem(1)->Length(), std::sqrt(136.0), 1e-9);
  EXPECT_NEAR(end.FlatItem(1)->Length(), std::sqrt(136.0), 1e-9);
  // Both modes keep the length but fold along different diagonals, so the line lands in different
  // places.
  EXPECT_GT(start.FlatItem(1)->StartPoint().DistanceTo(end.FlatItem(1)->StartPoint()), 1e-3);

  // With both diagonals the four corner distances fix the points, and the line's own length is
  // given up: 10 instead of 11.66.
  EXPECT_NEAR(both.FlatItem(1)->Length(), 10, 1e-9);
  ExpectSameTriangulationPoint(both.FlatItem(1)->StartPoint(), TriangulationPoint(10, 5));
  ExpectSameTriangulationPoint(both.FlatItem(1)->EndPoint(), TriangulationPoint(0, 5));

  // The two triangles do not lie in one plane, so there is a real fold between them.
  EXPECT_GT(start.FoldAngleSum(), 0.1);
}

// ---- Exactness over a long twisted surface.

struct TriangulationExactnessCase {
  const char* name;
  // Called once the lines are in the manager, since the mode is kept by each line.
  std::function<void(TklRadialsManager&)> setModes;
};

// Lines from a circle of radius 100 at z = 0 to a turned, shifted ellipse
// of half axes 60 and 140 at z = 250, every 5 degrees round a full turn.
void FillTriangulationDuct(TklRadialsManager& manager) {
  // 72 steps of 5 degrees make 73 lines, the last one on the first. The shift of 0.35 in the angle
  // twists the quadrilaterals out of their planes, so the two diagonals give different layouts.
  for (int i = 0; i <= 72; ++i) {
    const double a = i * std::numbers::pi / 36;
    AddTriangulationLine(manager, TriangulationPoint(100 * std::cos(a), 100 * std::sin(a), 0),
                         TriangulationPoint(30 + 60 * std::cos(a + 0.35), 140 * std::sin(a + 0.35), 250));
  }
}

TEST(Triangulation, OneDiagonalKeepsEveryLineAndTriangleSideInTheFlat) {
  // Mode 2 is left out because it does not keep the length of a line in a twisted quadrilateral.
  const std::vector<TriangulationExactnessCase> cases{
      {"mode 0", [](TklRadialsManager& m) { m.SetMode(0); }},
      {"mode 1", [](TklRadialsManager& m) { m.SetMode(1); }},
      {"alternating", [](TklRadialsManager& m) { m.Radials().SetAlternatingModes(0); }},
  };
  for (const TriangulationExactnessCase& c : cases) {
    SCOPED_TRACE(c.name);
    TklRadialsManager manager;
    FillTriangulationDuct(manager);
    c.setModes(manager);
    ASSERT_TRUE(manager.Flatten());
    ASSERT_EQ(manager.FlatCount(), manager.Count());
    // The first line has no line before it, so it is checked apart and the loop starts at 1.
    EXPECT_NEAR(manager.FlatItem(0)->Length(), manager.Item(0)->Length(), 1e-9);
    for (int i = 1; i < manager.Count(); ++i) {
      // o is the line before and s the current one. The checks below compare the sides and the one
      // diagonal that the layout was built from.
      const TklRadialLine& o = *manager.Item(i - 1);
      const TklRadialLine& s = *manager.Item(i);
      const TklRadialLine& flatO = *manager.FlatItem(i - 1);
      const TklRadialLine& flatS = *manager.FlatItem(i);
      EXPECT_NEAR(flatS.StartPoint().DistanceTo(flatS.EndPoint()), s.Length(), 1e-9) << i;
      EXPECT_NEAR(flatO.StartPoint().DistanceTo(flatS.StartPoint()), o.StartPoint().DistanceTo(s.StartPoint()), 1e-9)
          << i;
      EXPECT_NEAR(flatO.EndPoint().DistanceTo(flatS.EndPoint()), o.EndPoint().DistanceTo(s.EndPoint()), 1e-9) << i;
      // Only the diagonal chosen by the current line's mode is true in the flat. The other crosses
      // the fold and may change when the two triangles are laid in one plane.
      if (s.Mode() == 0)
        EXPECT_NEAR(flatO.StartPoint().DistanceTo(flatS.EndPoint()), o.StartPoint().DistanceTo(s.EndPoint()), 1e-9)
            << i;
      else
        EXPECT_NEAR(flatO.EndPoint().DistanceTo(flatS.StartPoint()), o.EndPoint().DistanceTo(s.StartPoint()), 1e-9)
            << i;
      EXPECT_NEAR(flatS.StartPoint().Z, 0, 1e-12);
      EXPECT_NEAR(flatS.EndPoint().Z, 0, 1e-12);
    }
    EXPECT_TRUE(manager.KindCountsMatch());
  }
}

// ---- A right cone of base radius 50 and height 120 (slant 130), its lines
// from the base to the apex over half a turn in 10 degree steps, develops
// to a fan about the origin: each triangle has the sides 130, 130 and the
// chord 100 sin 5 degrees, so the fan opens 18 x 2 asin(50 sin 5 deg / 130).

TEST(Triangulation, ConeDevelopsToAFanAboutItsApexInEveryMode) {
  // Half a chord is 50 sin 5 deg = 4.358. Divided by 130 it gives an angle of 0.03353, and 36 of
  // these open the fan to about 1.207 radians, or 69 degrees.
  const double opening = 18 * 2 * std::asin(50 * std::sin(std::numbers::pi / 36) / 130);
  for (std::uint8_t mode : {0, 1, 2}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    TklRadialsManager manager;
    // 19 lines bound the 18 triangles.
    for (int i = 0; i <= 18; ++i) {
      const double a = i * std::numbers::pi / 18;
      // All lines end in the apex, so O2 and S2 coincide and each quadrilateral shrinks to a
      // triangle. Both diagonals are then slant lines of length 130, and the modes agree.
      AddTriangulationLine(manager, TriangulationPoint(50 * std::cos(a), 50 * std::sin(a)),
                           TriangulationPoint(0, 0, 120));
    }
    manager.SetMode(mode);
    ASSERT_TRUE(manager.Flatten());
    for (int i = 0; i < manager.FlatCount(); ++i) {
      // The first flat line ends at the origin, and the shared apex has to stay there.
      ExpectSameTriangulationPoint(manager.FlatItem(i)->EndPoint(), OriginPoint);
      EXPECT_NEAR(manager.FlatItem(i)->StartPoint().DistanceTo(OriginPoint), 130, 1e-9);
    }
    EXPECT_NEAR(manager.FlatSweepAngle(), opening, 1e-9);
  }
}

// ---- Coincident consecutive lines, as where two runs of a shape meet.

TEST(Triangulation, CoincidentConsecutiveLinesFlattenToCoincidentFlatLines) {
  const auto fill = [](TklRadialsManager& manager, bool repeat) {
    AddTriangulationLine(manager, TriangulationPoint(0, 0, 0), TriangulationPoint(10, 0, 0));
    AddTriangulationLine(manager, TriangulationPoint(0, 4, 3), TriangulationPoint(10, 4, -3));
    // The repeated line has no distance to the one before it. Such a pair is accepted, unlike a
    // line whose own two ends coincide.
    if (repeat) AddTriangulationLine(manager, TriangulationPoint(0, 4, 3), TriangulationPoint(10, 4, -3));
    AddTriangulationLine(manager, TriangulationPoint(1, 9, 4), TriangulationPoint(11, 8, 0));
  };
  for (std::uint8_t mode : {0, 1, 2}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    TklRadialsManager repeated, single;
    fill(repeated, true);
    fill(single, false);
    repeated.SetMode(mode);
    single.SetMode(mode);
    ASSERT_TRUE(repeated.Flatten());
    ASSERT_TRUE(single.Flatten());
    // A pair without width adds nothing to the layout, so the copy lies on its original.
    ExpectSameTriangulationPoint(repeated.FlatItem(2)->StartPoint(), repeated.FlatItem(1)->StartPoint());
    ExpectSameTriangulationPoint(repeated.FlatItem(2)->EndPoint(), repeated.FlatItem(1)->EndPoint());
    // Compared one index apart, because the repeated line shifts the ones after it.
    ExpectSameTriangulationPoint(repeated.FlatItem(3)->StartPoint(), single.FlatItem(2)->StartPoint());
    ExpectSameTriangulationPoint(repeated.FlatItem(3)->EndPoint(), single.FlatItem(2)->EndPoint());
  }
}

// ---- Degenerate input is refused and leaves no flat line.

// A line that claims a length its points deny, so that the sides of its
// triangles break the triangle inequality.
class TriangulationOverlongLine : public TklRadialLine {
 public:
  using TklRadialLine::TklRadialLine;
  // Flattening takes the length of the line from this method. The points are only 25 apart, so a
  // side of 1000 is longer than the other two sides of its triangle together.
  double Length() const override { return 1000; }
};

struct TriangulationDegenerateCase {
  const char* name;
  std::vector<TqmPointRec> points;  // start and end of each line
  // Indexed by the mode, because some inputs lack only one of the two diagonals.
  std::vector<bool> refusedInMode;  // modes 0, 1, 2
};

TEST(Triangulation, DegenerateInputIsRefusedWithoutAFlatLine) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  // A rectangle of 25 by 10. Each case below spoils one or two of its points.
  const TqmPointRec o1 = TriangulationPoint(0, 0), o2 = TriangulationPoint(25, 0);
  const TqmPointRec s1 = TriangulationPoint(0, 10), s2 = TriangulationPoint(25, 10);
  const TqmPointRec between = TriangulationPoint(3, 5);
  // A diagonal of length 0 matters only where it is used: the line starting on O2 passes in mode 0
  // alone, the line ending on O1 in mode 1 alone. Mode 2 needs both diagonals and refuses either
  // case.
  const std::vector<TriangulationDegenerateCase> cases{
      {"previous line of length 0", {o1, o1, s1, s2}, {true, true, true}},
      {"line of length 0 between two", {o1, o2, between, between, s1, s2}, {true, true, true}},
      // Only the diagonal from O2 to S1 is then missing.
      {"start on the previous end", {o1, o2, o2, s2}, {false, true, true}},
      // Only the diagonal from O1 to S2 is then missing.
      {"end on the previous start", {o1, o2, s2, o1}, {true, false, true}},
      {"a coordinate not a number", {o1, o2, TriangulationPoint(0, nan), s2}, {true, true, true}},
      {"an infinite coordinate", {o1, o2, s1, TriangulationPoint(infinity, 10)}, {true, true, true}},
      {"an infinite first line", {o1, TriangulationPoint(infinity, 0)}, {true, true, true}},
  };
  for (const TriangulationDegenerateCase& c : cases) {
    for (std::uint8_t mode : {0, 1, 2}) {
      SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(mode));
      TklRadialsManager manager;
      // Points are taken in pairs, start then end, and a single point left over would be skipped.
      for (std::size_t i = 0; i + 1 < c.points.size(); i += 2)
        AddTriangulationLine(manager, c.points[i], c.points[i + 1]);
      manager.SetMode(mode);
      const bool refused = c.refusedInMode[mode];
      EXPECT_EQ(manager.Flatten(), !refused);
      // A refusal drops the flat lines already laid as well, so the case with a bad line between
      // two good ones also ends with none.
      if (refused) {
        EXPECT_EQ(manager.FlatCount(), 0);
        EXPECT_EQ(manager.LastFlat(), nullptr);
        continue;
      }
      ASSERT_EQ(manager.FlatCount(), manager.Count());
      for (int i = 0; i < manager.FlatCount(); ++i) {
        const TqmPointRec s = manager.FlatItem(i)->StartPoint(), e = manager.FlatItem(i)->EndPoint();
        // One NaN or infinity among the coordinates makes the sum not finite, so a single test
        // covers all six.
        EXPECT_TRUE(std::isfinite(s.X + s.Y + s.Z + e.X + e.Y + e.Z)) << i;
        EXPECT_NEAR(manager.FlatItem(i)->Length(), manager.Item(i)->Length(), 1e-9) << i;
      }
    }
  }
}

TEST(Triangulation, SidesBeyondTheTriangleInequalityAreRefused) {
  for (std::uint8_t mode : {0, 1, 2}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    TklRadialsManager manager;
    // Placed first, so that its claimed length enters the triangles it forms with the next line.
    manager.Add(std::make_unique<TriangulationOverlongLine>(TriangulationPoint(0, 0), TriangulationPoint(25, 0)));
    AddTriangulationLine(manager, TriangulationPoint(0, 10), TriangulationPoint(25, 10));
    manager.SetMode(mode);
    EXPECT_FALSE(manager.Flatten());
    EXPECT_EQ(manager.FlatCount(), 0);
  }
}

TEST(Triangulation, RefusalDropsTheFlatLinesOfAnEarlierFlatten) {
  TklRadialsManager manager;
  AddTriangulationLine(manager, TriangulationPoint(0, 0), TriangulationPoint(25, 0));
  AddTriangulationLine(manager, TriangulationPoint(0, 10), TriangulationPoint(25, 10));
  ASSERT_TRUE(manager.Flatten());
  // Flattened twice on purpose: the second run has to replace the two flat lines, not add to them.
  ASSERT_TRUE(manager.Flatten());
  EXPECT_EQ(manager.FlatCount(), 2);
  // The two ends coincide. The good line added after it must not bring back a partial result.
  AddTriangulationLine(manager, TriangulationPoint(25, 10), TriangulationPoint(25, 10));
  AddTriangulationLine(manager, TriangulationPoint(0, 20), TriangulationPoint(25, 20));
  EXPECT_FALSE(manager.Flatten());
  EXPECT_EQ(manager.FlatCount(), 0);
}

// ---- Modes and kinds.

TEST(Triangulation, AlternatingModesStartWithTheOtherModeAtIndexZero) {
  // Odd indices get the mode asked for. Even indices get 0, or 1 when 0 itself was asked for; mode
  // 2 therefore alternates with 0.
  const std::vector<std::pair<std::uint8_t, std::vector<int>>> cases{
      {0, {1, 0, 1, 0, 1}}, {1, {0, 1, 0, 1, 0}}, {2, {0, 2, 0, 2, 0}}};
  for (const auto& [mode, expected] : cases) {
    TklRadialLines lines;
    for (int i = 0; i < 5; ++i)
      lines.Add(TklRadialLine::CreateFromPoints(TriangulationPoint(0, i), TriangulationPoint(1, i)));
    lines.SetAlternatingModes(mode);
    std::vector<int> modes;
    for (int i = 0; i < lines.Count(); ++i) modes.push_back(lines.Item(i)->Mode());
    EXPECT_EQ(modes, expected) << static_cast<int>(mode);
  }
}

TEST(Triangulation, FlatLinesCarryTheirLinesKindAndModeButTheFirst) {
  TklRadialsManager manager;
  AddTriangulationLine(manager, TriangulationPoint(0, 0), TriangulationPoint(25, 0), kRadialKindBoundary);
  AddTriangulationLine(manager, TriangulationPoint(0, 10), TriangulationPoint(25, 10), kRadialKindRadial);
  AddTriangulationLine(manager, TriangulationPoint(0, 20), TriangulationPoint(25, 20), kRadialKindBoundary);
  manager.SetMode(1);
  ASSERT_TRUE(manager.Flatten());
  // The first flat line is laid down before any quadrilateral, and keeps kind 0 and mode 0
  // whatever its line in space carries.
  EXPECT_EQ(manager.FlatItem(0)->Kind(), kRadialKindIntermediate);
  EXPECT_EQ(manager.FlatItem(0)->Mode(), 0);
  EXPECT_EQ(manager.FlatItem(1)->Kind(), kRadialKindRadial);
  EXPECT_EQ(manager.FlatItem(1)->Mode(), 1);
  EXPECT_EQ(manager.FlatItem(2)->Kind(), kRadialKindBoundary);
  EXPECT_NE(dynamic_cast<TklFlatRadialLine*>(manager.FlatItem(0)), nullptr);
  EXPECT_NE(dynamic_cast<TklFlatRadialLine*>(manager.LastFlat()), nullptr);
  // Two boundaries in space face only one in the flat, because the first lost its kind.
  EXPECT_FALSE(manager.KindCountsMatch());

  // With an intermediate first line nothing is lost, so the counts agree after the next Flatten.
  manager.Item(0)->SetKind(kRadialKindIntermediate);
  ASSERT_TRUE(manager.Flatten());
  EXPECT_TRUE(manager.KindCountsMatch());
  EXPECT_EQ(manager.Radials().CountOfKind(kRadialKindBoundary), 1);
}

// ---- One line, and an empty set.

TEST(Triangulation, OneLineFlattensAlongMinusXToTheOriginAndDrawsOnlyItsKind) {
  TklRadialsManager manager;
  AddTriangulationLine(manager, TriangulationPoint(4, 5, 6), TriangulationPoint(7, 9, 6), kRadialKindBoundary);
  ASSERT_TRUE(manager.Flatten());
  ASSERT_EQ(manager.FlatCount(), 1);
  // The line runs (3, 4, 0), so its length is 5.
  ExpectSameTriangulationPoint(manager.FlatItem(0)->StartPoint(), TriangulationPoint(5, 0));
  ExpectSameTriangulationPoint(manager.FlatItem(0)->EndPoint(), OriginPoint);
  EXPECT_EQ(manager.FlatSweepAngle(), 0);
  EXPECT_EQ(manager.FoldAngleSum(), 0);

  TriangulationSpy spy;
  // These six drawings need at least two lines. With one they still open and close a sequence
  // each, but put nothing in it.
  manager.DrawOutline(spy);
  manager.DrawRadials(spy);
  manager.DrawOutlineAndRadials(spy);
  manager.DrawSurface(spy);
  manager.DrawFlatOutline(spy);
  manager.DrawFlatPattern(spy);
  EXPECT_EQ(spy.CountCalls("draw"), 0);
  EXPECT_EQ(spy.CountCalls("move"), 0);
  EXPECT_EQ(spy.CountCalls("face"), 0);
  EXPECT_EQ(spy.CountCalls("sequence"), 6);
  EXPECT_EQ(spy.CountCalls("end sequence"), 6);

  TriangulationSpy kinds;
  // Drawing by kind needs no neighbour, so the single line appears, at its place in space and
  // without a sequence.
  manager.Radials().DrawKinds(kinds, {kRadialKindBoundary});
  EXPECT_EQ(kinds.Calls, (std::vector<std::string>{"layer Radial", "draw(4,5,6)(7,9,6)", "end layer"}));
}

TEST(Triangulation, NoLineFlattensToNothing) {
  TklRadialsManager manager;
  // An empty set counts as success. The return value is what tells it from a refusal, which also
  // leaves no flat line.
  EXPECT_TRUE(manager.Flatten());
  EXPECT_EQ(manager.FlatCount(), 0);
  EXPECT_EQ(manager.Last(), nullptr);
  EXPECT_EQ(manager.LastFlat(), nullptr);
  EXPECT_TRUE(manager.Radials().IsEmpty());
  EXPECT_EQ(manager.FlatSweepAngle(), 0);
  EXPECT_TRUE(manager.KindCountsMatch());
}

// ---- Pieces: a strip that would sweep over itself in the flat is cut.

// A plane ring from radius 100 to 300 turning Degrees about (0, 0, 0) in
// steps of one degree (the last one shorter), every fifteenth line a
// radial: it develops to itself, a ring about (300, 0, 0) in the flat.
void FillTriangulationRing(TklRadialsManager& manager, double degrees) {
  // Rounded up so that a broken number of degrees gets a short last step: 359.5 gives 360 steps,
  // the last of half a degree.
  const int steps = static_cast<int>(std::ceil(degrees));
  for (int i = 0; i <= steps; ++i) {
    // Holds the last line at the exact angle instead of the next whole degree.
    const double a = std::min<double>(i, degrees) * std::numbers::pi / 180;
    AddTriangulationLine(manager, TriangulationPoint(100 * std::cos(a), 100 * std::sin(a)),
                         TriangulationPoint(300 * std::cos(a), 300 * std::sin(a)),
                         i % 15 == 0 ? kRadialKindRadial : kRadialKindIntermediate);
  }
}

// The outlines a stream is given, one per MoveTo.
class TriangulationOutlines : public TklCADStream {
 public:
  void MoveTo(const TqmPointRec& p) override { Outlines.push_back({p}); }
  // Adds to the outline opened last, so a MoveTo must have come first.
  void LineTo(const TqmPointRec& p) override { Outlines.back().push_back(p); }
  std::vector<std::vector<TqmPointRec>> Outlines;
};

TEST(TriangulationPieces, ARingIsCutOnlyPastAWholeTurnIntoNearEqualPiecesEachARingPiece) {
  // A ring of exactly one turn closes on itself without crossing: one piece.
  const std::pair<double, int> cases[] = {{90, 1}, {359.5, 1}, {360, 1}, {360.5, 2}, {719.5, 2}, {720.5, 3}, {1000, 3}};
  const TqmPointRec centre = TriangulationPoint(300, 0);
  for (const auto& [degrees, expected] : cases) {
    SCOPED_TRACE(degrees);
    TklRadialsManager manager;
    FillTriangulationRing(manager, degrees);
    ASSERT_TRUE(manager.Flatten());
    // Only the amount is checked, since the sign follows the direction of turning.
    EXPECT_NEAR(std::abs(manager.FlatTurn()), degrees * std::numbers::pi / 180, 1e-9);
    const std::vector<TklRadialPiece>& pieces = manager.Pieces();
    ASSERT_EQ(manager.PieceCount(), expected);
    EXPECT_EQ(pieces.front().First, 0);
    EXPECT_EQ(pieces.back().Last, manager.Count() - 1);
    for (int p = 0; p < expected; ++p) {
      SCOPED_TRACE(p);
      const TklRadialPiece& piece = pieces[static_cast<std::size_t>(p)];
      // Neighbours share their cut line; each piece holds its share of the
      // quadrilaterals within less than one, each cut being the line
      // nearest its share.
      if (p > 0) {
        EXPECT_EQ(piece.First, pieces[static_cast<std::size_t>(p) - 1].Last);
      }
      EXPECT_LT(std::abs((piece.Last - piece.First) - (manager.Count() - 1.0) / expected), 1);
      // Laid as a pattern's first line is laid, and moved as a whole: the
      // piece is the ring's own piece, its lines (the cut ones too) as long
      // as in space.
      const std::vector<TqmLineRec> placed = manager.PieceLines(p);
      ASSERT_EQ(static_cast<int>(placed.size()), piece.Last - piece.First + 1);
      // Every piece is laid from the same first position, so one centre at (300, 0) serves them
      // all.
      ExpectSameTriangulationPoint(placed.front().StartPoint(), TriangulationPoint(200, 0));
      ExpectSameTriangulationPoint(placed.front().EndPoint(), OriginPoint);
      for (const TqmLineRec& line : placed) {
        EXPECT_NEAR(line.Length, 200, 200 * 1e-9);
        EXPECT_NEAR(line.StartPoint().DistanceTo(centre), 100, 1e-9);
        EXPECT_NEAR(line.EndPoint().DistanceTo(centre), 300, 1e-9);
      }
    }
    // Drawn, the pieces lie in a row, each box clear of the one before.
    TriangulationOutlines drawn;
    manager.DrawFlatOutline(drawn);
    ASSERT_EQ(static_cast<int>(drawn.Outlines.size()), expected);
    // Lower than any box, so that the first outline passes and each later one is measured against
    // the right edge before it.
    double right = -HUGE_VAL;
    for (const std::vector<TqmPointRec>& outline : drawn.Outlines) {
      double left = HUGE_VAL, highest = -HUGE_VAL;
      for (const TqmPointRec& point : outline) {
        left = std::min(left, point.X);
        highest = std::max(highest, point.X);
      }
      EXPECT_GT(left, right);
      right = highest;
    }
  }
}

TEST(TriangulationPieces, CuttingIntoAGivenCountKeepsItWithinTheLinesAndFewLinesMakeOnePiece) {
  TklRadialsManager ring;
  FillTriangulationRing(ring, 90);
  ASSERT_TRUE(ring.Flatten());
  ASSERT_EQ(ring.Count(), 91);
  // 91 lines hold 90 quadrilaterals and a piece needs at least one, so 1000 is brought down to 90.
  // A request for 0 is raised to 1.
  for (const auto& [asked, made] :
       {std::pair{0, 1}, std::pair{1, 1}, std::pair{3, 3}, std::pair{90, 90}, std::pair{1000, 90}}) {
    ring.CutInto(asked);
    EXPECT_EQ(ring.PieceCount(), made) << asked;
    EXPECT_EQ(ring.Pieces().back().Last, 90) << asked;
  }
  // Flattening again cuts afresh.
  ASSERT_TRUE(ring.Flatten());
  EXPECT_EQ(ring.PieceCount(), 1);
  // With one piece the only index is 0. An index outside the range gives an empty list.
  EXPECT_TRUE(ring.PieceLines(1).empty());
  EXPECT_TRUE(ring.PieceLines(-1).empty());

  TklRadialsManager none;
  ASSERT_TRUE(none.Flatten());
  // Without lines there is no piece at all, whereas a single line is one piece whose first and
  // last index are both 0.
  EXPECT_EQ(none.PieceCount(), 0);
  TklRadialsManager one;
  AddTriangulationLine(one, OriginPoint, TriangulationPoint(5, 0));
  ASSERT_TRUE(one.Flatten());
  ASSERT_EQ(one.PieceCount(), 1);
  EXPECT_EQ(one.Pieces().front().Last, 0);
}

// ---- Drawing: three lines of kinds 2, 0, 1 across the unit square strip.

class TriangulationDrawing : public ::testing::Test {
 protected:
  // Runs before each test, so every test starts from its own flattened strip and an empty spy. If
  // the ASSERT fails, the test body is not run.
  void SetUp() override {
    AddTriangulationLine(manager_, TriangulationPoint(0, 0), TriangulationPoint(2, 0), kRadialKindBoundary);
    AddTriangulationLine(manager_, TriangulationPoint(0, 1), TriangulationPoint(2, 1), kRadialKindIntermediate);
    AddTriangulationLine(manager_, TriangulationPoint(0, 2), TriangulationPoint(2, 2), kRadialKindRadial);
    ASSERT_TRUE(manager_.Flatten());
  }
  TklRadialsManager manager_;
  TriangulationSpy spy_;
};

TEST_F(TriangulationDrawing, RadialsDrawTheMarkedLinesAndBothEdgeCurves) {
  manager_.DrawRadials(spy_);
  // The order is fixed line by line: first the line itself if its kind is marked, then the two
  // edge pieces that join it to the line before. The middle line is intermediate, so it adds only
  // edges.
  EXPECT_EQ(spy_.Calls, (std::vector<std::string>{
                            "sequence",
                            "layer Radial", "draw(0,0,0)(2,0,0)", "end layer",
                            "layer Wire", "draw(0,0,0)(0,1,0)", "draw(2,0,0)(2,1,0)", "end layer",
                            "layer Radial", "draw(0,2,0)(2,2,0)", "end layer",
                            "layer Wire", "draw(0,1,0)(0,2,0)", "draw(2,1,0)(2,2,0)", "end layer",
                            "end sequence"}));
}

TEST_F(TriangulationDrawing, OutlineRunsAlongTheEndsAndBackAlongTheStarts) {
  manager_.DrawOutline(spy_);
  // Three ends, three starts and the return to the first end: one move and six lines.
  EXPECT_EQ(spy_.Calls, (std::vector<std::string>{"sequence", "layer Profile", "move(2,0,0)", "line(2,1,0)",
                                                  "line(2,2,0)", "line(0,2,0)", "line(0,1,0)", "line(0,0,0)",
                                                  "line(2,0,0)", "end layer", "end sequence"}));
}

TEST_F(TriangulationDrawing, SurfaceIsOneClosedFacePerPair) {
  manager_.DrawSurface(spy_);
  // Each face runs along the current line, back along the one before, and repeats its first point
  // to close. Three lines give two faces.
  EXPECT_EQ(spy_.Calls, (std::vector<std::string>{"sequence", "layer Surface",
                                                  "face(0,1,0)(2,1,0)(2,0,0)(0,0,0)(0,1,0)", "end layer",
                                                  "layer Surface", "face(0,2,0)(2,2,0)(2,1,0)(0,1,0)(0,2,0)",
                                                  "end layer", "end sequence"}));
}

TEST_F(TriangulationDrawing, OutlineAndRadialsShareOneSequence) {
  manager_.DrawOutlineAndRadials(spy_);
  EXPECT_EQ(spy_.CountCalls("sequence"), 1);
  EXPECT_EQ(spy_.Calls.front(), "sequence");
  EXPECT_EQ(spy_.Calls.back(), "end sequence");
  EXPECT_EQ(spy_.CountCalls("layer Profile"), 1);
  // Two marked lines, and two edge pieces for each of the two pairs, make 6.
  EXPECT_EQ(spy_.CountCalls("draw"), 6);
}

// The strip lies along -X in the pattern; its first flat line is of kind 0,
// so only the last is marked.
TEST_F(TriangulationDrawing, FlatPatternIsTheFlatOutlineAndItsMarkedLines) {
  manager_.DrawFlatPattern(spy_);
  // The ends lie at X = 0 and the starts at X = 2, so the outline has the same course as in space
  // with the sides exchanged.
  EXPECT_EQ(spy_.Calls, (std::vector<std::string>{"sequence", "layer Profile", "move(0,0,0)", "line(0,1,0)",
                                                  "line(0,2,0)", "line(2,2,0)", "line(2,1,0)", "line(2,0,0)",
                                                  "line(0,0,0)", "end layer", "layer Radial",
                                                  "draw(2,2,0)(0,2,0)", "end layer", "end sequence"}));
  TriangulationSpy outline;
  manager_.DrawFlatOutline(outline);
  // The outline alone has the same six lines as above and leaves out the marked line.
  EXPECT_EQ(outline.CountCalls("line"), 6);
  EXPECT_EQ(outline.CountCalls("draw"), 0);
}

}  // namespace
