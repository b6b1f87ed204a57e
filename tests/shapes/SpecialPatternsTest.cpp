// What every special shape unfolds to, as the special window's Unfold lays
// it out and as the X-Y and DXF exports take it: the pattern parts its parts
// give, each a closed flat outline, and that outline checked against what
// is known of the shape without the code: circumferences, chords, the
// lengths of edges that meet in space.

#include "engine/KestDuct.h"
#include "engine/KestPattern.h"
#include "engine/KestPatternExport.h"
#include "shapes/KelDome.h"
#include "shapes/KelEllipsePart.h"
#include "shapes/KelFeeder.h"
#include "shapes/KelGeneratedDuctPart.h"
#include "shapes/KelHelix.h"
#include "shapes/KelOvalPart.h"
#include "shapes/KelPressureVessel.h"
#include "shapes/KelSlotPart.h"
#include "shapes/KelSpiral.h"
#include "shapes/KelSpiralChutePart.h"
#include "shapes/KelTriangulation.h"
#include "shapes/HqdChute.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Outline = std::vector<TqmPointRec>;

// The design's parts unfolded as Unfold All unfolds them.
std::unique_ptr<PatternAssemblytyp> UnfoldEveryPart(Assemblytyp& design, std::vector<const Partyp*>* without) {
  std::vector<Partyp*> parts;
  for (int i = 1; i <= design.PartCount(); ++i) parts.push_back(design.GetPart(i));
  return PatternAssemblytyp::CreateForPatternsOf(&design, parts, without);
}

// The closed outlines of a pattern part as the X-Y export writes them;
// with the output flag 1, at the shapes' output increments.
std::vector<Outline> ExportedOutlines(Partyp& pattern, std::uint8_t outputFlag = 0) {
  TklOutlineCollectStream stream;
  stream.SetOutputFlag(outputFlag);
  LayoutPartyp::DrawPartForOutput(pattern, stream);
  std::vector<Outline> closed;
  for (const TklOutlineCollectStream::OutlineRec& outline : stream.Outlines())
    if (outline.Closed) closed.push_back(outline.Points);
  return closed;
}

// Width and height of the outline's box, the smaller first.
std::pair<double, double> BoxSides(const Outline& points) {
  double lowX = points.front().X, highX = lowX, lowY = points.front().Y, highY = lowY;
  for (const TqmPointRec& p : points) {
    lowX = std::min(lowX, p.X);
    highX = std::max(highX, p.X);
    lowY = std::min(lowY, p.Y);
    highY = std::max(highY, p.Y);
  }
  const double width = highX - lowX, height = highY - lowY;
  return {std::min(width, height), std::max(width, height)};
}

// The cut line around the part: its outermost closed outline; the others
// are holes cut in it.
Outline CutLine(Partyp& pattern, std::uint8_t outputFlag = 0) {
  std::vector<Outline> outlines = ExportedOutlines(pattern, outputFlag);
  EXPECT_FALSE(outlines.empty());
  Outline outer;
  double largest = -1;
  for (Outline& outline : outlines) {
    const auto [narrow, wide] = BoxSides(outline);
    if (narrow * wide > largest) {
      largest = narrow * wide;
      outer = std::move(outline);
    }
  }
  return outer;
}

double Distance(const TqmPointRec& a, const TqmPointRec& b) {
  return std::hypot(a.X - b.X, a.Y - b.Y, a.Z - b.Z);
}

// The length of the path through the points from..to (inclusive ends).
double PathLength(const Outline& points, std::size_t from, std::size_t to) {
  double length = 0;
  for (std::size_t i = from; i < to; ++i) length += Distance(points[i], points[i + 1]);
  return length;
}

::testing::AssertionResult HasSide(const Outline& points, double side, double tolerance) {
  const auto [a, b] = BoxSides(points);
  if (std::abs(a - side) <= tolerance * side || std::abs(b - side) <= tolerance * side)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "sides " << a << " x " << b << ", none " << side;
}

// A radial development's outline runs along the line ends 0 .. n-1, then
// back along the starts n-1 .. 0: the ends' edge, the starts' edge and
// line k between points k and 2n-1-k.
struct RadialOutline {
  explicit RadialOutline(Outline points) : Points(std::move(points)), Lines(Points.size() / 2) {}
  double EndEdge() const { return PathLength(Points, 0, Lines - 1); }
  double StartEdge() const { return PathLength(Points, Lines, Points.size() - 1); }
  double Line(std::size_t k) const { return Distance(Points[k], Points[Points.size() - 1 - k]); }
  Outline Points;
  std::size_t Lines;
};

