// The face-pair geometry against what is exactly known: crossing and meeting
// cylinders, points that must lie on both surfaces, tangent diameters that
// must touch, and the frame conventions pinned by neighbours turned about
// the axis.

#include "FacePairFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct Roots {
  double Minus = 0;
  double Plus = 0;
  bool Ok = false;
};

Roots RootsOf(const TqmFacePairLineRec& line) {
  Roots r;
  const bool minus = QuadraticRoot(-1, line.A, line.B, line.C, r.Minus);
  const bool plus = QuadraticRoot(1, line.A, line.B, line.C, r.Plus);
  r.Ok = minus && plus;
  return r;
}

TEST(FacePair, CoaxialCylindersMeetEndToEnd) {
  std::mt19937 random(7101);
  for (int c = 0; c < 6; ++c) {
    const RigidMotion m = c == 0 ? RigidMotion::Identity() : RigidMotion::Random(random);
    auto a = MovedConduit(m, {0, 0, 0}, {100, 0, 0}, {100, 0, 0}, 80, 80, 0.3 * c);
    auto b = MovedConduit(m, {100, 0, 0}, {250, 0, 0}, {250, 0, 0}, 60, 60, -0.2 * c);
    TqmFacePairRec rec{};
    ::Setup(rec, *a, *b);
    EXPECT_NEAR(rec.OtherTurn, 0.0, 1e-9) << c;
    EXPECT_NEAR(rec.AxisSeparation, 0.0, 1e-9) << c;
    // The axes run the same way: U along B is the position along A.
    EXPECT_NEAR(rec.CrossCos, 1.0, 1e-12) << c;
    EXPECT_NEAR(rec.CrossA, 100.0, 1e-9) << c;
    EXPECT_NEAR(rec.CrossB, 0.0, 1e-9) << c;
    SetGenerator(rec, 0.4, 1.0);
    double diameter = 0;
    double position = -1;
    ASSERT_TRUE(EndContact(rec, diameter, position)) << c;
    EXPECT_NEAR(diameter, 2 * rec.RadiusA, 1e-9) << c;
    EXPECT_NEAR(diameter, 80.0, 1e-9) << c;
    EXPECT_NEAR(position, rec.CrossB, 1e-12) << c;
  }
}

TEST(FacePair, EndContactOfAConeSplitInTwoIsTheSharedDiameter) {
  // One cone of slope 0.1 cut at x = 100: the generators keep their slope,
  // so the contact diameter is the diameter at the cut.
  auto a = MovedConduit(RigidMotion::Identity(), {0, 0, 0}, {100, 0, 0}, {100, 0, 0}, 80, 60);
  auto b = MovedConduit(RigidMotion::Identity(), {100, 0, 0}, {200, 0, 0}, {200, 0, 0}, 60, 40);
  TqmFacePairRec rec{};
  ::Setup(rec, *a, *b);
  SetGenerator(rec, 1.0, 1.0);
  double diameter = 0;
  double position = 0;
  ASSERT_TRUE(EndContact(rec, diameter, position));
  EXPECT_NEAR(diameter, 60.0, 1e-9);
  // Off the axis there is no end contact.
  auto c = MovedConduit(RigidMotion::Identity(), {100, 0, 5}, {200, 0, 5}, {200, 0, 5}, 60, 40);
  ::Setup(rec, *a, *c);
  EXPECT_NEAR(rec.AxisSeparation, 5.0, 1e-9);
  EXPECT_FALSE(EndContact(rec, diameter, position));
  EXPECT_EQ(diameter, 0.0);
}

