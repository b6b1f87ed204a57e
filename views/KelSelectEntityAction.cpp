/*
 * Follows the pointer over a drawing and remembers the entity under it, to highlight it, take a
 * placement from it or pull the point onto it. On a tracked point the select action picks through
 * its packet and calls the virtual HighlightChanged if the result differs; the transform reads
 * that highlight on demand. For snapping, the modifier picks in ModifyPoint and stores the entity,
 * and the action's PointTracked reads it, so the modifier has to run first. Entities are plain
 * pointers paired with a destroy observer, and ObjectDestroyed clears the pointer when one dies.
 */
#include "views/KelSelectEntityAction.h"

#include "drawing/KelDrawPacket.h"
#include "drawing/KelDrawPacketCADStream.h"
#include "drawing/KelFacePolygonEntity.h"
#include "drawing/KelSelectEntityPacket.h"
#include "drawing/KelView.h"
#include "foundation/KelArguments.h"

namespace {

// Entities of the highlights draw into the stream of an entity draw packet.
void DrawHighlight(TklDrawPacket* packet, TklEntity* entity) {
  auto* entityPacket = dynamic_cast<TklEntityDrawPacket*>(packet);
  if (entity && entityPacket) entity->Draw(entityPacket->Stream());
}

// Watches one entity in place of another.
void Rewatched(TklEventObject* watcher, TklEntity*& field, TklEntity* entity) {
  // An unchanged entity keeps its one registration; otherwise the old entity is released before
  // the new one is stored. Either side may be null, so the same call starts, moves or ends the
  // watch.
  if (field == entity) return;
  if (field) field->RemoveDestroyObserver(watcher);
  field = entity;
  if (entity) entity->AddDestroyObserver(watcher);
}

}  // namespace

// ---- TklSelectEntityAction

TklSelectEntityAction::TklSelectEntityAction(std::unique_ptr<TklEntitySource> source, bool firstSelectable,
                                             std::unique_ptr<TklObjectFilter> filter)
    : source_(std::move(source)),
      firstSelectable_(firstSelectable),
      filter_(std::move(filter)),
      packet_(std::make_unique<TklSelectActionEntityPacket>()) {}

// Ends the watch: an entity that outlives the action would otherwise notify a destroyed observer.
TklSelectEntityAction::~TklSelectEntityAction() { Rewatched(this, highlighted_, nullptr); }

void TklSelectEntityAction::SetHighlighted(TklEntity* entity) { Rewatched(this, highlighted_, entity); }

// The erase is requested while highlighted_ still names the old entity, since Draw shows whatever
// the field holds. The signal comes last, so a listener that asks for Highlighted() gets the new
// entity, or null for none.
void TklSelectEntityAction::HighlightChanged(TklEntity* entity) {
  RequestErase();
  SetHighlighted(entity);
  SignalEntityPicked(TklSIGArgs::TakeTwo(this, entity));
}

void TklSelectEntityAction::PointTracked(TklView* view, const Tqm2DPointRec& pixel, const TqmPointRec& point) {
  TklAction::PointTracked(view, pixel, point);
  TklEntity* source = SourceEntity();
  packet_->PrepareForAction(this, source, point, pixel, 0, filter_.get(), view);
  TklEntity* hit = packet_->PickOnly();
  if (hit) {
    TklEntity* candidate = firstSelectable_ ? packet_->FirstSelectableHit() : hit;
    // Comparing first keeps the signal to real changes: a pointer moving over A, A, B reports A
    // once and B once. A null candidate ends the highlight just as a miss does.
    if (candidate != highlighted_) HighlightChanged(candidate);
  } else if (highlighted_) {
    HighlightChanged(nullptr);
  }
}

void TklSelectEntityAction::Draw(TklDrawPacket* packet) { DrawHighlight(packet, highlighted_); }

void TklSelectEntityAction::ObjectDestroyed(TklEventObject* object) {
  if (object == highlighted_) highlighted_ = nullptr;
  TklAction::ObjectDestroyed(object);
}

// ---- TklSelectEntityActionTransform

TklSelectEntityActionTransform::~TklSelectEntityActionTransform() {
  if (entity_) entity_->RemoveDestroyObserver(const_cast<TklSelectEntityActionTransform*>(this));
}

// A highlight is adopted when there is one, and the stored entity is kept when there is none:
// after the pointer passes from face F to empty space, F is still returned. A highlighted entity
// that is not a face also replaces F. Being const, the method writes through the mutable entity_.
TklEntity* TklSelectEntityActionTransform::GetEntity() const {
  if (action_ && action_->Highlighted()) SetEntity(action_->Highlighted());
  return entity_;
}