// The 3D lengths of the same edges and lines.
struct SpaceLines {
  // A line that repeats the one before it adds no corner to a pattern a
  // cutter follows, so it is counted once.
  explicit SpaceLines(const TklRadialsManager& manager) {
    for (int i = 0; i < manager.Count(); ++i) {
      const TqmPointRec start = manager.Item(i)->StartPoint(), end = manager.Item(i)->EndPoint();
      if (!Starts.empty() && Repeats(Starts.back(), start) && Repeats(Ends.back(), end)) continue;
      Starts.push_back(start);
      Ends.push_back(end);
    }
  }
  static bool Repeats(const TqmPointRec& a, const TqmPointRec& b) {
    return std::hypot(a.X - b.X, a.Y - b.Y, a.Z - b.Z) < 1e-9;
  }
  double EndEdge() const { return PathLength(Ends, 0, Ends.size() - 1); }
  double StartEdge() const { return PathLength(Starts, 0, Starts.size() - 1); }
  double Line(std::size_t k) const { return Distance(Starts[k], Ends[k]); }
  Outline Starts, Ends;
};

constexpr double kRelative = 1e-9;

void ExpectRelative(double flat, double space, double tolerance = kRelative) {
  EXPECT_NEAR(flat, space, tolerance * std::max(1.0, std::abs(space)));
}

std::unique_ptr<Assemblytyp> DesignOf(std::unique_ptr<Partyp> part) {
  auto design = std::make_unique<DimensionAssemblytyp>();
  design->AddPartAndSignal(std::move(part));
  return design;
}

std::unique_ptr<Assemblytyp> HelixChute() {
  auto design = std::make_unique<Assemblytyp>();
  TklHelixDesigner* designer = TklHelixDesigner::CreateDefault().release();
  design->AddPartAndSignal(std::make_unique<HelixBasePartyp>(designer));
  design->AddPartAndSignal(std::make_unique<HelixSidePartyp>(designer, TklHelixDesigner::kInnerSide));
  design->AddPartAndSignal(std::make_unique<HelixSidePartyp>(designer, TklHelixDesigner::kOuterSide));
  return design;
}

struct ShapeCase {
  const char* Name;
  std::function<std::unique_ptr<Assemblytyp>()> Make;
  // How many pieces the shape is cut from, as the shape is described.
  int Pieces;
};

}  // namespace

// Every shape of the Special menu that is made of sheet gives one pattern
// part per piece it is cut from, each a closed outline in the flat.
TEST(SpecialPatterns, EveryShapeUnfoldsToOneClosedFlatOutlinePerPiece) {
  const ShapeCase cases[] = {
      {"ellipse", [] { return DesignOf(EllipsePartyp::CreateDefault()); }, 1},
      {"asymmetric oval", [] { return DesignOf(OvalPartyp::CreateAsymmetricDefault()); }, 1},
      {"symmetric oval", [] { return DesignOf(OvalPartyp::CreateSymmetricDefault()); }, 1},
      // The base, turning 540 degrees, in two pieces; the two sides.
      {"helix chute", HelixChute, 2 + 2},
      // The cap and eight panels.
      {"dome", [] { return std::make_unique<SlotAssemblytyp>(TklDOMDomeDesigner::CreateDefault()); }, 1 + 8},
      // The eleven segments of the turn.
      {"spiral", [] { return std::make_unique<SpiralAssemblytyp>(); }, 11},
      // The shell and its two pipes.
      {"pressure vessel", [] { return PressureVesselAssemblytyp::CreateDefault(); }, 1 + 2},
      // The down-pipe and its two branches.
      {"feeder", [] { return FeederAssemblytyp::CreateDefault(); }, 1 + 2},
  };
  for (const ShapeCase& shape : cases) {
    SCOPED_TRACE(shape.Name);
    std::unique_ptr<Assemblytyp> design = shape.Make();
    std::vector<const Partyp*> without;
    std::unique_ptr<PatternAssemblytyp> layout = UnfoldEveryPart(*design, &without);
    EXPECT_TRUE(without.empty());
    EXPECT_EQ(layout->DuctDesign(), design.get());
    ASSERT_EQ(layout->PartCount(), shape.Pieces);
    for (int i = 1; i <= layout->PartCount(); ++i) {
      const std::vector<Outline> outlines = ExportedOutlines(*layout->GetPart(i));
      ASSERT_FALSE(outlines.empty()) << i;
      for (const Outline& outline : outlines) {
        EXPECT_GE(outline.size(), 3u) << i;
        for (const TqmPointRec& p : outline) {
          EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y)) << i;
          EXPECT_EQ(p.Z, 0) << i;
        }
        const auto [narrow, wide] = BoxSides(outline);
        EXPECT_GT(narrow, 0) << i;
        EXPECT_GT(wide, 0) << i;
      }
    }
  }
}

// The graded spiral chute's part stands for its chain: it unfolds to one
// pattern per piece of the chain, not back into its own design.
TEST(SpecialPatterns, TheGradedSpiralChuteUnfoldsToItsChainsPieces) {
  SpiralChuteAssemblytyp chute;
  std::vector<const Partyp*> without;
  std::unique_ptr<PatternAssemblytyp> layout = UnfoldEveryPart(chute, &without);
  EXPECT_TRUE(without.empty());
  ASSERT_EQ(layout->PartCount(), chute.Generator().Pieces());
  for (int i = 1; i <= layout->PartCount(); ++i) EXPECT_FALSE(ExportedOutlines(*layout->GetPart(i)).empty()) << i;
}

