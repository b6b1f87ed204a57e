/*
 * Answers for one wrapped entity by passing calls on to it. The query, drawing and group methods
 * look the entity up afresh through WrappedEntity(), which reads Source(), so a change of source
 * takes effect at the next call. When nothing is wrapped they give a neutral answer such as false,
 * null or 0, or do nothing. Ownership is kept apart from that path: the freeing methods and Assign
 * work on ownSource_ alone, so an entity reached through the external source is never freed here.
 */
#include "drawing/KelWrapperEntity.h"

#include "drawing/KelEntitySource.h"
#include "foundation/KelStream.h"

TklWrapperEntity::TklWrapperEntity() : ownSource_(new TklContainedEntitySource) {}

TklWrapperEntity::TklWrapperEntity(TklEntity* entity, bool isReference)
    : isReference_(isReference), ownSource_(new TklContainedEntitySource(entity)) {}

TklOwnedEntity<TklWrapperEntity> TklWrapperEntity::CreateFor(TklEntity* entity, bool isReference) {
  return TklOwnedEntity<TklWrapperEntity>(new TklWrapperEntity(entity, isReference));
}

TklOwnedEntity<TklWrapperEntity> TklWrapperEntity::CreateOnSource(TklEntitySource* source, bool isReference) {
  // isReference governs only what the own source holds, and that starts empty here. The entity of
  // the external source stays untouched whichever value is passed.
  TklOwnedEntity<TklWrapperEntity> wrapper(new TklWrapperEntity(nullptr, isReference));
  wrapper->SetExternalSource(source);
  return wrapper;
}

TklWrapperEntity::~TklWrapperEntity() {
  // The contents go first, while the own source still holds the group. The held entity is then
  // remembered, detached and freed, so the source never points at a freed entity. After
  // FreeEntity() an owning wrapper's source is already empty, and nothing is freed twice.
  TklWrapperEntity::FreeAll();
  // The external source is only observed: it stays with its owner.
  SetExternalSource(nullptr);
  TklEntity* held = ownSource_->HeldEntity();
  ownSource_->SetEntity(nullptr);
  if (!isReference_ && held) held->FreeEntity();
  delete ownSource_;
}

TklEntitySource* TklWrapperEntity::Source() const {
  // An external source wins even when it holds no entity: the wrapper then counts as empty and
  // does not fall back to its own source.
  return externalSource_ ? externalSource_ : static_cast<TklEntitySource*>(ownSource_);
}

void TklWrapperEntity::SetExternalSource(TklEntitySource* source) {
  // Setting the same source again must not register a second time. On a real change the old source
  // is unregistered before its pointer is overwritten.
  if (externalSource_ == source) return;
  if (externalSource_) externalSource_->RemoveDestroyObserver(this);
  externalSource_ = source;
  if (externalSource_) externalSource_->AddDestroyObserver(this);
}

void TklWrapperEntity::ObjectDestroyed(TklEventObject* object) {
  // The pointer is dropped without unregistering, since the source is already going away. From
  // here on Source() yields the own source.
  if (object == externalSource_) externalSource_ = nullptr;
  TklEntities::ObjectDestroyed(object);
}

TklEntity* TklWrapperEntity::WrappedEntity() const {
  TklEntitySource* source = Source();
  return source ? source->Entity() : nullptr;
}

// While an external source is set, the new entity stays hidden behind it, because WrappedEntity()
// reads the external source first.
void TklWrapperEntity::SetWrappedEntity(TklEntity* entity) { ownSource_->SetEntity(entity); }

TklEntities* TklWrapperEntity::WrappedGroup() const {
  TklEntitySource* source = Source();
  return source ? source->Entities() : nullptr;
}

// AsGroup() is virtual, so nested wrappers resolve down to the innermost entity. The group methods
// at the end of the class build on this; WrappedGroup() asks the source instead.
TklEntities* TklWrapperEntity::WrappedAsGroup() const {
  TklEntity* entity = WrappedEntity();
  return entity ? entity->AsGroup() : nullptr;
}

TklEventObject* TklWrapperEntity::Owner() const {
  TklEntity* entity = WrappedEntity();
  return entity ? entity->Owner() : nullptr;
}

