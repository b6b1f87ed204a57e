#include "engine/KestFacePair.h"

#include "engine/KestConduit.h"
#include "foundation/KelAxisTwist.h"
#include "foundation/KelDistance.h"
#include "foundation/KelMath.h"
#include "foundation/KelRecentResults.h"
#include "foundation/KelRecentTrig.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
// The value of G^2 + H^2 - T^2 that FindRealAngle steps toward.
constexpr double kRealAngleTarget = 1e-6;
constexpr int kRealAngleSteps = 5;
constexpr double kConvergence = 1e-9;

// Side 1 works on mirrored angles.
double SideSense(int side) { return side == 1 ? -1.0 : 1.0; }

struct SideTerms {
  double G = 0, H = 0, T = 0;
};

SideTerms TermsAt(const std::array<double, 7>& c, double x, double r, double q) {
  const double cx = std::cos(x);
  return {(c[1] * cx + c[2] * std::sin(x)) * r + c[0], c[4] * cx * r + c[3], (c[6] * cx * r + c[5]) * q};
}

double Reach(const SideTerms& s) { return s.G * s.G + s.H * s.H - s.T * s.T; }

// The line's drift-corrected offsets from B's axis at t.
double AcrossAt(const TqmFacePairLineRec& line, double t) { return line.V1Drift * t + line.V0Drift; }
double OutAt(const TqmFacePairLineRec& line, double t) { return line.W1Drift * t + line.W0Drift; }

}  // namespace

void SetupFace(TqmFacePairRec& rec, const TklMDLMorphConduit& a, TqmXYZTriple& aPoints) {
  const TqmXYZTriple points = a.GetAxisPoints();
  FitEulerTransformToXAxis(points, aPoints, rec.Frame);
  rec.Length = DistanceXYZ(points[0], points[1]);
  rec.Slope = rec.Length > 0 ? (a.Diameter(0) - a.Diameter(1)) / 2 / rec.Length : 0.0;
  rec.HalfAngle = std::atan(rec.Slope);
  const TqmXYZArray& end = aPoints[2];
  rec.EndOffset = std::hypot(end[1], end[2]);
  // The angle of the point (z, -y): the surface's own angle convention.
  rec.EndOffsetAngle = PolarAngle(-end[1], end[2]);
  rec.AngleOffset = a.AngleOffset();
  rec.HalfFaceAngle = a.HalfFaceAngle();
}

void PlaceOther(TqmFacePairRec& rec, const TklMDLMorphConduit& b, TqmXYZTriple& bPoints) {
  // Translate, turn about Z and Y as A's frame does, then about X until B's
  // axis runs parallel to the XY plane (onto +Z when it is parallel to A's).
  TqmXYZTriple moved{};
  FitEulerTransformXAngle(b.GetAxisPoints(), moved, rec.Frame);
  bPoints = moved;
  rec.OtherTurn = rec.Frame.AngleX;
}