// A part that stands for the design holding it gives nothing, rather than
// asking that design again without end, and is listed as giving none.
TEST(SpecialPatterns, APartStandingForItsOwnDesignGivesNoPatternAndIsListed) {
  DimensionAssemblytyp design;
  design.AddPartAndSignal(std::make_unique<DimensionAssemblyPartyp>(&design));
  std::vector<const Partyp*> without;
  std::unique_ptr<PatternAssemblytyp> layout = UnfoldEveryPart(design, &without);
  EXPECT_TRUE(layout->IsEmpty());
  ASSERT_EQ(without.size(), 1u);
  EXPECT_EQ(without.front(), design.GetPart(1));
}

// A straight round pipe develops into a rectangle pi D by L, also scaled.
TEST(SpecialPatterns, AStraightPipeDevelopsIntoAPiDByLRectangle) {
  for (const auto& [diameter, length] : {std::pair{150.0, 600.0}, std::pair{300.0, 1200.0}, std::pair{50.0, 20.0}}) {
    SCOPED_TRACE(diameter);
    Ductsetyp ducts;
    auto pipe = DuctPartyp::CreateFromFrame(
        TqmLineRec{}.MakeFromPoints(TqmPointRec{}, TqmPointRec{}.Make(length, 0, 0)), diameter);
    GeneratedDuctPartyp::MakeRound(*pipe, diameter, diameter);
    ducts.AddPartAndSignal(std::move(pipe));
    std::unique_ptr<PatternAssemblytyp> layout = UnfoldEveryPart(ducts, nullptr);
    ASSERT_EQ(layout->PartCount(), 1);
    const auto [narrow, wide] = BoxSides(CutLine(*layout->GetPart(1)));
    const double around = std::numbers::pi * diameter;
    ExpectRelative(narrow, std::min(around, length));
    ExpectRelative(wide, std::max(around, length));
  }
}

// The vessel's shell and each pipe develop around their own circumference.
TEST(SpecialPatterns, TheVesselsShellAndPipesGoRoundTheirCircumferences) {
  std::unique_ptr<PressureVesselAssemblytyp> vessel = PressureVesselAssemblytyp::CreateDefault();
  std::unique_ptr<PatternAssemblytyp> layout = UnfoldEveryPart(*vessel, nullptr);
  ASSERT_EQ(layout->PartCount(), 1 + vessel->PipeCount());
  // The shell, 150 across and 600 long, with the pipes' holes cut in it.
  EXPECT_EQ(ExportedOutlines(*layout->GetPart(1)).size(), 1u + vessel->PipeCount());
  const auto [around, along] = BoxSides(CutLine(*layout->GetPart(1)));
  ExpectRelative(around, std::numbers::pi * 150);
  ExpectRelative(along, 600);
  for (int pipe = 0; pipe < vessel->PipeCount(); ++pipe)
    EXPECT_TRUE(HasSide(CutLine(*layout->GetPart(2 + pipe)), std::numbers::pi * vessel->Pipe(pipe)->Diameter,
                        kRelative))
        << pipe;
}

// The dome's gores: all alike; each gore's chords those of its panel in
// space; its two sides as long as the panel's edges, which the next panel
// shares; its top chord the cap's side; its base widths the base's round.
TEST(SpecialPatterns, TheDomesGoresAreAlikeAndKeepThePanelsChordsAndEdges) {
  TklDOMDomeDesigner* designer = TklDOMDomeDesigner::CreateDefault();
  SlotAssemblytyp dome(designer);
  const int n = designer->SegmentCount();
  ASSERT_EQ(n, 8);
  std::unique_ptr<PatternAssemblytyp> layout = UnfoldEveryPart(dome, nullptr);
  ASSERT_EQ(layout->PartCount(), 1 + n);
  const SpaceLines panel(*designer->CurrentSegment()->BuildManager());
  const Outline cap = CutLine(*layout->GetPart(1));
  ASSERT_EQ(cap.size(), static_cast<std::size_t>(n));
  const RadialOutline first(CutLine(*layout->GetPart(2)));
  ASSERT_EQ(first.Points.size(), 2 * panel.Starts.size());
  double baseWidths = 0;
  for (int gore = 0; gore < n; ++gore) {
    SCOPED_TRACE(gore);
    const RadialOutline flat(CutLine(*layout->GetPart(2 + gore)));
    ASSERT_EQ(flat.Lines, first.Lines);
    for (std::size_t k = 0; k < flat.Lines; ++k) {
      ExpectRelative(flat.Line(k), panel.Line(k));
      ExpectRelative(flat.Line(k), first.Line(k));
    }
    ExpectRelative(flat.StartEdge(), panel.StartEdge());
    ExpectRelative(flat.EndEdge(), panel.EndEdge());
    // A gore's two sides are the mirror images of each other.
    ExpectRelative(flat.StartEdge(), flat.EndEdge());
    baseWidths += flat.Line(flat.Lines - 1);
  }
  // Each chord spans its panel edge plane to edge plane: 2 x tan(pi / N).
  const double halfPanel = std::numbers::pi / n;
  for (std::size_t k = 0; k < panel.Starts.size(); ++k)
    ExpectRelative(panel.Line(k), 2 * panel.Starts[k].X * std::tan(halfPanel));
  // The cap is the regular N-gon on the gores' top chords.
  for (int side = 0; side < n; ++side)
    ExpectRelative(Distance(cap[static_cast<std::size_t>(side)], cap[static_cast<std::size_t>((side + 1) % n)]),
                   first.Line(0));
  // The panels stand as far out as makes the base's N sides as long as the
  // circle of the dome's diameter, 1000, round.
  ExpectRelative(baseWidths, std::numbers::pi * 1000);
}

