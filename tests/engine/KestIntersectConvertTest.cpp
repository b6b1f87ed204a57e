#include "CriterionFixture.h"
#include "SettingScope.h"
#include "engine/KestBookKinds.h"
#include "engine/KestConstants.h"
#include "engine/KestIntersectConvert.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelGlobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kConvertTestPi = 3.14159265358979323846;

TqmExtentsBoxRec ConvertPackBox(TklPCKPack& pack) {
  TqmExtentsBoxRec box;
  box.ClearExtentsBox();
  for (TklPCTPoint* p = pack.FirstPoint(); p != nullptr; p = p->NextIn(pack)) box.AddExtentsBoxPoint(p->DrawPosition());
  return box;
}

// Every straight line pack runs along one generator: its developed length
// is its length in space.
void ExpectGeneratorLengthsKept(TklBISBook& book) {
  int lines = 0;
  for (TklPCKPack* pack = book.AngleManager().Packs().FirstPack(); pack != nullptr; pack = pack->NextPack()) {
    const std::uint8_t k = pack->Kind();
    if (k == static_cast<std::uint8_t>(LineKind::Plate) || k == static_cast<std::uint8_t>(LineKind::Hole)) continue;
    TklPCTPoint* a = pack->FirstPoint();
    TklPCTPoint* b = a->NextIn(*pack);
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(a->DrawPosition().DistanceTo(b->DrawPosition()), a->Position().DistanceTo(b->Position()), 1e-9);
    ++lines;
  }
  EXPECT_GT(lines, 2);
}

TEST(IntersectConvert, StraightRoundDuctDevelopsToItsLengthAndCircumference) {
  for (const int side : {1, -1}) {
    IntegerSettingScope scope("IN/OUT-SIDE", side);
    CritereonSetTyp design;
    const int a = AddStraight(design, P(0, 0, 0), P(200, 0, 0), 100);
    TklBISFlatBook book(*design.GetCriterion(a), false);
    ASSERT_FALSE(book.Run());
    TklPCKPack* plate = book.AngleManager().Packs().FirstPack();
    ASSERT_EQ(plate->Kind(), static_cast<std::uint8_t>(LineKind::Plate));
    const TqmExtentsBoxRec box = ConvertPackBox(*plate);
    EXPECT_NEAR(box.Min.X, 0.0, 1e-9);
    EXPECT_NEAR(box.Max.X, 200.0, 1e-9);
    EXPECT_NEAR(box.Min.Y, 0.0, 1e-9);
    EXPECT_NEAR(box.Max.Y, 100 * kConvertTestPi, 1e-9);
    for (TklPCTPoint* p = plate->FirstPoint(); p != nullptr; p = p->NextIn(*plate)) {
      const double x = p->AngleValue();
      const double y = side == 1 ? 50 * (2 * kConvertTestPi - x) : 50 * x;
      EXPECT_NEAR(p->DrawPosition().X, p->Parameter(), 1e-9);
      EXPECT_NEAR(p->DrawPosition().Y, y, 1e-9) << side << " " << x;
    }
    ExpectGeneratorLengthsKept(book);
  }
}

TEST(IntersectConvert, ConeFrustumDevelopsIntoASector) {
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(100, 0, 0), 200);
  design.GetCriterion(a)->GetConduit().SetDiameter(1, 100);
  TklBISFlatBook book(*design.GetCriterion(a), false);
  TklFlatIntersectConvert converter(book);
  converter.PrepareConvert();
  EXPECT_FALSE(converter.IsCylinder());
  const double beta = std::atan(0.5);
  const double sector = 2 * kConvertTestPi * std::sin(beta);
  EXPECT_NEAR(sector, 2.80993, 1e-5);
  TqmPointRec p0, p1, q0, q1;
  double r = 0;
  converter.Develop(p0, r, 0, 0);
  converter.Develop(q0, r, 0, 2 * kConvertTestPi);
  converter.Develop(p1, r, 100, 0);
  converter.Develop(q1, r, 100, 2 * kConvertTestPi);
  const TqmPointRec apex{0, 0, 0, 1};
  const double r0 = std::sqrt(200.0 * 200 + 100 * 100), r1 = r0 / 2;
  EXPECT_NEAR(p0.DistanceTo(apex), r0, 1e-9);
  EXPECT_NEAR(q0.DistanceTo(apex), r0, 1e-9);
  EXPECT_NEAR(p1.DistanceTo(apex), r1, 1e-9);
  EXPECT_NEAR(q1.DistanceTo(apex), r1, 1e-9);
  // The angle between the two seam generators at the apex.
  EXPECT_NEAR(std::acos((p0.X * q0.X + p0.Y * q0.Y) / (r0 * r0)), sector, 1e-9);
  EXPECT_NEAR(r0 * sector, 200 * kConvertTestPi, 1e-9);
  EXPECT_NEAR(r1 * sector, 100 * kConvertTestPi, 1e-9);
  // The whole run: every generator keeps its slant length.
  ASSERT_FALSE(book.Run());
  ExpectGeneratorLengthsKept(book);
}

