#include "drawing/KelEntity.h"
#include "drawing/KelObjectFilter.h"
#include "drawing/KelSelectEntityPacket.h"

// Hits found while the entity draws are attributed to it; as the drawing
// returns outward, every enclosing entity up to the outermost pick unit
// joins the hit list, so the outermost pick unit becomes the best hit.
template <class DrawCall>
void TklSelectEntityPacketCADStream::Bracket(TklEntity* entity, DrawCall&& draw) {
  if (!entity) return;
  TklObjectFilter* filter = packet_->Filter();
  if (filter && !filter->Accepts(entity)) return;
  const bool unit = packet_->IsPickUnit(entity);
  if (unit) packet_->EnterPickUnit();
  TklEntity* before = packet_->BestHit();
  TklEntity* previous = current_;
  current_ = entity;
  try {
    draw();
  } catch (...) {
    current_ = previous;
    if (unit) packet_->LeavePickUnit();
    throw;
  }
  current_ = previous;
  if (unit) packet_->LeavePickUnit();
  if (packet_->BestHit() == before) return;
  if (unit || packet_->InsidePickUnit()) packet_->RecordHit(entity);
}

void TklSelectEntityPacketCADStream::DrawEntity(TklEntity* entity, const TklDrawMethod& draw) {
  Bracket(entity, [&] {
    if (draw) draw(*this);
  });
}

void TklSelectEntityPacketCADStream::DrawEntityFiltered(TklEntity* entity, TklObjectFilter* filter,
                                                        const TklFilteredDrawMethod& draw) {
  Bracket(entity, [&] {
    if (draw) draw(*this, filter);
  });
}

void TklSelectEntityPacketCADStream::DrawPoint(const TqmPointRec&) {}

// Like segments, a marker drawn outside any entity has nothing to be
// attributed to: offering it would only wipe the hit found so far.
void TklSelectEntityPacketCADStream::DrawMarker(const TqmPointRec& point, double) {
  if (!current_) return;
  double distance = 0;
  packet_->MeasurePoint(point, distance);
  packet_->OfferHit(current_, distance);
}

void TklSelectEntityPacketCADStream::MoveTo(const TqmPointRec& point) { pen_ = point; }

void TklSelectEntityPacketCADStream::LineTo(const TqmPointRec& point) {
  TestSegment(TqmLineRec().MakeFromPoints(pen_, point));
  pen_ = point;
}

TklView* TklSelectEntityPacketCADStream::PacketView() const { return packet_->View(); }

double TklSelectEntityPacketCADStream::PacketSizeFactor() const { return packet_->SizeFactor(); }

void TklSelectEntityPacketCADStream::TestSegment(const TqmLineRec& line) {
  if (!current_) return;
  double distance = 0;
  bool beyondMiddle = false;
  packet_->MeasureLine(line, distance, beyondMiddle);
  packet_->OfferHit(current_, distance);
}