// The helix chute's base meets each side along a helix: both develop that
// edge to one length, that of the helix's chords.
TEST(SpecialPatterns, TheHelixBaseAndItsSidesDevelopTheirSharedEdgesToOneLength) {
  std::unique_ptr<Assemblytyp> chute = HelixChute();
  std::unique_ptr<PatternAssemblytyp> layout = UnfoldEveryPart(*chute, nullptr);
  // The base in two pieces, then the sides.
  ASSERT_EQ(layout->PartCount(), 4);
  const RadialOutline baseFirst(CutLine(*layout->GetPart(1)));
  const RadialOutline baseSecond(CutLine(*layout->GetPart(2)));
  const RadialOutline inner(CutLine(*layout->GetPart(3)));
  const RadialOutline outer(CutLine(*layout->GetPart(4)));
  const double baseStart = baseFirst.StartEdge() + baseSecond.StartEdge();
  const double baseEnd = baseFirst.EndEdge() + baseSecond.EndEdge();
  // The base runs from the inner helix to the outer one; each side stands
  // on its helix.
  ExpectRelative(baseStart, inner.StartEdge());
  ExpectRelative(baseEnd, outer.StartEdge());
  // Chords of the helix r = 500 (inside) and 1500 (outside) rising 2800 over
  // 540 degrees: at most the helix's length and within the chords' sag.
  for (const auto& [edge, radius] : {std::pair{baseStart, 500.0}, std::pair{baseEnd, 1500.0}}) {
    const double helix = std::hypot(3 * std::numbers::pi * radius, 2800.0);
    EXPECT_LE(edge, helix * (1 + kRelative));
    EXPECT_GE(edge, helix * (1 - 1e-2));
  }
}

// The elliptical duct's pattern: both ends develop to the perimeters of
// their ellipses as the chords give them, and the seam's two sides to the
// seam's length.
TEST(SpecialPatterns, TheEllipsesEndsDevelopToTheirPerimetersAndTheSeamCloses) {
  std::unique_ptr<EllipsePartyp> ellipse = EllipsePartyp::CreateDefault();
  ASSERT_TRUE(ellipse->Rebuild());
  const SpaceLines space(*ellipse->Radials());
  auto design = DesignOf(std::move(ellipse));
  std::unique_ptr<PatternAssemblytyp> layout = UnfoldEveryPart(*design, nullptr);
  ASSERT_EQ(layout->PartCount(), 1);
  const RadialOutline flat(CutLine(*layout->GetPart(1)));
  ASSERT_EQ(flat.Lines, space.Starts.size());
  ExpectRelative(flat.StartEdge(), space.StartEdge());
  ExpectRelative(flat.EndEdge(), space.EndEdge());
  ExpectRelative(flat.Line(0), flat.Line(flat.Lines - 1));
  ExpectRelative(flat.Line(0), space.Line(0));
  // Ramanujan's perimeter of the near ellipse, 205 x 118, and the far one,
  // 170.25 x 98; chords a degree apart fall short of it by less than 1e-4.
  const auto perimeter = [](double width, double height) {
    const double a = width / 2, b = height / 2;
    return std::numbers::pi * (3 * (a + b) - std::sqrt((3 * a + b) * (a + 3 * b)));
  };
  ExpectRelative(flat.StartEdge(), perimeter(205, 118), 1e-4);
  ExpectRelative(flat.EndEdge(), perimeter(205.0 / 118 * 98, 98), 1e-4);
}

// ---- Patterns that would sweep over themselves are cut into pieces.

