/*
 * Implements a dimension that shows the angle swept by an arc, in radians. Each factory lets
 * TklArcEntity work out the arc from a different set of inputs and hands the result to one
 * constructor, after which the dimension owns that arc. End points, arrows and the measured value
 * are derived from the arc on request and not stored, so they follow its current shape. Draw asks
 * ArrowGeometry for a layout that depends on the stream's size factor, then draws the arc, any
 * extension lines and the two arrow heads. Editing grips get their action from a maker function
 * shared by all dimensions of this type, which has to be set beforehand.
 */
#include "drawing/KelArcDimensionEntity.h"

#include "drawing/KelCADStream.h"
#include "foundation/KelMath.h"
#include "foundation/KelUnitModule.h"

#include <cmath>

namespace {

using Owned = TklOwnedEntity<TklArcDimensionEntity>;

// The point at arc length S from the start, measured in the sweep's own
// direction, so the arrows of an arc swept clockwise also lie on the arc.
TqmPointRec PointAtArcLength(const TqmArcRec& arc, double s) {
  // Arc length divided by radius is the angle in radians: length 5 on radius 10 gives 0.5. A zero
  // radius would divide by zero, so it yields the start point instead.
  return arc.PointAlongSweep(SameFloat(arc.Radius, 0.0) ? 0.0 : s / arc.Radius);
}

// The tip becomes the line's start point. The length of 1 carries no meaning, since Draw reads
// only the start point and the unit direction.
TqmLineRec ArrowLine(const TqmPointRec& tip, const TqmVectorRec& direction) {
  return TqmLineRec().MakeFromDirection(tip, direction, 1.0);
}

}  // namespace

// Supplies a default arc rather than none, because the other methods use arc_ without a null
// check.
TklArcDimensionEntity::TklArcDimensionEntity()
    : TklArcDimensionEntity(std::string(), 0.0, 0, TklOwnedEntity<TklArcEntity>(new TklArcEntity)) {}

// Takes over the arc, which must not be null. The value is handed to the base class in any case,
// but Value() returns it only when fixedValue is non-zero.
TklArcDimensionEntity::TklArcDimensionEntity(const std::string& name, double value, std::uint8_t fixedValue,
                                             TklOwnedEntity<TklArcEntity> arc)
    : TklLinearDimensionEntity(name, TklUnits::AngleMeasurement(), TklUnits::RadianUnit(), value),
      arc_(std::move(arc)) {
  SetFixedValue(fixedValue);
}

Owned TklArcDimensionEntity::Create() { return Owned(new TklArcDimensionEntity); }

Owned TklArcDimensionEntity::CreateFromRecord(const std::string& name, double value, std::uint8_t fixedValue,
                                              const TqmArcRec& arc) {
  return Owned(new TklArcDimensionEntity(name, value, fixedValue, TklArcEntity::CreateFromRecord(arc)));
}

Owned TklArcDimensionEntity::CreateFromCentreStartEnd(const std::string& name, double value, std::uint8_t fixedValue,
                                                      const TqmPointRec& centre, const TqmPointRec& start,
                                                      const TqmPointRec& end) {
  return Owned(new TklArcDimensionEntity(name, value, fixedValue,
                                         TklArcEntity::CreateFromCentreStartEnd(centre, start, end)));
}

Owned TklArcDimensionEntity::CreateFromCentreRadiusEnds(const std::string& name, double value, std::uint8_t fixedValue,
                                                        const TqmPointRec& centre, const TqmVectorRec& normal,
                                                        const TqmPointRec& start, const TqmPointRec& end,
                                                        double radius) {
  return Owned(new TklArcDimensionEntity(
      name, value, fixedValue, TklArcEntity::CreateFromPointsAndNormal(centre, normal, start, end, radius)));
}

