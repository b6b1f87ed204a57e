/*
 * Turns text anchors and pen moves into points of one box. The static helpers draw an entity into
 * a stream of their own and read a single value from its box.
 */
#include "drawing/KelExtentsCADStream.h"

#include "drawing/KelEntity.h"

namespace {

TqmPointRec Zero() { return TqmPointRec().Make(0, 0, 0); }

}  // namespace

std::unique_ptr<TklExtentsCADStream> TklExtentsCADStream::CreateOfEntity(TklEntity* entity) {
  auto stream = std::make_unique<TklExtentsCADStream>();
  stream->AddEntity(entity, true);
  return stream;
}

void TklExtentsCADStream::DrawText(const std::string&, const TqmPointRec& anchor, int, int, double, TklAlignment,
                                   TklAlignment) {
  AddPoint(anchor);
}

void TklExtentsCADStream::MoveTo(const TqmPointRec& point) { AddPoint(point); }

void TklExtentsCADStream::LineTo(const TqmPointRec& point) { AddPoint(point); }

TqmPointRec TklExtentsCADStream::CentreOf(TklEntity* entity) {
  auto stream = CreateOfEntity(entity);
  // The entity is drawn afresh on each such call, so a caller that needs several values draws once
  // by keeping the stream from CreateOfEntity.
  return stream->IsValid() ? stream->GetCentre() : Zero();
}

TqmPointRec TklExtentsCADStream::MinOf(TklEntity* entity) {
  auto stream = CreateOfEntity(entity);
  return stream->IsValid() ? stream->GetMin() : Zero();
}

TqmPointRec TklExtentsCADStream::MaxOf(TklEntity* entity) {
  auto stream = CreateOfEntity(entity);
  return stream->IsValid() ? stream->GetMax() : Zero();
}
