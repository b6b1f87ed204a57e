/*
 * Gives each flat face or rounded corner of a conduit its own tube geometry and computes points on
 * it. A piece starts as a copy of its owner; Reshape then sets its angle range and axis and, for
 * rounded rectangles, its diameters from the owner's values. After that a surface point needs only
 * the piece: the axial fraction interpolates the radius, RadialFactor flattens it on plane faces,
 * and the axis record places it. Angles are the piece's own, so a face or corner must be reshaped
 * before points are asked of it.
 */
#include "engine/KestConduit.h"

#include "foundation/KelDistance.h"
#include "foundation/KelMath.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// The owner's axis with its angle reference turned by Turn: angle 0 of the
// result is the owner's angle Turn.
TqmAxisRec TurnedAxis(const TklMDLMultiConduit& owner, double turn) {
  TqmAxisRec axis = owner.GetAxis();
  axis.SetAngleOffset(owner.AngleOffset() - turn);
  return axis;
}

// Start and End at the two centres; AxisPoint keeps the owner's axis
// direction from the new Start.
TqmAxisRec AxisThrough(const TqmAxisRec& turned, const TklMDLMultiConduit& owner, const TqmPointRec& start,
                       const TqmPointRec& end) {
  TqmAxisRec axis = turned;
  // Axial distances are measured from Start to AxisPoint, so the axis must not tilt towards End
  // when the two centres are offset differently.
  const TqmPointRec axisPoint = start.Plus(owner.AxisVector(0));
  axis.SetPoints({TqmXYZArray{start.X, start.Y, start.Z}, TqmXYZArray{axisPoint.X, axisPoint.Y, axisPoint.Z},
                  TqmXYZArray{end.X, end.Y, end.Z}});
  return axis;
}

}  // namespace

// ---- TklMDLSplitConduit

TklMDLSplitConduit::TklMDLSplitConduit(const TklMDLMultiConduit& owner, int pieceIndex)
    : TklMDLMorphConduit(owner, false), owner_(&owner), pieceIndex_(pieceIndex) {}

void TklMDLSplitConduit::Reshape(int /*i*/) { Invalidate(); }

bool TklMDLSplitConduit::WrapAngle(double& angle) const {
  // Working around the middle lets a range straddle 0: with -pi/4 to pi/4, an angle of 2 pi - 0.1
  // becomes -0.1 and is accepted.
  const double a = NormalizeAngleNear((StartAngle() + EndAngle()) / 2, angle);
  if (FloatLess(a, StartAngle()) || FloatGreater(a, EndAngle())) return false;
  angle = a;
  return true;
}

double TklMDLSplitConduit::AxialFraction(double d) const {
  const double length = AxisPointDistance(1);
  return length > 0.0 ? d / length : 0.0;
}

double TklMDLSplitConduit::RadiusAt(double d) const {
  // Distances are not clamped, so one beyond the axis extrapolates the taper; a zero axis gives
  // the start radius.
  return (Diameter(0) + (Diameter(1) - Diameter(0)) * AxialFraction(d)) / 2;
}

TqmPointRec TklMDLSplitConduit::SurfacePoint(double d, double angle) const {
  return SurfacePoint(d, angle, std::sin(angle), std::cos(angle));
}

TqmPointRec TklMDLSplitConduit::SurfacePoint(double d, double angle, double sinAngle, double cosAngle) const {
  return SurfacePoint(MakeSurfaceFrame(), d, angle, sinAngle, cosAngle);
}

TklMDLSplitConduit::SurfaceFrame TklMDLSplitConduit::MakeSurfaceFrame() const {
  // Only the axis is captured here. Diameters are still read for each point, but a frame made
  // before an axis change is stale.
  return SurfaceFrame{AxisPointDistance(1), GetAxis().Placement()};
}

