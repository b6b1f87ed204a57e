/*
 * Keeps an entity that is a single point and replaces that point on every assignment, transform or
 * scaling. Its static helper also serves other entities, which call it once per vertex to show
 * their grips.
 */
#include "drawing/KelPointEntity.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelEntities.h"

void TklPointEntity::Draw(TklCADStream& stream) { stream.DrawMarker(point_, 1.0); }

void TklPointEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklPointEntity>(source);
  TklEntity::Assign(source);
  point_ = other.point_;
}

void TklPointEntity::AddGrips(TklEntities& group) { AddGripAt(group, point_); }

void TklPointEntity::Transform(const TqmMatrixRec& matrix) { point_ = matrix.TransformPoint(point_); }

void TklPointEntity::Scale(const TqmPointRec& centre, double factor) { point_ = point_.ScaledAbout(centre, factor); }

void TklPointEntity::AddGripAt(TklEntities& group, const TqmPointRec& point) {
  // The group receives the raw pointer and nothing is kept here.
  auto* grip = new TklPointEntity(point);
  grip->SetSelectable(true);
  group.Add(grip);
}