TEST(FacePair, AGeneratorParallelToTheOtherAxisLosesItsSquareTerm) {
  // A parallel neighbour, offset and turned about A's axis.
  for (const double d1 : {50.0, 30.0}) {
    auto a = MovedConduit(RigidMotion::Identity(), {0, 0, 0}, {100, 0, 0}, {100, 0, 0}, 40, 40);
    auto b = MovedConduit(RigidMotion::Identity(), {20, 30, 40}, {220, 30, 40}, {220, 30, 40}, 50, d1);
    TqmFacePairRec rec{};
    ::Setup(rec, *a, *b);
    const double k = (50 - d1) / 2 / 200;
    TqmFacePairLineRec line{};
    for (const double theta : {0.0, 1.0, -2.5}) {
      SetGenerator(rec, theta, 1.0);
      IntersectionQuadratic(rec, line);
      EXPECT_NEAR(line.A, -k * k, 1e-12) << d1 << " " << theta;
    }
  }
}

TEST(FacePair, ParallelNeighbourTurnsOntoPositiveZ) {
  // OtherTurn takes the angle of the point (z, y) of B's start: (3, 4) off
  // the axis is 5 above it, in the plane y = 0.
  auto a = MovedConduit(RigidMotion::Identity(), {0, 0, 0}, {100, 0, 0}, {100, 0, 0}, 40, 40);
  auto b = MovedConduit(RigidMotion::Identity(), {20, 3, 4}, {220, 3, 4}, {220, 3, 4}, 50, 50);
  TqmFacePairRec rec{};
  TqmXYZTriple aPoints{};
  TqmXYZTriple bPoints{};
  SetupFace(rec, *a, aPoints);
  SetupPair(rec, *a, *b, bPoints);
  EXPECT_NEAR(rec.AxisSeparation, 5.0, 1e-9);
  for (const TqmXYZArray& p : bPoints) {
    EXPECT_NEAR(p[1], 0.0, 1e-9);
    EXPECT_NEAR(p[2], 5.0, 1e-9);
  }
}

TEST(FacePair, TheEndOffsetAngleIsTheSurfaceAngleOfTheEnd) {
  // End moved off the axis toward own angle 0.7 (local (0, -sin, cos)).
  const double alpha = 0.7;
  auto a = MovedConduit(RigidMotion::Identity(), {0, 0, 0}, {100, 0, 0},
                        {100, -6 * std::sin(alpha), 6 * std::cos(alpha)}, 40, 40);
  TqmFacePairRec rec{};
  TqmXYZTriple aPoints{};
  SetupFace(rec, *a, aPoints);
  EXPECT_NEAR(rec.EndOffset, 6.0, 1e-12);
  EXPECT_NEAR(rec.EndOffsetAngle, alpha, 1e-12);
}

TEST(FacePair, CrossAngleAndSeparationOfATurnedNeighbour) {
  // B crosses at 40 degrees, turned by tau about A's axis and lifted 7 along
  // the common perpendicular.
  const double gamma = DegreesToRadians(40);
  for (const double tau : {0.0, 0.6, 2.2, -1.3}) {
    const TqmXYZArray across{0, std::cos(tau), std::sin(tau)};
    const TqmXYZArray normal{0, -std::sin(tau), std::cos(tau)};
    const TqmXYZArray dir{std::cos(gamma), std::sin(gamma) * across[1], std::sin(gamma) * across[2]};
    const TqmXYZArray s{60 + 7 * normal[0], 7 * normal[1], 7 * normal[2]};
    const TqmXYZArray p{s[0] + 100 * dir[0], s[1] + 100 * dir[1], s[2] + 100 * dir[2]};
    auto a = MovedConduit(RigidMotion::Identity(), {0, 0, 0}, {100, 0, 0}, {100, 0, 0}, 40, 40);
    auto b = MovedConduit(RigidMotion::Identity(), s, p, p, 30, 30);
    TqmFacePairRec rec{};
    TqmXYZTriple aPoints{};
    TqmXYZTriple bPoints{};
    SetupFace(rec, *a, aPoints);
    SetupPair(rec, *a, *b, bPoints);
    EXPECT_NEAR(bPoints[0][2], bPoints[1][2], 1e-9) << tau;
    EXPECT_NEAR(std::abs(rec.AxisSeparation), 7.0, 1e-9) << tau;
    // B runs toward -y in the pair frame, so the crossing angle is positive.
    EXPECT_NEAR(rec.CrossAngle, gamma, 1e-12) << tau;
    EXPECT_NEAR(rec.CrossA, 60.0, 1e-9) << tau;
    EXPECT_NEAR(rec.CrossB, 0.0, 1e-9) << tau;
  }
}

