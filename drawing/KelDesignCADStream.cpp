/*
 * Records drawing calls as entity objects instead of painting them. The constructor opens a root
 * group, and a draw call builds an entity that goes into the innermost open group, the last one in
 * groups_. Nested groups are pushed there, filled by a producer and popped into the group below,
 * so the list mirrors the nesting of the producers still running. Result pops the root and passes
 * it to the caller, which makes it the last step of a recording.
 */
#include "drawing/KelDesignCADStream.h"

#include "drawing/KelArcEntity.h"
#include "drawing/KelCircleEntity.h"
#include "drawing/KelEntities.h"
#include "drawing/KelFaceEntity.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelPolygon.h"
#include "drawing/KelPolylineEntity.h"
#include "drawing/KelTextEntity.h"
#include "drawing/KelWrapperEntity.h"

#include <memory>

namespace {

// Takes over a polygon handed to the stream unless the caller keeps it.
struct PolygonHandover {
  TklPolygon* Polygon;
  bool Keep;
  // Runs on every way out of the drawing method, so the polygon is released even if building the
  // entity throws.
  ~PolygonHandover() {
    if (!Keep) TklEventObject::FreeIfAssigned(Polygon);
  }
};

}  // namespace

TklDesignCADStream::TklDesignCADStream(TklObject* listener, const TklHandler& handler)
    : listener_(listener), handler_(handler) {
  OpenGroup();
}

// After a balanced recording Result has emptied the list and the loop does nothing; after a
// producer has thrown, the root is still listed and is freed here.
TklDesignCADStream::~TklDesignCADStream() {
  // Groups still open were never attached to an enclosing group.
  for (auto it = groups_.rbegin(); it != groups_.rend(); ++it) (*it)->FreeEntity();
}

TklEntities* TklDesignCADStream::Group(int index) const {
  if (index < 0 || index >= GroupCount()) throw EklListIndexError(index);
  return groups_[static_cast<std::size_t>(index)];
}

TklEntities* TklDesignCADStream::OpenGroup() {
  auto* group = new TklEntities;
  groups_.push_back(group);
  return group;
}

TklEntities* TklDesignCADStream::CloseGroup() {
  if (groups_.empty()) return nullptr;
  TklEntities* closed = groups_.back();
  // Popping first makes back() the enclosing group: with root and A open, A leaves the list and is
  // added to root, while closing root itself adds it nowhere.
  groups_.pop_back();
  if (!groups_.empty()) groups_.back()->Add(closed);
  return closed;
}

// Expects the root to be the only group left open; with a nested one still open it would hand out
// that group, which CloseGroup has just added to its parent.
TklOwnedEntity<TklEntities> TklDesignCADStream::Result() { return TklOwnedEntity<TklEntities>(CloseGroup()); }

void TklDesignCADStream::AddToCurrentGroup(TklEntity* entity) {
  if (TklEntities* group = CurrentGroup()) group->Add(entity);
}

void TklDesignCADStream::AddDimension(TklEntity* dimension) {
  if (dimensionGroup_) {
    dimensionGroup_->Add(dimension);
  } else {
    AddToCurrentGroup(dimension);
  }
}

TklOwnedEntity<TklEntities> TklDesignCADStream::RecordEntitiesFor(TklObject* listener, const TklHandler& handler,
                                                                  const TklEntityProducer& producer) {
  auto stream = std::make_unique<TklDesignCADStream>(listener, handler);
  if (producer) producer(*stream);
  return stream->Result();
}

TklOwnedEntity<TklEntities> TklDesignCADStream::RecordEntities(const TklEntityProducer& producer) {
  return RecordEntitiesFor(nullptr, {}, producer);
}

void TklDesignCADStream::MoveTo(const TqmPointRec& point) { pen_ = point; }

// The segment starts at the old pen, so the pen moves only afterwards: MoveTo (1,0,0), LineTo
// (2,0,0) and LineTo (2,3,0) record two lines, the second from (2,0,0) to (2,3,0).
void TklDesignCADStream::LineTo(const TqmPointRec& point) {
  Record(new TklLineEntity(pen_, point));
  pen_ = point;
}