namespace {

// How many times the closed outline crosses itself: pairs of sides that
// are not neighbours and whose insides cross, each side's ends lying on
// either side of the other beyond a billionth of the outline's size.
int SelfCrossings(const Outline& points) {
  const std::size_t n = points.size();
  if (n < 4) return 0;
  double low = HUGE_VAL, high = -HUGE_VAL;
  for (const TqmPointRec& p : points) {
    low = std::min({low, p.X, p.Y});
    high = std::max({high, p.X, p.Y});
  }
  const double tolerance = 1e-9 * (high - low);
  struct Side {
    TqmPointRec A, B;
    std::size_t Index;
    double Left, Right;
  };
  std::vector<Side> sides;
  for (std::size_t i = 0; i < n; ++i) {
    const TqmPointRec a = points[i], b = points[(i + 1) % n];
    sides.push_back({a, b, i, std::min(a.X, b.X), std::max(a.X, b.X)});
  }
  std::sort(sides.begin(), sides.end(), [](const Side& p, const Side& q) { return p.Left < q.Left; });
  const auto across = [](const TqmPointRec& a, const TqmPointRec& b, const TqmPointRec& p) {
    return ((b.X - a.X) * (p.Y - a.Y) - (b.Y - a.Y) * (p.X - a.X)) / std::hypot(b.X - a.X, b.Y - a.Y);
  };
  const auto apart = [tolerance](double u, double v) {
    return (u > tolerance && v < -tolerance) || (u < -tolerance && v > tolerance);
  };
  int crossings = 0;
  for (std::size_t i = 0; i < sides.size(); ++i)
    for (std::size_t j = i + 1; j < sides.size() && sides[j].Left <= sides[i].Right; ++j) {
      const Side &s = sides[i], &t = sides[j];
      const std::size_t gap = s.Index > t.Index ? s.Index - t.Index : t.Index - s.Index;
      if (gap == 1 || gap == n - 1) continue;
      if (apart(across(s.A, s.B, t.A), across(s.A, s.B, t.B)) && apart(across(t.A, t.B, s.A), across(t.A, t.B, s.B)))
        ++crossings;
    }
  return crossings;
}

// The area the closed outline encloses (shoelace).
double EnclosedArea(const Outline& points) {
  double twice = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TqmPointRec &a = points[i], &b = points[(i + 1) % points.size()];
    twice += a.X * b.Y - b.X * a.Y;
  }
  return std::abs(twice) / 2;
}

using SpaceCurve = std::function<TqmPointRec(double)>;

// The area of the ruled surface from curve A to curve B over S0 .. S1, the
// rulings joining A (s) to B (s): the double integral of |P_s x P_u| by
// Gauss-Legendre, five points each way on each of many steps along S.
double RuledArea(const SpaceCurve& a, const SpaceCurve& b, double s0, double s1) {
  static const double nodes[5] = {-0.9061798459386640, -0.5384693101056831, 0, 0.5384693101056831, 0.9061798459386640};
  static const double weights[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889, 0.4786286704993665,
                                    0.2369268850561891};
  const int steps = 4000;
  const double h = (s1 - s0) / steps, d = h * 1e-4;
  const auto minus = [](const TqmPointRec& p, const TqmPointRec& q) {
    return std::array<double, 3>{p.X - q.X, p.Y - q.Y, p.Z - q.Z};
  };
  double area = 0;
  for (int k = 0; k < steps; ++k)
    for (int i = 0; i < 5; ++i) {
      const double s = s0 + h * (k + 0.5 + nodes[i] / 2);
      const auto da = minus(a(s + d), a(s - d)), db = minus(b(s + d), b(s - d)), across = minus(b(s), a(s));
      for (int j = 0; j < 5; ++j) {
        const double u = (1 + nodes[j]) / 2;
        std::array<double, 3> along{};
        for (int c = 0; c < 3; ++c) along[c] = ((1 - u) * da[c] + u * db[c]) / (2 * d);
        const double x = along[1] * across[2] - along[2] * across[1], y = along[2] * across[0] - along[0] * across[2],
                     z = along[0] * across[1] - along[1] * across[0];
        area += weights[i] * weights[j] / 4 * h * std::sqrt(x * x + y * y + z * z);
      }
    }
  return area;
}

// The chute's surfaces as its parameters describe them: the base from the
// inner helix to the outer one, raised across by the tilt, the walls
// standing on the two helices.
double HelixSurfaceArea(const TklHelixDesigner& d, std::uint8_t kind) {
  using H = TklHelixDesigner;
  const double turn = d.Value(H::TurnAngle), sign = d.Value(H::Direction) == H::kClockwise ? 1 : -1;
  const auto lerp = [turn](double bottom, double top, double s) { return bottom + s / turn * (top - bottom); };
  const auto radius = [&](bool outer, double s) {
    return outer ? lerp(d.Value(H::OuterBottomRadius), d.Value(H::OuterTopRadius), s)
                 : lerp(d.Value(H::InnerBottomRadius), d.Value(H::InnerTopRadius), s);
  };
  const auto edge = [&](bool outer, double s) {
    const double r = radius(outer, s), z = s / turn * d.Value(H::Rise);
    const double raise = outer ? std::tan(d.Value(H::Tilt)) * (radius(true, s) - radius(false, s)) : 0;
    return TqmPointRec{}.Make(r * std::cos(sign * s), r * std::sin(sign * s), z + raise);
  };
  if (kind == H::kBase)
    return RuledArea([&](double s) { return edge(false, s); }, [&](double s) { return edge(true, s); }, 0, turn);
  const bool outer = kind == H::kOuterSide;
  const auto top = [&](double s) {
    TqmPointRec p = edge(outer, s);
    p.Z += outer ? lerp(d.Value(H::OuterBottomHeight), d.Value(H::OuterTopHeight), s)
                 : lerp(d.Value(H::InnerBottomHeight), d.Value(H::InnerTopHeight), s);
    return p;
  };
  return RuledArea([&](double s) { return edge(outer, s); }, top, 0, turn);
}

