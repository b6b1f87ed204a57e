#pragma once
// A wrapper entity that draws the entity or group it wraps through a
// transformed stream. The matrix in force is that of the external transform
// when one is set (typically a method transform asked at each drawing), else
// the entity's own transform.
//
// An external transform given at construction or through SetTransformSource
// belongs to the entity. A copy made by Assign only refers to the other's
// external transform and watches it: two entities never free one transform.

#include "drawing/KelTransform.h"
#include "drawing/KelWrapperEntity.h"

#include <memory>

class TklTransformedEntity : public TklWrapperEntity {
 public:
  TklTransformedEntity();
  ~TklTransformedEntity() override;
  ARCLUME_ENTITY_CLASS(TklTransformedEntity)

  // A reference entity never frees what it wraps.
  static TklOwnedEntity<TklTransformedEntity> CreateOnSource(TklEntitySource* source, bool isReference,
                                                             std::unique_ptr<TqtTransform> transform);
  static TklOwnedEntity<TklTransformedEntity> CreateForEntities(TklEntities* group, bool isReference,
                                                                std::unique_ptr<TqtTransform> transform);
  // Its own transform holds a copy of the matrix; no external transform.
  static TklOwnedEntity<TklTransformedEntity> CreateFixed(TklEntity* entity, bool isReference,
                                                          const TqmMatrixRec& matrix);

  // The external transform when set, else the own one.
  virtual TqtTransform& GetTransform() const;
  // Takes the transform over; none falls back to the own transform.
  virtual void SetTransformSource(std::unique_ptr<TqtTransform> transform);
  virtual TqmMatrixRec GetMatrix() const;
  // The own transform's matrix.
  virtual void SetMatrix(const TqmMatrixRec& matrix);

  void Assign(const TklEntity& source) override;
  void Draw(TklCADStream& stream) override;
  void DrawFiltered(TklCADStream& stream, TklObjectFilter* filter) override;
  // The wrapped entity's grips, moved by the matrix.
  void AddGrips(TklEntities& group) override;

  void ObjectDestroyed(TklEventObject* object) override;

 private:
  TklTransformedEntity(TklEntity* entity, bool isReference);
  void DropExternal();

  TqtTransform* external_ = nullptr;
  bool ownsExternal_ = false;
  std::unique_ptr<TqtContainedTransform> own_;
};
