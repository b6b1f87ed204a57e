#pragma once
// Where two face pieces meet, solved analytically in the frame of the pair.
//
// The pair frame: A's Start is the origin, A's axis runs along +X, and the
// frame is turned about X until B's axis runs parallel to the XY plane, at
// z = d (the axis separation). A's generator at pair angle phi lies at
// (y, z) = r (cos phi, sin phi); a point of B whose offset from B's axis is
// (V, W), V across B's axis in the plane and W out of it, has the pair angle
// of the point (-V, W), so B's own angle x lies at pair angle psi - x.
//
// A generator of A meets B where a quadratic in t, the position along A
// measured from A's crossing position, vanishes. The critical angles are the
// generator angles at which A's generator direction lies in B's tangent
// plane while B's generator direction lies in A's: a coupled fixed point,
// iterated with a bound on its rounds.

#include "foundation/KelEulerTransform.h"

#include <array>
#include <cstdint>

class TklMDLMorphConduit;

struct TqmFacePairRec {
  // Face A.
  double Slope = 0;
  double HalfAngle = 0;
  double Length = 0;
  double AngleOffset = 0;
  double HalfFaceAngle = 0;
  double EndOffset = 0;
  double EndOffsetAngle = 0;
  TqmEulerTransformRec Frame{};
  double OtherTurn = 0;

  // Flags.
  std::uint8_t OtherHasFaces = 0;
  std::uint8_t CriticalFound = 0;
  std::uint8_t OneRoot = 0;
  std::uint8_t Degenerate = 0;
  std::uint8_t EdgeSolveAllowed = 0;
  std::uint8_t BothEdgesFound = 0;
  std::uint8_t EdgesComputed = 0;
  std::uint8_t EdgeClass = 0;
  std::array<double, 2> EdgePosition{};
  std::int32_t SavedPiece = 0;

  // Face B and the crossing.
  double OtherHalfAngle = 0;
  double OtherSlope = 0;
  double OtherLength = 0;
  double OtherHalfFaceAngle = 0;
  double CrossAngle = 0;
  double CrossSin = 0;
  double CrossCos = 1;
  double AxisSeparation = 0;
  double CrossA = 0;
  double CrossB = 0;
  double RadiusA = 0;
  double GeneratorRadius = 0;
  double RadiusB = 0;
  double OffsetSlopeAY = 0;
  double OffsetSlopeAZ = 0;
  double OffsetAY = 0;
  double OffsetAZ = 0;
  double OffsetSlopeBIn = 0;
  double OffsetSlopeBOut = 0;
  double OffsetBIn = 0;
  double OffsetBOut = 0;
  double OtherAngleOffset = 0;
  double OtherTwist = 0;
  double OtherFaceAngle = 0;
  double ApexA = 0;
  double ApexB = 0;

  // The current generator.
  double GeneratorAngle = 0;
  double GeneratorCos = 1;
  double GeneratorSin = 0;
  double GeneratorZ = 0;
  double GeneratorY = 0;
  double PointPosA = 0;
  double GeneratorSlope = 0;
  double GeneratorHalfAngle = 0;

  // Flat B.
  double FaceSlope = 0;
  double FaceDistance = 0;

  // Point results of the pair solver.
  double PointAngleB = 0;
  double PointPosB = 0;
  double PointRawAngleB = 0;
  std::int32_t ApexSideA = 1;
  std::int32_t ApexSideB = 1;
  std::int32_t RangeSideA = 0;
  std::int32_t RangeSideB = 0;

  // Critical results, one per end of the relation.
  std::array<double, 2> CriticalA{};
  std::array<double, 2> CriticalB{};

  // Start and end of B's face in the pair frame.
  std::array<double, 2> FaceRange{};
  std::uint8_t OnStart = 0;
  std::uint8_t OnEnd = 0;
};

// One generator line against B: U along B's axis from B's crossing
// position, V across it in the plane, W out of the plane, each linear in t;
// B's radius along the line; the drift-corrected V' and W'; and the
// quadratic a t^2 + b t + c whose roots are where the line meets B.
struct TqmFacePairLineRec {
  double U1 = 0, U0 = 0;
  double V1 = 0, V0 = 0;
  double W1 = 0, W0 = 0;
  double M1 = 0, M0 = 0;
  double V1Drift = 0, V0Drift = 0;
  double W1Drift = 0, W0Drift = 0;
  double A = 0, B = 0, C = 0;
};

