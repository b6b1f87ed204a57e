// Faceted parts joined end to end: polygon elbows, rectangular and oval
// mitres and runs, and transitions joined to ducts. Every cut point lies on
// the plane that bisects its joint and on the walls of both parts, and each
// flat face's cut develops straight.
#include "FacetedWeldFixture.h"
#include "engine/KestBookKinds.h"
#include "engine/KestBookPack.h"
#include "engine/KestConduit.h"
#include "engine/KestConstants.h"
#include "engine/KestDuct.h"
#include "engine/KestIntersectRepresent.h"
#include "engine/KestPairRelation.h"
#include "model/KestSection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace faceted_weld {

// Checks Part's cut by Other at the joint: on the plane, on the walls of
// both (of those whose section is even along them), and straight on each
// flat face of the development.
void ExpectJointCut(DuctPartyp& part, DuctPartyp& other, const Joint& joint, double size, bool partWall, bool otherWall,
                    const std::string& label) {
  const double tolerance = 1e-9 * size;
  const std::vector<CutPoint> cut = CutPoints(part.IntersectionResult(1), other, false);
  EXPECT_GE(cut.size(), 4u) << label;
  const V3 n = joint.Normal();
  for (const CutPoint& p : cut) {
    EXPECT_NEAR(Dot(p.At - joint.At, n), 0, tolerance) << label << " face " << p.Face;
    if (partWall) {
      EXPECT_NEAR(WallDistance(part, p.At), 0, tolerance) << label << " face " << p.Face;
    }
    if (otherWall) {
      EXPECT_NEAR(WallDistance(other, p.At), 0, tolerance) << label << " face " << p.Face;
    }
  }
  // Each flat face's cut develops into one straight line. The pattern runs
  // along the part in x and round it in y; the seam may split a face into
  // two halves at the two ends of the girth.
  const std::vector<CutPoint> flat = CutPoints(part.Flat()->ResultPacks(), other, true);
  double low = 1e300, high = -1e300;
  for (const CutPoint& p : flat) low = std::min(low, p.At.Y), high = std::max(high, p.At.Y);
  TklMDLMultiConduit& conduit = part.GetConduit();
  for (int face = 1; face <= conduit.SideCount(); ++face) {
    if (!conduit.PieceIsPlane(face) || conduit.PieceIsDegenerate(face)) continue;
    std::vector<V3> points;
    for (const CutPoint& p : flat) {
      if (p.Face == face) points.push_back(p.At);
    }
    std::sort(points.begin(), points.end(), [](const V3& a, const V3& b) { return a.Y < b.Y; });
    for (std::size_t first = 0; first < points.size();) {
      std::size_t last = first + 1;
      while (last < points.size() && points[last].Y - points[last - 1].Y < (high - low) / 2) ++last;
      if (last - first >= 3) {
        // A face that narrows to a point at the joint has its whole cut
        // there.
        const V3 a = points[first];
        const V3 span = points[last - 1] - a;
        for (std::size_t k = first; k < last; ++k) {
          const double off = Norm(span) > tolerance ? Norm(Cross(points[k] - a, Unit(span))) : Norm(points[k] - a);
          EXPECT_NEAR(off, 0, tolerance) << label << " flat face " << face;
        }
      }
      first = last;
    }
  }
}


// A chain of parts through the points, each linked end to end with the one
// before; welds it and checks every joint from both sides.
void WeldChain(Ductsetyp& design, const std::vector<V3>& points, const Section& section, double roll, double size,
               const std::string& label) {
  for (std::size_t k = 0; k + 1 < points.size(); ++k) design.AddPart(MakePart(points[k], points[k + 1], section, section, roll));
  for (int k = 1; k < design.PartCount(); ++k) ASSERT_FALSE(design.LinkPartEnds(k, true, k + 1, false)) << label;
  design.WeldAll();
  ExpectWelded(design, label);
  for (int k = 1; k < design.PartCount(); ++k) {
    DuctPartyp& a = *design.GetDuctPart(k);
    DuctPartyp& b = *design.GetDuctPart(k + 1);
    ExpectJointCut(a, b, JointOf(a, true, b, false), size, true, true, label + " joint " + std::to_string(k) + " a");
    ExpectJointCut(b, a, JointOf(b, false, a, true), size, true, true, label + " joint " + std::to_string(k) + " b");
  }
}

// Two parts of length L meeting at the bend angle in the XY plane.
std::vector<V3> Bend(double length, double degrees) {
  const double b = degrees * kPi / 180;
  return {{0, 0, 0}, {length, 0, 0}, {length + length * std::cos(b), length * std::sin(b), 0}};
}

TEST(FacetedWeld, PolygonElbowsCutOnTheBisectingPlane) {
  for (const int sides : {4, 6, 8}) {
    for (const double bend : {90.0, 45.0}) {
      Ductsetyp design;
      WeldChain(design, Bend(300, bend), Polygon(sides, 100), 0, 300,
                std::to_string(sides) + " sides " + std::to_string(bend));
    }
  }
}