TEST(IntersectConvert, ArcLengthOfAPlainCylinderIsRadiusTimesAngle) {
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(200, 0, 0), 100);
  TklBISFlatBook book(*design.GetCriterion(a), false);
  TklFlatIntersectConvert converter(book);
  converter.PrepareConvert();
  EXPECT_EQ(converter.ArcLength(0), 0.0);
  for (const double x : {0.3, 1.0, 2 * kConvertTestPi}) EXPECT_NEAR(converter.ArcLength(x), 50 * x, 1e-9);
}

TEST(IntersectConvert, SolidConverterKeepsSpacePositions) {
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(200, 0, 0), 100);
  TklBISWireBook book(*design.GetCriterion(a), false);
  ASSERT_FALSE(book.Run());
  TklPCKPack* plate = book.AngleManager().Packs().FirstPack();
  for (TklPCTPoint* p = plate->FirstPoint(); p != nullptr; p = p->NextIn(*plate))
    ExpectPoint(p->DrawPosition(), p->Angle()->SurfacePoint(p->Parameter()));
}

}  // namespace

namespace {

// In the development the cut edge lies at L + 50 cos(y/50 + c) from the free
// end's cap line: a least-squares fit of cos(y/50) and sin(y/50) to the
// distances over L must give a unit phase vector and leave no residue.
void ExpectDevelopedMitre(TklBISBook& book, const CritereonTyp& other, bool atFinish, double length) {
  std::vector<std::pair<double, double>> cut;  // (developed y, distance from the free end - L) / 50
  for (TklPCKPack* pack = book.AngleManager().Packs().FirstPack(); pack != nullptr; pack = pack->NextPack()) {
    if (pack->Kind() != static_cast<std::uint8_t>(LineKind::Plate)) continue;
    for (TklPCTPoint* p = pack->FirstPoint(); p != nullptr; p = p->NextIn(*pack)) {
      if (p->PagePart() != &other) continue;
      const TqmPointRec at = p->DrawPosition();
      const double fromFreeEnd = atFinish ? at.X : length + 50 - at.X;
      cut.emplace_back(at.Y / 50, (fromFreeEnd - length) / 50);
    }
  }
  ASSERT_GT(cut.size(), 10u);
  double cc = 0, cs = 0, ss = 0, gc = 0, gs = 0;
  for (const auto& [u, g] : cut) {
    cc += std::cos(u) * std::cos(u), cs += std::cos(u) * std::sin(u), ss += std::sin(u) * std::sin(u);
    gc += g * std::cos(u), gs += g * std::sin(u);
  }
  const double det = cc * ss - cs * cs;
  const double alpha = (gc * ss - gs * cs) / det, beta = (gs * cc - gc * cs) / det;
  EXPECT_NEAR(std::hypot(alpha, beta), 1.0, 1e-8);
  for (const auto& [u, g] : cut) EXPECT_NEAR(50 * g, 50 * (alpha * std::cos(u) + beta * std::sin(u)), 1e-6) << u;
}

// A 90 degree elbow of two equal parts of diameter 100 joined end to end:
// the mitre plane x + y = L cuts each generator at L minus its offset from
// the axis towards the other part, so the developed cut edge is
// L + 50 cos(y/50 + c) from the free end.
TEST(IntersectConvert, ElbowCutsEveryGeneratorOnTheMitre) {
  constexpr double kLength = 300;
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(kLength, 0, 0), 100);
  const int b = AddStraight(design, P(kLength, 0, 0), P(kLength, kLength, 0), 100);
  ASSERT_FALSE(design.LinkPartEnds(a, true, b, false));
  struct Side {
    int Part, Other;
    bool AtFinish;
  };
  for (const Side side : {Side{a, b, true}, Side{b, a, false}}) {
    TklBISFlatBook book(*design.GetCriterion(side.Part), false);
    ASSERT_FALSE(book.Run());
    int cuts = 0;
    for (TklPCKPack* pack = book.AngleManager().Packs().FirstPack(); pack != nullptr; pack = pack->NextPack()) {
      if (pack->Kind() != static_cast<std::uint8_t>(LineKind::Plate)) continue;
      for (TklPCTPoint* p = pack->FirstPoint(); p != nullptr; p = p->NextIn(*pack)) {
        if (p->PagePart() != design.GetCriterion(side.Other)) continue;
        const TqmPointRec s = p->Angle()->SurfacePoint(0);
        // Offset of the generator towards the other part's far side.
        ++cuts;
        const double offset = side.AtFinish ? -s.Y : s.X - kLength;
        const double fromFreeEnd = side.AtFinish ? p->Parameter() : kLength - p->Parameter();
        EXPECT_NEAR(fromFreeEnd, kLength + offset, 1e-6) << p->AngleValue();
        EXPECT_NEAR(p->DrawPosition().X, side.AtFinish ? p->Parameter() : p->Parameter() + 50, 1e-6);
      }
    }
    EXPECT_GE(cuts, book.AngleCount());
    ExpectGeneratorLengthsKept(book);
    ExpectDevelopedMitre(book, *design.GetCriterion(side.Other), side.AtFinish, kLength);
  }
}

}  // namespace