void SetupPair(TqmFacePairRec& rec, const TklMDLMorphConduit& a, const TklMDLMorphConduit& b, TqmXYZTriple& bPoints) {
  PlaceOther(rec, b, bPoints);
  const TqmXYZArray& s = bPoints[0];
  const TqmXYZArray& p = bPoints[1];
  const TqmXYZArray& e = bPoints[2];
  const double lengthA = rec.Length;
  rec.OtherHalfFaceAngle = b.HalfFaceAngle();
  rec.OtherLength = DistanceXYZ(s, p);
  const double lengthB = rec.OtherLength;
  rec.OtherSlope = lengthB > 0 ? (b.Diameter(0) - b.Diameter(1)) / 2 / lengthB : 0.0;
  rec.OtherHalfAngle = std::atan(rec.OtherSlope);

  // The angle of the point (S.y - P.y, S.x - P.x), a quarter turn on: U runs
  // along B as (cos, -sin) and V across it as (sin, cos).
  rec.CrossAngle = PolarAngle(s[0] - p[0], s[1] - p[1]) + kPi / 2;
  rec.CrossSin = std::sin(rec.CrossAngle);
  rec.CrossCos = std::cos(rec.CrossAngle);

  double xc = 0.0;
  if (SameFloat(s[1], p[1])) {
    double offset = 0.0;
    OverlapMidpoint(lengthA, s[0], p[0], xc, offset);
  } else {
    xc = s[0] - (s[0] - p[0]) * s[1] / (s[1] - p[1]);
  }
  rec.CrossA = xc;
  rec.RadiusA = lengthA > 0 ? (a.Diameter(0) - (a.Diameter(0) - a.Diameter(1)) * xc / lengthA) / 2 : a.Diameter(0) / 2;

  const double q1 = std::hypot(p[0] - xc, p[1]);
  const double q0 = std::hypot(s[0] - xc, s[1]);
  const double l = std::hypot(s[0] - p[0], s[1] - p[1]);
  double f = 0.0;
  if (l > 0) f = q1 > l && q1 > q0 ? -q0 / l : q0 / l;
  rec.CrossB = f * lengthB;
  rec.RadiusB = (b.Diameter(0) - (b.Diameter(0) - b.Diameter(1)) * f) / 2;

  rec.OffsetSlopeBIn = std::tan(PolarAngle(e[1] - s[1], e[0] - s[0]) - PolarAngle(p[1] - s[1], p[0] - s[0]));
  rec.OffsetSlopeBOut = lengthB > 0 ? (e[2] - p[2]) / lengthB : 0.0;
  const double drift = lengthA > 0 ? rec.EndOffset / lengthA : 0.0;
  rec.OffsetSlopeAY = -std::sin(rec.EndOffsetAngle + rec.OtherTurn) * drift;
  rec.OffsetSlopeAZ = std::cos(rec.EndOffsetAngle + rec.OtherTurn) * drift;
  rec.AxisSeparation = s[2];
  rec.OffsetAY = xc * rec.OffsetSlopeAY;
  rec.OffsetAZ = xc * rec.OffsetSlopeAZ;
  rec.OffsetBIn = rec.CrossB * rec.OffsetSlopeBIn;
  rec.OffsetBOut = rec.CrossB * rec.OffsetSlopeBOut;

  // A cone's apex, as a signed distance from its mid-length.
  auto apex = [](const TklMDLMorphConduit& c, double length, double cross) {
    const double d0 = c.Diameter(0);
    const double d1 = c.Diameter(1);
    return d0 != d1 ? (d0 + d1) * length / (d0 - d1) / 2 : cross;
  };
  rec.ApexA = apex(a, lengthA, xc);
  rec.ApexB = apex(b, lengthB, rec.CrossB);

  rec.OtherHasFaces = b.SectionKind() > 2 ? 1 : 0;
  rec.OtherAngleOffset = b.AngleOffset();
  // The frame is the one the twist fits from A's and B's axis points:
  // SetupFace fitted it to A, PlaceOther turned it to B.
  rec.OtherTwist = AxisRecTwistInFrame(rec.Frame, b.GetAxis());
  rec.OtherFaceAngle = NormalizeAngleNear(0.0, rec.OtherAngleOffset + kPi / 2 + rec.OtherTwist);
  const double psi = rec.OtherFaceAngle;
  if (rec.OtherHasFaces != 0) {
    const double q = std::cos(rec.OtherHalfFaceAngle);
    rec.FaceSlope = q * rec.OtherSlope;
    rec.FaceDistance = q * rec.RadiusB;
    rec.FaceRange = {psi - rec.OtherHalfFaceAngle, psi + rec.OtherHalfFaceAngle};
  } else {
    rec.FaceRange = {psi - kPi / 2, psi};
  }
  rec.Degenerate = 0;
}

