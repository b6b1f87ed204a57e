/*
 * Supplies entities to consumers in three ways: from one held entity, from a callback asked on
 * each request, or merged from a list of sources. The held entity is watched through a destroy
 * observer, so its pointer is cleared when it goes. The merging source rebuilds a single result
 * group on each request and lends it out.
 */
#include "drawing/KelEntitySource.h"

#include "drawing/KelEntities.h"
#include "foundation/KelCollection.h"

TklEntity* TklEntitySource::Entity() { return Entities(); }

TklContainedEntitySource::TklContainedEntitySource(TklEntity* entity) { SetEntity(entity); }

// Unregisters the observer, so the entity does not later notify a source that is gone.
TklContainedEntitySource::~TklContainedEntitySource() { SetEntity(nullptr); }

void TklContainedEntitySource::SetEntity(TklEntity* entity) {
  if (entity_ == entity) return;
  // The old entity is unsubscribed before the pointer moves on; otherwise it would still report to
  // this source.
  if (entity_) entity_->RemoveDestroyObserver(this);
  entity_ = entity;
  if (entity_) entity_->AddDestroyObserver(this);
}

TklEntities* TklContainedEntitySource::HeldGroup() const { return entity_ ? entity_->AsGroup() : nullptr; }

void TklContainedEntitySource::ObjectDestroyed(TklEventObject* object) {
  if (object == entity_) entity_ = nullptr;
  TklEntitySource::ObjectDestroyed(object);
}

std::unique_ptr<TklFUNCEntitySource> TklFUNCEntitySource::CreateForEntity(EntityCallback entityCallback) {
  std::unique_ptr<TklFUNCEntitySource> source(new TklFUNCEntitySource);
  source->entity_ = std::move(entityCallback);
  return source;
}

TklEntities* TklFUNCEntitySource::Entities() {
  if (group_) return group_();
  if (entity_) {
    TklEntity* entity = entity_();
    // An entity that is not a group gives nil here, while Entity still returns it.
    return entity ? entity->AsGroup() : nullptr;
  }
  return nullptr;
}

TklEntity* TklFUNCEntitySource::Entity() {
  if (entity_) return entity_();
  if (group_) return group_();
  return nullptr;
}

TklEntitySources::TklEntitySources(bool reverseOrder, bool keepSources)
    : keepSources_(keepSources),
      reverseOrder_(reverseOrder),
      sources_(std::make_unique<TklCollection>(typeid(TklEntitySource))),
      result_(new TklEntities) {}

TklEntitySources::~TklEntitySources() {
  // This must come before the collection itself is destroyed, as the sources are reached through
  // it.
  if (!keepSources_) sources_->FreeItems();
  // Only the group itself goes; its members belong to the sources.
  delete result_;
}

TklEntities* TklEntitySources::Entities() { return reverseOrder_ ? BackwardGroup() : ForwardGroup(); }

// A source that supplies nothing adds nothing.
TklEntities* TklEntitySources::ForwardGroup() {
  // The same group is emptied and refilled on each call, forward or backward, so a pointer from an
  // earlier call shows the newest content.
  result_->Clear();
  for (int i = 0; i < SourceCount(); ++i) {
    if (TklEntity* entity = Sources(i)->Entity()) result_->Add(entity);
  }
  return result_;
}

TklEntities* TklEntitySources::BackwardGroup() {
  result_->Clear();
  // Only the order of the sources is reversed: A, B, C gives C, B, A. A source that supplies a
  // group adds it as one child, with its own order untouched.
  for (int i = SourceCount() - 1; i >= 0; --i) {
    if (TklEntity* entity = Sources(i)->Entity()) result_->Add(entity);
  }
  return result_;
}

void TklEntitySources::AddSource(TklEntitySource* source) { sources_->Add(source); }

void TklEntitySources::RemoveSource(TklEntitySource* source) { sources_->Remove(source); }

int TklEntitySources::SourceCount() const { return sources_->Count(); }

TklEntitySource* TklEntitySources::Sources(int index) const { return sources_->ItemAs<TklEntitySource>(index); }

bool TklEntitySources::HasSource(const TklEntitySource* source) const { return sources_->Contains(source); }
