/*
 * Checks the geometry and the bookkeeping of conduits: round tubes, tubes with flat sides, and
 * adapters between rounded rectangles. A test sets axis, diameters, section kind and side count on
 * a TklMDLMultiConduit, then asks it for pieces, the split conduits that hold one face each.
 * Pieces are made from the owner's current values and discarded by its setters, so a pointer from
 * Piece must be fetched again after a change. Piece 0 is the whole tube; faces count from 1, and
 * in an adapter odd pieces are straight sides and even ones corners.
 */
#include "engine/KestConduit.h"
#include "engine/KestConstants.h"
#include "foundation/KelException.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// The fourth coordinate of 1 marks a point; vectors in these tests carry 0 there.
TqmAxisRec AxisAlongX(double length) {
  TqmAxisRec axis{};
  axis.MakeFromTwoPoints({0, 0, 0, 1}, {length, 0, 0, 1});
  return axis;
}

// A cone from diameter 200 at the origin to 100 at (100, 0, 0).
void MakeCone(TklMDLMultiConduit& conduit) {
  conduit.SetAxis(AxisAlongX(100));
  conduit.SetDiameter(0, 200);
  conduit.SetDiameter(1, 100);
}

// Mostly given unit vectors, where 1 means the same direction, -1 the opposite and 0 a right
// angle. The fourth component is left out.
double Dot(const TqmVectorRec& a, const TqmVectorRec& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

// Runs from a to b and keeps its length, so callers normalize it where only the direction counts.
TqmVectorRec Between(const TqmPointRec& a, const TqmPointRec& b) { return a.VectorTo(b); }

TEST(TklMDLMultiConduit, ANewConduitIsADefaultCylinder) {
  TklMDLMultiConduit conduit;
  EXPECT_EQ(conduit.SectionKind(), 1);
  EXPECT_EQ(conduit.Diameter(0), 150.0);
  EXPECT_EQ(conduit.Diameter(1), 150.0);
  EXPECT_EQ(conduit.StartAngle(), 0.0);
  EXPECT_EQ(conduit.EndAngle(), 2 * kPi);
  EXPECT_EQ(conduit.AngleStep(), kPi / 12);
  EXPECT_EQ(conduit.SideCount(), 0);
  EXPECT_TRUE(conduit.IsChanged());
  EXPECT_EQ(conduit.GetName(), "");
  // Both start at values the call must not return, which shows that GetSplit writes its two
  // results.
  bool split = true;
  std::int32_t count = -1;
  conduit.GetSplit(split, count);
  EXPECT_FALSE(split);
  EXPECT_EQ(count, 0);
  TklMDLSplitConduit* whole = conduit.Piece(0);
  ASSERT_NE(whole, nullptr);
  EXPECT_NE(dynamic_cast<TklMDLConeConduit*>(whole), nullptr);
  EXPECT_EQ(conduit.Piece(5), whole);  // no sides: every piece is the whole tube
  EXPECT_EQ(TklMDLMorphConduit::SectionKindName(9), "ROOT");
  EXPECT_EQ(TklMDLMorphConduit::SectionKindName(4), "REGULAR");
}

TEST(TklMDLMultiConduit, TheDefaultDiameterFollowsItsSetting) {
  auto* setting = static_cast<TklFloatGlobalVariable*>(TklGlobalVariableManager::Current()->FindByName("Default_Diameter1"));
  ASSERT_NE(setting, nullptr);
  // The setting is global, so it is put back before the checks. That also shows that the conduit
  // took 80 when it was made and does not look the setting up again later.
  setting->SetValue(80.0);
  TklMDLMultiConduit conduit;
  setting->ResetToDefault();
  EXPECT_EQ(conduit.Diameter(0), 80.0);
  EXPECT_EQ(conduit.Diameter(1), 80.0);
}

// The faces share one local range, -pi/6 to pi/6, and differ by their angle offset. Face 3, for
// instance, has 0.3 - 2 * 2 * pi/6, that is 0.3 - 2pi/3.
TEST(TklMDLMultiConduit, ARegularHexagonHasSixTurnedFaces) {
  TklMDLMultiConduit conduit;
  conduit.SetAxis(AxisAlongX(100));
  conduit.SetSectionKind(3);
  conduit.SetSideCount(6);
  conduit.SetAngleOffset(0.3);
  EXPECT_DOUBLE_EQ(conduit.HalfFaceAngle(), kPi / 6);
  for (int i = 1; i <= 6; ++i) {
    auto* face = dynamic_cast<TklMDLRegularPlaneConduit*>(conduit.Piece(i));
    ASSERT_NE(face, nullptr) << i;
    EXPECT_TRUE(conduit.PieceIsPlane(i));
    EXPECT_DOUBLE_EQ(face->StartAngle(), -kPi / 6);
    EXPECT_DOUBLE_EQ(face->EndAngle(), kPi / 6);
    EXPECT_DOUBLE_EQ(face->AngleOffset(), 0.3 - 2 * (i - 1) * kPi / 6);
    EXPECT_DOUBLE_EQ(face->HalfFaceAngle(), kPi / 6);
    // The corners lie on the circle, so the factor is 1 at both edges of a face and cos(pi/6),
    // about 0.866, at its middle. With the default radius of 75 the middle is about 64.95 from the
    // axis.
    EXPECT_DOUBLE_EQ(conduit.PieceRadialFactor(i, 0.0), std::cos(kPi / 6));
    EXPECT_DOUBLE_EQ(conduit.PieceRadialFactor(i, kPi / 6), 1.0);
    EXPECT_DOUBLE_EQ(conduit.PieceRadialFactor(i, -kPi / 6), 1.0);
    // Face i's centre is the owner's angle 2(i-1)pi/6 on the whole tube's
    // section, pulled in by the radial factor.
    const TqmPointRec centre = face->SurfacePoint(40, 0.0);
    const TqmPointRec round = conduit.Piece(0)->SurfacePoint(40, 2 * (i - 1) * kPi / 6);
    const TqmPointRec axis{40, 0, 0, 1};
    EXPECT_NEAR(axis.DistanceTo(centre), 75 * std::cos(kPi / 6), 1e-9);
    EXPECT_NEAR(Dot(Between(axis, centre).Normalized(), Between(axis, round).Normalized()), 1.0, 1e-12) << i;
  }
  // Once there are sides, an index past their count throws. A conduit without sides answers the
  // whole tube instead.
  EXPECT_THROW(conduit.Piece(7), EklListIndexError);
}

// Four flat sides become eight pieces, a side and a corner in turn. The corners have no radius but
// still count as pieces, and PieceIsDegenerate marks them.
TEST(TklMDLMultiConduit, MakeAdapterGivesASquareSharpCorners) {
  TklMDLMultiConduit conduit;
  conduit.SetSectionKind(3);
  conduit.SetSideCount(4);
  conduit.MakeAdapter();
  EXPECT_EQ(conduit.SectionKind(), 6);
  EXPECT_EQ(conduit.SideCount(), 8);
  EXPECT_EQ(conduit.GetEndPair().CornerCount, 4);
  for (int e = 0; e < 2; ++e) {
    const TqmEndRec end = conduit.GetEndPair().GetEnd(e);
    EXPECT_EQ(end.CornerRatio, 0.0);
    // Four corners need five stations: the last is the first plus a full turn, 7pi/4 = -pi/4 +
    // 2pi, so every side lies between two neighbouring entries.
    const std::array<double, 5> stations{-kPi / 4, kPi / 4, 3 * kPi / 4, 5 * kPi / 4, 7 * kPi / 4};
    for (int j = 0; j < 5; ++j) {
      EXPECT_DOUBLE_EQ(end.Station(j), stations[static_cast<std::size_t>(j)]);
      EXPECT_EQ(end.Factor(j), 1.0);
    }
  }
  // A square of diagonal 150: sides of 150 / sqrt 2 and no corner.
  const TqmEndProfileRec profile = conduit.GetEndProfile(0);
  EXPECT_EQ(profile.Corner, 0.0);
  EXPECT_NEAR(profile.ExtraWidth, 150 / std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(profile.ExtraHeight, 150 / std::sqrt(2.0), 1e-12);
  EXPECT_TRUE(conduit.PieceIsDegenerate(2));
  EXPECT_FALSE(conduit.PieceIsDegenerate(1));
}

// A circle is the adapter whose corner takes up the whole diameter: the ratio is 1 and nothing is
// left for straight sides. The stations still stand a quarter turn apart, Station(2) being -pi/4 +
// 2 * pi/2. The collapse gives kind 2, not the original kind 1.
TEST(TklMDLMultiConduit, MakeAdapterOnACylinderIsRoundAndCollapsesBackToACone) {
  TklMDLMultiConduit conduit;
  conduit.MakeAdapter();
  EXPECT_EQ(conduit.SectionKind(), 6);
  EXPECT_EQ(conduit.SideCount(), 8);
  EXPECT_EQ(conduit.GetEndPair().GetEnd(0).CornerRatio, 1.0);
  EXPECT_EQ(conduit.GetEndPair().GetEnd(1).CornerRatio, 1.0);
  EXPECT_DOUBLE_EQ(conduit.GetEndPair().GetEnd(1).Station(2), 3 * kPi / 4);
  const TqmEndProfileRec profile = conduit.GetEndProfile(1);
  EXPECT_EQ(profile.Corner, 150.0);
  EXPECT_NEAR(profile.ExtraWidth, 0.0, 1e-12);
  conduit.CollapseRoundAdapter();
  EXPECT_EQ(conduit.SectionKind(), 2);
  EXPECT_EQ(conduit.SideCount(), 0);
}

TEST(TklMDLMultiConduit, ACollapseNeedsRoundCornersAtBothEnds) {
  TklMDLMultiConduit conduit;
  conduit.MakeAdapter();
  // The pair is a copy, so the changed ratio reaches the conduit only through SetEndPair. End 0
  // stays round, which leaves a single end to prevent the collapse.
  TqmEndPairRec pair = conduit.GetEndPair();
  pair.End[1].SetCornerRatio(0.5);
  conduit.SetEndPair(pair);
  conduit.CollapseRoundAdapter();
  EXPECT_EQ(conduit.SectionKind(), 6);
  EXPECT_EQ(conduit.SideCount(), 8);
}

// The radius falls evenly along the axis, from 100 to 50 over a length of 100, so at 50 it is 75.
TEST(TklMDLSplitConduit, AConeSurfaceHalfwayLiesAtTheMeanRadius) {
  TklMDLMultiConduit conduit;
  MakeCone(conduit);
  const TklMDLSplitConduit* cone = conduit.Piece(0);
  EXPECT_DOUBLE_EQ(cone->AxialFraction(50), 0.5);
  EXPECT_DOUBLE_EQ(cone->RadiusAt(50), 75.0);
  for (double angle : {0.0, 1.0, kPi, 5.5}) {
    const TqmPointRec p = cone->SurfacePoint(50, angle);
    EXPECT_NEAR(p.X, 50.0, 1e-12);
    EXPECT_NEAR(std::hypot(p.Y, p.Z), 75.0, 1e-12) << angle;
  }
}

TEST(TklMDLSplitConduit, WrapAngleTakesTheAngleIntoItsRange) {
  TklMDLMultiConduit conduit;
  conduit.SetSectionKind(3);
  conduit.SetSideCount(6);
  const TklMDLSplitConduit* face = conduit.Piece(2);
  // The face covers -pi/6 to pi/6, about 0.524 either way. Taking off one turn brings the angle to
  // 0.1, inside that range.
  double angle = 2 * kPi + 0.1;
  EXPECT_TRUE(face->WrapAngle(angle));
  EXPECT_NEAR(angle, 0.1, 1e-12);
  // An angle 1e-10 past the edge still counts as on the face, while 1e-6 past it does not. A
  // refused angle comes back unchanged, so the caller can try the next face with it.
  angle = kPi / 6 + 1e-10;
  EXPECT_TRUE(face->WrapAngle(angle));
  angle = kPi / 6 + 1e-6;
  EXPECT_FALSE(face->WrapAngle(angle));
  EXPECT_EQ(angle, kPi / 6 + 1e-6);
}

TEST(TklMDLMultiConduit, EverySetterDiscardsThePieces) {
  TklMDLMultiConduit conduit;
  conduit.SetSectionKind(3);
  conduit.SetSideCount(6);
  // The setters run one after another on the same conduit, so each sees the changes of those
  // before it. The side count must stay at 3 or more, because Piece(3) is asked for after every
  // one.
  const std::vector<std::function<void(TklMDLMultiConduit&)>> setters{
      [](auto& c) { c.SetDiameter(1, 90); },
      [](auto& c) { c.SetStartAngle(0.1); },
      [](auto& c) { c.SetEndAngle(6.0); },
      [](auto& c) { c.SetAngleStep(0.2); },
      [](auto& c) { c.SetAngleOffset(0.4); },
      [](auto& c) { c.SetAxis(AxisAlongX(50)); },
      [](auto& c) { c.SetAxisPoint(2, {60, 1, 0}); },
      [](auto& c) { c.SetAxisCoordinate(1, 0, 70); },
      [](auto& c) { c.SetAxisPoints({TqmXYZArray{0, 0, 0}, TqmXYZArray{1, 0, 0}, TqmXYZArray{90, 0, 0}}); },
      [](auto& c) { c.SetMatchLink(TqmMatchLinkRec{}); },
      [](auto& c) { c.ScaleAbout({0, 0, 0, 1}, 1.5); },
      [](auto& c) { c.MoveBy({1, 2, 3, 0}); },
      [](auto& c) { c.Translate({1, 0, 0, 0}); },
      [](auto& c) { c.Transform(TqmMatrixRec{}.MakeRotationX(0.5)); },
      [](auto& c) { c.SetName("branch"); },
      [](auto& c) { c.SetSideCount(5); },
      [](auto& c) { c.SetEndPair(TqmEndPairRec{}); },
      [](auto& c) { c.SetEndProfile(0, {10, 20, 30, 0}); },
      [](auto& c) { c.SetSectionKind(4); },
  };
  for (std::size_t k = 0; k < setters.size(); ++k) {
    // Clearing the marks first means that a changed conduit owes its mark to this setter alone.
    conduit.SetAllChanged(false);
    // Makes the pieces from the values before the change, so that there is something out of date
    // to discard.
    conduit.Piece(3);
    setters[k](conduit);
    EXPECT_TRUE(conduit.IsChanged()) << k;
    // A fresh piece reflects the conduit as it is now.
    TklMDLMultiConduit copy(conduit, false);
    EXPECT_DOUBLE_EQ(conduit.Piece(3)->RadiusAt(0), copy.Piece(3)->RadiusAt(0)) << k;
    EXPECT_DOUBLE_EQ(conduit.Piece(3)->AngleOffset(), copy.Piece(3)->AngleOffset()) << k;
  }
}

TEST(TklMDLMultiConduit, SetAllChangedClearsEveryFlag) {
  TklMDLMultiConduit conduit;
  EXPECT_TRUE(conduit.IsChanged());
  // A new conduit already reports a change, so without this step the last check would hold
  // whatever SetAxis did.
  conduit.SetAllChanged(false);
  EXPECT_FALSE(conduit.IsChanged());
  TqmAxisRec axis = AxisAlongX(10);
  conduit.SetAxis(axis);  // the axis record comes marked modified
  EXPECT_TRUE(conduit.IsChanged());
}

// The profile gives a diameter of 4 + hypot(2, 3), about 7.61, and growing makes it 8.61. That is
// still under 10, so the ratio 4 / 7.61 stays, and the corner grows with the end from 4 to about
// 4.53. A piece made earlier would still say 4.
TEST(TklMDLMultiConduit, GrowingARootEndBelowTheRootSizeStillDiscardsThePieces) {
  TklMDLMultiConduit conduit;
  conduit.SetAxis(AxisAlongX(100));
  conduit.MakeAdapter();
  conduit.SetSectionKind(9);
  conduit.SetEndProfile(0, {4, 2, 3, 0});
  conduit.SetEndProfile(1, {4, 2, 3, 0});
  const double ratio = conduit.GetEndPair().End[0].CornerRatio;
  // Asking for the piece here also makes it, so GrowEnd has an old one to discard.
  const double before = conduit.Piece(2)->Diameter(0);
  conduit.GrowEnd(0, 1.0);  // 2 x "Root_Radius" = 10 exceeds the new diameter
  EXPECT_EQ(conduit.GetEndPair().End[0].CornerRatio, ratio);
  EXPECT_DOUBLE_EQ(conduit.Piece(2)->Diameter(0), ratio * conduit.Diameter(0));
  EXPECT_NE(conduit.Piece(2)->Diameter(0), before);
}

TEST(TklMDLMultiConduit, GrowingARootEndKeepsItsCornerSize) {
  TklMDLMultiConduit conduit;
  conduit.MakeAdapter();
  conduit.SetSectionKind(9);
  // The diameter is the corner plus the diagonal of the straight parts: 10 + hypot(60, 80) = 110.
  // Growing by 90 gives 200, and the ratio drops to 0.05 so that the corner remains 10.
  conduit.SetEndProfile(1, {10, 60, 80, 0});  // diameter 110
  conduit.GrowEnd(1, 90.0);
  EXPECT_EQ(conduit.Diameter(1), 200.0);
  EXPECT_DOUBLE_EQ(conduit.GetEndPair().End[1].CornerRatio, 10.0 / 200.0);
  EXPECT_DOUBLE_EQ(conduit.ProfileCorner(1), 10.0);
  // End 0 is still the round default of 150, so it ends at -250. The 10 comes from twice
  // "Root_Radius" here, not from a profile, and the ratio is 0.04.
  conduit.GrowEnd(0, -400.0);  // a negative diameter keeps a positive corner
  EXPECT_DOUBLE_EQ(conduit.GetEndPair().End[0].CornerRatio, -10.0 / -250.0);
}

// For a root the smallest diameter is "Root_Radius" itself, so 5 passes and 3 does not. For other
// kinds 3 is fine and a negative one is refused. End 0 and end 1 are each made invalid once, which
// shows that both are looked at.
TEST(TklMDLMultiConduit, HasInvalidDiameterUsesTheRootRadiusForRoots) {
  TklMDLMultiConduit conduit;
  conduit.SetDiameter(0, 3);
  EXPECT_FALSE(conduit.HasInvalidDiameter());
  conduit.SetSectionKind(9);
  EXPECT_TRUE(conduit.HasInvalidDiameter());
  conduit.SetDiameter(0, 5);
  EXPECT_FALSE(conduit.HasInvalidDiameter());
  conduit.SetSectionKind(1);
  conduit.SetDiameter(1, -1);
  EXPECT_TRUE(conduit.HasInvalidDiameter());
}

// The diagonal of the straight parts is hypot(1, sqrt 3) = 2; with the corner of 2 the diameter is
// 4 and the ratio 2 / 4. Reading the profile back has to undo this from diameter, ratio and
// stations.
TEST(TklMDLMultiConduit, AProfileSetsStationsDiameterAndRatio) {
  TklMDLMultiConduit conduit;
  conduit.MakeAdapter();
  // Straight sides 1 across angle 0 and sqrt 3 across pi/2: the corner
  // centres lie at pi/6 from angle 0 (PolarAngle takes y first: the width is
  // the y of the station, the height its x).
  conduit.SetEndProfile(0, {2.0, 1.0, std::sqrt(3.0), 0});
  const TqmEndRec end = conduit.GetEndPair().End[0];
  const std::array<double, 5> stations{-kPi / 6, kPi / 6, 5 * kPi / 6, 7 * kPi / 6, 11 * kPi / 6};
  for (int j = 0; j < 5; ++j) EXPECT_NEAR(end.Station(j), stations[static_cast<std::size_t>(j)], 1e-12) << j;
  EXPECT_DOUBLE_EQ(conduit.Diameter(0), 4.0);
  EXPECT_DOUBLE_EQ(end.CornerRatio, 0.5);
  const TqmEndProfileRec back = conduit.GetEndProfile(0);
  EXPECT_NEAR(back.Corner, 2.0, 1e-12);
  EXPECT_NEAR(back.ExtraWidth, 1.0, 1e-12);
  EXPECT_NEAR(back.ExtraHeight, std::sqrt(3.0), 1e-12);
  // A zero diameter keeps the ratio.
  conduit.SetEndProfile(0, {0, 0, 0, 0});
  // With a diameter of 0 the corner divided by the diameter has no value, so the ratio of the
  // earlier profile remains.
  EXPECT_DOUBLE_EQ(conduit.GetEndPair().End[0].CornerRatio, 0.5);
  // A quarter of the way from end 0, now 0 across, to end 1, still 150, gives 37.5.
  const TqmEndProfileRec mid = conduit.ProfileAtFraction(0, 1, 0.25);
  EXPECT_DOUBLE_EQ(mid.Diameter, 0.75 * 0 + 0.25 * 150);
}

// A rounded rectangle whose sides around angle 0 end at pi/6 and whose sides
// around pi/2 cover pi/6 either way: h = w = (1 + sqrt 3) / 2, c = 1. The
// boundaries pin the argument order of both PolarAngle calls of the section
// point: swapped, either would give pi/3.
constexpr double kKnownSide = (1 + std::numbers::sqrt3) / 2;

// Changes end 0 only; end 1 stays round. Returns the conduit it was given.
TklMDLMultiConduit& KnownRoundedRectangle(TklMDLMultiConduit& conduit) {
  conduit.MakeAdapter();
  conduit.SetEndProfile(0, {1.0, kKnownSide, kKnownSide, 0});
  return conduit;
}

// The flat side around angle 0 ends at the point ((h + 1) / 2, w / 2), about (1.183, 0.683), whose
// angle is pi/6. The corner follows up to pi/3, then the side around pi/2, and so on round the
// section.
TEST(TklMDLMultiConduit, AdapterSectionPointFindsThePieceOfEveryAngle) {
  TklMDLMultiConduit conduit;
  KnownRoundedRectangle(conduit);
  const double h = kKnownSide;
  const double w = kKnownSide;
  struct Case {
    double Angle;
    int Piece;
  };
  // Far larger than the tolerance at a boundary, so these angles fall clearly inside the corner.
  // An angle exactly on a boundary belongs to the flat side.
  const double eps = 1e-3;
  // Angles a turn apart must find the same piece, as -pi/6 and 11pi/6 both find 1. Negative angles
  // count back from piece 1: just below -pi/6 lies corner 8, and -pi/2 is in side 7.
  for (const Case& c : {Case{0.0, 1}, Case{kPi / 6, 1}, Case{kPi / 6 + eps, 2}, Case{kPi / 3 - eps, 2},
                        Case{kPi / 3, 3}, Case{kPi / 2, 3}, Case{2 * kPi / 3, 3}, Case{2 * kPi / 3 + eps, 4},
                        Case{5 * kPi / 6 - eps, 4}, Case{5 * kPi / 6, 5}, Case{kPi, 5}, Case{-5 * kPi / 6 + eps, 6},
                        Case{-5 * kPi / 6 - eps, 5}, Case{-kPi / 2, 7}, Case{-kPi / 6 - eps, 8},
                        Case{11 * kPi / 6, 1}, Case{-kPi / 6, 1}}) {
    int piece = -1;
    double radius = 0;
    double parameter = 0;
    conduit.AdapterSectionPoint(0, c.Angle, piece, radius, parameter);
    EXPECT_EQ(piece, c.Piece) << c.Angle;
    // The point lies on the rounded rectangle: the rectangle of the corner
    // centres grown by the corner radius.
    const double x = std::abs(radius * std::cos(c.Angle)) - h / 2;
    const double y = std::abs(radius * std::sin(c.Angle)) - w / 2;
    // The first term measures points beyond the rectangle, the second is negative for points
    // inside it. At angle 0, x is 1.183 - 0.683 = 0.5 and y is -0.683, so the result is 0.5, the
    // corner radius.
    const double outside = std::hypot(std::max(x, 0.0), std::max(y, 0.0)) + std::min(std::max(x, y), 0.0);
    EXPECT_NEAR(outside, 0.5, 1e-12) << c.Angle;
  }
  int piece = 0;
  double radius = 0;
  double parameter = 0;
  conduit.AdapterSectionPoint(0, 0.0, piece, radius, parameter);
  EXPECT_DOUBLE_EQ(radius, (h + 1) / 2);
  EXPECT_DOUBLE_EQ(parameter, 0.0);
  conduit.AdapterSectionPoint(0, kPi / 6, piece, radius, parameter);
  // The parameter is the angle on the piece's own range, not the angle asked for: the end of this
  // side is at pi/6 on the section and at pi/4 on the piece.
  EXPECT_NEAR(parameter, kPi / 4, 1e-12);  // a flat side runs -pi/4 to pi/4
  conduit.AdapterSectionPoint(0, kPi / 3 - 1e-12, piece, radius, parameter);
  EXPECT_EQ(piece, 3);  // within the tolerance of the boundary: the flat side
  // Now 1e-7 short of the boundary, past the tolerance, so the corner answers, close to its far
  // end.
  conduit.AdapterSectionPoint(0, kPi / 3 - 1e-7, piece, radius, parameter);
  EXPECT_EQ(piece, 2);
  EXPECT_NEAR(parameter, kPi / 2, 1e-5);  // a corner runs 0 to pi/2
}

TEST(TklMDLMultiConduit, AdapterSectionPointSkipsSidesWithoutAStraightPart) {
  TklMDLMultiConduit conduit;
  conduit.MakeAdapter();
  // PieceIsDegenerate is not told an end, so both ends get the same oval and its answer does not
  // depend on one of them.
  for (int end : {0, 1}) conduit.SetEndProfile(end, {2.0, 0.0, 4.0, 0});  // an oval: no straight part around 0
  EXPECT_TRUE(conduit.PieceIsDegenerate(1));
  EXPECT_TRUE(conduit.PieceIsDegenerate(5));
  EXPECT_FALSE(conduit.PieceIsDegenerate(3));
  int piece = 0;
  double radius = 0;
  double parameter = 0;
  // Piece 1 has no width, so angle 0 goes to corner 2. The radius is half the straight height plus
  // the corner radius, 4 / 2 + 2 / 2 = 3.
  conduit.AdapterSectionPoint(1, 0.0, piece, radius, parameter);
  EXPECT_EQ(piece, 2);
  EXPECT_DOUBLE_EQ(radius, 3.0);
  // Both corners beside the missing side hold pi; the first tested wins.
  conduit.AdapterSectionPoint(1, kPi, piece, radius, parameter);
  EXPECT_EQ(piece, 4);
  EXPECT_DOUBLE_EQ(radius, 3.0);
}

// The walk counts the pieces strictly between the two ends. From 1 to 5 it passes 2, 3 and 4 and
// counts 3 alone, as 2 and 4 are sharp corners; going backwards it passes 8, 7 and 6 and counts 7.
// From 7 to 3 it runs over the end, 8 to 1, and a target of 13 means 13 - 8 = 5.
TEST(TklMDLMultiConduit, CountPiecesBetweenWalksAroundPassingDegenerateCorners) {
  TklMDLMultiConduit conduit;
  conduit.SetSectionKind(3);
  conduit.SetSideCount(4);
  conduit.MakeAdapter();  // sharp corners: the even pieces are degenerate
  struct Case {
    int From, To, Step, Limit;
    // Even set to true counts the degenerate corners too, so 1 to 5 gives 3, though the last piece
    // reported is still 3 and not corner 4.
    bool Odd, Even;
    // The count may end one above the limit: from 1 to 7 with limit 1 both 3 and 5 count, giving
    // 2, while Last stays at 3. With nothing between the ends it is -1.
    int Count, Last;
  };
  for (const Case& c : {Case{1, 5, 1, 10, false, false, 1, 3}, Case{1, 5, -1, 10, false, false, 1, 7},
                        Case{1, 5, 1, 10, false, true, 3, 3}, Case{7, 3, 1, 10, false, false, 1, 1},
                        Case{1, 2, 1, 10, false, false, 0, -1}, Case{1, 13, 1, 10, false, false, 1, 3},
                        Case{1, 7, 1, 1, false, false, 2, 3}}) {
    int last = -1;
    EXPECT_EQ(conduit.CountPiecesBetween(c.From, c.To, c.Step, c.Limit, c.Odd, c.Even, last), c.Count)
        << c.From << "->" << c.To << " step " << c.Step;
    EXPECT_EQ(last, c.Last) << c.From << "->" << c.To;
  }
}

TEST(TklMDLMultiConduit, CopyEndToGivesTheTargetThisEnd) {
  TklMDLMultiConduit source;
  KnownRoundedRectangle(source);
  source.SetAngleOffset(0.7);
  TklMDLMultiConduit target;
  // The second argument is the end of the source, the third the end of the target. Going from end
  // 0 to end 1 turns the view of the section round, so the angle offset changes sign; end 1 to end
  // 1 below keeps it.
  source.CopyEndTo(target, 0, 1);
  EXPECT_EQ(target.SectionKind(), 6);
  EXPECT_DOUBLE_EQ(target.AngleOffset(), -0.7);
  EXPECT_EQ(target.Diameter(1), source.Diameter(0));
  EXPECT_EQ(target.GetEndPair().End[1].Stations, source.GetEndPair().End[0].Stations);
  // The target began as a plain cylinder and had to become an adapter to hold the section; its
  // other end keeps the round shape, ratio 1.
  EXPECT_EQ(target.GetEndPair().End[0].CornerRatio, 1.0);
  // A round end copied onto a round target collapses it to a cone.
  TklMDLMultiConduit round;
  round.MakeAdapter();
  TklMDLMultiConduit other;
  round.CopyEndTo(other, 1, 1);
  EXPECT_EQ(other.SectionKind(), 2);
  EXPECT_DOUBLE_EQ(other.AngleOffset(), round.AngleOffset());
  source.CopyEndToOther(0);
  EXPECT_EQ(source.Diameter(1), source.Diameter(0));
  EXPECT_EQ(source.GetEndPair().End[1].Stations, source.GetEndPair().End[0].Stations);
}

TEST(TklMDLMultiConduit, ACopyKeepsTheAdapterShape) {
  TklMDLMultiConduit source;
  KnownRoundedRectangle(source);
  source.SetName("transition");
  TklMDLMultiConduit copy(source, false);
  EXPECT_TRUE(copy.SameAs(source));
  EXPECT_EQ(copy.SideCount(), 8);
  EXPECT_EQ(copy.GetName(), "transition");
  EXPECT_EQ(copy.GetEndPair().End[0].Stations, source.GetEndPair().End[0].Stations);
  // True as the second argument gives a conduit that does not take over the source's shape, unlike
  // the full copy above.
  TklMDLMultiConduit blank(source, true);
  EXPECT_FALSE(blank.SameAs(source));
  copy.SetDiameter(1, 149.0);
  EXPECT_FALSE(copy.SameAs(source));
}

// Along x from the origin, and along axes that start elsewhere: the
// directions follow the cone's own surface points.
TEST(TklMDLMultiConduit, DirectionsOfACone) {
  // Each axis is 100 long, the last as hypot(60, 80), so axial distance 100 is the far end in
  // every case.
  const TqmXYZTriple axes[] = {
      {TqmXYZArray{0, 0, 0}, TqmXYZArray{100, 0, 0}, TqmXYZArray{100, 0, 0}},
      {TqmXYZArray{300, 0, 0}, TqmXYZArray{300, 100, 0}, TqmXYZArray{300, 100, 0}},
      {TqmXYZArray{10, 20, 30}, TqmXYZArray{70, 20, 110}, TqmXYZArray{70, 20, 110}},
  };
  for (const TqmXYZTriple& axis : axes) {
    TklMDLMultiConduit conduit;
    MakeCone(conduit);
    // Replaces the axis that MakeCone set and keeps its diameters. It must come before Piece(0),
    // since setting the axis discards the pieces.
    conduit.SetAxisPoints(axis);
    const TklMDLSplitConduit* cone = conduit.Piece(0);
    const TqmPointRec start{axis[0][0], axis[0][1], axis[0][2], 1};
    const TqmVectorRec unitAxis = Between(start, TqmPointRec{axis[1][0], axis[1][1], axis[1][2], 1}).Normalized();
    for (double angle : {0.0, 0.8, 2.5, -1.2}) {
      // The first argument is the end to look from: from end 0 the direction runs towards end 1,
      // and from end 1 it runs back, hence the -1 below.
      const TqmVectorRec generator = conduit.GeneratorDirection(0, 0, angle);
      const TqmVectorRec along = Between(cone->SurfacePoint(0, angle), cone->SurfacePoint(100, angle)).Normalized();
      EXPECT_NEAR(Dot(generator, along), 1.0, 1e-12) << angle;
      EXPECT_NEAR(Dot(conduit.GeneratorDirection(1, 0, angle), along), -1.0, 1e-12) << angle;
      // On a cone the normal leans away from the radial direction. The radius loses 50 over 100,
      // so their product is 100 / hypot(100, 50), about 0.894: positive, but not 1.
      const TqmVectorRec normal = conduit.SurfaceNormal(0, angle);
      EXPECT_NEAR(normal.Length(), 1.0, 1e-12);
      EXPECT_NEAR(Dot(normal, generator), 0.0, 1e-12) << angle;
      const TqmVectorRec radial = conduit.RadialDirection(0, angle);
      const TqmPointRec onSurface = cone->SurfacePoint(30, angle);
      const TqmVectorRec fromStart = Between(start, onSurface);
      // Taking off the part along the axis leaves the vector from the axis straight out to the
      // surface point, whatever the distance along the cone.
      const TqmVectorRec offAxis = fromStart.Minus(unitAxis.Scaled(Dot(fromStart, unitAxis)));
      EXPECT_NEAR(Dot(radial, offAxis.Normalized()), 1.0, 1e-12) << angle;
      // The normal lies in the plane of the axis and the point, outwards.
      TqmVectorRec across;
      unitAxis.Cross(offAxis, across);
      EXPECT_NEAR(Dot(normal, across.Normalized()), 0.0, 1e-12) << angle;
      EXPECT_GT(Dot(normal, radial), 0.0);  // outward
      const TqmVectorRec tangent = conduit.TangentDirection(0, angle);
      // The two points lie equally far to either side of the angle, so the line between them is
      // parallel to the tangent. Their order also fixes its sign, towards growing angles.
      const TqmVectorRec step = Between(cone->SurfacePoint(30, angle - 1e-4), cone->SurfacePoint(30, angle + 1e-4));
      EXPECT_NEAR(Dot(tangent, step.Normalized()), 1.0, 1e-7) << angle;
    }
  }
}

TEST(TklMDLMultiConduit, AFlatFaceHasOneNormal) {
  TklMDLMultiConduit conduit;
  conduit.SetAxis(AxisAlongX(100));
  conduit.SetSectionKind(4);
  conduit.SetSideCount(6);
  // Unequal ends make the faces lean, so the normal is not just the radial direction at the middle
  // of the face.
  conduit.SetDiameter(1, 90);
  for (int i = 1; i <= 6; ++i) {
    const TqmVectorRec normal = conduit.SurfaceNormal(i, 0.0);
    const TklMDLSplitConduit* face = conduit.Piece(i);
    // These angles stay within the half face angle of pi/6, about 0.524; beyond it the points
    // would no longer belong to this face.
    for (double angle : {-0.4, 0.2, 0.5}) {
      EXPECT_NEAR(Dot(conduit.SurfaceNormal(i, angle), normal), 1.0, 1e-12) << i;
      const TqmVectorRec inFace = Between(face->SurfacePoint(0, 0.0), face->SurfacePoint(70, angle));
      EXPECT_NEAR(Dot(normal, inFace), 0.0, 1e-9) << i << " " << angle;
    }
    // FaceDirection goes by the parity of the piece: an odd one answers the direction of its
    // middle whatever the angle, an even one the radial direction at the angle asked for. The
    // angle 0.4 is off the middle, so the two answers differ.
    EXPECT_NEAR(Dot(conduit.FaceDirection(i, 0.4), conduit.RadialDirection(i, i % 2 ? 0.0 : 0.4)), 1.0, 1e-12);
  }
}

}  // namespace