namespace {

// The numbers of a tube that Setup reads: its axis, its end diameters, how
// its faces lie.
constexpr std::size_t kSetupTubeNumbers = 14;
using SetupKey = std::array<double, 2 * kSetupTubeNumbers>;

void PutSetupTube(SetupKey& key, std::size_t at, const TklMDLMorphConduit& c) {
  const TqmAxisRec& axis = c.GetAxis();
  for (const TqmXYZArray* p : {&axis.Start, &axis.AxisPoint, &axis.End})
    for (const double v : *p) key[at++] = v;
  key[at++] = axis.AngleOffset;
  key[at++] = c.Diameter(0);
  key[at++] = c.Diameter(1);
  key[at++] = c.HalfFaceAngle();
  key[at++] = c.SectionKind();
}

void SetupAfresh(TqmFacePairRec& rec, const TklMDLMorphConduit& a, const TklMDLMorphConduit& b) {
  TqmXYZTriple aPoints{};
  TqmXYZTriple bPoints{};
  SetupFace(rec, a, aPoints);
  SetupPair(rec, a, b, bPoints);
  rec.EdgeSolveAllowed = 0;
  rec.BothEdgesFound = 0;
  rec.EdgesComputed = 0;
  rec.EdgeClass = 0;
}

// What SetupAfresh writes, from a record it made; the rest of REC stays.
void CopySetup(TqmFacePairRec& rec, const TqmFacePairRec& made) {
  rec.Slope = made.Slope;
  rec.HalfAngle = made.HalfAngle;
  rec.Length = made.Length;
  rec.AngleOffset = made.AngleOffset;
  rec.HalfFaceAngle = made.HalfFaceAngle;
  rec.EndOffset = made.EndOffset;
  rec.EndOffsetAngle = made.EndOffsetAngle;
  rec.Frame = made.Frame;
  rec.OtherTurn = made.OtherTurn;
  rec.OtherHasFaces = made.OtherHasFaces;
  rec.Degenerate = made.Degenerate;
  rec.EdgeSolveAllowed = made.EdgeSolveAllowed;
  rec.BothEdgesFound = made.BothEdgesFound;
  rec.EdgesComputed = made.EdgesComputed;
  rec.EdgeClass = made.EdgeClass;
  rec.OtherHalfAngle = made.OtherHalfAngle;
  rec.OtherSlope = made.OtherSlope;
  rec.OtherLength = made.OtherLength;
  rec.OtherHalfFaceAngle = made.OtherHalfFaceAngle;
  rec.CrossAngle = made.CrossAngle;
  rec.CrossSin = made.CrossSin;
  rec.CrossCos = made.CrossCos;
  rec.AxisSeparation = made.AxisSeparation;
  rec.CrossA = made.CrossA;
  rec.CrossB = made.CrossB;
  rec.RadiusA = made.RadiusA;
  rec.RadiusB = made.RadiusB;
  rec.OffsetSlopeAY = made.OffsetSlopeAY;
  rec.OffsetSlopeAZ = made.OffsetSlopeAZ;
  rec.OffsetAY = made.OffsetAY;
  rec.OffsetAZ = made.OffsetAZ;
  rec.OffsetSlopeBIn = made.OffsetSlopeBIn;
  rec.OffsetSlopeBOut = made.OffsetSlopeBOut;
  rec.OffsetBIn = made.OffsetBIn;
  rec.OffsetBOut = made.OffsetBOut;
  rec.OtherAngleOffset = made.OtherAngleOffset;
  rec.OtherTwist = made.OtherTwist;
  rec.OtherFaceAngle = made.OtherFaceAngle;
  rec.ApexA = made.ApexA;
  rec.ApexB = made.ApexB;
  rec.FaceRange = made.FaceRange;
  if (made.OtherHasFaces != 0) {
    rec.FaceSlope = made.FaceSlope;
    rec.FaceDistance = made.FaceDistance;
  }
}

}  // namespace

void Setup(TqmFacePairRec& rec, const TklMDLMorphConduit& a, const TklMDLMorphConduit& b) {
  // A weld sets up the same pair of tubes several times over: for the
  // critical points of each end and for the relation's hits, and again in
  // the neighbour's book.
  thread_local TklRecentResults<2 * kSetupTubeNumbers, TqmFacePairRec> recent;
  SetupKey key{};
  PutSetupTube(key, 0, a);
  PutSetupTube(key, kSetupTubeNumbers, b);
  CopySetup(rec, recent.Get(key, [&a, &b] {
    TqmFacePairRec made{};
    SetupAfresh(made, a, b);
    return made;
  }));
}

double PairAngle(const TqmFacePairRec& rec, double theta) {
  return theta + rec.OtherTurn + kPi / 2 - rec.AngleOffset;
}

void SetGenerator(TqmFacePairRec& rec, double theta, double scale) {
  rec.GeneratorAngle = PairAngle(rec, theta);
  thread_local TklRecentSinCos recent;
  recent.Get(rec.GeneratorAngle, rec.GeneratorSin, rec.GeneratorCos);
  rec.GeneratorRadius = rec.RadiusA * scale;
  rec.GeneratorZ = rec.GeneratorRadius * rec.GeneratorSin;
  rec.GeneratorY = rec.GeneratorRadius * rec.GeneratorCos;
  // The half angle is only ever set here, with the slope: for the same slope
  // to the bit (every generator of a round tube) it is already there.
  const double slope = scale * rec.Slope;
  if (std::bit_cast<std::uint64_t>(slope) == std::bit_cast<std::uint64_t>(rec.GeneratorSlope)) return;
  rec.GeneratorSlope = slope;
  rec.GeneratorHalfAngle = std::atan(slope);
}

