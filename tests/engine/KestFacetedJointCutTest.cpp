// Faceted elbows whose joined ends do not mirror: sections of other sizes,
// legs turned otherwise, bends out of one plane. Every cut point lies on
// the walls of both parts, every drawn segment of a cut lies on the
// neighbour (a vertex wherever the cut crosses one of its folds), a face
// lying in the neighbour's face plane is cut straight from the heel to the
// throat, and the development keeps every flat face's shape.
#include "FacetedWeldFixture.h"
#include "SettingScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace faceted_weld {
namespace {

// A leg of an elbow or chain: its section and its turn about its axis.
struct Leg {
  Section Shape;
  double Roll = 0;
};

// The points of a plate pack that stand on Other's page, in the pack's
// order, with their 3D and drawn positions and faces; a new run starts
// wherever the pack leaves the page.
struct PagePoint {
  V3 At, Drawn;
  int Face = 0;
  bool FollowsOnPage = false;
};

std::vector<PagePoint> PagePoints(TklPCKPackManager* packs, const CritereonTyp& other) {
  std::vector<PagePoint> points;
  if (packs == nullptr) return points;
  for (TklPCKPack* pack = packs->FirstPack(); pack != nullptr; pack = pack->NextPack()) {
    if (pack->Kind() != static_cast<std::uint8_t>(LineKind::Plate)) continue;
    bool previousOnPage = false;
    for (TklPCTPoint* p = pack->FirstPoint(); p != nullptr; p = p->NextIn(*pack)) {
      const bool onPage = p->PagePart() == &other;
      if (onPage) points.push_back({FromPoint(p->Position()), FromPoint(p->DrawPosition()), p->Face(), previousOnPage});
      previousOnPage = onPage;
    }
  }
  return points;
}

// Whether every corner of the part's section is sharp: then the drawn cut
// lies on its walls between the points too.
bool SharpSection(DuctPartyp& part) {
  TklMDLMultiConduit& conduit = part.GetConduit();
  if (conduit.IsCircularKind()) return false;
  for (int i = 1; i <= conduit.SideCount(); ++i)
    if (!conduit.PieceIsPlane(i) && !conduit.PieceIsDegenerate(i)) return false;
  return true;
}

// Part's cut by Other: each point and each drawn segment on both walls,
// and each flat face developed without a change of shape.
void ExpectCutOnBothWalls(DuctPartyp& part, DuctPartyp& other, double size, const std::string& label) {
  // Rounding alone puts a point of the cut some tens of ulps of the size
  // off (below 1e-12 of it here); 1e-9 is the least distance at which the
  // joint's outline tells two points apart, so a point farther off is an
  // error of the construction, not of its arithmetic.
  const double tolerance = 1e-9 * size;
  const std::vector<PagePoint> cut = PagePoints(part.IntersectionResult(1), other);
  ASSERT_GE(cut.size(), 4u) << label;
  const bool sharp = SharpSection(other);
  for (std::size_t k = 0; k < cut.size(); ++k) {
    EXPECT_NEAR(WallDistance(part, cut[k].At), 0, tolerance) << label << " point " << k << " face " << cut[k].Face;
    EXPECT_NEAR(WallDistance(other, cut[k].At), 0, tolerance) << label << " point " << k << " face " << cut[k].Face;
    if (!cut[k].FollowsOnPage || !sharp) continue;
    // Between two points of the cut: on the neighbour only with a vertex
    // at each fold the cut crosses.
    for (const double f : {0.25, 0.5, 0.75}) {
      const V3 between = cut[k - 1].At + f * (cut[k].At - cut[k - 1].At);
      EXPECT_NEAR(WallDistance(other, between), 0, tolerance) << label << " segment " << k << " at " << f;
    }
  }
  // The development lays each flat face down as a rigid sheet: every
  // distance between two points of the cut that follow one another on one
  // face stays what it is in space, so a straight cut develops straight.
  const std::vector<PagePoint> flat = PagePoints(part.Flat()->ResultPacks(), other);
  ASSERT_FALSE(flat.empty()) << label;
  TklMDLMultiConduit& conduit = part.GetConduit();
  std::size_t runStart = 0;
  for (std::size_t j = 0; j < flat.size(); ++j) {
    if (!flat[j].FollowsOnPage || flat[j].Face != flat[j - 1].Face) runStart = j;
    if (!conduit.PieceIsPlane(flat[j].Face)) continue;
    for (std::size_t i = runStart; i < j; ++i) {
      EXPECT_NEAR(Norm(flat[i].Drawn - flat[j].Drawn), Norm(flat[i].At - flat[j].At), tolerance)
          << label << " face " << flat[j].Face << " points " << i << ", " << j;
    }
  }
}

// Welds a chain of legs through the points, each linked end to end with
// the one before, and checks every joint from both sides.
void WeldAndCheckChain(const std::vector<V3>& points, const std::vector<Leg>& legs, const std::string& label,
                       Ductsetyp& design) {
  for (std::size_t k = 0; k + 1 < points.size(); ++k)
    design.AddPart(MakePart(points[k], points[k + 1], legs[k].Shape, legs[k].Shape, legs[k].Roll));
  for (int k = 1; k < design.PartCount(); ++k) ASSERT_FALSE(design.LinkPartEnds(k, true, k + 1, false)) << label;
  design.WeldAll();
  EXPECT_TRUE(design.RefusedParts().empty()) << label;
  ExpectWelded(design, label);
  double size = 0;
  for (const V3& p : points) size = std::max(size, Norm(p));
  for (int k = 1; k < design.PartCount(); ++k) {
    DuctPartyp& a = *design.GetDuctPart(k);
    DuctPartyp& b = *design.GetDuctPart(k + 1);
    ExpectCutOnBothWalls(a, b, size, label + " joint " + std::to_string(k) + " first");
    ExpectCutOnBothWalls(b, a, size, label + " joint " + std::to_string(k) + " second");
  }
}

std::vector<V3> Elbow(double degrees) {
  const double b = degrees * kPi / 180;
  return {{0, 0, 0}, {400, 0, 0}, {400 + 400 * std::cos(b), 400 * std::sin(b), 0}};
}

constexpr double kDegree = kPi / 180;

// The flat stretches across the bend of two rectangles whose tops and
// bottoms lie in one plane: WidthA and WidthB across the bend, Height the
// same for both. There the cut is the straight line from the heel, where
// the outer walls cross, to the throat, where the inner walls do: at
// (wB/2 - cos b wA/2) / sin b and its negative along A past the joint, and
// at -wA/2 and +wA/2 across it.
void ExpectHeelToThroat(DuctPartyp& part, DuctPartyp& other, double bend, double widthA, double widthB, double height,
                        const std::string& label) {
  const double b = bend * kPi / 180;
  const double along = (widthB / 2 - std::cos(b) * widthA / 2) / std::sin(b);
  const V3 heel{400 + along, -widthA / 2, 0};
  const V3 throat{400 - along, widthA / 2, 0};
  const V3 line = Unit(throat - heel);
  int onFace = 0;
  for (const PagePoint& p : PagePoints(part.IntersectionResult(1), other)) {
    if (std::abs(std::abs(p.At.Z) - height / 2) > 1e-9 * 400) continue;
    ++onFace;
    const V3 flat{p.At.X - heel.X, p.At.Y - heel.Y, 0};
    EXPECT_NEAR(Norm(Cross(flat, line)), 0, 1e-9 * 400) << label << " at " << p.At.X << ", " << p.At.Y;
  }
  EXPECT_GE(onFace, 4) << label;
}

struct ElbowCase {
  const char* Name;
  Leg First, Second;
  std::vector<double> Bends;
  // Rectangles whose tops lie in one plane: the widths of their flat
  // stretches across the bend and their height; 0 for other sections.
  double WidthA = 0, WidthB = 0, Height = 0;
};

const ElbowCase kElbows[] = {
    {"400x200 on 300x200", {Rect(200, 400)}, {Rect(200, 300)}, {90, 60, 45}, 400, 300, 200},
    {"400x200 on a 200 square", {Rect(200, 400)}, {Rect(200, 200)}, {90, 60, 45}, 400, 200, 200},
    {"200 square on 400x200", {Rect(200, 200)}, {Rect(200, 400)}, {90}, 200, 400, 200},
    {"rounded 400x200 r40 on 300x200 r40", {Rect(200, 400, 40)}, {Rect(200, 300, 40)}, {90, 45}, 320, 220, 200},
    {"square on a rounded square", {Rect(200, 200)}, {Rect(200, 200, 40)}, {90, 60, 45}, 200, 120, 200},
    {"rounded square on a square", {Rect(200, 200, 40)}, {Rect(200, 200)}, {90, 60, 45}, 120, 200, 200},
    {"square turned either way", {Polygon(4, 100), 15 * kDegree}, {Polygon(4, 100), -15 * kDegree}, {90, 45}},
    {"hexagon turned either way", {Polygon(6, 100), 10 * kDegree}, {Polygon(6, 100), -10 * kDegree}, {90, 60}},
    {"octagon turned either way", {Polygon(8, 100), 10 * kDegree}, {Polygon(8, 100), -10 * kDegree}, {90, 45}},
};

void WeldElbows() {
  for (const ElbowCase& c : kElbows) {
    for (const double bend : c.Bends) {
      const std::string label = std::string(c.Name) + " bend " + std::to_string(bend);
      Ductsetyp design;
      WeldAndCheckChain(Elbow(bend), {c.First, c.Second}, label, design);
      if (c.Height == 0 || design.PartCount() != 2) continue;
      ExpectHeelToThroat(*design.GetDuctPart(1), *design.GetDuctPart(2), bend, c.WidthA, c.WidthB, c.Height, label);
      ExpectHeelToThroat(*design.GetDuctPart(2), *design.GetDuctPart(1), bend, c.WidthA, c.WidthB, c.Height,
                         label + " second");
    }
  }
}

TEST(FacetedJointCut, ElbowsOfSectionsThatDoNotMirrorCutOnBothWalls) { WeldElbows(); }

// One pass and no generators taken over from the neighbours' results: the
// vertices at the neighbour's folds come from the book itself.
TEST(FacetedJointCut, EachBookPutsAVertexAtTheNeighboursFolds) {
  IntegerSettingScope passes("Duct_Passes", 1);
  IntegerSettingScope propagation("Duct_Propagation", 0);
  WeldElbows();
}

// The section turned so that its height runs along Up.
double RollFacing(const V3& a, const V3& b, const Section& s, const V3& up) {
  const RectFrame f = FrameOf(*MakePart(a, b, s, s, 0));
  const V3 u = Unit(b - a);
  const double angle = std::atan2(Dot(Cross(f.H, up), u), Dot(f.H, up));
  for (const double roll : {angle, -angle}) {
    const RectFrame turned = FrameOf(*MakePart(a, b, s, s, roll));
    if (std::abs(std::abs(Dot(turned.H, up)) - 1) < 1e-12) return roll;
  }
  ADD_FAILURE() << "no roll faces the direction";
  return 0;
}

// A chain that bends out of one plane: at each joint the two sections
// reach equally far either side of the bend's plane (100 at the first,
// 80 at the second) and differ across it.
TEST(FacetedJointCut, ChainsOutOfOnePlaneCutOnBothWalls) {
  const std::vector<V3> points{{0, 0, 0}, {400, 0, 0}, {400, 0, 400}, {400, 400, 400}};
  const std::vector<Section> shapes{Rect(100, 60), Rect(100, 80), Rect(80, 120)};
  const std::vector<V3> ups{{0, 1, 0}, {0, 1, 0}, {1, 0, 0}};
  std::vector<Leg> legs;
  for (std::size_t k = 0; k < shapes.size(); ++k)
    legs.push_back({shapes[k], RollFacing(points[k], points[k + 1], shapes[k], ups[k])});
  Ductsetyp design;
  WeldAndCheckChain(points, legs, "out of plane", design);
}

// The reach of a sharp-cornered part's section along a direction across
// it: the least and the most of its corners, measured from the origin.
std::pair<double, double> Reach(DuctPartyp& part, const V3& direction) {
  TklMDLMultiConduit& conduit = part.GetConduit();
  double low = 1e300, high = -1e300;
  for (int i = 1; i <= conduit.SideCount(); ++i) {
    if (conduit.PieceIsDegenerate(i)) continue;
    const double d = Dot(direction, FromPoint(conduit.Piece(i)->SurfacePoint(0, conduit.Piece(i)->StartAngle())));
    low = std::min(low, d);
    high = std::max(high, d);
  }
  return {low, high};
}

// Welds a chain of sharp-cornered legs through the points. A joint closes
// when its two sections reach equally far either side of the bend's plane;
// a part whose joints all close is welded, on both walls of each
// neighbour, welded or not; any other is refused, naming a neighbour at a
// joint that does not close. Counts the joints that close and those that
// do not.
void WeldChainJointByJoint(const std::vector<V3>& points, const std::vector<Leg>& legs, const std::string& label,
                           int& closing, int& open) {
  Ductsetyp design;
  for (std::size_t k = 0; k + 1 < points.size(); ++k)
    design.AddPart(MakePart(points[k], points[k + 1], legs[k].Shape, legs[k].Shape, legs[k].Roll));
  for (int k = 1; k < design.PartCount(); ++k) ASSERT_FALSE(design.LinkPartEnds(k, true, k + 1, false)) << label;
  design.WeldAll();
  double size = 0;
  for (const V3& p : points) size = std::max(size, Norm(p));
  const int n = design.PartCount();
  // closes[k]: the joint of part k and part k + 1.
  std::vector<bool> closes(static_cast<std::size_t>(n) + 1, true);
  for (int k = 1; k < n; ++k) {
    const V3 normal = Unit(Cross(points[k] - points[k - 1], points[k + 1] - points[k]));
    const auto a = Reach(*design.GetDuctPart(k), normal);
    const auto b = Reach(*design.GetDuctPart(k + 1), normal);
    closes[k] = std::abs(a.first - b.first) <= 1e-9 * size && std::abs(a.second - b.second) <= 1e-9 * size;
    ++(closes[k] ? closing : open);
  }
  for (int k = 1; k <= n; ++k) {
    DuctPartyp& part = *design.GetDuctPart(k);
    const std::string at = label + " part " + std::to_string(k);
    const bool sound = (k == 1 || closes[k - 1]) && (k == n || closes[k]);
    const auto refused = std::find_if(design.RefusedParts().begin(), design.RefusedParts().end(),
                                      [&part](const TklRefusedPart& r) { return r.PartID == part.GetID(); });
    if (!sound) {
      EXPECT_FALSE(part.IsWelded()) << at;
      ASSERT_NE(refused, design.RefusedParts().end()) << at;
      const bool before = k > 1 && !closes[k - 1] && refused->JointPartID == design.GetDuctPart(k - 1)->GetID();
      const bool after = k < n && !closes[k] && refused->JointPartID == design.GetDuctPart(k + 1)->GetID();
      EXPECT_TRUE(before || after) << at << " names part " << refused->JointPartID;
      EXPECT_EQ(refused->Reason, "its joint with part " + std::to_string(refused->JointPartID) +
                                     " cannot close: the two sections reach unequally far past the plane of the bend")
          << at;
      continue;
    }
    EXPECT_EQ(refused, design.RefusedParts().end()) << at;
    EXPECT_TRUE(part.IsWelded()) << at;
    EXPECT_EQ(part.PatternPieceCount(), 1) << at;
    if (k > 1) ExpectCutOnBothWalls(part, *design.GetDuctPart(k - 1), size, at + " on the part before");
    if (k < n) ExpectCutOnBothWalls(part, *design.GetDuctPart(k + 1), size, at + " on the part after");
  }
}

// A skew chain of 80 square legs on a helix: every joint bends out of the
// plane of the bend before it. Unturned, each joint closes; every tenth leg
// turned by 20 degrees opens its two joints, and it and its two
// neighbours are refused, while the legs beyond weld on their walls.
TEST(FacetedJointCut, SkewChainsOfSquaresWeldOrRefuseEachJoint) {
  std::vector<V3> points;
  for (int k = 0; k <= 80; ++k) points.push_back({600 * std::cos(0.5 * k), 600 * std::sin(0.5 * k), 150.0 * k});
  for (int k = 1; k + 1 < 80; ++k) {
    const V3 bend = Unit(Cross(points[k] - points[k - 1], points[k + 1] - points[k]));
    const V3 next = Unit(Cross(points[k + 1] - points[k], points[k + 2] - points[k + 1]));
    ASSERT_LT(std::abs(Dot(bend, next)), 1 - 1e-3) << "joint " << k << " in the plane of the one before";
  }
  for (const Section& square : {Polygon(4, 100 * std::sqrt(2.0)), Rect(100, 100)}) {
    for (const bool turned : {false, true}) {
      std::vector<Leg> legs;
      for (int k = 0; k < 80; ++k) legs.push_back({square, turned && k % 10 == 5 ? 20 * kDegree : 0});
      const std::string label = std::string(IsRect(square) ? "rectangle" : "polygon") + (turned ? " turned" : "");
      int closing = 0, open = 0;
      WeldChainJointByJoint(points, legs, label, closing, open);
      EXPECT_EQ(closing + open, 79) << label;
      EXPECT_EQ(open, turned ? 16 : 0) << label;
    }
  }
}

// The out-of-plane chain with its last leg turned a quarter: a 100x60 and a
// 100x80 section whose 80 side then lies across the last bend's plane
// cannot close there, a square can.
TEST(FacetedJointCut, OutOfPlaneChainsWithTheLastLegTurnedAQuarter) {
  const std::vector<V3> points{{0, 0, 0}, {400, 0, 0}, {400, 0, 400}, {400, 400, 400}};
  const std::vector<V3> ups{{0, 1, 0}, {0, 1, 0}, {1, 0, 0}};
  struct Case {
    const char* Name;
    std::vector<Section> Shapes;
    int Open;
  };
  const Case cases[] = {
      {"rectangles", {Rect(100, 60), Rect(100, 80), Rect(80, 120)}, 1},
      {"squares", {Rect(100, 100), Rect(100, 100), Rect(100, 100)}, 0},
  };
  for (const Case& c : cases) {
    std::vector<Leg> legs;
    for (std::size_t k = 0; k < c.Shapes.size(); ++k)
      legs.push_back({c.Shapes[k], RollFacing(points[k], points[k + 1], c.Shapes[k], ups[k])});
    legs.back().Roll += kPi / 2;
    int closing = 0, open = 0;
    WeldChainJointByJoint(points, legs, c.Name, closing, open);
    EXPECT_EQ(open, c.Open) << c.Name;
    EXPECT_EQ(closing, 2 - c.Open) << c.Name;
  }
}

// The same elbow moved develops to the same pattern.
TEST(FacetedJointCut, AMovedElbowDevelopsToItsPattern) {
  std::vector<std::vector<V3>> patterns;
  for (const V3 shift : {V3{}, V3{1234.5, -678.25, 91.125}}) {
    std::vector<V3> points = Elbow(60);
    for (V3& p : points) p = p + shift;
    Ductsetyp design;
    WeldAndCheckChain(points, {{Rect(200, 400)}, {Rect(200, 300)}}, "moved", design);
    std::vector<V3> pattern;
    for (int k = 1; k <= design.PartCount(); ++k)
      for (const PagePoint& p : PagePoints(design.GetDuctPart(k)->Flat()->ResultPacks(), *design.GetDuctPart(3 - k)))
        pattern.push_back(p.Drawn);
    patterns.push_back(pattern);
  }
  ASSERT_EQ(patterns[0].size(), patterns[1].size());
  for (std::size_t i = 0; i < patterns[0].size(); ++i)
    EXPECT_NEAR(Norm(patterns[0][i] - patterns[1][i]), 0, 1e-9 * 2000) << "point " << i;
}

// Joints that cannot be welded: both parts are refused, each with the
// other named and the reason, and neither is welded.
TEST(FacetedJointCut, JointsThatCannotCloseAreRefusedWithTheirReason) {
  struct Case {
    const char* Name;
    Leg First, Second;
    const char* Reason;
  };
  const char* const cannotClose = "cannot close: the two sections reach unequally far past the plane of the bend";
  const char* const roundOnFlat =
      "cannot be developed: a round edge of one section lies on a flat side of the other";
  const Case cases[] = {
      {"square on a square turned 45", {Polygon(4, 100)}, {Polygon(4, 100), 45 * kDegree}, cannotClose},
      {"100x60 with its second leg turned 15", {Rect(60, 100)}, {Rect(60, 100), 15 * kDegree}, cannotClose},
      {"100x60 with its second leg turned 30", {Rect(60, 100)}, {Rect(60, 100), 30 * kDegree}, cannotClose},
      {"100x60 with its second leg turned 45", {Rect(60, 100)}, {Rect(60, 100), 45 * kDegree}, cannotClose},
      {"hexagon with its second leg turned half a facet", {Polygon(6, 100)}, {Polygon(6, 100), 30 * kDegree},
       cannotClose},
      {"rounded rectangle with its second leg turned 30", {Rect(80, 120, 20)}, {Rect(80, 120, 20), 30 * kDegree},
       cannotClose},
      {"100x60 on 100x80, unequal out of the bend's plane", {Rect(60, 100)}, {Rect(80, 100)}, cannotClose},
      {"round on a square of its size", {Round(100)}, {Polygon(4, 100 * std::sqrt(2.0))}, roundOnFlat},
  };
  for (const Case& c : cases) {
    // A third leg before the joint, joined to the first by a joint that
    // closes: it welds, on the walls of the refused part.
    const std::vector<V3> points{{-400, -400, 0}, {0, 0, 0}, {400, 0, 0}, {400, 400, 0}};
    Ductsetyp design;
    design.AddPart(MakePart(points[0], points[1], c.First.Shape, c.First.Shape, c.First.Roll));
    design.AddPart(MakePart(points[1], points[2], c.First.Shape, c.First.Shape, c.First.Roll));
    design.AddPart(MakePart(points[2], points[3], c.Second.Shape, c.Second.Shape, c.Second.Roll));
    for (int k = 1; k < 3; ++k) ASSERT_FALSE(design.LinkPartEnds(k, true, k + 1, false)) << c.Name;
    design.WeldAll();
    DuctPartyp& first = *design.GetDuctPart(1);
    DuctPartyp& a = *design.GetDuctPart(2);
    DuctPartyp& b = *design.GetDuctPart(3);
    EXPECT_TRUE(first.IsWelded()) << c.Name;
    EXPECT_EQ(first.PatternPieceCount(), 1) << c.Name;
    ExpectJointRefused(design, a, b, c.Reason, c.Name);
    ExpectCutOnBothWalls(first, a, 800, std::string(c.Name) + " first leg");
  }
}

}  // namespace
}  // namespace faceted_weld
