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

// The closed outlines of a pattern part as the X-Y export writes them.
std::vector<Outline> ExportedOutlines(Partyp& pattern) {
  TklOutlineCollectStream stream;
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
Outline CutLine(Partyp& pattern) {
  std::vector<Outline> outlines = ExportedOutlines(pattern);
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
      // The base and the two sides.
      {"helix chute", HelixChute, 3},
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
  ASSERT_EQ(layout->PartCount(), 3);
  const RadialOutline base(CutLine(*layout->GetPart(1)));
  const RadialOutline inner(CutLine(*layout->GetPart(2)));
  const RadialOutline outer(CutLine(*layout->GetPart(3)));
  // The base runs from the inner helix to the outer one; each side stands
  // on its helix.
  ExpectRelative(base.StartEdge(), inner.StartEdge());
  ExpectRelative(base.EndEdge(), outer.StartEdge());
  // Chords of the helix r = 500 (inside) and 1500 (outside) rising 2800 over
  // 540 degrees: at most the helix's length and within the chords' sag.
  for (const auto& [edge, radius] : {std::pair{base.StartEdge(), 500.0}, std::pair{base.EndEdge(), 1500.0}}) {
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
