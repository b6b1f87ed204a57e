/*
 * Describes a circle by a placement, which sets its centre and plane, and a radius kept apart from
 * it; both factories reduce their input to this pair. PointAtAngle maps local points through the
 * placement, and Draw joins such points with lines.
 */
#include "drawing/KelCircleEntity.h"

#include "drawing/KelCADStream.h"
#include "foundation/KelGeometry.h"
#include "foundation/KelMath.h"

#include <cmath>
#include <numbers>

TklOwnedEntity<TklCircleEntity> TklCircleEntity::CreateCentredThrough(const TqmPointRec& a, const TqmPointRec& b,
                                                                      const TqmPointRec& c) {
  const TqmMatrixRec placement =
      TqmMatrixRec().MakeFrameXZ(a, TklGeometry::NormalOfPointPairs(a, b, a, c), a.VectorTo(b));
  // The third point only helps to fix the plane; the circle need not pass through it.
  return TklOwnedEntity<TklCircleEntity>(new TklCircleEntity(placement, a.DistanceTo(b)));
}

TklOwnedEntity<TklCircleEntity> TklCircleEntity::CreateCentreNormal(const TqmPointRec& centre,
                                                                    const TqmVectorRec& normal, double radius) {
  return TklOwnedEntity<TklCircleEntity>(new TklCircleEntity(TqmMatrixRec().MakeFrameAlong(centre, normal), radius));
}

TqmPointRec TklCircleEntity::PointAtAngle(double angle) const {
  return placement_.TransformPoint(TqmPointRec().Make(0, radius_ * std::cos(angle), radius_ * std::sin(angle)));
}

void TklCircleEntity::Draw(TklCADStream& stream) {
  TqmPointRec previous = PointAtAngle(0);
  for (int k = 1; k <= Segments; ++k) {
    // Steps are 15 degrees: k = 6 gives local (0, 0, r) up to rounding, and k = 24 comes back to
    // the start, which closes the circle.
    const TqmPointRec next = PointAtAngle(k * 2 * std::numbers::pi / Segments);
    stream.DrawLine(previous, next);
    previous = next;
  }
}

void TklCircleEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklCircleEntity>(source);
  TklEntity::Assign(source);
  placement_ = other.placement_;
  radius_ = other.radius_;
}
