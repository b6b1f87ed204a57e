// Faceted elbows whose joined ends do not mirror: sections of other sizes,
// legs turned otherwise, bends out of one plane. Every cut point lies on
// the walls of both parts, every drawn segment of a cut lies on the
// neighbour (a vertex wherever the cut crosses one of its folds), a face
// lying in the neighbour's face plane is cut straight from the heel to the
// throat, and the development keeps every flat face's shape.
#include "FacetedWeldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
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

TEST(FacetedJointCut, ElbowsOfSectionsThatDoNotMirrorCutOnBothWalls) {
  struct Case {
    const char* Name;
    Leg First, Second;
    std::vector<double> Bends;
  };
  const Case cases[] = {
      {"400x200 on 300x200", {Rect(200, 400)}, {Rect(200, 300)}, {90, 60, 45}},
      {"400x200 on a 200 square", {Rect(200, 400)}, {Rect(200, 200)}, {90, 60, 45}},
      {"rounded 400x200 r40 on 300x200 r40", {Rect(200, 400, 40)}, {Rect(200, 300, 40)}, {90, 45}},
      {"square turned either way", {Polygon(4, 100), 15 * kDegree}, {Polygon(4, 100), -15 * kDegree}, {90, 45}},
      {"hexagon turned either way", {Polygon(6, 100), 10 * kDegree}, {Polygon(6, 100), -10 * kDegree}, {90, 60}},
      {"octagon turned either way", {Polygon(8, 100), 10 * kDegree}, {Polygon(8, 100), -10 * kDegree}, {90, 45}},
  };
  for (const Case& c : cases) {
    for (const double bend : c.Bends) {
      Ductsetyp design;
      WeldAndCheckChain(Elbow(bend), {c.First, c.Second}, std::string(c.Name) + " bend " + std::to_string(bend),
                        design);
    }
  }
}

}  // namespace
}  // namespace faceted_weld