void GeneratorLine(const TqmFacePairRec& rec, TqmFacePairLineRec& line) {
  const double sinG = rec.CrossSin;
  const double cosG = rec.CrossCos;
  const double acrossSlope = rec.OffsetSlopeAY - rec.GeneratorSlope * rec.GeneratorCos;
  const double across = rec.GeneratorY + rec.OffsetAY;
  line.U1 = cosG - sinG * acrossSlope;
  line.U0 = -across * sinG;
  line.V1 = sinG + cosG * acrossSlope;
  line.V0 = across * cosG;
  line.W1 = rec.OffsetSlopeAZ - rec.GeneratorSlope * rec.GeneratorSin;
  line.W0 = rec.GeneratorZ + rec.OffsetAZ;
}

void IntersectionQuadratic(const TqmFacePairRec& rec, TqmFacePairLineRec& line) {
  GeneratorLine(rec, line);
  const double k = rec.OtherSlope;
  line.M1 = -k * line.U1;
  line.M0 = rec.RadiusB - k * line.U0;
  line.V1Drift = line.V1 - rec.OffsetSlopeBIn * line.U1;
  line.V0Drift = line.V0 - rec.OffsetSlopeBIn * line.U0 - rec.OffsetBIn;
  line.W1Drift = line.W1 - rec.OffsetSlopeBOut * line.U1;
  line.W0Drift = line.W0 - rec.AxisSeparation - rec.OffsetSlopeBOut * line.U0 - rec.OffsetBOut;
  line.A = line.W1Drift * line.W1Drift + line.V1Drift * line.V1Drift - line.M1 * line.M1;
  line.B = 2 * (line.W1Drift * line.W0Drift + line.V1Drift * line.V0Drift - line.M1 * line.M0);
  line.C = line.W0Drift * line.W0Drift + line.V0Drift * line.V0Drift - line.M0 * line.M0;
}

double PositionOnOther(const TqmFacePairRec& rec, const TqmFacePairLineRec& line, double t) {
  return line.U1 * t + line.U0 + rec.CrossB;
}

double OtherPairAngle(const TqmFacePairLineRec& line, double t) {
  // The angle of the point (-V', W').
  return PolarAngle(OutAt(line, t), -AcrossAt(line, t));
}

double OtherOwnAngle(const TqmFacePairRec& rec, double pairAngle) {
  return NormalizeAngleNear(0.0, rec.OtherFaceAngle - pairAngle);
}

void ApexSides(const TqmFacePairRec& rec, int& sideA, int& sideB, double x) {
  sideA = 1;
  sideB = 1;
  if (rec.GeneratorSlope != 0) sideA = FloatSign(rec.ApexA - (x - rec.Length / 2)) * FloatSign(rec.ApexA);
  if (rec.OtherSlope != 0) {
    sideB = FloatSign(rec.ApexB - (rec.PointPosB - rec.OtherLength / 2)) * FloatSign(rec.ApexB);
  }
}

bool EndContact(const TqmFacePairRec& rec, double& diameter, double& position) {
  if (!SameFloat(rec.AxisSeparation, 0.0)) {
    diameter = 0;
    position = 0;
    return false;
  }
  diameter = std::cos(rec.GeneratorHalfAngle) * 2 * rec.RadiusA / std::cos(rec.OtherHalfAngle);
  position = rec.CrossB;
  return true;
}