void TklWrapperEntity::SetOwner(TklEventObject* owner) {
  if (TklEntity* entity = WrappedEntity()) entity->SetOwner(owner);
}

bool TklWrapperEntity::IsSelectable() const {
  TklEntity* entity = WrappedEntity();
  return entity && entity->IsSelectable();
}

void TklWrapperEntity::SetSelectable(bool selectable) {
  // The base constructor marks the new group unselectable before anything is wrapped.
  if (!ownSource_) return;
  if (TklEntity* entity = WrappedEntity()) entity->SetSelectable(selectable);
}

bool TklWrapperEntity::HasReferencePoint() const {
  TklEntity* entity = WrappedEntity();
  return entity && entity->HasReferencePoint();
}

TqmPointRec TklWrapperEntity::GetReferencePoint() const {
  TklEntity* entity = WrappedEntity();
  // The base call is qualified, so it cannot come back into this override. HasReferencePoint() is
  // false in this case, so callers can ask first.
  return entity ? entity->GetReferencePoint() : TklEntity::GetReferencePoint();
}

bool TklWrapperEntity::HasFrame() const {
  TklEntity* entity = WrappedEntity();
  return entity && entity->HasFrame();
}

TqmLineRec TklWrapperEntity::GetFrame() const {
  TklEntity* entity = WrappedEntity();
  return entity ? entity->GetFrame() : TklEntity::GetFrame();
}

bool TklWrapperEntity::IsFaceEntity() const {
  TklEntity* entity = WrappedEntity();
  return entity && entity->IsFaceEntity();
}

TklEntity* TklWrapperEntity::AsFaceEntity() {
  TklEntity* entity = WrappedEntity();
  return entity ? entity->AsFaceEntity() : nullptr;
}

int TklWrapperEntity::EntityCount() const {
  TklEntity* entity = WrappedEntity();
  // The wrapper does not count itself: around an entity that reports 5 the result is 5, not 6.
  return entity ? entity->EntityCount() : 0;
}

int TklWrapperEntity::CountOfClasses(const TklClassList& classes) const {
  TklEntity* entity = WrappedEntity();
  return entity ? entity->CountOfClasses(classes) : 0;
}

void TklWrapperEntity::Draw(TklCADStream& stream) {
  // Calls the entity directly rather than through the stream's DrawEntity, so no further bracket
  // is opened for it here.
  if (TklEntity* entity = WrappedEntity()) entity->Draw(stream);
}

void TklWrapperEntity::DrawFiltered(TklCADStream& stream, TklObjectFilter* filter) {
  if (TklEntity* entity = WrappedEntity()) entity->DrawFiltered(stream, filter);
}

bool TklWrapperEntity::CollectFiltered(TklObjectFilter* filter, TklEntities& accepted, TklEntities* rejected) {
  TklEntity* entity = WrappedEntity();
  return entity && entity->CollectFiltered(filter, accepted, rejected);
}

bool TklWrapperEntity::Contains(const TklEntity* other) const {
  TklEntity* entity = WrappedEntity();
  return entity && entity->Contains(other);
}

void TklWrapperEntity::RemoveEntity(TklEntity* other) {
  if (TklEntity* entity = WrappedEntity()) entity->RemoveEntity(other);
}

TklEntity* TklWrapperEntity::HitTest(TklView* view, std::uint8_t selectFlag, const Tqm2DPointRec& devicePoint,
                                     const TqmPointRec& pickPoint, TklObjectFilter* filter) {
  TklEntity* entity = WrappedEntity();
  // A hit yields whatever the wrapped entity returns; the wrapper does not put itself in its
  // place.
  return entity ? entity->HitTest(view, selectFlag, devicePoint, pickPoint, filter) : nullptr;
}

void TklWrapperEntity::SignalHit(TklSIGArgs* args) {
  if (TklEntity* entity = WrappedEntity()) {
    entity->SignalHit(args);
  } else {
    TklEntities::SignalHit(args);
  }
}

TklEntity* TklWrapperEntity::FindByOwner(const TklEventObject* owner) {
  TklEntity* entity = WrappedEntity();
  return entity ? entity->FindByOwner(owner) : nullptr;
}

