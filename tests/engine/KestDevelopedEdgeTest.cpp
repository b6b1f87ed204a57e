// The developed edges of parts whose start curve does not keep one speed
// round the turn (transitions, oblique cones and cylinders), in both flat
// representations an export or a printed page draws: the part's own net
// angle and "Global Net Angle". A developed edge along a generator keeps
// its length; one along an end keeps its length where the end is straight,
// and where the end is a circle it is a chord no longer than the circle's
// arc between its two points and no shorter than their chord in space.
#include "FacetedWeldFixture.h"
#include "SettingScope.h"
#include "engine/KestBookKinds.h"
#include "engine/KestIntersectConvert.h"
#include "engine/KestQuadrature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace developed_edge {

using faceted_weld::MakePart;
using faceted_weld::Rect;
using faceted_weld::Round;
using faceted_weld::Section;
using faceted_weld::V3;

constexpr double kEdgePi = 3.14159265358979323846;

// An end of the part: the circles its round pieces lie on (none for an end
// of straight sides), all of one radius.
struct EdgeEnd {
  std::vector<V3> Centres;
  double Radius = 0;
};

// A circle's end, or a rounded rectangle's of corner radius R about
// Centre: the corners' centres in either turn of the section.
EdgeEnd CircleEnd(const V3& centre, double r) { return {{centre}, r}; }
EdgeEnd CornersEnd(const V3& centre, double height, double width, double r) {
  EdgeEnd end{{}, r};
  for (const double a : {-1.0, 1.0})
    for (const double b : {-1.0, 1.0}) {
      end.Centres.push_back(centre + V3{0, a * (width / 2 - r), b * (height / 2 - r)});
      end.Centres.push_back(centre + V3{0, a * (height / 2 - r), b * (width / 2 - r)});
    }
  return end;
}

struct EdgeCase {
  const char* Name;
  Section From, To;
  V3 Offset;
  // Diameters for round parts (From and To unused when set).
  double D0 = 0, D1 = 0;
};

std::unique_ptr<DuctPartyp> EdgePart(const EdgeCase& c) {
  if (c.D0 > 0) {
    auto part = DuctPartyp::CreateDefault();
    part->GetConduit().SetAxisPoints(
        {TqmXYZArray{0, 0, 0}, TqmXYZArray{300, 0, 0}, TqmXYZArray{300 + c.Offset.X, c.Offset.Y, c.Offset.Z}});
    part->SetDiameter(0, c.D0);
    part->SetDiameter(1, c.D1);
    return part;
  }
  return MakePart({0, 0, 0}, {300, 0, 0}, c.From, c.To, 0, c.Offset);
}

// The arc of the end's circle between two of its points, or their chord
// on a straight end.
double EndArc(const EdgeEnd& end, const TqmPointRec& a, const TqmPointRec& b) {
  const double chord = a.DistanceTo(b);
  for (const V3& c : end.Centres) {
    const TqmPointRec centre{c.X, c.Y, c.Z, 1};
    if (std::abs(a.DistanceTo(centre) - end.Radius) <= 1e-9 * end.Radius &&
        std::abs(b.DistanceTo(centre) - end.Radius) <= 1e-9 * end.Radius)
      return 2 * end.Radius * std::asin(std::min(1.0, chord / (2 * end.Radius)));
  }
  return chord;
}

// Checks every edge of every plate outline of the book; answers the
// developed length of the start end's edges.
double ExpectEdges(TklBISBook& book, double length, const EdgeEnd& start, const EdgeEnd& finish,
                   const std::string& label) {
  const double tolerance = 1e-9 * 1000;
  double startLength = 0;
  int ends = 0, generators = 0;
  for (TklPCKPack* pack = book.AngleManager().Packs().FirstPack(); pack != nullptr; pack = pack->NextPack()) {
    if (pack->Kind() != static_cast<std::uint8_t>(LineKind::Plate)) continue;
    std::vector<TklPCTPoint*> points;
    for (TklPCTPoint* p = pack->FirstPoint(); p != nullptr; p = p->NextIn(*pack)) points.push_back(p);
    for (std::size_t i = 0; i < points.size(); ++i) {
      const TklPCTPoint& a = *points[i];
      const TklPCTPoint& b = *points[(i + 1) % points.size()];
      const double space = a.Position().DistanceTo(b.Position());
      const double drawn = a.DrawPosition().DistanceTo(b.DrawPosition());
      const bool atStart = a.Parameter() == 0 && b.Parameter() == 0;
      const bool atFinish = a.Parameter() == length && b.Parameter() == length;
      if (atStart || atFinish) {
        const double arc = EndArc(atStart ? start : finish, a.Position(), b.Position());
        EXPECT_LE(drawn, arc + tolerance) << label << " at " << a.AngleValue();
        EXPECT_GE(drawn, space - tolerance) << label << " at " << a.AngleValue();
        if (atStart) startLength += drawn;
        ++ends;
      } else if (a.Angle() == b.Angle()) {
        EXPECT_NEAR(drawn, space, tolerance) << label << " generator at " << a.AngleValue();
        ++generators;
      }
    }
  }
  EXPECT_GT(ends, 8) << label;
  EXPECT_GE(generators, 2) << label;
  return startLength;
}