void TangentDiameter(TqmFacePairRec& rec, double& diameter, double& position, double phi, double reference) {
  SetGenerator(rec, phi - PairAngle(rec, 0.0), 1.0);
  TqmFacePairLineRec line{};
  IntersectionQuadratic(rec, line);
  const double k = rec.OtherSlope;
  const double a2 = line.V1Drift * line.V1Drift + line.W1Drift * line.W1Drift;
  const double s = line.V1Drift * line.V0Drift + line.W1Drift * line.W0Drift;
  const double kU0 = k * line.U0;
  // The discriminant of the intersection quadratic as a quadratic in B's
  // crossing radius.
  const double b2 = -2 * (kU0 * a2 + s * line.M1);
  const double c2 = kU0 * kU0 * a2 + 2 * kU0 * line.M1 * s + s * s -
                    (line.V0Drift * line.V0Drift + line.W0Drift * line.W0Drift) * line.A;
  std::array<double, 2> radius{};
  std::array<double, 2> along{};
  std::array<double, 2> distance{};
  for (std::size_t i = 0; i < 2; ++i) {
    // A root without a real solution still takes part in the comparison.
    (void)QuadraticRoot(i == 0 ? -1 : 1, a2, b2, c2, radius[i]);
    const double m0 = radius[i] - kU0;
    const double b = 2 * (s - line.M1 * m0);
    const double t = line.A != 0 ? -b / (2 * line.A) : 0.0;
    along[i] = line.U1 * t + line.U0;
    // The touching point's offset from B's axis is V', W' at t: the drift
    // and the separation are already taken out of them.
    const double sense = FloatSign(2 * radius[i]);
    const double angle = PolarAngle(OutAt(line, t) * sense, -AcrossAt(line, t) * sense);
    distance[i] = std::abs(reference - NormalizeAngleNear(reference, angle));
  }
  // On a tie the second root wins.
  const std::size_t pick = distance[0] < distance[1] && !SameFloat(distance[0], distance[1]) ? 0 : 1;
  diameter = 2 * radius[pick];
  position = along[pick] + rec.CrossB;
}

void FaceTangentDiameter(TqmFacePairRec& rec, double& diameter, double& position, double phi, double faceAngle) {
  SetGenerator(rec, phi - PairAngle(rec, 0.0), 1.0);
  TqmFacePairLineRec line{};
  IntersectionQuadratic(rec, line);
  const double psi = rec.OtherFaceAngle;
  const double q = std::cos(rec.OtherHalfFaceAngle);
  // On B's meridian at the face angle.
  const double tanA = std::tan(faceAngle);
  const double denominator = line.W1Drift + tanA * line.V1Drift;
  const double t = denominator != 0 ? -(line.W0Drift + tanA * line.V0Drift) / denominator : 0.0;
  const double u = line.U1 * t + line.U0;
  // On the plane of B's face, Q times B's radius from its axis.
  const double reach = std::sin(psi) * OutAt(line, t) - std::cos(psi) * AcrossAt(line, t);
  const double r = q != 0 ? reach / q + rec.OtherSlope * u : 0.0;
  diameter = 2 * r;
  position = u + rec.CrossB;
}

void SideCoefficients(const TqmFacePairRec& rec, TqmSideCoefficientsRec& sides) {
  const double p = rec.CrossSin;
  const double r = rec.CrossCos;
  const double q = rec.OffsetSlopeAY;
  const double s = rec.OffsetSlopeBIn;
  const double e = rec.Slope;
  const double k = rec.OtherSlope;
  const double g = rec.OffsetSlopeAZ;
  const double h = rec.OffsetSlopeBOut;
  const double along = r - p * q;
  const double across = p * s + r;
  sides.Side[0] = {g - along * h, -h * p * e, -e, along * s - p - r * q, across * e, along * k, p * k * e};
  sides.Side[1] = {across * g - h, g * p * k, -k, -across * q - p + s * r, along * k, across * e, p * e * k};
  const double base = p - r * s;
  sides.BaseAngle = base != 0 ? -std::atan(h / base) : 0.0;
  sides.Plain = q == 0 && g == 0 && h == 0 && s == 0;
}

double FindRealAngle(const TqmSideCoefficientsRec& sides, int side, double start, double r, double q) {
  const double sense = SideSense(side);
  const std::array<double, 7>& c = sides.Side[side == 1 ? 1 : 0];
  double x = start * sense;
  for (int i = 0; i < kRealAngleSteps; ++i) {
    const SideTerms terms = TermsAt(c, x, r, q);
    const double reach = Reach(terms);
    if (reach > 0 && !SameFloat(reach / 1000, 0.0)) return x * sense;
    const double sx = std::sin(x);
    const double cx = std::cos(x);
    const double dG = (-c[1] * sx + c[2] * cx) * r;
    const double dH = -c[4] * sx * r;
    const double dT = -c[6] * sx * r * q;
    const double j = 2 * (terms.G * dG + terms.H * dH - terms.T * dT);
    const double want = kRealAngleTarget - reach;
    if (j != 0 && std::abs(3 * j) >= std::abs(want)) x += want / j;
    else x += FloatSign(want) * FloatSign(j) * 2 * kPi / 3;
  }
  return start;
}