namespace {

// An equal tee: the branch generator at angle phi from the plane of both
// axes is cut where it meets the main part's wall, at L_b - R |cos phi|.
TEST(IntersectConvert, TeeBranchDevelopsToTheMainWall) {
  constexpr double kRadius = 50, kBranch = 300;
  CritereonSetTyp design;
  const int main = AddStraight(design, P(0, 0, 0), P(600, 0, 0), 2 * kRadius);
  const int branch = AddStraight(design, P(300, kBranch, 0), P(300, 0, 0), 2 * kRadius);
  ASSERT_FALSE(design.LinkEndToPart(branch, 1, main, -1.0));
  TklBISFlatBook book(*design.GetCriterion(branch), false);
  ASSERT_FALSE(book.Run());
  int cuts = 0;
  for (TklPCKPack* pack = book.AngleManager().Packs().FirstPack(); pack != nullptr; pack = pack->NextPack()) {
    if (pack->Kind() != static_cast<std::uint8_t>(LineKind::Plate)) continue;
    for (TklPCTPoint* p = pack->FirstPoint(); p != nullptr; p = p->NextIn(*pack)) {
      if (p->PagePart() != design.GetCriterion(main)) continue;
      const double z = p->Angle()->SurfacePoint(0).Z;
      const double expected = kBranch - std::sqrt(std::max(0.0, kRadius * kRadius - z * z));
      EXPECT_NEAR(p->Parameter(), expected, 1e-6) << p->AngleValue();
      EXPECT_NEAR(p->DrawPosition().X, expected, 1e-6) << p->AngleValue();
      ++cuts;
    }
  }
  EXPECT_GE(cuts, book.AngleCount() - 1);
  ExpectGeneratorLengthsKept(book);
}

}  // namespace