TEST(DevelopedEdge, EveryEdgeKeepsItsLengthAtEveryNetAngle) {
  const EdgeCase cases[] = {
      {"round to rectangle", Round(300), Rect(300, 400), {}},
      {"round to rectangle moved", Round(300), Rect(300, 400), {0, 50, -30}},
      {"round to rounded rectangle", Round(300), Rect(300, 400, 50), {0, 40, 0}},
      {"oblique cone", {}, {}, {0, 60, 0}, 300, 150},
      {"oblique cylinder", {}, {}, {0, 80, 0}, 200, 200},
  };
  for (const EdgeCase& c : cases) {
    for (const double degrees : {2.5, 5.0, 10.0, 20.0}) {
      for (const bool global : {false, true}) {
        SettingScope<TklFloatGlobalVariable, double> angle("Global Net Angle", degrees * kEdgePi / 180);
        const std::string label =
            std::string(c.Name) + " at " + std::to_string(degrees) + (global ? " global" : " own");
        Ductsetyp design;
        auto made = EdgePart(c);
        made->SetAngleStep(degrees * kEdgePi / 180);
        design.AddPart(std::move(made));
        DuctPartyp& part = *design.GetDuctPart(1);
        const double d0 = c.D0 > 0 ? c.D0 : c.From.D;
        const EdgeEnd start = CircleEnd({0, 0, 0}, d0 / 2);
        const V3 end = V3{300, 0, 0} + c.Offset;
        const EdgeEnd finish =
            c.D0 > 0 ? CircleEnd(end, c.D1 / 2) : CornersEnd(end, c.To.Height, c.To.Width, c.To.Radius);
        TklBISFlatBook book(part, global);
        ASSERT_FALSE(book.Run()) << label;
        const double round = ExpectEdges(book, 300, start, finish, label);
        // The whole start circle: never longer than its circumference, and
        // short of it by no more than a polygon of the net angle's chords.
        const double girth = kEdgePi * d0;
        const double step = degrees * kEdgePi / 180;
        EXPECT_LE(round, girth + 1e-9 * girth) << label;
        EXPECT_GE(round, girth * std::sin(step / 2) / (step / 2) - 1e-9 * girth) << label;
      }
    }
  }
}

// The transition, D 300 to 400 x 300 and 300 high, at the default
// "Global Net Angle" of 5 degrees: its round edge came out 0.96 mm longer
// than the circle it wraps.
TEST(DevelopedEdge, TransitionRoundEdgeIsNoLongerThanItsCircle) {
  Ductsetyp design;
  design.AddPart(MakePart({0, 0, 0}, {300, 0, 0}, Round(300), Rect(300, 400)));
  TklBISFlatBook book(*design.GetDuctPart(1), true);
  ASSERT_FALSE(book.Run());
  const double round = ExpectEdges(book, 300, CircleEnd({0, 0, 0}, 150), EdgeEnd{}, "transition");
  EXPECT_LE(round, 300 * kEdgePi);
  EXPECT_GT(round, 300 * kEdgePi * std::sin(kEdgePi / 72) / (kEdgePi / 72) - 1e-9);
}

// The quadrature against closed forms: a smooth turn, a sharp peak and the
// complete elliptic integral of the second kind.
TEST(DevelopedEdge, QuadratureHoldsItsRelativeTolerance) {
  using kest_quadrature::Integrate;
  EXPECT_NEAR(Integrate([](double x) { return std::sin(x); }, 0, kEdgePi), 2.0, 2e-9);
  EXPECT_NEAR(Integrate([](double x) { return 1 / (1 + 1e4 * x * x); }, -1, 1), 2 * std::atan(100.0) / 100,
              1e-9 * 2 * std::atan(100.0) / 100);
  for (const double k : {0.1, 0.5, 0.9, 0.99}) {
    const double exact = 4 * std::comp_ellint_2(k);
    EXPECT_NEAR(Integrate([k](double x) { return std::sqrt(1 - k * k * std::sin(x) * std::sin(x)); }, 0, 2 * kEdgePi),
                exact, 1e-9 * exact)
        << k;
  }
  EXPECT_EQ(Integrate([](double x) { return x; }, 1, 1), 0.0);
  EXPECT_NEAR(Integrate([](double x) { return x; }, 1, 0), -0.5, 1e-15);
}

}  // namespace developed_edge
