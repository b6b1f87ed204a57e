/*
 * Wraps a vertex list as a drawing entity: editing, transforming and scaling are passed on to the
 * owned polygon, and drawing hands that polygon to the stream. The closed variant inherits all of
 * this and differs only in the stream call it draws with. One line entity is kept as a scratch
 * object for handing out segments.
 */
#include "drawing/KelPolylineEntity.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelPointEntity.h"
#include "drawing/KelPolygon.h"

TklPolylineEntity::TklPolylineEntity()
    : points_(std::make_unique<TklPolygon>()), segment_(std::make_unique<TklLineEntity>()) {}

TklPolylineEntity::TklPolylineEntity(const TklPolygon& source) : TklPolylineEntity() {
  for (int i = 0; i < source.Count(); ++i) points_->AddPoint(source.PointPtr(i));
}

// Defined here because the header only forward-declares the two owned types, and unique_ptr needs
// them complete to delete them.
TklPolylineEntity::~TklPolylineEntity() = default;

void TklPolylineEntity::Clear() { points_->Clear(); }

int TklPolylineEntity::PointCount() const { return points_->Count(); }

TqmPointRec TklPolylineEntity::GetPoint(int index) const { return points_->PointPtr(index); }

int TklPolylineEntity::SegmentCount() const { return PointCount() < 2 ? 0 : PointCount() - 1; }

TklLineEntity* TklPolylineEntity::Segment(int index) {
  // Both indexes wrap: with 3 points, index 2 gives the line from point 2 to point 0. A caller
  // that needs two segments at once must copy the first.
  segment_->SetLine(TqmLineRec().MakeFromPoints(GetPoint(index), GetPoint(index + 1)));
  return segment_.get();
}

void TklPolylineEntity::AddPoint(const TqmPointRec& point) { points_->AddPoint(point); }

void TklPolylineEntity::Draw(TklCADStream& stream) { stream.DrawPolyline(points_.get(), true); }

void TklPolylineEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklPolylineEntity>(source);
  TklEntity::Assign(source);
  segment_->Assign(*other.segment_);
  for (int i = 0; i < other.PointCount(); ++i) AddPoint(other.GetPoint(i));
}

void TklPolylineEntity::AddGrips(TklEntities& group) {
  for (int i = 0; i < PointCount(); ++i) TklPointEntity::AddGripAt(group, GetPoint(i));
}

void TklPolylineEntity::Transform(const TqmMatrixRec& matrix) { points_->Transform(matrix); }

void TklPolylineEntity::Scale(const TqmPointRec& centre, double factor) { points_->ScaleAbout(centre, factor); }

void TklPolygonEntity::Draw(TklCADStream& stream) { stream.DrawPolygon(&PointList(), true); }
