/*
 * Turns a fillet polygon into drawable entities. The geometry is asked of polygon_ at each call,
 * loaded into the one scratch line or arc, and drawn or turned into points from there. Drawing and
 * outline building both walk the edges in index order, taking the fillet arc first and then the
 * tangent edge of the same index.
 */
#include "model/KelFilletPolygonEntity.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelPolygon.h"

TklFilletPolygonEntity::TklFilletPolygonEntity() : TklFilletPolygonEntity(std::make_unique<TklFilletPolygon>()) {}

TklFilletPolygonEntity::TklFilletPolygonEntity(std::unique_ptr<TklFilletPolygon> polygon)
    : polygon_(std::move(polygon)), line_(new TklLineEntity), arc_(new TklArcEntity) {}

TklOwnedEntity<TklFilletPolygonEntity> TklFilletPolygonEntity::CreateFromPolygon(const TklFilletPolygon& polygon) {
  TklOwnedEntity<TklFilletPolygonEntity> entity(new TklFilletPolygonEntity);
  entity->polygon_->Assign(polygon);
  return entity;
}

TklLineEntity& TklFilletPolygonEntity::EdgeLineEntity(int index) {
  line_->SetLine(polygon_->EdgeLine(index));
  return *line_;
}

TklLineEntity& TklFilletPolygonEntity::TangentEdgeLineEntity(int index) {
  line_->SetLine(polygon_->TangentEdgeLine(index));
  return *line_;
}

TklArcEntity& TklFilletPolygonEntity::FilletArcEntity(int index) {
  arc_->SetArc(polygon_->FilletArc(index));
  return *arc_;
}

TklEntity& TklFilletPolygonEntity::SegmentEntity(int segment) {
  if (IsLineSegment(segment)) {
    line_->SetLine(polygon_->SegmentLine(segment));
    return *line_;
  }
  arc_->SetArc(polygon_->SegmentArc(segment));
  return *arc_;
}

void TklFilletPolygonEntity::Draw(TklCADStream& stream) {
  if (EdgeCount() < 1) return;
  // Only the first arc uses Draw and so begins the path; each later piece continues from the pen's
  // position. With three edges the order is arc 0, edge 0, arc 1, edge 1, arc 2, edge 2, and
  // changing it would break the path.
  FilletArcEntity(0).Draw(stream);
  TangentEdgeLineEntity(0).ContinueTo(stream);
  for (int i = 1; i < EdgeCount(); ++i) {
    FilletArcEntity(i).ContinueDraw(stream);
    TangentEdgeLineEntity(i).ContinueTo(stream);
  }
}

void TklFilletPolygonEntity::AddOutlineTo(TklPolygon& polygon) {
  for (int i = 0; i < EdgeCount(); ++i) {
    FilletArcEntity(i).AddPointsTo(polygon);
    // The straight part adds just its end point, since it starts where the points of the fillet
    // arc stop.
    polygon.AddPoint(TangentEdgeLineEntity(i).EndPoint());
  }
}

void TklFilletPolygonEntity::DrawAsPolygon(TklCADStream& stream) {
  auto outline = std::make_unique<TklPolygon>();
  AddOutlineTo(*outline);
  stream.DrawPolygon(outline.get(), true);
}

void TklFilletPolygonEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklFilletPolygonEntity>(source);
  TklEntity::Assign(source);
  line_->Assign(*other.line_);
  arc_->Assign(*other.arc_);
  polygon_->Assign(*other.polygon_);
}

void TklFilletPolygonEntity::Dump(TklStream& stream) {
  TklEntity::Dump(stream);
  polygon_->WriteReport(stream);
}