TqmPointRec TklMDLSplitConduit::SurfacePoint(const SurfaceFrame& frame, double d, double angle, double sinAngle,
                                             double cosAngle) const {
  // SurfaceRadius(d, angle), with the axis length measured once: t is
  // AxialFraction(d).
  const double t = frame.AxisLength > 0.0 ? d / frame.AxisLength : 0.0;
  const double radius = RadialFactor(angle) * ((Diameter(0) + (Diameter(1) - Diameter(0)) * t) / 2);
  return GetAxis().PointAtFractionTurned(frame.Placement, t, sinAngle, cosAngle, radius);
}

// ---- TklMDLPlaneConduit

TklMDLPlaneConduit::TklMDLPlaneConduit(const TklMDLMultiConduit& owner, int pieceIndex, int sides)
    : TklMDLSplitConduit(owner, pieceIndex), sides_(sides) {}

double TklMDLPlaneConduit::RadialFactor(double angle) const {
  // The diameter is measured across the polygon's corners: for 4 sides the factor is 1 at the
  // edges (pi/4) and about 0.707 at the face centre (0).
  return std::cos(kPi / sides_) / std::cos(angle);
}

double TklMDLPlaneConduit::HalfFaceAngle() const { return sides_ != 0 ? kPi / sides_ : 0.0; }

// ---- TklMDLRegularPlaneConduit

void TklMDLRegularPlaneConduit::Reshape(int i) {
  const int n = Sides();
  StoreAngles(-kPi / n, kPi / n);
  // Face 1 is centred on the owner's angle 0; with 6 sides, face 2 is centred on pi/3.
  SetAxis(TurnedAxis(*Owner(), 2 * (i - 1) * kPi / n));
}

// ---- Rounded-rectangle pieces. Piece k works in the owner's frame turned by
// (k - 1) div 2 quarter turns.

void TklMDLAdapterConeConduit::Reshape(int i) {
  const TklMDLMultiConduit& owner = *Owner();
  // The integer division comes first, so pieces 3 and 4 both turn by pi/2.
  const TqmAxisRec turned = TurnedAxis(owner, (i - 1) / 2 * kPi / 2);
  const int b = i / 2;
  StoreSectionKind(static_cast<std::uint8_t>(TklSectionKind::Cone));
  StoreAngles(0.0, kPi / 2);
  std::array<TqmPointRec, 2> centres{};
  for (int e = 0; e < 2; ++e) {
    const TqmEndRec& record = owner.GetEndPair().End[static_cast<std::size_t>(e)];
    const double r = record.CornerRatio;
    const double d = owner.Diameter(e);
    // Piece 2 reads the same two stations as flat piece 1, so its arc begins where that side ends.
    const double h = (record.Station(b) - record.Station(b - 1)) / 2;
    centres[static_cast<std::size_t>(e)] = turned.PointAtFraction(e, h, (1 - r) * d / 2);
    StoreDiameter(e, r * d);
  }
  SetAxis(AxisThrough(turned, owner, centres[0], centres[1]));
  Invalidate();
}

void TklMDLAdapterPlaneConduit::Reshape(int i) {
  const TklMDLMultiConduit& owner = *Owner();
  const TqmAxisRec turned = TurnedAxis(owner, (i - 1) / 2 * kPi / 2);
  const int b = i / 2;
  StoreSectionKind(static_cast<std::uint8_t>(TklSectionKind::RegularCone));
  StoreSides(4);
  StoreAngles(-kPi / 4, kPi / 4);
  std::array<TqmPointRec, 2> centres{};
  for (int e = 0; e < 2; ++e) {
    const TqmEndRec& record = owner.GetEndPair().End[static_cast<std::size_t>(e)];
    const double r = record.CornerRatio;
    const double d = owner.Diameter(e);
    const double h = (record.Station(b + 1) - record.Station(b)) / 2;
    const double faceDistance = (r + (1 - r) * std::cos(h)) * d / 2;
    const double sideLength = (1 - r) * d * std::sin(h);
    // One face of a square tube lies on the side and spans its straight part.
    StoreDiameter(e, sideLength / std::sin(kPi / 4));
    centres[static_cast<std::size_t>(e)] = turned.PointAtFraction(e, 0.0, faceDistance - sideLength / 2);
  }
  SetAxis(AxisThrough(turned, owner, centres[0], centres[1]));
  Invalidate();
}