bool SolveSideAngle(const TqmSideCoefficientsRec& sides, int index, int side, double angle, double r, double q,
                    double& result) {
  const double sense = SideSense(side);
  // End 0 is the critical point on the side of B's direction crossed with
  // A's (+Z of the pair frame, where its iteration starts), end 1 the one
  // opposite. Side 0's H is -sin(gamma) plus slope terms and the frame keeps
  // sin(gamma) positive, so its second root lies on +Z: end 0 takes side 0's
  // second root and side 1's first (side 1 is mirrored), end 1 the others.
  const int root = side == 1 ? (index == 1 ? 1 : 0) : (index == 1 ? 0 : 1);
  const SideTerms terms = TermsAt(sides.Side[side == 1 ? 1 : 0], sense * angle, r, q);
  result = 0;
  if (SameFloat(Reach(terms) / 1000, 0.0)) return false;
  double first = 0.0;
  double second = 0.0;
  if (!SolveSinCosEquation(terms.G, terms.H, terms.T, 0.0, first, second)) return false;
  result = sense * (root == 0 ? first : second);
  return true;
}

int SideSign(const TqmSideCoefficientsRec& sides, int side, double r, double q, double x, double y) {
  const double sense = SideSense(side);
  const std::array<double, 7>& c = sides.Side[side == 1 ? 1 : 0];
  const double bx = sense * x;
  const double by = sense * y;
  const SideTerms terms = TermsAt(c, bx, r, q);
  const double cx = std::cos(bx);
  const double slope =
      -r * (c[1] * cx + c[2] * std::sin(bx)) * std::sin(by) - r * c[4] * cx * std::cos(by) - q * r * c[6] * cx;
  return static_cast<int>(sense) * FloatSign(slope) * FloatSign(terms.H * std::sin(by) - terms.G * std::cos(by));
}

bool CriticalIterate(int end, const TqmFacePairRec& rec, const TqmSideCoefficientsRec& sides, double& criticalB,
                     double& criticalA, int roundLimit) {
  const double cosA = std::cos(rec.HalfFaceAngle);
  const double cosB = std::cos(rec.OtherHalfFaceAngle);
  const double base = sides.BaseAngle;
  criticalB = 0;
  criticalA = base + (end == 1 ? -kPi / 2 : kPi / 2);
  for (int round = 0; round < roundLimit; ++round) {
    criticalA = NormalizeAngleFrom(1, base, criticalA, 1);
    if (round == 0) criticalA = FindRealAngle(sides, 0, criticalA, cosA, cosB);
    double yB = 0.0;
    const bool foundB = SolveSideAngle(sides, end, 0, criticalA, cosA, cosB, yB);
    if (round == 0) yB = FindRealAngle(sides, 1, yB, cosB, cosA);
    double yA = 0.0;
    const bool foundA = SolveSideAngle(sides, end, 1, yB, cosB, cosA, yA);
    if (!foundA || !foundB) break;
    // A cylinder's side-0 condition does not depend on A's angle: one round
    // is exact.
    if (rec.Slope == 0) {
      criticalA = NormalizeAngleFrom(1, base, yA, 1);
      criticalB = yB;
      return true;
    }
    const double changeA = yA - NormalizeAngleNear(yA, criticalA);
    const double changeB = yB - NormalizeAngleNear(yB, criticalB);
    criticalA = yA;
    criticalB = yB;
    if (std::abs(changeA) < kConvergence && std::abs(changeB) < kConvergence) {
      criticalA = NormalizeAngleFrom(1, base, criticalA, 1);
      return true;
    }
  }
  // No solution, or the rounds ran out: not found.
  criticalA = 0;
  criticalB = 0;
  return false;
}

void CriticalAngles(TqmFacePairRec& rec, TqmSideCoefficientsRec& sides, int index, int other, int roundLimit) {
  rec.CriticalA = {0, 0};
  rec.CriticalB = {0, 0};
  SideCoefficients(rec, sides);
  const std::size_t i = index == 1 ? 1 : 0;
  const std::size_t o = other == 1 ? 1 : 0;
  auto iterate = [&](std::size_t end) {
    return CriticalIterate(static_cast<int>(end), rec, sides, rec.CriticalB[end], rec.CriticalA[end], roundLimit);
  };
  bool found = iterate(i);
  if (o != i) found = iterate(o) && found;
  rec.CriticalFound = found ? 1 : 0;
}