// The coefficients (c0 .. c6) of the tangency condition of one side:
// side 0 for B's angle given A's, side 1 for A's angle given B's (both
// mirrored).
struct TqmSideCoefficientsRec {
  std::array<std::array<double, 7>, 2> Side{};
  double BaseAngle = 0;
  // Neither face is offset nor drifts: q, g, h and s are all 0.
  bool Plain = false;
};

// The most rounds of the critical fixed-point iteration before it answers
// "not found".
inline constexpr int kCriticalIterateRounds = 200;

// The face-A fields; APoints are A's axis points moved into A's frame.
void SetupFace(TqmFacePairRec& rec, const TklMDLMorphConduit& a, TqmXYZTriple& aPoints);
// B's axis points moved into the pair frame; fixes OtherTurn.
void PlaceOther(TqmFacePairRec& rec, const TklMDLMorphConduit& b, TqmXYZTriple& bPoints);
// After SetupFace of the same A: the pair frame goes on from A's.
void SetupPair(TqmFacePairRec& rec, const TklMDLMorphConduit& a, const TklMDLMorphConduit& b, TqmXYZTriple& bPoints);
// SetupFace and SetupPair, with the edge flags cleared.
void Setup(TqmFacePairRec& rec, const TklMDLMorphConduit& a, const TklMDLMorphConduit& b);

// The pair-frame angle of A's generator at A's own angle theta.
double PairAngle(const TqmFacePairRec& rec, double theta);
void SetGenerator(TqmFacePairRec& rec, double theta, double scale);
void GeneratorLine(const TqmFacePairRec& rec, TqmFacePairLineRec& line);
void IntersectionQuadratic(const TqmFacePairRec& rec, TqmFacePairLineRec& line);

// The position along B's axis (from B's Start) of the line's point at t.
double PositionOnOther(const TqmFacePairRec& rec, const TqmFacePairLineRec& line, double t);
// B's pair-frame angle of the line's point at t.
double OtherPairAngle(const TqmFacePairLineRec& line, double t);
// B's own angle, normalised near 0, of a pair-frame angle on B.
double OtherOwnAngle(const TqmFacePairRec& rec, double pairAngle);

// +1, or -1 when the point (at X along A, and at PointPosB along B) lies
// beyond the apex of a cone.
void ApexSides(const TqmFacePairRec& rec, int& sideA, int& sideB, double x);
// Where A's generator meets B's end when the axes meet; false otherwise.
[[nodiscard]] bool EndContact(const TqmFacePairRec& rec, double& diameter, double& position);
// The diameter of round B at its crossing section for which A's generator
// at pair angle Phi just touches B, the root nearer Reference winning.
void TangentDiameter(TqmFacePairRec& rec, double& diameter, double& position, double phi, double reference);
// The same for flat B, touching B's face at its pair-frame angle FaceAngle.
void FaceTangentDiameter(TqmFacePairRec& rec, double& diameter, double& position, double phi, double faceAngle);

void SideCoefficients(const TqmFacePairRec& rec, TqmSideCoefficientsRec& sides);
// Moves Start until the side's condition has two real solutions; Start when
// five steps do not get there.
double FindRealAngle(const TqmSideCoefficientsRec& sides, int side, double start, double r, double q);
// The other surface's angle at which the side's condition holds for Angle,
// the root that belongs to critical point Index (end 0 on +Z of the pair
// frame, end 1 on -Z); false when there is none or it is a double root.
[[nodiscard]] bool SolveSideAngle(const TqmSideCoefficientsRec& sides, int index, int side, double angle, double r,
                                  double q, double& result);
// On which side of a critical point the angles lie.
int SideSign(const TqmSideCoefficientsRec& sides, int side, double r, double q, double x, double y);
// The critical point of End: end 0 on the side of B's direction crossed
// with A's (+Z of the pair frame), end 1 opposite. False (both angles 0)
// when a side has no solution or the rounds run out.
[[nodiscard]] bool CriticalIterate(int end, const TqmFacePairRec& rec, const TqmSideCoefficientsRec& sides,
                                   double& criticalB, double& criticalA, int roundLimit = kCriticalIterateRounds);
// Both critical points of the pair; CriticalFound tells whether both were
// found.
void CriticalAngles(TqmFacePairRec& rec, TqmSideCoefficientsRec& sides, int index, int other,
                    int roundLimit = kCriticalIterateRounds);