void TklSelectEntityActionTransform::SetEntity(TklEntity* entity) const {
  auto* self = const_cast<TklSelectEntityActionTransform*>(this);
  Rewatched(self, entity_, entity);
}

bool TklSelectEntityActionTransform::IsFace() const {
  return dynamic_cast<TklFacePolygonEntity*>(GetEntity()) != nullptr;
}

// Without a face the matrix stays the identity, so a caller can multiply by it unconditionally.
void TklSelectEntityActionTransform::GetMatrix(TqmMatrixRec& matrix) const {
  matrix.SetIdentity();
  if (auto* face = dynamic_cast<TklFacePolygonEntity*>(GetEntity())) matrix = face->PositionFrame(GetFaceOptions());
}

void TklSelectEntityActionTransform::ObjectDestroyed(TklEventObject* object) {
  if (object == entity_) entity_ = nullptr;
  TqtTransform::ObjectDestroyed(object);
}

// ---- TklSelectGripAction

TklSelectGripAction::TklSelectGripAction(std::unique_ptr<TklEntitySource> sources)
    : TklSelectEntityAction(std::move(sources), false, nullptr) {}

// Replaces the base version without requesting an erase, and fires the general pick signal before
// the grip one.
void TklSelectGripAction::HighlightChanged(TklEntity* entity) {
  SetHighlighted(entity);
  SignalEntityPicked(TklSIGArgs::TakeTwo(this, entity));
  SignalGripChanged(TklSIGArgs::TakeTwo(this, entity));
}

void TklSelectGripAction::SignalGripChanged(TklSIGArgs* callerArgs) {
  Fire(callerArgs, TklSignalKey(this, TKL_OPERATION(TklSelectGripAction, SignalGripChanged)));
}

// ---- TklPrimitiveEntitySnapModifier

TklPrimitiveEntitySnapModifier::TklPrimitiveEntitySnapModifier(TklPrimitiveEntitySnapAction* action,
                                                               TklSelectOptionsGetter options,
                                                               std::unique_ptr<TklEntitySource> candidates)
    : options_(std::move(options)),
      action_(action),
      candidates_(std::move(candidates)),
      point_("Point", &IsPointCandidate),
      lines_("Lines", &IsLineCandidate),
      faces_("Faces", &IsFaceCandidate),
      primitives_("Primitives"),
      packet_(std::make_unique<TklSelectActionEntityPacket>()) {}

TklPrimitiveEntitySnapModifier::~TklPrimitiveEntitySnapModifier() { Rewatched(this, snapped_, nullptr); }

void TklPrimitiveEntitySnapModifier::SetSnappedEntity(TklEntity* entity) { Rewatched(this, snapped_, entity); }

bool TklPrimitiveEntitySnapModifier::IsPointCandidate(TklObject* object) {
  auto* entity = dynamic_cast<TklEntity*>(object);
  // A group passes, so that the walk reaches its children.
  return entity && (entity->IsGroup() || entity->HasReferencePoint());
}

bool TklPrimitiveEntitySnapModifier::IsLineCandidate(TklObject* object) {
  auto* entity = dynamic_cast<TklEntity*>(object);
  // A group passes, so that the walk reaches its children.
  return entity && (entity->IsGroup() || entity->HasFrame());
}

bool TklPrimitiveEntitySnapModifier::IsFaceCandidate(TklObject* object) {
  auto* entity = dynamic_cast<TklEntity*>(object);
  // A group passes, so that the walk reaches its children.
  return entity && (entity->IsGroup() || entity->IsFaceEntity());
}

// The result belongs to the modifier and may be a list that the next call empties, so use it at
// once. Mode 0x02 gives point_ itself; 0x06 gives a list of a point and a line copy, which an
// entity passes only with both a reference point and a frame, unless it is a group. Missing
// options or a mode without these three bits, such as 0x10, give null.
TklObjectFilter* TklPrimitiveEntitySnapModifier::BuildFilter() {
  primitives_.Clear();
  TklCADSelectOptions* options = GetOptions();
  if (!options) return nullptr;
  const std::uint8_t kinds = options->Mode();
  std::vector<TklFUNCObjectFilter*> members;
  if (kinds & 0x02) members.push_back(&point_);
  if (kinds & 0x04) members.push_back(&lines_);
  if (kinds & 0x08) members.push_back(&faces_);
  if (members.empty()) return nullptr;
  if (members.size() == 1) return members.front();
  // The list owns what it holds: it gets copies of the members.
  for (TklFUNCObjectFilter* member : members) {
    const auto test = member == &point_ ? &IsPointCandidate : member == &lines_ ? &IsLineCandidate : &IsFaceCandidate;
    primitives_.Add(std::make_unique<TklFUNCObjectFilter>(member->GetName(), test));
  }
  return &primitives_;
}

