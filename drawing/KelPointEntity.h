#pragma once
// A marked point; grips of other entities hand these out.

#include "drawing/KelEntity.h"

class TklPointEntity : public TklEntity {
 public:
  TklPointEntity() = default;
  explicit TklPointEntity(const TqmPointRec& point) : point_(point) {}
  ARCLUME_ENTITY_CLASS(TklPointEntity)

  virtual TqmPointRec GetPoint() const { return point_; }

  // A marker of size 1.0.
  void Draw(TklCADStream& stream) override;
  void Assign(const TklEntity& source) override;
  void AddGrips(TklEntities& group) override;
  void Transform(const TqmMatrixRec& matrix) override;
  void Scale(const TqmPointRec& centre, double factor) override;

  // A new selectable point entity at the point, added to the group.
  static void AddGripAt(TklEntities& group, const TqmPointRec& point);

 private:
  TqmPointRec point_;
};