void TklDesignCADStream::DrawText(const std::string& text, const TqmPointRec& anchor, int, int, double margin,
                                  TklAlignment horizontal, TklAlignment vertical) {
  Record(new TklTextPointEntity(text, anchor, margin, horizontal, vertical));
}

void TklDesignCADStream::DrawFrameText(const TqmLineRec& line, const std::string& text, double margin,
                                       TklAlignment horizontal, TklAlignment vertical) {
  Record(new TklTextAlignedEntity(text, line, margin, horizontal, vertical));
}

void TklDesignCADStream::DrawFace(const TqmPointListRec& points) { Record(new TklFaceEntity(points)); }

void TklDesignCADStream::DrawPolyline(TklPolygon* polygon, bool keep) {
  PolygonHandover handover{polygon, keep};
  if (polygon) Record(new TklPolylineEntity(*polygon));
}

void TklDesignCADStream::DrawPolygon(TklPolygon* polygon, bool keep) {
  PolygonHandover handover{polygon, keep};
  if (polygon) Record(new TklPolygonEntity(*polygon));
}

void TklDesignCADStream::DrawCircleThrough3Points(const TqmPointRec& p1, const TqmPointRec& p2, const TqmPointRec& p3) {
  Record(TklCircleEntity::CreateCentredThrough(p1, p2, p3).release());
}

void TklDesignCADStream::DrawCircle(const TqmPointRec& centre, const TqmVectorRec& normal, double radius) {
  Record(TklCircleEntity::CreateCentreNormal(centre, normal, radius).release());
}

void TklDesignCADStream::DrawArcThrough3Points(const TqmPointRec& centre, const TqmPointRec& start,
                                               const TqmPointRec& end) {
  Record(TklArcEntity::CreateFromCentreStartEnd(centre, start, end).release());
}

void TklDesignCADStream::DrawArc(const TqmPointRec& centre, const TqmVectorRec& normal, const TqmPointRec& start,
                                 const TqmPointRec& end, double radius) {
  Record(TklArcEntity::CreateFromPointsAndNormal(centre, normal, start, end, radius).release());
}

TklCADEntity* TklDesignCADStream::AddEntity(TklCADEntity* entity, bool) {
  if (!entity) return nullptr;
  auto* typed = dynamic_cast<TklEntity*>(entity);
  if (!typed) throw EklInvalidTypeError(entity->ClassName());
  return Record(typed);
}

void TklDesignCADStream::DrawWithColorPacket(TklDrawColorPacket* packet, const TklDrawMethod& producer) {
  auto* wrapper = new TklColorPacketWrapperEntity(new TklEntities, false, packet);
  // Pushed directly because OpenGroup can only make a plain TklEntities; from here the wrapper is
  // the current group and collects what the producer draws.
  groups_.push_back(wrapper);
  try {
    if (producer) producer(*this);
  } catch (...) {
    CloseGroup();
    throw;
  }
  CloseGroup();
}

// Calls the producer untested, so both callers check it first. The producer must close the groups
// it opens, or CloseGroup would take one of those instead of the group opened here. The owner is
// set only on success; after an error the group stays in its parent without it.
TklEntities* TklDesignCADStream::RecordGroup(TklEventObject* tag, TklEventObject* owner,
                                             const TklGroupProducer& producer) {
  OpenGroup();
  try {
    producer(*this, tag, owner);
  } catch (...) {
    CloseGroup();
    throw;
  }
  TklEntities* group = CloseGroup();
  group->SetOwner(owner);
  return group;
}

void TklDesignCADStream::DrawOwnedGroup(TklEventObject* tag, TklEventObject* owner, const TklGroupProducer& producer) {
  if (!producer) return;
  TklEntities* group = RecordGroup(tag, owner, producer);
  group->SetSelectable(true);
  // The signal key is built from this group, so each owned group gets its own connection; without
  // a listener or handler, as in RecordEntities, the group is selectable but not connected.
  if (listener_ && handler_) group->ConnectKind1(listener_, TklSignalKey(group, TKL_OPERATION(TklEntity, SignalHit)), handler_);
}

void TklDesignCADStream::DrawGroup(TklEventObject* tag, TklEventObject* owner, const TklGroupProducer& producer) {
  if (producer) RecordGroup(tag, owner, producer);
}