// The elliptical duct's surface: each ruling joins the points of the two
// ellipses that lie at one angle from their centres.
double EllipseSurfaceArea(const EllipsePartyp& e) {
  const auto at = [&e](int section, double t) {
    const double a = e.Width(section) / 2, b = e.Height(section) / 2, u = t + e.GetSeam();
    const double r = a * b / std::hypot(b * std::cos(u), a * std::sin(u));
    TqmPointRec p = TqmPointRec{}.Make(r * std::cos(u), r * std::sin(u), 0);
    if (section == 1) {
      p.X += e.GetWidthEccent();
      p.Y += e.GetHeightEccent();
      p.Z = e.GetLength();
    }
    return p;
  };
  return RuledArea([&](double t) { return at(0, t); }, [&](double t) { return at(1, t); }, 0, 2 * std::numbers::pi);
}

// The surface through the part's own 3D lines as they are developed: each
// quadrilateral between line O1 -> O2 and the next, S1 -> S2, split along
// the diagonal from O1 to S2 into two plane triangles.
double FacetedArea(const TklRadialsManager& manager) {
  const auto triangle = [](const TqmPointRec& a, const TqmPointRec& b, const TqmPointRec& c) {
    const TqmVectorRec u = a.VectorTo(b), v = a.VectorTo(c);
    return std::hypot(u.Y * v.Z - u.Z * v.Y, u.Z * v.X - u.X * v.Z, u.X * v.Y - u.Y * v.X) / 2;
  };
  double area = 0;
  for (int i = 1; i < manager.Count(); ++i) {
    const TqmPointRec o1 = manager.Item(i - 1)->StartPoint(), o2 = manager.Item(i - 1)->EndPoint();
    const TqmPointRec s1 = manager.Item(i)->StartPoint(), s2 = manager.Item(i)->EndPoint();
    area += triangle(o1, o2, s2) + triangle(o1, s2, s1);
  }
  return area;
}

// One developed part's pattern as the layout holds it: its pieces' cut
// lines in order, the surface's area, and how close the chords come to it.
struct DevelopedPart {
  const Partyp* Source = nullptr;
  std::vector<Outline> Pieces;
  // The surface as the part's own 3D lines facet it, which is what is laid
  // flat, triangle by triangle: the pieces hold each triangle once, so
  // their areas add up to it. A twisted strip (the helicoid of a rising
  // chute, a saddle) is not developable: its flat triangles keep the
  // facets' area, not the smooth surface's.
  double FacetArea = 0;
  // The smooth surface's, for a developable one (a cone, a cylinder, a
  // plane); NaN otherwise.
  double SurfaceArea = std::nan("");
  // The relative tolerance of the chords: a ring stepped h radians is cut
  // by chords whose polygon falls short of it by 1 - sin (h) / h, about
  // h^2 / 6; h^2 leaves room for the twist of each quadrilateral.
  double Tolerance = 0;
  std::unique_ptr<TklRadialsManager> Lines;
};

struct PushedShape {
  const char* Name;
  std::function<std::unique_ptr<Assemblytyp>()> Make;
  // The fewest pieces its largest part must be cut into, known without
  // the code: a flat ring turning past a whole turn needs two, and each
  // further whole turn one more.
  int AtLeastPieces;
};

std::unique_ptr<Assemblytyp> HelixChuteWith(const std::vector<std::pair<int, double>>& edits) {
  std::unique_ptr<Assemblytyp> chute = HelixChute();
  TklHelixDesigner* designer = dynamic_cast<HelixBasePartyp&>(*chute->GetPart(1)).Designer();
  for (const auto& [parameter, value] : edits) EXPECT_TRUE(designer->EditParameter(parameter, value)) << parameter;
  return chute;
}

double Degrees(double degrees) { return degrees * std::numbers::pi / 180; }