namespace {

// A square duct of side s develops its four faces side by side: the outline
// spans the length by the girth 4 s, and every generator keeps its length.
TEST(IntersectConvert, SquareDuctDevelopsItsFacesSideBySide) {
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(200, 0, 0), 100);
  TklMDLMultiConduit& conduit = design.GetCriterion(a)->GetConduit();
  conduit.SetSectionKind(static_cast<std::uint8_t>(TklSectionKind::RegularCylinder));
  conduit.SetSideCount(4);
  TklBISFlatBook book(*design.GetCriterion(a), false);
  ASSERT_FALSE(book.Run());
  TklPCKPack* plate = book.AngleManager().Packs().FirstPack();
  ASSERT_EQ(plate->Kind(), static_cast<std::uint8_t>(LineKind::Plate));
  const TqmExtentsBoxRec box = ConvertPackBox(*plate);
  const double side = 2 * 50 * std::sin(kConvertTestPi / 4);
  EXPECT_NEAR(box.Max.X - box.Min.X, 200, 1e-9);
  EXPECT_NEAR(box.Max.Y - box.Min.Y, 4 * side, 1e-9);
  ExpectGeneratorLengthsKept(book);
  // The seam's two generators stand at one place on the part and on the
  // two far edges of the pattern.
  std::vector<double> seams;
  for (TklPCKPack* pack = plate; pack != nullptr; pack = pack->NextPack())
    if (pack->Kind() == static_cast<std::uint8_t>(LineKind::SeamLine)) seams.push_back(pack->FirstPoint()->DrawPosition().Y);
  ASSERT_EQ(seams.size(), 2U);
  EXPECT_NEAR(std::fabs(seams[0] - seams[1]), 4 * side, 1e-9);
}

}  // namespace

namespace {

// An oblique cylinder: the end circle centre 30 off the axis of length 200.
// Its generators develop parallel, each keeping its length, and its start
// circle develops at its own speed (radius per radian), so the
// development is an isometry. The developed width across the generators
// is the perimeter of the normal section, an ellipse of semi-axes r and
// r cos(theta), tan(theta) = 30/200.
TEST(IntersectConvert, ObliqueCylinderDevelopsIsometrically) {
  constexpr double kRadius = 50, kLength = 200, kSkew = 30;
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(kLength, 0, 0), 2 * kRadius);
  design.GetCriterion(a)->GetConduit().SetAxisPoint(2, TqmXYZArray{kLength, kSkew, 0});
  TklBISFlatBook book(*design.GetCriterion(a), false);
  TklFlatIntersectConvert converter(book);
  converter.PrepareConvert();
  ASSERT_TRUE(converter.IsCylinder());
  const double q = kSkew / kLength;
  EXPECT_NEAR(converter.ArcLength(2 * kConvertTestPi), 4 * kRadius * std::comp_ellint_2(q / std::sqrt(1 + q * q)), 1e-9);
  constexpr double kDelta = 1e-5;
  for (double x = 0.05; x < 2 * kConvertTestPi; x += 0.4) {
    TqmPointRec p0, p1, before, after;
    double r = 0;
    converter.Develop(p0, r, 0, x);
    converter.Develop(p1, r, kLength, x);
    EXPECT_NEAR(p1.Y, p0.Y, 1e-12) << x;
    EXPECT_NEAR(p1.X - p0.X, converter.SurfacePoint(kLength, x).DistanceTo(converter.SurfacePoint(0, x)), 1e-9) << x;
    converter.Develop(before, r, 0, x - kDelta);
    converter.Develop(after, r, 0, x + kDelta);
    const double dm = (after.X - before.X) / (2 * kDelta);
    EXPECT_NEAR(std::hypot(dm, converter.ArcIntegrand(1, x)), kRadius, 1e-6) << x;
  }
  ASSERT_FALSE(book.Run());
  ExpectGeneratorLengthsKept(book);
}

