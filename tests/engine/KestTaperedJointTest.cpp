// Faceted parts joined end to end at a bend whose joined ends mirror while
// their walls do not: a taper or an end moved off the axis on one leg,
// unlike the other. Cut on the plane that bisects the joint, their cut
// points lay 6.3 to 17.9 mm off the neighbour's frustum (200 x 150 at the
// joint, 45 to 90 degrees).
//
// Where both legs keep one reach out of the bend's plane (a taper or an
// offset within that plane only, or heights that mirror), every cut point
// of either part lies on the other part's wall, whose sections change
// linearly along its axis, and every segment of a sharp section's cut on
// it too: a vertex wherever the cut crosses a fold. Where one leg's reach
// out of the plane shrinks or grows away from the joint and the other's
// does not, the wall of the leg that reaches farther passes the other by
// (a taper of 150 to 100 in height on a straight 150 leaves a gap of 6.25
// mm at the throat of a right angle), and the joint is refused with that
// reason, as E9's rolled sections are.
#include "FacetedWeldFixture.h"
#include "engine/KestPairRelation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace faceted_weld {
namespace {

// A part's wall as its end sections tell it: a section across the axis at
// T from the start, centred on the axis moved by T/L of the end's offset,
// its sizes between those of the two ends in proportion.
struct TaperedWall {
  V3 Start, Along, Offset;
  double Length = 0;
  Section From, To;
  // The section's directions across the axis: of its width and height, or
  // of each polygon face's outward normal.
  V3 W, H;
  std::vector<V3> Normals;
};

TaperedWall WallOf(DuctPartyp& part, const Section& from, const Section& to) {
  TklMDLMultiConduit& conduit = part.GetConduit();
  const TqmXYZTriple axis = conduit.GetAxisPoints();
  TaperedWall w;
  w.Start = FromArray(axis[0]);
  w.Length = Norm(FromArray(axis[1]) - w.Start);
  w.Along = Unit(FromArray(axis[1]) - w.Start);
  w.Offset = FromArray(axis[2]) - FromArray(axis[1]);
  w.From = from;
  w.To = to;
  // Which way the section lies: the start section's reach along a
  // direction across the axis.
  const V3 across = Unit(Cross(w.Along, std::abs(w.Along.Z) < 0.9 ? V3{0, 0, 1} : V3{1, 0, 0}));
  const V3 other = Cross(w.Along, across);
  double reach = 0;
  for (int i = IsRect(from) ? 1 : (from.Sides > 0 ? 1 : 0); i <= conduit.SideCount(); ++i) {
    if (conduit.PieceIsDegenerate(i)) continue;
    TklMDLSplitConduit& piece = *conduit.Piece(i);
    for (int k = 0; k <= 16; ++k) {
      const double y = piece.StartAngle() + (piece.EndAngle() - piece.StartAngle()) * k / 16;
      reach = std::max(reach, std::abs(Dot(FromPoint(piece.SurfacePoint(0, y)) - w.Start, across)));
    }
    if (from.Sides > 0) {
      const double mid = (piece.StartAngle() + piece.EndAngle()) / 2;
      const V3 r = FromPoint(piece.SurfacePoint(0, mid)) - w.Start;
      w.Normals.push_back(Unit(r - Dot(r, w.Along) * w.Along));
    }
  }
  const bool widthAcross = std::abs(reach - from.Width / 2) < 1e-9 * from.Width;
  w.W = widthAcross ? across : other;
  w.H = widthAcross ? other : across;
  return w;
}

// The distance of X from the wall within the section across the axis
// through it, positive outside.
double TaperedDistance(const TaperedWall& w, const V3& x) {
  const double t = Dot(x - w.Start, w.Along);
  const double f = t / w.Length;
  const V3 r = x - (w.Start + t * w.Along + f * w.Offset);
  auto lerp = [f](double a, double b) { return a + f * (b - a); };
  if (w.From.Sides > 0) {
    const double apothem = lerp(w.From.D, w.To.D) / 2 * std::cos(kPi / w.From.Sides);
    double most = -1e300;
    for (const V3& n : w.Normals) most = std::max(most, Dot(r, n) - apothem);
    return most;
  }
  const double corner = lerp(w.From.Radius, w.To.Radius);
  const double qx = std::abs(Dot(r, w.W)) - (lerp(w.From.Width, w.To.Width) / 2 - corner);
  const double qy = std::abs(Dot(r, w.H)) - (lerp(w.From.Height, w.To.Height) / 2 - corner);
  return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - corner;
}

bool Sharp(const Section& s) { return s.Sides > 0 || (IsRect(s) && s.Radius == 0); }

struct TaperCase {
  const char* Name;
  // A's sections at its start and at the joint, B's at the joint and its
  // finish; B's finish moved across B's axis by Offset (in B's frame:
  // along the bend's inside, and out of the bend's plane).
  Section A0, A1, B0, B1;
  double OffsetIn = 0, OffsetOut = 0;
};

// Welds A then B from the joint at the bend and checks both cuts.
void ExpectTaperedJoint(const TaperCase& c, double bend) {
  const std::string label = std::string(c.Name) + " at " + std::to_string(bend);
  constexpr double kLength = 400;
  const double b = bend * kPi / 180;
  const V3 joint{kLength, 0, 0};
  const V3 along{std::cos(b), std::sin(b), 0};
  const V3 inside{-std::sin(b), std::cos(b), 0};
  Ductsetyp design;
  design.AddPart(MakePart({0, 0, 0}, joint, c.A0, c.A1));
  design.AddPart(MakePart(joint, joint + kLength * along, c.B0, c.B1, 0,
                          c.OffsetIn * inside + c.OffsetOut * V3{0, 0, 1}));
  ASSERT_FALSE(design.LinkPartEnds(1, true, 2, false)) << label;
  design.WeldAll();
  EXPECT_TRUE(design.RefusedParts().empty()) << label;
  ExpectWelded(design, label);
  DuctPartyp& a = *design.GetDuctPart(1);
  DuctPartyp& bPart = *design.GetDuctPart(2);
  const TaperedWall walls[2] = {WallOf(a, c.A0, c.A1), WallOf(bPart, c.B0, c.B1)};
  const double tolerance = 1e-9 * kLength;
  for (int side = 0; side < 2; ++side) {
    DuctPartyp& part = side == 0 ? a : bPart;
    DuctPartyp& other = side == 0 ? bPart : a;
    const TaperedWall& own = walls[side];
    const TaperedWall& theirs = walls[1 - side];
    const std::vector<CutPoint> cut = CutPoints(part.IntersectionResult(1), other, false);
    ASSERT_GE(cut.size(), 8u) << label;
    for (const CutPoint& p : cut) {
      EXPECT_NEAR(TaperedDistance(theirs, p.At), 0, tolerance) << label << " side " << side << " face " << p.Face;
      EXPECT_NEAR(TaperedDistance(own, p.At), 0, tolerance) << label << " side " << side << " face " << p.Face;
    }
    // The pattern keeps the cut's length across every flat face.
    int developed = 0;
    TklPCKPackManager* flat = part.Flat()->ResultPacks();
    ASSERT_NE(flat, nullptr) << label;
    for (TklPCKPack* pack = flat->FirstPack(); pack != nullptr; pack = pack->NextPack()) {
      if (pack->Kind() != static_cast<std::uint8_t>(LineKind::Plate)) continue;
      for (TklPCTPoint* p = pack->FirstPoint(); p != nullptr; p = p->NextIn(*pack)) {
        TklPCTPoint* q = p->NextIn(*pack);
        if (q == nullptr || p->PagePart() != &other || q->PagePart() != &other || p->Face() != q->Face() ||
            !part.GetConduit().PieceIsPlane(p->Face()))
          continue;
        EXPECT_NEAR(p->DrawPosition().DistanceTo(q->DrawPosition()), p->Position().DistanceTo(q->Position()),
                    tolerance)
            << label << " side " << side << " face " << p->Face();
        ++developed;
      }
    }
    EXPECT_GT(developed, 2) << label << " side " << side;
    // Each straight segment of the cut across a face lies on the other's
    // wall: no fold of it crossed between two points.
    if (!Sharp(side == 0 ? c.B0 : c.A1)) continue;
    for (std::size_t i = 0; i + 1 < cut.size(); ++i) {
      if (cut[i].Face != cut[i + 1].Face) continue;
      const V3 mid = 0.5 * (cut[i].At + cut[i + 1].At);
      EXPECT_NEAR(TaperedDistance(theirs, mid), 0, tolerance) << label << " side " << side << " segment " << i;
    }
  }
}

const Section kJoint = Rect(150, 200);

TEST(TaperedJoint, EveryCutPointLiesOnBothWalls) {
  const TaperCase cases[] = {
      {"width-only taper", kJoint, kJoint, kJoint, Rect(150, 140)},
      {"width-only taper on a taper", Rect(150, 260), kJoint, kJoint, Rect(150, 140)},
      {"rounded width-only taper", Rect(150, 200, 30), Rect(150, 200, 30), Rect(150, 200, 30), Rect(150, 140, 30)},
      {"oblique into the bend", kJoint, kJoint, kJoint, kJoint, 30, 0},
      {"oblique width-only taper", kJoint, kJoint, kJoint, Rect(150, 160), -40, 0},
      {"oblique rounded", Rect(150, 200, 30), Rect(150, 200, 30), Rect(150, 200, 30), Rect(150, 200, 30), 30, 0},
      {"oblique hexagon", Polygon(6, 200), Polygon(6, 200), Polygon(6, 200), Polygon(6, 200), 25, 0},
      // Controls: the legs mirror each other, or both are straight.
      {"mirror image", Rect(100, 150), kJoint, kJoint, Rect(100, 150)},
      {"straight", kJoint, kJoint, kJoint, kJoint},
  };
  for (const TaperCase& c : cases) {
    for (const double bend : {30.0, 45.0, 60.0, 90.0}) ExpectTaperedJoint(c, bend);
  }
}

TEST(TaperedJoint, LegsReachingUnequallyOutOfTheBendAreRefused) {
  const char* const kCannotClose = "cannot close: the two sections reach unequally far past the plane of the bend";
  const TaperCase cases[] = {
      {"taper on a straight part", kJoint, kJoint, kJoint, Rect(100, 150)},
      {"taper on a taper", Rect(190, 260), kJoint, kJoint, Rect(100, 150)},
      {"height-only taper", kJoint, kJoint, kJoint, Rect(100, 200)},
      {"rounded taper", Rect(150, 200, 30), Rect(150, 200, 30), Rect(150, 200, 30), Rect(100, 150, 20)},
      {"hexagon taper", Polygon(6, 200), Polygon(6, 200), Polygon(6, 200), Polygon(6, 150)},
      {"octagon taper on a taper", Polygon(8, 240), Polygon(8, 200), Polygon(8, 200), Polygon(8, 150)},
      {"oblique out of the bend", kJoint, kJoint, kJoint, kJoint, 0, 40},
      // The heights mirror, but B's narrowing width meets A's throat corner
      // where B is already lower.
      {"heights that mirror, one width tapered", Rect(100, 200), kJoint, kJoint, Rect(100, 150)},
  };
  for (const TaperCase& c : cases) {
    for (const double bend : {30.0, 45.0, 60.0, 90.0}) {
      const std::string label = std::string(c.Name) + " at " + std::to_string(bend);
      const double b = bend * kPi / 180;
      const V3 joint{400, 0, 0};
      Ductsetyp design;
      design.AddPart(MakePart({0, 0, 0}, joint, c.A0, c.A1));
      design.AddPart(MakePart(joint, joint + 400 * V3{std::cos(b), std::sin(b), 0}, c.B0, c.B1, 0,
                              V3{0, 0, c.OffsetOut}));
      ASSERT_FALSE(design.LinkPartEnds(1, true, 2, false)) << label;
      design.WeldAll();
      ExpectJointRefused(design, *design.GetDuctPart(1), *design.GetDuctPart(2), kCannotClose, label);
    }
  }
}

// Where the walls mirror as the ends do, the joint stays on the plane that
// bisects it; where they do not, it is cut on the walls.
TEST(TaperedJoint, OnlyJointsWhoseWallsDoNotMirrorLeaveThePlane) {
  struct Control {
    Section A0, B1;
    bool Surface;
  };
  for (const Control& c : {Control{Rect(100, 150), Rect(100, 150), false}, Control{kJoint, kJoint, false},
                           Control{kJoint, Rect(100, 150), true}, Control{Rect(100, 150), kJoint, true}}) {
    Ductsetyp design;
    design.AddPart(MakePart({0, 0, 0}, {400, 0, 0}, c.A0, kJoint));
    design.AddPart(MakePart({400, 0, 0}, {400, 400, 0}, kJoint, c.B1));
    ASSERT_FALSE(design.LinkPartEnds(1, true, 2, false));
    TqmPairRelationRec rec;
    RelateEnds(rec, *design.GetDuctPart(1), *design.GetDuctPart(2));
    EXPECT_EQ(rec.JointPlane, 1);
    EXPECT_EQ(rec.JointSurface, c.Surface ? 1 : 0);
  }
}

}  // namespace
}  // namespace faceted_weld