std::vector<PushedShape> DevelopedShapes() {
  using H = TklHelixDesigner;
  return {
      {"helix chute at its defaults", [] { return HelixChute(); }, 2},
      // A flat ring of 540 degrees: a plain sector past a whole turn.
      {"helix chute flat",
       [] {
         return HelixChuteWith({{H::Rise, 0}, {H::Tilt, 0}});
       },
       2},
      // Twice the default's turn, whose flat ring sweeps about 448 degrees:
      // about 896, so at least three pieces.
      {"helix chute of three coils",
       [] {
         return HelixChuteWith({{H::Coils, 3}});
       },
       3},
      {"helix chute of a wide strip",
       [] {
         return HelixChuteWith({{H::InnerBottomRadius, 100},
                                {H::InnerTopRadius, 100},
                                {H::OuterBottomRadius, 3000},
                                {H::OuterTopRadius, 3000}});
       },
       1},
      {"helix chute of a steep rise",
       [] {
         return HelixChuteWith({{H::Rise, 30000}});
       },
       1},
      {"helix chute widening clockwise over two coils",
       [] {
         return HelixChuteWith({{H::Coils, 2},
                                {H::Direction, H::kClockwise},
                                {H::InnerBottomRadius, 200},
                                {H::InnerTopRadius, 800},
                                {H::OuterBottomRadius, 1000},
                                {H::OuterTopRadius, 2500},
                                {H::OuterTopHeight, 600},
                                {H::Tilt, Degrees(-10)}});
       },
       1},
      {"ellipse at its defaults", [] { return DesignOf(EllipsePartyp::CreateDefault()); }, 1},
      // Two ellipses crossed and close together: a saddle that develops
      // to more than a whole turn.
      {"ellipse twisted flat",
       [] { return DesignOf(std::make_unique<EllipsePartyp>(true, 20, 400, 400, 20, 30, Degrees(15), Degrees(1))); },
       1},
      {"ellipse short and wide",
       [] { return DesignOf(std::make_unique<EllipsePartyp>(false, 300, 600, 100, 200, 5, Degrees(15), Degrees(1))); },
       1},
      {"asymmetric oval", [] { return DesignOf(OvalPartyp::CreateAsymmetricDefault()); }, 1},
      {"symmetric oval", [] { return DesignOf(OvalPartyp::CreateSymmetricDefault()); }, 1},
  };
}

// Each developed part of the unfolded design with the pieces its pattern
// parts draw, in order.
std::vector<DevelopedPart> DevelopedParts(Assemblytyp& design, PatternAssemblytyp& layout) {
  std::vector<DevelopedPart> parts;
  for (int i = 1; i <= layout.PartCount(); ++i) {
    auto* pattern = dynamic_cast<SourcePatternPartyp*>(layout.GetPart(i));
    if (pattern == nullptr || pattern->PatternSource() == nullptr) continue;
    if (parts.empty() || parts.back().Source != pattern->PatternSource()) {
      DevelopedPart part;
      part.Source = pattern->PatternSource();
      if (const auto* helix = dynamic_cast<const HelixBasePartyp*>(part.Source)) {
        const TklHelixDesigner& d = *helix->Designer();
        using H = TklHelixDesigner;
        if (helix->Kind() != H::kBase || (d.Value(H::Rise) == 0 && d.Value(H::Tilt) == 0))
          part.SurfaceArea = HelixSurfaceArea(d, helix->Kind());
        part.Tolerance = std::pow(d.Value(TklHelixDesigner::OutputIncrement), 2);
        part.Lines = d.BuildManager(helix->Kind(), true);
      } else if (auto* radial = dynamic_cast<RadialPartyp*>(pattern->PatternSource())) {
        EXPECT_TRUE(radial->Rebuild());
        part.Tolerance = std::pow(radial->GetFiniteIncrement(), 2);
        // An untwisted duct is a cone; the ovals' arcs are not modelled here.
        if (const auto* ellipse = dynamic_cast<const EllipsePartyp*>(radial); ellipse && !ellipse->IsTwisted())
          part.SurfaceArea = EllipseSurfaceArea(*ellipse);
        part.Lines = std::make_unique<TklRadialsManager>();
        for (int k = 0; k < radial->Radials()->Count(); ++k)
          part.Lines->Add(TklRadialLine::CreateFromLine(radial->Radials()->Item(k)->GetLine()));
      }
      if (part.Lines) part.FacetArea = FacetedArea(*part.Lines);
      parts.push_back(std::move(part));
    }
    EXPECT_EQ(pattern->Piece(), static_cast<int>(parts.back().Pieces.size()));
    parts.back().Pieces.push_back(CutLine(*pattern, 1));
  }
  (void)design;
  return parts;
}

}  // namespace

// The helix chute's base as Create Helix Chute makes it turns 540 degrees,
// and laid flat in one piece its outline crosses itself: the fault the cut
// mends, shown on the development itself.
TEST(SpecialPatterns, TheDefaultChutesBaseLaidFlatWholeCrossesItself) {
  auto designer = TklHelixDesigner::CreateDefault();
  // At the draft increment, as the DXF patterns showed it: 32 crossings.
  TklOutlineCollectStream draft;
  designer->BuildManager(TklHelixDesigner::kBase, false)->FlatRadials().DrawOutline(draft);
  ASSERT_EQ(draft.Outlines().size(), 1u);
  EXPECT_EQ(SelfCrossings(draft.Outlines().front().Points), 32);
  std::unique_ptr<TklRadialsManager> manager = designer->BuildManager(TklHelixDesigner::kBase, true);
  TklOutlineCollectStream whole;
  manager->FlatRadials().DrawOutline(whole);
  ASSERT_EQ(whole.Outlines().size(), 1u);
  EXPECT_GT(SelfCrossings(whole.Outlines().front().Points), 0);
  // Its flat ring sweeps past a whole turn.
  EXPECT_GT(std::abs(manager->FlatTurn()), 2 * std::numbers::pi);
  // Cut, it lies flat in two pieces.
  EXPECT_EQ(designer->PieceCount(TklHelixDesigner::kBase), 2);
}