Owned TklArcDimensionEntity::CreateFromDirection(const std::string& name, double value, std::uint8_t fixedValue,
                                                 const TqmPointRec& centre, const TqmVectorRec& normal,
                                                 const TqmVectorRec& startDirection, double startAngle,
                                                 double endAngle, double radius) {
  return Owned(new TklArcDimensionEntity(
      name, value, fixedValue,
      TklArcEntity::CreateFromDirection(centre, normal, startDirection, startAngle, endAngle, radius)));
}

Owned TklArcDimensionEntity::CreateFromPlacement(const std::string& name, double value, std::uint8_t fixedValue,
                                                 const TqmMatrixRec& placement, double startAngle, double endAngle,
                                                 double radius) {
  return Owned(new TklArcDimensionEntity(name, value, fixedValue,
                                         TklArcEntity::CreateFromPlacement(placement, startAngle, endAngle, radius)));
}

Owned TklArcDimensionEntity::CreateFromStartPoint(const std::string& name, double value, std::uint8_t fixedValue,
                                                  const TqmPointRec& centre, const TqmVectorRec& normal,
                                                  const TqmPointRec& start, double startAngle, double endAngle,
                                                  double radius) {
  return Owned(new TklArcDimensionEntity(
      name, value, fixedValue,
      TklArcEntity::CreateFromStartPoint(centre, normal, start, startAngle, endAngle, radius)));
}

Owned TklArcDimensionEntity::CreateFromRolledAxis(const std::string& name, double value, std::uint8_t fixedValue,
                                                  const TqmPointRec& centre, const TqmVectorRec& normal, double roll,
                                                  double startAngle, double endAngle, double radius) {
  return Owned(new TklArcDimensionEntity(
      name, value, fixedValue,
      TklArcEntity::CreateFromRolledAxis(centre, normal, roll, startAngle, endAngle, radius)));
}

// No start angle is taken: the start point fixes where the arc begins, and endAngle is passed on
// as the sweep from there.
Owned TklArcDimensionEntity::CreateFromCentreRadiusAngle(const std::string& name, double value,
                                                         std::uint8_t fixedValue, const TqmPointRec& centre,
                                                         const TqmVectorRec& normal, const TqmPointRec& start,
                                                         double endAngle, double radius) {
  return Owned(new TklArcDimensionEntity(
      name, value, fixedValue,
      TklArcEntity::CreateFromStartPointAndSweep(centre, normal, start, endAngle, radius)));
}

TqmPointRec TklArcDimensionEntity::StartPoint() const { return arc_->Arc().PointAlongSweep(0.0); }

// PointAlongSweep counts in the sweep's own direction, so it needs the absolute sweep: an arc
// swept by -1.2 ends at 1.2 along it.
TqmPointRec TklArcDimensionEntity::EndPoint() const { return arc_->Arc().PointAlongSweep(arc_->AbsSweep()); }

// Chooses between two layouts by comparing the arc length, scaled by ShortFactor, with the arrow
// size. A sweep of 0.5 on radius 10 has length 5. If that is long enough, the arrows lie along the
// arc itself; if not, they follow the tangents at its ends and extension lines are added.
TklArcDimensionEntity::ArrowGeometryRec TklArcDimensionEntity::ArrowGeometry(double size) const {
  const TqmArcRec arc = arc_->Arc();
  const double sweep = arc.AbsSweep();
  const double length = sweep * arc.Radius;
  const TqmPointRec start = arc.PointAlongSweep(0.0);
  const TqmPointRec end = arc.PointAlongSweep(sweep);
  ArrowGeometryRec geometry;
  geometry.IsShort = ShortFactor * length < size;
  if (!geometry.IsShort) {
    // Each direction is the chord from the arc's end to the point one arrow size further in, so
    // the head follows the curve better than a tangent would. With length 5 and size 1, the end
    // arrow is aimed at the point at length 4. The extension lines stay unset, so read them only
    // when IsShort is true.
    geometry.StartArrow = ArrowLine(start, start.VectorTo(PointAtArcLength(arc, size)));
    geometry.EndArrow = ArrowLine(end, end.VectorTo(PointAtArcLength(arc, length - size)));
    return geometry;
  }
  // One arrow size plus ExtensionFactor times that size, so the line reaches beyond the arrow
  // head. Each extension starts at an end of the arc and runs opposite to that end's arrow
  // direction.
  const double extension = (1 + ExtensionFactor) * size;
  const TqmVectorRec startTangent = arc.TangentAlongSweep(1, 0.0);
  geometry.StartExtension = TqmLineRec().MakeFromPoints(start, start.Plus(startTangent.Negated().WithLength(extension)));
  geometry.StartArrow = ArrowLine(start, startTangent);
  const TqmVectorRec endTangent = arc.TangentAlongSweep(0, sweep);
  geometry.EndExtension = TqmLineRec().MakeFromPoints(end, end.Plus(endTangent.Negated().WithLength(extension)));
  geometry.EndArrow = ArrowLine(end, endTangent);
  return geometry;
}

