/*
 * Draws, copies and moves a single-point node mark, and lets a group create such marks.
 */
#include "drawing/KelNodeEntity.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelPointEntity.h"

// NodeSize is virtual, so a small node draws through this method too, with size 2 instead of 3.
void TklNodeEntity::Draw(TklCADStream& stream) { stream.DrawMarker(point_, static_cast<double>(NodeSize())); }

void TklNodeEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklNodeEntity>(source);
  TklEntity::Assign(source);
  point_ = other.point_;
}

void TklNodeEntity::AddGrips(TklEntities& group) { TklPointEntity::AddGripAt(group, point_); }

void TklNodeEntity::Transform(const TqmMatrixRec& matrix) { point_ = matrix.TransformPoint(point_); }

void TklNodeEntity::Scale(const TqmPointRec& centre, double factor) { point_ = point_.ScaledAbout(centre, factor); }

// The group receives the node before the caller gets the pointer.
TklNodeEntity* TklMultiNodeEntity::AddNode(const TqmPointRec& point) {
  auto* node = new TklNodeEntity(point);
  Add(node);
  return node;
}