bool TklWrapperEntity::IsGroup() const {
  TklEntity* entity = WrappedEntity();
  return entity && entity->IsGroup();
}

TklEntities* TklWrapperEntity::AsGroup() {
  TklEntity* entity = WrappedEntity();
  // Although this class derives from TklEntities, it passes for a group only if the wrapped entity
  // does, and callers get that entity's group to work on, not the wrapper.
  return entity ? entity->AsGroup() : nullptr;
}

void TklWrapperEntity::AddGrips(TklEntities& group) {
  if (TklEntity* entity = WrappedEntity()) entity->AddGrips(group);
}

bool TklWrapperEntity::FindPath(const TklEntity* target, TklEntities* path) {
  if (TklEntities::FindPath(target, path)) return true;
  TklEntity* entity = WrappedEntity();
  if (entity && entity->FindPath(target, path)) {
    // The path is filled from the inside out: the wrapped entity has added its entries before the
    // wrapper appends itself. With a null path the call is a plain test.
    if (path) path->Add(this);
    return true;
  }
  return false;
}

void TklWrapperEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklWrapperEntity>(source);
  SetExternalSource(other.externalSource_);
  TklEntity* held = other.ownSource_->HeldEntity();
  TklEntity* previous = ownSource_->HeldEntity();
  // Covers self-assignment and two wrappers on the same entity: freeing previous here would
  // destroy the very entity to be taken over.
  if (previous == held) return;
  ownSource_->SetEntity(nullptr);
  // Still the old flag, which says whether previous was owned; it may be overwritten only after
  // this. Example: a reference wrapper on A assigned from an owning wrapper on B leaves A alone,
  // becomes owning, and then clones B.
  if (!isReference_ && previous) previous->FreeEntity();
  isReference_ = other.isReference_;
  if (held && !isReference_) {
    // release() hands the clone over to the own source; otherwise the temporary handle would free
    // it at the end of the statement.
    ownSource_->SetEntity(held->Clone().release());
  } else {
    ownSource_->SetEntity(held);
  }
}

void TklWrapperEntity::FreeAll() {
  if (!isReference_) {
    // Uses the own source's group, not WrappedAsGroup(), so a group seen through the external
    // source keeps its contents. The held group itself stays in place.
    if (TklEntities* group = ownSource_->HeldGroup()) group->FreeAll();
  }
  TklEntities::FreeAll();
}

void TklWrapperEntity::FreeEntity() {
  FreeAll();
  TklEntity* held = ownSource_->HeldEntity();
  if (!isReference_ && held) {
    // Detached before it is freed, so that the destructor finds no held entity to free again.
    ownSource_->SetEntity(nullptr);
    held->FreeEntity();
  }
  TklEntity::FreeEntity();
}

void TklWrapperEntity::Dump(TklStream& stream) {
  TklEntities::Dump(stream);
  TklEntity* entity = WrappedEntity();
  // Leaves before Indent(), so the indentation stays balanced when nothing is wrapped.
  if (!entity) return;
  stream.WriteLine(ClassName() + "[Wrapping:" + entity->ClassName() + "]");
  stream.Indent();
  entity->Dump(stream);
  stream.Outdent();
}

void TklWrapperEntity::AddAll(TklEntities& other) {
  if (TklEntities* group = WrappedAsGroup()) group->AddAll(other);
}

void TklWrapperEntity::Clear() {
  // Unlike FreeAll(), this reaches the group of an external source too, and does so for a
  // reference wrapper as well.
  if (TklEntities* group = WrappedAsGroup()) group->Clear();
}

int TklWrapperEntity::Count() const {
  TklEntities* group = WrappedAsGroup();
  return group ? group->Count() : 0;
}

TklEntity* TklWrapperEntity::Items(int index) const {
  TklEntities* group = WrappedAsGroup();
  return group ? group->Items(index) : nullptr;
}

int TklWrapperEntity::Add(TklEntity* entity) {
  TklEntities* group = WrappedAsGroup();
  // -1 means that no group was there and the entity was not passed on, so it remains with the
  // caller.
  return group ? group->Add(entity) : -1;
}
