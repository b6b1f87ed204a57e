#pragma once
// Faceted duct parts for the weld tests: sections, parts made along two
// points, the walls of a straight part and what a weld left on a
// neighbour's page.

#include "engine/KestBookPack.h"
#include "engine/KestConduit.h"
#include "engine/KestConstants.h"
#include "engine/KestDuct.h"
#include "engine/KestIntersectRepresent.h"
#include "model/KestSection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace faceted_weld {

inline constexpr double kPi = std::numbers::pi;

struct V3 {
  double X = 0, Y = 0, Z = 0;
};
inline V3 operator-(const V3& a, const V3& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
inline V3 operator+(const V3& a, const V3& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
inline V3 operator*(double s, const V3& a) { return {s * a.X, s * a.Y, s * a.Z}; }
inline double Dot(const V3& a, const V3& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
inline V3 Cross(const V3& a, const V3& b) { return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X}; }
inline double Norm(const V3& a) { return std::sqrt(Dot(a, a)); }
inline V3 Unit(const V3& a) { return (1 / Norm(a)) * a; }
inline V3 FromPoint(const TqmPointRec& p) { return {p.X, p.Y, p.Z}; }
inline V3 FromArray(const TqmXYZArray& p) { return {p[0], p[1], p[2]}; }
inline V3 FromVector(const TqmVectorRec& p) { return {p.X, p.Y, p.Z}; }

// The end section of a part: round (Sides 0 and no Height), a regular
// polygon of Sides with corner diameter D, or a rounded rectangle of Height
// by Width with corner radius R (0 for sharp corners) set as an end section.
struct Section {
  double D = 0;
  int Sides = 0;
  double Height = 0, Width = 0, Radius = 0;
};
inline Section Round(double d) { return {d, 0, 0, 0, 0}; }
inline Section Polygon(int sides, double d) { return {d, sides, 0, 0, 0}; }
inline Section Rect(double height, double width, double radius = 0) { return {0, 0, height, width, radius}; }
inline bool IsRect(const Section& s) { return s.Height > 0; }

inline void ApplySection(DuctPartyp& part, int endNode, const Section& s) {
  if (IsRect(s)) {
    ASSERT_FALSE(part.SetEndSection(endNode, SharedRadiusRectangleSectionPartyp(s.Height, s.Width, s.Radius)));
    return;
  }
  if (s.Sides > 0) {
    TklMDLMultiConduit& conduit = part.GetConduit();
    conduit.SetSectionKind(static_cast<std::uint8_t>(TklSectionKind::RegularCylinder));
    conduit.SetSideCount(s.Sides);
  }
  if (endNode != 2) part.GetConduit().SetDiameter(0, s.D);
  if (endNode != 1) part.GetConduit().SetDiameter(1, s.D);
}

// A part from A to B (its end centre moved by Offset) with the section at
// both ends, or From at the start and To at the finish; turned by Roll.
inline std::unique_ptr<DuctPartyp> MakePart(const V3& a, const V3& b, const Section& from, const Section& to, double roll = 0,
                                     const V3& offset = {}) {
  auto part = DuctPartyp::CreateDefault();
  TklMDLMultiConduit& conduit = part->GetConduit();
  const V3 e = b + offset;
  conduit.SetAxisPoints({TqmXYZArray{a.X, a.Y, a.Z}, TqmXYZArray{b.X, b.Y, b.Z}, TqmXYZArray{e.X, e.Y, e.Z}});
  conduit.SetDiameter(0, 100);
  conduit.SetDiameter(1, 100);
  if (IsRect(from) || IsRect(to)) {
    ApplySection(*part, 1, IsRect(from) ? from : Rect(from.D, from.D, from.D / 2));
    ApplySection(*part, 2, IsRect(to) ? to : Rect(to.D, to.D, to.D / 2));
  } else {
    ApplySection(*part, 1, from);
    ApplySection(*part, 2, to);
  }
  part->SetAxisAngle(roll);
  return part;
}

// The flat faces of a straight part: outward normal and distance from the
// axis.
inline std::vector<std::pair<V3, double>> FlatFaces(DuctPartyp& part, const V3& start) {
  TklMDLMultiConduit& conduit = part.GetConduit();
  std::vector<std::pair<V3, double>> faces;
  for (int i = 1; i <= conduit.SideCount(); ++i) {
    if (!conduit.PieceIsPlane(i) || conduit.PieceIsDegenerate(i)) continue;
    TklMDLSplitConduit& piece = *conduit.Piece(i);
    const double mid = (piece.StartAngle() + piece.EndAngle()) / 2;
    const V3 n = Unit(FromVector(conduit.SurfaceNormal(i, mid)));
    faces.emplace_back(n, Dot(n, FromPoint(piece.SurfacePoint(0, mid)) - start));
  }
  return faces;
}

// The section of a straight rounded-rectangle part: its width and height
// directions, half sizes and corner radius.
struct RectFrame {
  V3 W, H;
  double HalfW = 0, HalfH = 0, Corner = 0;
};

inline RectFrame FrameOf(DuctPartyp& part) {
  TklMDLMultiConduit& conduit = part.GetConduit();
  const TqmXYZTriple axis = conduit.GetAxisPoints();
  const V3 s = FromArray(axis[0]);
  const V3 u = Unit(FromArray(axis[1]) - s);
  const TqmEndProfileRec profile = conduit.GetEndProfile(0);
  RectFrame f;
  f.Corner = profile.Corner / 2;
  f.HalfW = f.Corner + profile.ExtraWidth / 2;
  f.HalfH = f.Corner + profile.ExtraHeight / 2;
  // A face at half the height or half the width tells how the section is
  // turned.
  for (const auto& [n, d] : FlatFaces(part, s)) {
    if (std::abs(d - f.HalfH) < 1e-9 * f.HalfH) {
      f.H = n;
      f.W = Cross(u, n);
      break;
    }
    if (std::abs(d - f.HalfW) < 1e-9 * f.HalfW) {
      f.W = n;
      f.H = Cross(u, n);
      break;
    }
  }
  return f;
}

// Half the extent of the section along a direction across the part.
inline double SectionSupport(DuctPartyp& part, const V3& direction) {
  const RectFrame f = FrameOf(part);
  return std::abs(Dot(direction, f.W)) * (f.HalfW - f.Corner) + std::abs(Dot(direction, f.H)) * (f.HalfH - f.Corner) +
         f.Corner;
}

// The distance of the point from the wall of a straight part of constant
// section (positive outside).
inline double WallDistance(DuctPartyp& part, const V3& x) {
  TklMDLMultiConduit& conduit = part.GetConduit();
  const TqmXYZTriple axis = conduit.GetAxisPoints();
  const V3 s = FromArray(axis[0]);
  const V3 u = Unit(FromArray(axis[1]) - s);
  const V3 r = (x - s) - Dot(x - s, u) * u;
  if (conduit.IsCircularKind()) return Norm(r) - conduit.Diameter(0) / 2;
  if (conduit.SectionKind() == static_cast<std::uint8_t>(TklSectionKind::RegularCylinder)) {
    double most = -1e300;
    for (const auto& [n, d] : FlatFaces(part, s)) most = std::max(most, Dot(n, r) - d);
    return most;
  }
  const RectFrame f = FrameOf(part);
  const double qx = std::abs(Dot(r, f.W)) - (f.HalfW - f.Corner);
  const double qy = std::abs(Dot(r, f.H)) - (f.HalfH - f.Corner);
  return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - f.Corner;
}

struct CutPoint {
  V3 At;
  double Parameter;
  int Face;
};

// The plate points of the part's representation on Other's page.
inline std::vector<CutPoint> CutPoints(TklPCKPackManager* packs, const CritereonTyp& other, bool drawn) {
  std::vector<CutPoint> cut;
  if (packs == nullptr) return cut;
  for (TklPCKPack* pack = packs->FirstPack(); pack != nullptr; pack = pack->NextPack()) {
    if (pack->Kind() != static_cast<std::uint8_t>(LineKind::Plate)) continue;
    for (TklPCTPoint* p = pack->FirstPoint(); p != nullptr; p = p->NextIn(*pack)) {
      if (p->PagePart() != &other) continue;
      cut.push_back({FromPoint(drawn ? p->DrawPosition() : p->Position()), p->Parameter(), p->Face()});
    }
  }
  return cut;
}

inline int PlateCount(TklPCKPackManager* packs) {
  int n = 0;
  if (packs == nullptr) return 0;
  for (TklPCKPack* pack = packs->FirstPack(); pack != nullptr; pack = pack->NextPack())
    if (pack->Kind() == static_cast<std::uint8_t>(LineKind::Plate)) ++n;
  return n;
}

// The joint of two parts: A's facing end centre, along A into the joint and
// along B out of it.
struct Joint {
  V3 At, IntoA, OutB;
  V3 Normal() const { return Unit(IntoA + OutB); }
};

inline Joint JointOf(DuctPartyp& a, bool aAtFinish, DuctPartyp& b, bool bAtFinish) {
  const TqmXYZTriple pa = a.GetConduit().GetAxisPoints();
  const TqmXYZTriple pb = b.GetConduit().GetAxisPoints();
  const V3 ua = Unit(FromArray(pa[1]) - FromArray(pa[0]));
  const V3 ub = Unit(FromArray(pb[1]) - FromArray(pb[0]));
  return {FromArray(aAtFinish ? pa[2] : pa[0]), aAtFinish ? ua : -1 * ua, bAtFinish ? -1 * ub : ub};
}

// Every part welds into one piece.
inline void ExpectWelded(Ductsetyp& design, const std::string& label) {
  for (int k = 1; k <= design.PartCount(); ++k) {
    DuctPartyp& part = *design.GetDuctPart(k);
    EXPECT_TRUE(part.IsWelded()) << label << " part " << k;
    EXPECT_EQ(PlateCount(part.IntersectionResult(1)), 1) << label << " part " << k;
    EXPECT_EQ(part.PatternPieceCount(), 1) << label << " part " << k;
  }
}

// The joint of A and B refused: neither is welded, and the design lists
// exactly the two, A first, each naming the other with the reason that
// follows "its joint with part N".
inline void ExpectJointRefused(Ductsetyp& design, DuctPartyp& a, DuctPartyp& b, const std::string& reason,
                               const std::string& label) {
  EXPECT_FALSE(a.IsWelded()) << label;
  EXPECT_FALSE(b.IsWelded()) << label;
  ASSERT_EQ(design.RefusedParts().size(), 2u) << label;
  const TklRefusedPart& ra = design.RefusedParts()[0];
  const TklRefusedPart& rb = design.RefusedParts()[1];
  EXPECT_EQ(ra.PartID, a.GetID()) << label;
  EXPECT_EQ(ra.JointPartID, b.GetID()) << label;
  EXPECT_EQ(rb.PartID, b.GetID()) << label;
  EXPECT_EQ(rb.JointPartID, a.GetID()) << label;
  EXPECT_EQ(ra.Reason, "its joint with part " + std::to_string(b.GetID()) + " " + reason) << label;
  EXPECT_EQ(rb.Reason, "its joint with part " + std::to_string(a.GetID()) + " " + reason) << label;
}

}  // namespace faceted_weld