// Cylinders of radii R >= r crossing at right angles through each other's
// axes: the generator of the smaller at pair angle phi meets the larger at
// |t| = sqrt(R^2 - r^2 sin^2 phi), one root on each side of the crossing.
TEST(FacePair, CrossingCylindersMeetWhereTheClosedFormSays) {
  struct Case {
    double R;
    double r;
  };
  const std::vector<Case> cases{{50, 50}, {80, 30}, {100, 99.5}, {60, 10}, {150, 149.999}};
  const std::vector<double> angles{0.0, 0.3, -1.1, 2.0, kPi, -2.9, kPi / 2 - 1e-5, -kPi / 2 + 1e-6, kPi / 2};
  std::mt19937 random(7102);
  for (const Case& k : cases) {
    for (int placement = 0; placement < 4; ++placement) {
      const RigidMotion m = placement == 0 ? RigidMotion::Identity() : RigidMotion::Random(random);
      const double tau = placement == 0 ? 0.0 : std::uniform_real_distribution<double>(-kPi, kPi)(random);
      const TqmXYZArray across{0, std::cos(tau), std::sin(tau)};
      auto a = MovedConduit(m, {0, 0, 0}, {400, 0, 0}, {400, 0, 0}, 2 * k.r, 2 * k.r, 0.5 * placement);
      auto b = MovedConduit(m, {200 - 300 * across[0], -300 * across[1], -300 * across[2]},
                            {200 + 300 * across[0], 300 * across[1], 300 * across[2]},
                            {200 + 300 * across[0], 300 * across[1], 300 * across[2]}, 2 * k.R, 2 * k.R, -0.4);
      TqmFacePairRec rec{};
      ::Setup(rec, *a, *b);
      ASSERT_NEAR(rec.CrossA, 200.0, 1e-9);
      for (const double phi : angles) {
        const double theta = OwnAngleA(rec, phi);
        SetGenerator(rec, theta, 1.0);
        TqmFacePairLineRec line{};
        IntersectionQuadratic(rec, line);
        const Roots roots = RootsOf(line);
        const double sinPhi = std::sin(phi);
        const double expected = std::sqrt(std::max(0.0, k.R * k.R - k.r * k.r * sinPhi * sinPhi));
        // A double root turns an error e of the input into one of sqrt(2 r e):
        // exact in the unmoved frame, bounded by the coordinates' rounding
        // (about 1e-13) once moved.
        const bool doubleRoot = k.R - k.r < 1e-2 && std::abs(std::abs(phi) - kPi / 2) <= 1e-5 + 1e-12;
        const double tolerance = doubleRoot ? (placement == 0 ? 1e-6 : 1e-5) : 1e-9;
        EXPECT_NEAR(roots.Minus, -expected, tolerance) << k.R << " " << k.r << " " << phi;
        EXPECT_NEAR(roots.Plus, expected, tolerance) << k.R << " " << k.r << " " << phi;
        // The point of A's own surface there lies on B at the position and
        // own angle the record gives.
        for (const double t : {roots.Minus, roots.Plus}) {
          const TqmXYZArray x = SurfaceAt(*a, rec.CrossA + t, theta);
          const TqmXYZArray onB = Xyz(b->Piece(0)->SurfacePoint(PositionOnOther(rec, line, t),
                                                                OtherOwnAngle(rec, OtherPairAngle(line, t))));
          EXPECT_NEAR(DistanceXYZ(x, onB), 0.0, doubleRoot ? 1e-5 : 1e-8) << k.R << " " << k.r << " " << phi;
        }
      }
    }
  }
}