// A measured value is read from the arc at each call and uses Sweep(), not the AbsSweep() that the
// drawing code works with.
double TklArcDimensionEntity::Value() const {
  return FixedValue() ? TklLinearDimensionEntity::Value() : arc_->Sweep();
}

void TklArcDimensionEntity::Draw(TklCADStream& stream) {
  // A zero sweep or zero radius leaves no arc to measure. Leaving here also prevents the extension
  // lines and arrow heads of the short layout from being drawn around a single point.
  if (SameFloat(arc_->AbsSweep() * arc_->Radius(), 0.0)) return;
  // The size comes from the stream, so the same arc may be laid out as short in one stream and
  // long in another.
  const ArrowGeometryRec geometry = ArrowGeometry(stream.SizeFactor());
  arc_->Draw(stream);
  if (geometry.IsShort) {
    stream.DrawLine(geometry.StartExtension.StartPoint(), geometry.StartExtension.EndPoint());
    stream.DrawLine(geometry.EndExtension.StartPoint(), geometry.EndExtension.EndPoint());
  }
  DrawArrowHead(stream, geometry.StartArrow.StartPoint(), geometry.StartArrow.UnitDirection(), geometry.IsShort);
  DrawArrowHead(stream, geometry.EndArrow.StartPoint(), geometry.EndArrow.UnitDirection(), geometry.IsShort);
}

void TklArcDimensionEntity::AddEditGrips(TklEntities& group) { AddEndGrips(group, StartPoint(), EndPoint()); }

namespace {

// Returns a reference to the one stored maker, so the setter can assign through it. Being a local
// static, it is initialised on first use and can be set even while other files' globals are being
// constructed. It is null until then.
TklArcGripActionMaker& ArcGripActionMaker() {
  static TklArcGripActionMaker maker = nullptr;
  return maker;
}

}  // namespace

// Applies to all arc dimensions at once; a later call replaces the earlier maker, and null
// switches grip actions off.
void TklArcDimensionEntity::SetGripActionMaker(TklArcGripActionMaker maker) { ArcGripActionMaker() = maker; }

// The maker receives the whole dimension; which grip was picked is ignored. Callers must be ready
// for a null result when no maker is set.
std::unique_ptr<TklEventObject> TklArcDimensionEntity::CreateGripAction(TklEntity*) {
  TklArcGripActionMaker maker = ArcGripActionMaker();
  return maker ? maker(*this) : nullptr;
}

void TklArcDimensionEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklArcDimensionEntity>(source);
  TklLinearDimensionEntity::Assign(source);
  // The arc is cloned so that the two dimensions never share one, and release() passes the clone's
  // ownership to arc_. The clone exists before reset frees the old arc, so the arc is not lost
  // even if source is this same object.
  arc_.reset(static_cast<TklArcEntity*>(other.arc_->Clone().release()));
}
