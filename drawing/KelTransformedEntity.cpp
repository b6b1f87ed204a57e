/*
 * Draws a wrapped entity elsewhere by putting a transformed stream between it and the caller's
 * stream. Drawing and grips take their matrix from GetMatrix, which asks the external transform
 * when there is one and the entity's own otherwise. The external transform is a raw pointer with
 * an ownership flag: either owned and freed here, or borrowed and watched for destruction.
 * DropExternal ends both arrangements, so it has to run before external_ is pointed at another
 * transform.
 */
#include "drawing/KelTransformedEntity.h"

#include "drawing/KelEntities.h"
#include "drawing/KelTransformedCADStream.h"

TklTransformedEntity::TklTransformedEntity() : own_(std::make_unique<TqtContainedTransform>()) {}

TklTransformedEntity::TklTransformedEntity(TklEntity* entity, bool isReference)
    : TklWrapperEntity(entity, isReference), own_(std::make_unique<TqtContainedTransform>()) {}

// A borrowed transform can outlive this entity, so the observer has to be withdrawn here.
TklTransformedEntity::~TklTransformedEntity() { DropExternal(); }

TklOwnedEntity<TklTransformedEntity> TklTransformedEntity::CreateOnSource(TklEntitySource* source, bool isReference,
                                                                          std::unique_ptr<TqtTransform> transform) {
  TklOwnedEntity<TklTransformedEntity> entity(new TklTransformedEntity(nullptr, isReference));
  entity->SetExternalSource(source);
  entity->SetTransformSource(std::move(transform));
  return entity;
}

TklOwnedEntity<TklTransformedEntity> TklTransformedEntity::CreateForEntities(TklEntities* group, bool isReference,
                                                                             std::unique_ptr<TqtTransform> transform) {
  TklOwnedEntity<TklTransformedEntity> entity(new TklTransformedEntity(group, isReference));
  entity->SetTransformSource(std::move(transform));
  return entity;
}

TklOwnedEntity<TklTransformedEntity> TklTransformedEntity::CreateFixed(TklEntity* entity, bool isReference,
                                                                       const TqmMatrixRec& matrix) {
  TklOwnedEntity<TklTransformedEntity> result(new TklTransformedEntity(entity, isReference));
  result->SetMatrix(matrix);
  return result;
}

void TklTransformedEntity::DropExternal() {
  TqtTransform* external = external_;
  // Cleared before the transform is freed, so a notification arriving meanwhile finds no match in
  // ObjectDestroyed.
  external_ = nullptr;
  if (!external) return;
  if (ownsExternal_) {
    TklEventObject::FreeIfAssigned(external);
  } else {
    external->RemoveDestroyObserver(this);
  }
  ownsExternal_ = false;
}

TqtTransform& TklTransformedEntity::GetTransform() const {
  return external_ ? *external_ : static_cast<TqtTransform&>(*own_);
}

void TklTransformedEntity::SetTransformSource(std::unique_ptr<TqtTransform> transform) {
  // Handing in the transform already in use must not free it, so the unique_ptr gives up its
  // pointer.
  if (transform.get() == external_) {
    transform.release();
    return;
  }
  DropExternal();
  external_ = transform.release();
  ownsExternal_ = external_ != nullptr;
}

TqmMatrixRec TklTransformedEntity::GetMatrix() const {
  TqmMatrixRec matrix;
  GetTransform().GetMatrix(matrix);
  return matrix;
}

// While an external transform is set, GetMatrix goes on answering that one.
void TklTransformedEntity::SetMatrix(const TqmMatrixRec& matrix) { own_->SetMatrix(matrix); }

void TklTransformedEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklTransformedEntity>(source);
  TklWrapperEntity::Assign(source);
  // Takes the matrix in force, even one from the other's external transform, so the copy has it to
  // fall back on if that transform is destroyed.
  own_->SetMatrix(other.GetMatrix());
  // Also ends self-assignment, which would otherwise free its own transform below.
  if (other.external_ == external_) return;
  DropExternal();
  // Refer to the other's transform without owning it, and forget it when it goes.
  external_ = other.external_;
  if (external_) external_->AddDestroyObserver(this);
}

void TklTransformedEntity::ObjectDestroyed(TklEventObject* object) {
  if (object == external_) {
    external_ = nullptr;
    ownsExternal_ = false;
  }
  TklWrapperEntity::ObjectDestroyed(object);
}

void TklTransformedEntity::Draw(TklCADStream& stream) {
  // Nested entities stack their streams: a point at X = 1 moved by 10 in the inner entity and by 5
  // in the outer one goes 1, 11, 16.
  TklTransformedCADStream transformed(&stream, GetMatrix());
  TklWrapperEntity::Draw(transformed);
}

void TklTransformedEntity::DrawFiltered(TklCADStream& stream, TklObjectFilter* filter) {
  TklTransformedCADStream transformed(&stream, GetMatrix());
  TklWrapperEntity::DrawFiltered(transformed, filter);
}

void TklTransformedEntity::AddGrips(TklEntities& group) {
  // Gathered in a separate group so that the matrix moves these grips and not those already in the
  // caller's group.
  TklOwnedEntity<TklEntities> grips = TklEntities::Create();
  TklWrapperEntity::AddGrips(*grips);
  grips->Transform(GetMatrix());
  for (int i = 0; i < grips->Count(); ++i) group.Add(grips->Items(i));
  grips->Clear();
}