// Rectangular and oval mitres, either side in the bend plane and turned
// about the axis: the cut's far and near ends along the part (heel and
// throat) lie at L + and - (e/2) tan(bend/2), e the section's extent in the
// bend plane.
TEST(FacetedWeld, RectangularMitresCutOnTheBisectingPlane) {
  struct Case {
    const char* Name;
    Section Shape;
    std::vector<double> Bends;
    std::vector<double> Rolls;
  };
  const Case cases[] = {
      {"rectangle", Rect(80, 120), {90, 60, 45, 30}, {0}},
      {"rectangle upright", Rect(120, 80), {90, 60, 45, 30}, {0}},
      {"square", Rect(100, 100), {90, 45}, {0}},
      {"slot", Rect(30, 200), {90, 45}, {0, kPi / 2}},
      {"rounded rectangle", Rect(80, 120, 20), {90, 45}, {0, kPi / 2}},
      {"rounded upright", Rect(120, 80, 20), {90, 45}, {0, kPi / 2}},
      {"flat oval", Rect(80, 160, 40), {90, 45}, {0, kPi / 2}},
  };
  constexpr double kLength = 300;
  for (const Case& c : cases) {
    for (const double roll : c.Rolls) {
      for (const double bend : c.Bends) {
        const std::string label = std::string(c.Name) + " roll " + std::to_string(roll) + " bend " + std::to_string(bend);
        Ductsetyp design;
        const std::vector<V3> points = Bend(kLength, bend);
        WeldChain(design, points, c.Shape, roll, kLength, label);
        // Heel and throat of the first part.
        const std::vector<CutPoint> cut = CutPoints(design.GetDuctPart(1)->IntersectionResult(1), *design.GetDuctPart(2), false);
        ASSERT_FALSE(cut.empty()) << label;
        double heel = -1e300, throat = 1e300;
        for (const CutPoint& p : cut) heel = std::max(heel, p.Parameter), throat = std::min(throat, p.Parameter);
        const V3 lateral = Unit(Cross(Cross(points[1] - points[0], points[2] - points[1]), points[1] - points[0]));
        const double half = SectionSupport(*design.GetDuctPart(1), lateral);
        const double t = std::tan(bend * kPi / 360);
        EXPECT_NEAR(heel, kLength + half * t, 1e-9 * kLength) << label;
        EXPECT_NEAR(throat, kLength - half * t, 1e-9 * kLength) << label;
      }
    }
  }
}

// Runs of two, three and ten sharp rectangles end to end, straight and
// turning at every joint.
TEST(FacetedWeld, RectangularRunsWeldAtEveryJoint) {
  for (const int parts : {2, 3, 10}) {
    std::vector<V3> straight, zigzag;
    for (int k = 0; k <= parts; ++k) {
      straight.push_back({300.0 * k, 0, 0});
      zigzag.push_back({300.0 * ((k + 1) / 2), 300.0 * (k / 2), 0});
    }
    Ductsetyp run, turning;
    WeldChain(run, straight, Rect(80, 120), 0, 300.0 * parts, std::to_string(parts) + " straight");
    WeldChain(turning, zigzag, Rect(80, 120), 0, 300.0 * parts, std::to_string(parts) + " zigzag");
  }
}

// A transition joined at its ends to the ducts of its two sections,
// concentric or with its finish moved across: each cut lies on the plane of
// the joined ends and on the duct's wall. With only the first duct, the
// transition joined at its start to it.
TEST(FacetedWeld, TransitionsJoinTheirDucts) {
  struct Case {
    const char* Name;
    Section From, To;
    std::vector<bool> Both;
  };
  const Case cases[] = {
      {"round to round", Round(200), Round(100), {true}},
      {"round to rectangle", Round(200), Rect(120, 240, 20), {false, true}},
      {"round to sharp rectangle", Round(200), Rect(100, 160), {false, true}},
      {"rectangle to rectangle", Rect(80, 120), Rect(100, 200), {true}},
      {"rounded to rounded", Rect(80, 120, 20), Rect(100, 200, 30), {true}},
  };
  constexpr double kLength = 300;
  for (const Case& c : cases) {
    for (const V3 offset : {V3{}, V3{0, 40, 0}, V3{0, 20, -30}}) {
      for (const bool both : c.Both) {
        const std::string label = std::string(c.Name) + " offset " + std::to_string(offset.Y) + "," +
                                  std::to_string(offset.Z) + (both ? " between ducts" : " on one duct");
        Ductsetyp design;
        const V3 end = V3{2 * kLength, 0, 0} + offset;
        design.AddPart(MakePart({0, 0, 0}, {kLength, 0, 0}, c.From, c.From));
        design.AddPart(MakePart({kLength, 0, 0}, {2 * kLength, 0, 0}, c.From, c.To, 0, offset));
        ASSERT_FALSE(design.LinkPartEnds(1, true, 2, false)) << label;
        if (both) {
          design.AddPart(MakePart(end, end + V3{kLength, 0, 0}, c.To, c.To));
          ASSERT_FALSE(design.LinkPartEnds(2, true, 3, false)) << label;
        }
        design.WeldAll();
        ExpectWelded(design, label);
        DuctPartyp& first = *design.GetDuctPart(1);
        DuctPartyp& transition = *design.GetDuctPart(2);
        ExpectJointCut(first, transition, JointOf(first, true, transition, false), kLength, true, false, label + " start");
        ExpectJointCut(transition, first, JointOf(transition, false, first, true), kLength, false, true,
                       label + " start");
        if (both) {
          DuctPartyp& last = *design.GetDuctPart(3);
          ExpectJointCut(last, transition, JointOf(last, false, transition, true), kLength, true, false,
                         label + " finish");
          ExpectJointCut(transition, last, JointOf(transition, true, last, false), kLength, false, true,
                         label + " finish");
        }
      }
    }
  }
}