// A generator of an oblique cylinder develops at the length of the normal
// section's arc up to it: with the start circle at angle w (its point
// r (cos w, sin w) in the end plane) and k = sin(theta), tan(theta) the
// skew over the length, that arc runs at r sqrt(1 - k^2 sin^2 w) per radian,
// so from the seam to angle x it is r (E(w0 + x; k) - E(w0; k)), E the
// incomplete elliptic integral of the second kind, to 1e-9 whatever the
// piece's own angle step.
TEST(IntersectConvert, ObliqueCylinderGeneratorsDevelopAtTheEllipticArcLength) {
  constexpr double kRadius = 50, kLength = 200, kSkew = 100, kStep = 2 * kConvertTestPi / 24;
  IntegerSettingScope side("IN/OUT-SIDE", 1);
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(kLength, 0, 0), 2 * kRadius);
  TklMDLMultiConduit& conduit = design.GetCriterion(a)->GetConduit();
  conduit.SetAxisPoint(2, TqmXYZArray{kLength, kSkew, 0});
  conduit.SetAngleStep(kStep);
  TklBISFlatBook book(*design.GetCriterion(a), false);
  TklFlatIntersectConvert converter(book);
  converter.PrepareConvert();
  ASSERT_TRUE(converter.IsCylinder());
  const double k2 = kSkew * kSkew / (kLength * kLength + kSkew * kSkew);
  const double k = std::sqrt(k2);
  const double girth = 4 * kRadius * std::comp_ellint_2(k);
  // The start circle's angle at the seam, and which way it turns.
  const TqmPointRec seam = converter.SurfacePoint(0, 0), next = converter.SurfacePoint(0, 0.01);
  const double w0 = std::atan2(seam.Z, seam.Y);
  const double turn = seam.Y * next.Z - seam.Z * next.Y > 0 ? 1 : -1;
  TqmPointRec origin;
  double r = 0;
  converter.Develop(origin, r, 0, 0);
  int checked = 0;
  for (double x = 0.05; x < 2 * kConvertTestPi; x += 0.4) {
    const TqmPointRec circle = converter.SurfacePoint(0, x);
    ASSERT_NEAR(circle.Y, kRadius * std::cos(w0 + turn * x), 1e-9) << x;
    ASSERT_NEAR(circle.Z, kRadius * std::sin(w0 + turn * x), 1e-9) << x;
    const double arc = turn * kRadius * (std::ellint_2(k, w0 + turn * x) - std::ellint_2(k, w0));
    TqmPointRec p;
    converter.Develop(p, r, 0, x);
    EXPECT_NEAR(p.Y - origin.Y, arc, 1e-9) << x;
    ++checked;
  }
  EXPECT_EQ(checked, 16);
  // The whole turn is the perimeter of the normal section.
  TqmPointRec end;
  converter.Develop(end, r, 0, 2 * kConvertTestPi);
  EXPECT_NEAR(end.Y - origin.Y, girth, 1e-9);
}

// An oblique cone frustum, D0 200 and D1 100 over an axis of 100 with the
// end centre 20 off it: every generator develops along a ray from the
// apex at the origin, at its distance from the apex, and the start circle
// keeps its speed.
TEST(IntersectConvert, ObliqueConeDevelopsIsometrically) {
  constexpr double kLength = 100, kSkew = 20, kR0 = 100;
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(kLength, 0, 0), 2 * kR0);
  TklMDLMultiConduit& conduit = design.GetCriterion(a)->GetConduit();
  conduit.SetDiameter(1, kR0);
  conduit.SetAxisPoint(2, TqmXYZArray{kLength, kSkew, 0});
  TklBISFlatBook book(*design.GetCriterion(a), false);
  TklFlatIntersectConvert converter(book);
  converter.PrepareConvert();
  ASSERT_FALSE(converter.IsCylinder());
  const double apexAt = kR0 / std::tan(std::atan((2 * kR0 - kR0) / (2 * kLength)));
  const TqmPointRec apex = converter.SurfacePoint(apexAt, 0.3);
  constexpr double kDelta = 1e-5;
  for (double x = 0.05; x < 2 * kConvertTestPi; x += 0.4) {
    // One apex for every generator.
    ExpectPoint(converter.SurfacePoint(apexAt, x), apex);
    TqmPointRec p0, p1;
    double r = 0;
    converter.Develop(p0, r, 0, x);
    converter.Develop(p1, r, kLength, x);
    const double rho0 = converter.SurfacePoint(0, x).DistanceTo(apex);
    const double rho1 = converter.SurfacePoint(kLength, x).DistanceTo(apex);
    EXPECT_NEAR(std::hypot(p0.X, p0.Y), rho0, 1e-9) << x;
    EXPECT_NEAR(std::hypot(p1.X, p1.Y), rho1, 1e-9) << x;
    EXPECT_NEAR(p0.X * p1.Y - p0.Y * p1.X, 0, 1e-9) << x;
    const double drho = (converter.SurfacePoint(0, x + kDelta).DistanceTo(apex) -
                         converter.SurfacePoint(0, x - kDelta).DistanceTo(apex)) /
                        (2 * kDelta);
    EXPECT_NEAR(std::hypot(drho, rho0 * converter.ArcIntegrand(1, x)), kR0, 1e-5) << x;
  }
  ASSERT_FALSE(book.Run());
  ExpectGeneratorLengthsKept(book);
}

}  // namespace