// Every special shape, at its defaults and at parameters that push it,
// unfolds to outlines none of which crosses itself.
TEST(SpecialPatterns, NoShapeUnfoldsToAnOutlineThatCrossesItself) {
  std::vector<PushedShape> shapes = DevelopedShapes();
  shapes.push_back({"dome", [] { return std::make_unique<SlotAssemblytyp>(TklDOMDomeDesigner::CreateDefault()); }, 1});
  shapes.push_back({"dome of three wide panels",
                    [] {
                      return std::make_unique<SlotAssemblytyp>(
                          new TklDOMDomeDesigner("Dome", 3, 100, Degrees(45), 600, 3000, 150, 1600, 300, 50));
                    },
                    1});
  shapes.push_back({"spiral", [] { return std::make_unique<SpiralAssemblytyp>(); }, 1});
  shapes.push_back(
      {"spiral of three turns in many pieces",
       [] {
         auto spiral = std::make_unique<SpiralAssemblytyp>();
         EXPECT_TRUE(spiral->Generator().EditParameter(TklSpiralSplineGenerator::TurnAngleParameter, Degrees(1080)));
         EXPECT_TRUE(spiral->Generator().EditParameter(TklSpiralSplineGenerator::SegmentsParameter, 60));
         spiral->Rebuild();
         return spiral;
       },
       1});
  shapes.push_back({"graded spiral chute", [] { return std::make_unique<SpiralChuteAssemblytyp>(); }, 1});
  shapes.push_back({"pressure vessel", [] { return PressureVesselAssemblytyp::CreateDefault(); }, 1});
  shapes.push_back({"feeder", [] { return FeederAssemblytyp::CreateDefault(); }, 1});
  for (const PushedShape& shape : shapes) {
    SCOPED_TRACE(shape.Name);
    std::unique_ptr<Assemblytyp> design = shape.Make();
    std::unique_ptr<PatternAssemblytyp> layout = UnfoldEveryPart(*design, nullptr);
    ASSERT_GT(layout->PartCount(), 0);
    // At the draft increments and at the output increments.
    for (std::uint8_t flag : {0, 1})
      for (int i = 1; i <= layout->PartCount(); ++i)
        for (const Outline& outline : ExportedOutlines(*layout->GetPart(i), flag))
          EXPECT_EQ(SelfCrossings(outline), 0) << i << " flag " << int{flag};
  }
}

// Each developed part's pieces: none crosses itself, together they are as
// large as the surface within the chords' tolerance, and each cut line is
// as long in both pieces it bounds as in space.
TEST(SpecialPatterns, APatternCutIntoPiecesKeepsItsAreaAndItsCutLines) {
  for (const PushedShape& shape : DevelopedShapes()) {
    SCOPED_TRACE(shape.Name);
    std::unique_ptr<Assemblytyp> design = shape.Make();
    std::unique_ptr<PatternAssemblytyp> layout = UnfoldEveryPart(*design, nullptr);
    std::vector<DevelopedPart> parts = DevelopedParts(*design, *layout);
    ASSERT_FALSE(parts.empty());
    std::size_t most = 0;
    for (const DevelopedPart& part : parts) {
      SCOPED_TRACE(part.Source->GetName());
      most = std::max(most, part.Pieces.size());
      ASSERT_TRUE(part.Lines);
      const SpaceLines space(*part.Lines);
      double area = 0, startEdge = 0, endEdge = 0;
      std::size_t line = 0;
      for (std::size_t p = 0; p < part.Pieces.size(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(SelfCrossings(part.Pieces[p]), 0);
        area += EnclosedArea(part.Pieces[p]);
        const RadialOutline piece(part.Pieces[p]);
        startEdge += piece.StartEdge();
        endEdge += piece.EndEdge();
        // The piece's first line is the 3D line it starts at; its last is
        // the next piece's first.
        ASSERT_LT(line + piece.Lines - 1, space.Starts.size());
        ExpectRelative(piece.Line(0), space.Line(line));
        line += piece.Lines - 1;
        ExpectRelative(piece.Line(piece.Lines - 1), space.Line(line));
        if (p + 1 < part.Pieces.size())
          ExpectRelative(piece.Line(piece.Lines - 1), RadialOutline(part.Pieces[p + 1]).Line(0));
      }
      // The pieces hold every line, and the edges that join the next part
      // in space keep their length over all the pieces.
      EXPECT_EQ(line + 1, space.Starts.size());
      ExpectRelative(startEdge, space.StartEdge());
      ExpectRelative(endEdge, space.EndEdge());
      ExpectRelative(area, part.FacetArea);
      if (!std::isnan(part.SurfaceArea)) {
        EXPECT_NEAR(area, part.SurfaceArea, part.Tolerance * part.SurfaceArea)
            << "relative " << (area - part.SurfaceArea) / part.SurfaceArea;
      }
    }
    EXPECT_GE(most, static_cast<std::size_t>(shape.AtLeastPieces));
  }
}