void TklPrimitiveEntitySnapModifier::ModifyPoint(TklView* view, TqmPointRec& point) {
  if (!view) return;
  Tqm2DPointRec device;
  // Picking needs a device position as well, and only the model point is passed in, so it is
  // projected back through the view.
  view->ProjectPointTo(point, device);
  packet_->PrepareForAction(action_, GetCandidates(), point, device, 0, BuildFilter(), view);
  TklEntity* entity = packet_->PickOnly() ? packet_->FirstSelectableHit() : nullptr;
  if (!entity) {
    SetSnappedEntity(nullptr);
    return;
  }
  SetSnappedEntity(entity);
  // An entity without a reference point stays snapped, so that the action can highlight it, but
  // the point is left where it was.
  if (entity->HasReferencePoint()) point = entity->GetReferencePoint();
}

void TklPrimitiveEntitySnapModifier::ObjectDestroyed(TklEventObject* object) {
  if (object == snapped_) snapped_ = nullptr;
  TklModify::ObjectDestroyed(object);
}

// ---- TklPrimitiveEntitySnapAction

TklPrimitiveEntitySnapAction::TklPrimitiveEntitySnapAction(std::unique_ptr<TklEntitySource> candidates,
                                                           TklSelectOptionsGetter options)
    : options_(options),
      node_(new TklNodeGripEntity()),
      line_(new TklLineEntity()),
      group_(TklEntities::Create()) {
  // The options getter was copied into options_ above, which leaves the parameter free to be moved
  // here. SetModifier takes over the modifier; modifier_ remains as a plain pointer for reading
  // the snapped entity.
  auto modifier = std::make_unique<TklPrimitiveEntitySnapModifier>(this, std::move(options), std::move(candidates));
  modifier_ = modifier.get();
  SetModifier(std::move(modifier));
}

TklPrimitiveEntitySnapAction::~TklPrimitiveEntitySnapAction() {
  // The group may still list node_, line_ and an entity owned elsewhere, so it is emptied before
  // the members are destroyed.
  group_->Clear();
  Rewatched(this, snapEntity_, nullptr);
}

void TklPrimitiveEntitySnapAction::SetSnapEntity(TklEntity* entity) { Rewatched(this, snapEntity_, entity); }

void TklPrimitiveEntitySnapAction::SnapEntityChanged(TklEntity* entity) {
  RequestErase();
  SetSnapEntity(entity);
  SignalEntityPicked(TklSIGArgs::TakeTwo(this, entity));
}

void TklPrimitiveEntitySnapAction::PointTracked(TklView* view, const Tqm2DPointRec& pixel, const TqmPointRec& point) {
  TklAction::PointTracked(view, pixel, point);
  TklEntity* entity = modifier_->SnappedEntity();
  TklCADSelectOptions* options = GetOptions();
  const std::uint8_t kinds = options ? options->Mode() : 0;
  // Rebuilt on each tracked point, even for the same entity, because the option bits or its
  // geometry may have changed. With no entity the group stays empty and nothing is highlighted.
  group_->Clear();
  if (entity != snapEntity_) SnapEntityChanged(entity);
  if (!entity) return;
  // Set once the highlight already covers the whole entity, so that it is not added again. With
  // mode 0x14 a line entity is shown by line_ alone, while another entity with a frame gets line_
  // and then itself through bit 0x10.
  bool complete = false;
  if ((kinds & 0x02) && entity->HasReferencePoint()) {
    node_->SetPoint(entity->GetReferencePoint());
    group_->Add(node_.get());
  }
  if ((kinds & 0x04) && entity->HasFrame()) {
    line_->SetLine(entity->GetFrame());
    group_->Add(line_.get());
    complete = dynamic_cast<TklLineEntity*>(entity) != nullptr;
  }
  if (!complete && (kinds & 0x08) && dynamic_cast<TklFacePolygonEntity*>(entity)) {
    group_->Add(entity);
    complete = true;
  }
  if (!complete && (kinds & 0x10)) group_->Add(entity);
}

void TklPrimitiveEntitySnapAction::Draw(TklDrawPacket* packet) { DrawHighlight(packet, group_.get()); }

void TklPrimitiveEntitySnapAction::ObjectDestroyed(TklEventObject* object) {
  if (object == snapEntity_) {
    snapEntity_ = nullptr;
    // The group can hold the dying entity itself, so it must not be drawn again with it inside.
    group_->Clear();
  }
  TklAction::ObjectDestroyed(object);
}