// Random cones with offset ends, crossing at any angle and separation: every
// root of the intersection quadratic is a point of A's surface that lies on
// B's surface at the position and own angle the record gives.
TEST(FacePair, IntersectionPointsLieOnBothSurfaces) {
  std::mt19937 random(7103);
  auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  int checked = 0;
  for (int c = 0; c < 120; ++c) {
    const RigidMotion m = RigidMotion::Random(random);
    const double lengthA = uniform(200, 500);
    const double offA = c % 3 == 0 ? 0.0 : uniform(0, 30);
    const double offAngleA = uniform(-kPi, kPi);
    auto a = MovedConduit(m, {0, 0, 0}, {lengthA, 0, 0},
                          {lengthA, -offA * std::sin(offAngleA), offA * std::cos(offAngleA)}, uniform(40, 120),
                          uniform(40, 120), uniform(-kPi, kPi));
    // B's axis: through a point near A's middle, at a random direction.
    const double gamma = uniform(0.3, kPi - 0.3);
    const double tau = uniform(-kPi, kPi);
    const double separation = uniform(-20, 20);
    const TqmXYZArray across{0, std::cos(tau), std::sin(tau)};
    const TqmXYZArray normal{0, -std::sin(tau), std::cos(tau)};
    const TqmXYZArray dir{std::cos(gamma), std::sin(gamma) * across[1], std::sin(gamma) * across[2]};
    const double lengthB = uniform(300, 600);
    const double before = uniform(100, lengthB - 100);
    const TqmXYZArray cross{lengthA / 2 + separation * normal[0], separation * normal[1], separation * normal[2]};
    const TqmXYZArray s{cross[0] - before * dir[0], cross[1] - before * dir[1], cross[2] - before * dir[2]};
    const TqmXYZArray p{s[0] + lengthB * dir[0], s[1] + lengthB * dir[1], s[2] + lengthB * dir[2]};
    // B's end off its axis, in the plane square to it.
    const TqmXYZArray side = Unit(Cross(dir, {uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)}));
    const double offB = c % 4 == 0 ? 0.0 : uniform(0, 25);
    const TqmXYZArray e{p[0] + offB * side[0], p[1] + offB * side[1], p[2] + offB * side[2]};
    auto b = MovedConduit(m, s, p, e, uniform(150, 300), uniform(150, 300), uniform(-kPi, kPi));
    TqmFacePairRec rec{};
    ::Setup(rec, *a, *b);
    for (int g = 0; g < 8; ++g) {
      const double theta = uniform(-kPi, kPi);
      SetGenerator(rec, theta, 1.0);
      TqmFacePairLineRec line{};
      IntersectionQuadratic(rec, line);
      const Roots roots = RootsOf(line);
      if (!roots.Ok) continue;
      for (const double t : {roots.Minus, roots.Plus}) {
        const TqmXYZArray x = SurfaceAt(*a, rec.CrossA + t, theta);
        const double position = PositionOnOther(rec, line, t);
        const TqmXYZArray onB =
            Xyz(b->Piece(0)->SurfacePoint(position, OtherOwnAngle(rec, OtherPairAngle(line, t))));
        ASSERT_NEAR(DistanceXYZ(x, onB), 0.0, 1e-7) << "case " << c << " theta " << theta;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 500);
}

// Two equal cylinders meeting at an angle: each generator's two roots lie
// one on each bisecting plane; the mitre point is the minus root on the
// inner side of the bend and the plus root on the outer side.
TEST(FacePair, EqualCylindersMeetOnTheBisectingPlanes) {
  std::mt19937 random(7104);
  for (const double bend : {0.3, 0.9, kPi / 2, 2.0}) {
    const RigidMotion m = RigidMotion::Random(random);
    const double tau = std::uniform_real_distribution<double>(-kPi, kPi)(random);
    const TqmXYZArray joint{300, 0, 0};
    const TqmXYZArray dir{std::cos(bend), std::sin(bend) * std::cos(tau), std::sin(bend) * std::sin(tau)};
    const TqmXYZArray far{300 + 400 * dir[0], 400 * dir[1], 400 * dir[2]};
    auto a = MovedConduit(m, {0, 0, 0}, joint, joint, 90, 90, 1.1);
    auto b = MovedConduit(m, joint, far, far, 90, 90, -0.6);
    TqmFacePairRec rec{};
    ::Setup(rec, *a, *b);
    const TqmXYZArray j = m.Point(joint);
    const TqmXYZArray ua = Unit(VectorFromToXYZ(m.Point({0, 0, 0}), j));
    const TqmXYZArray ub = Unit(VectorFromToXYZ(j, m.Point(far)));
    const TqmXYZArray mitre = Unit({ua[0] + ub[0], ua[1] + ub[1], ua[2] + ub[2]});
    const TqmXYZArray square = Unit({ub[0] - ua[0], ub[1] - ua[1], ub[2] - ua[2]});
    for (int g = 0; g < 24; ++g) {
      const double theta = -kPi + (g + 0.5) * 2 * kPi / 24;
      SetGenerator(rec, theta, 1.0);
      TqmFacePairLineRec line{};
      IntersectionQuadratic(rec, line);
      const Roots roots = RootsOf(line);
      ASSERT_TRUE(roots.Ok);
      const TqmXYZArray radial = Unit(VectorFromToXYZ(SurfaceAt(*a, 300, theta + kPi), SurfaceAt(*a, 300, theta)));
      const double inward = Dot(radial, ub);
      if (std::abs(inward) < 1e-6) continue;
      const bool inner = inward > 0;
      const double mitreRoot = inner ? roots.Minus : roots.Plus;
      const double otherRoot = inner ? roots.Plus : roots.Minus;
      const TqmXYZArray xm = SurfaceAt(*a, rec.CrossA + mitreRoot, theta);
      const TqmXYZArray xo = SurfaceAt(*a, rec.CrossA + otherRoot, theta);
      EXPECT_NEAR(Dot(VectorFromToXYZ(j, xm), mitre), 0.0, 1e-9) << bend << " " << theta;
      EXPECT_NEAR(Dot(VectorFromToXYZ(j, xo), square), 0.0, 1e-9) << bend << " " << theta;
    }
  }
}

TEST(FacePair, ApexSidesTellTheFarNappe) {
  // A's radius reaches 0 at x = 100 (a double cone through its apex); B
  // widens from an apex 100 before its start.
  auto a = MovedConduit(RigidMotion::Identity(), {0, 0, 0}, {150, 0, 0}, {150, 0, 0}, 100, -50);
  auto b = MovedConduit(RigidMotion::Identity(), {75, -200, 0}, {75, -100, 0}, {75, -100, 0}, 40, 80);
  TqmFacePairRec rec{};
  ::Setup(rec, *a, *b);
  EXPECT_NEAR(rec.ApexA, 25.0, 1e-12);
  EXPECT_NEAR(rec.ApexB, -150.0, 1e-12);
  SetGenerator(rec, 0.0, 1.0);
  struct Case {
    double X;
    double PosB;
    int SideA;
    int SideB;
  };
  for (const Case& k : std::vector<Case>{{50, 0, 1, 1}, {99, 10, 1, 1}, {101, -99, -1, 1}, {140, -120, -1, -1}}) {
    rec.PointPosB = k.PosB;
    int sideA = 0;
    int sideB = 0;
    ApexSides(rec, sideA, sideB, k.X);
    EXPECT_EQ(sideA, k.SideA) << k.X;
    EXPECT_EQ(sideB, k.SideB) << k.PosB;
  }
  // Cylinders have no far nappe.
  auto c = MovedConduit(RigidMotion::Identity(), {0, 0, 0}, {150, 0, 0}, {150, 0, 0}, 100, 100);
  ::Setup(rec, *c, *c);
  SetGenerator(rec, 0.0, 1.0);
  int sideA = 0;
  int sideB = 0;
  ApexSides(rec, sideA, sideB, 1e6);
  EXPECT_EQ(sideA, 1);
  EXPECT_EQ(sideB, 1);
}

TEST(FacePair, TangentDiametersTieToThePlusRoot) {
  // Crossing cylinders, top generator: the two roots touch at B's pair
  // angles +pi/2 (radius +r) and -pi/2 (radius -r).
  auto a = MovedConduit(RigidMotion::Identity(), {0, 0, 0}, {400, 0, 0}, {400, 0, 0}, 60, 60);
  auto b = MovedConduit(RigidMotion::Identity(), {200, -300, 0}, {200, 300, 0}, {200, 300, 0}, 200, 200);
  TqmFacePairRec rec{};
  ::Setup(rec, *a, *b);
  struct Case {
    double Reference;
    double Diameter;
  };
  for (const Case& k : std::vector<Case>{{0.0, 60}, {kPi, 60}, {0.1, 60}, {-0.1, -60}, {-kPi / 2, -60}}) {
    double diameter = 0;
    double position = 0;
    TangentDiameter(rec, diameter, position, kPi / 2, k.Reference);
    EXPECT_NEAR(diameter, k.Diameter, 1e-9) << k.Reference;
    EXPECT_NEAR(position, rec.CrossB, 1e-9) << k.Reference;
  }
}

TEST(FacePair, TangentAnglesAreMeasuredFromTheOtherAxis) {
  // B's axis lies 20 above A's; A's top generator (z = 30) touches a B of
  // radius 10 from above, at B's pair angle +pi/2 (the plus root); the
  // opposite side belongs to the minus root.
  auto a = MovedConduit(RigidMotion::Identity(), {0, 0, 0}, {400, 0, 0}, {400, 0, 0}, 60, 60);
  auto b = MovedConduit(RigidMotion::Identity(), {200, 300, 20}, {200, -300, 20}, {200, -300, 20}, 200, 200);
  TqmFacePairRec rec{};
  ::Setup(rec, *a, *b);
  ASSERT_NEAR(rec.AxisSeparation, 20.0, 1e-12);
  for (const double reference : {kPi / 2, -kPi / 2}) {
    double diameter = 0;
    double position = 0;
    TangentDiameter(rec, diameter, position, kPi / 2, reference);
    EXPECT_NEAR(diameter, reference > 0 ? 20.0 : -20.0, 1e-9) << reference;
    EXPECT_NEAR(position, 300.0, 1e-9) << reference;
  }
}

// A cylinder B of the tangent diameter is as far from A's generator as its
// radius, and touches it at the foot of their common perpendicular; a cone
// B of that crossing diameter gives the generator a double root there.
TEST(FacePair, TangentDiametersTouchTheGenerator) {
  std::mt19937 random(7105);
  auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  for (int c = 0; c < 60; ++c) {
    const RigidMotion m = RigidMotion::Random(random);
    const bool cone = c % 2 == 1;
    auto a = MovedConduit(m, {0, 0, 0}, {400, 0, 0}, {400, 0, 0}, uniform(40, 100), uniform(40, 100),
                          uniform(-kPi, kPi));
    const double gamma = uniform(0.4, kPi - 0.4);
    const double tau = uniform(-kPi, kPi);
    const CrossingAxis axis = CrossingAxisOf(gamma, tau, uniform(-120, 120));
    const TqmXYZArray& s = axis.Start;
    const TqmXYZArray& p = axis.End;
    const double d0 = uniform(100, 200);
    const double d1 = cone ? uniform(100, 200) : d0;
    auto b = MovedConduit(m, s, p, p, d0, d1, uniform(-kPi, kPi));
    TqmFacePairRec rec{};
    ::Setup(rec, *a, *b);
    const double phi = uniform(-kPi, kPi);
    const double theta = OwnAngleA(rec, phi);
    double diameter = 0;
    double position = 0;
    TangentDiameter(rec, diameter, position, phi, uniform(-kPi, kPi));
    if (!cone) {
      TqmXYZArray onA{};
      TqmXYZArray onB{};
      ClosestPointsOfLinesXYZ(SurfaceAt(*a, 0, theta), SurfaceAt(*a, 400, theta), m.Point(s), m.Point(p), onA, onB);
      EXPECT_NEAR(std::abs(diameter), 2 * DistanceXYZ(onA, onB), 1e-8) << c;
      EXPECT_NEAR(position, SignedPositionOnLineXYZ(m.Point(s), m.Point(p), onB), 1e-8) << c;
      continue;
    }
    // The cone moved out by the change of radius at the crossing.
    const double grow = diameter - 2 * rec.RadiusB;
    auto touching = MovedConduit(m, s, p, p, d0 + grow, d1 + grow);
    TqmFacePairRec check{};
    ::Setup(check, *a, *touching);
    SetGenerator(check, theta, 1.0);
    TqmFacePairLineRec line{};
    IntersectionQuadratic(check, line);
    const double scale = line.B * line.B + std::abs(4 * line.A * line.C);
    EXPECT_NEAR((line.B * line.B - 4 * line.A * line.C) / scale, 0.0, 1e-9) << c;
    const double touch = -line.B / (2 * line.A);
    EXPECT_NEAR(PositionOnOther(check, line, touch), position, 1e-6) << c;
    // Asked again with the touching point's own angle on B as reference, the
    // same root wins: the angle is measured from B's axis, not from the
    // plane of A's axis.
    if (diameter > 0) {
      double again = 0;
      double at = 0;
      TangentDiameter(rec, again, at, phi, OtherPairAngle(line, touch));
      EXPECT_NEAR(again, diameter, 1e-9) << c;
    }
  }
}

// A square duct B: the generator of A touches the plane of B's face, on the
// meridian at the face angle, where the tangent diameter puts the face.
TEST(FacePair, FaceTangentDiametersPutTheFaceOnTheGenerator) {
  std::mt19937 random(7106);
  auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  for (int c = 0; c < 40; ++c) {
    const RigidMotion m = RigidMotion::Random(random);
    auto a = MovedConduit(m, {0, 0, 0}, {400, 0, 0}, {400, 0, 0}, 60, 60, uniform(-kPi, kPi));
    const double tau = uniform(-kPi, kPi);
    const double gamma = uniform(0.5, kPi - 0.5);
    const CrossingAxis axis = CrossingAxisOf(gamma, tau, 0.0);
    auto owner = MovedConduit(m, axis.Start, axis.End, axis.End, 200, c % 2 == 0 ? 200 : 160, uniform(-kPi, kPi));
    owner->SetSideCount(4);
    owner->SetSectionKind(c % 2 == 0 ? 3 : 4);
    const TklMDLSplitConduit& face = *owner->Piece(1 + c % 4);
    TqmFacePairRec rec{};
    ::Setup(rec, *a, face);
    ASSERT_EQ(rec.OtherHasFaces, 1);
    const double phi = uniform(-kPi, kPi);
    const double faceAngle = uniform(rec.FaceRange[0] + 0.1, rec.FaceRange[1] - 0.1);
    double diameter = 0;
    double position = 0;
    FaceTangentDiameter(rec, diameter, position, phi, faceAngle);
    // The face point at that position and own angle, on a face grown to the
    // diameter found.
    const double own = OtherOwnAngle(rec, faceAngle);
    const double radius = diameter / 2 - rec.OtherSlope * (position - rec.CrossB);
    const TqmXYZArray x = Xyz(face.GetAxis().PointAtFraction(position / face.AxisPointDistance(1), own,
                                                               face.RadialFactor(own) * radius));
    const double theta = OwnAngleA(rec, phi);
    const TqmXYZArray g0 = SurfaceAt(*a, 0, theta);
    const TqmXYZArray g1 = SurfaceAt(*a, 400, theta);
    EXPECT_NEAR(DistanceFromLine(g0, g1, x), 0.0, 1e-9) << c;
  }
}

}  // namespace