// The same mitre at a thousandth, at full size and a thousand times larger
// develops to the same pattern scaled, point for point.
TEST(FacetedWeld, MitresScaleWithTheDesign) {
  struct Case {
    const char* Name;
    Section Shape;
  };
  const Case cases[] = {{"square", Polygon(4, 100)}, {"hexagon", Polygon(6, 100)}, {"rectangle", Rect(80, 120)},
                        {"rounded rectangle", Rect(80, 120, 20)}};
  for (const Case& c : cases) {
    std::vector<std::vector<V3>> patterns;
    for (const double scale : {0.001, 1.0, 1000.0}) {
      Section shape = c.Shape;
      shape.D *= scale, shape.Height *= scale, shape.Width *= scale, shape.Radius *= scale;
      std::vector<V3> points = Bend(300, 45);
      for (V3& p : points) p = scale * p;
      Ductsetyp design;
      WeldChain(design, points, shape, 0, 300 * scale, std::string(c.Name) + " scale " + std::to_string(scale));
      std::vector<V3> pattern;
      for (int k = 1; k <= design.PartCount(); ++k) {
        TklPCKPackManager* packs = design.GetDuctPart(k)->Flat()->ResultPacks();
        ASSERT_NE(packs, nullptr) << c.Name << " " << scale;
        for (TklPCKPack* pack = packs->FirstPack(); pack != nullptr; pack = pack->NextPack()) {
          for (TklPCTPoint* p = pack->FirstPoint(); p != nullptr; p = p->NextIn(*pack))
            pattern.push_back((1 / scale) * FromPoint(p->DrawPosition()));
        }
      }
      patterns.push_back(pattern);
    }
    for (std::size_t s : {0u, 2u}) {
      ASSERT_EQ(patterns[s].size(), patterns[1].size()) << c.Name << " " << s;
      for (std::size_t i = 0; i < patterns[1].size(); ++i)
        EXPECT_NEAR(Norm(patterns[s][i] - patterns[1][i]), 0, 1e-9 * 300) << c.Name << " " << s << " point " << i;
    }
  }
}

// The joint plane decides only where the plane mirrors one joined end onto
// the other: faceted ends of one shape, size and turn. Other joints keep
// the face-hit search, and round elbows their closed form.
TEST(FacetedWeld, JointPlaneOnlyWhereTheEndsMirror) {
  struct Case {
    const char* Name;
    Section A, B;
    double RollB;
    bool OnBody;
    bool Expected;
  };
  const Case cases[] = {
      {"square elbow", Polygon(4, 100), Polygon(4, 100), 0, false, true},
      {"rounded elbow", Rect(80, 120, 20), Rect(80, 120, 20), 0, false, true},
      {"square on round", Polygon(4, 100), Round(100), 0, false, false},
      {"squares of two sizes", Polygon(4, 100), Polygon(4, 120), 0, false, false},
      {"square turned against square", Polygon(4, 100), Polygon(4, 100), kPi / 4, false, false},
      {"rectangle turned upright", Rect(80, 120), Rect(80, 120), kPi / 2, false, false},
      {"round elbow", Round(100), Round(100), 0, false, false},
      {"square tee", Polygon(4, 100), Polygon(4, 100), 0, true, false},
  };
  for (const Case& c : cases) {
    Ductsetyp design;
    design.AddPart(MakePart({0, 0, 0}, {300, 0, 0}, c.A, c.A));
    if (c.OnBody) {
      design.AddPart(MakePart({300, 300, 0}, {300, -300, 0}, c.B, c.B, c.RollB));
      ASSERT_FALSE(design.LinkEndToPart(1, 1, 2, -1.0)) << c.Name;
    } else {
      design.AddPart(MakePart({300, 0, 0}, {300, 300, 0}, c.B, c.B, c.RollB));
      ASSERT_FALSE(design.LinkPartEnds(1, true, 2, false)) << c.Name;
    }
    for (const int k : {1, 2}) {
      TqmPairRelationRec rec;
      NewRelation(rec, &design, *design.GetDuctPart(k), 1, *design.GetDuctPart(3 - k));
      EXPECT_EQ(rec.JointPlane != 0, c.Expected) << c.Name << " part " << k;
    }
  }
}

}  // namespace faceted_weld
