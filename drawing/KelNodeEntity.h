#pragma once
// Node marks: screen-sized marks where part ends meet. A design draws one
// group of them per node set.

#include "drawing/KelEntities.h"

class TklNodeEntity : public TklEntity {
 public:
  TklNodeEntity() = default;
  explicit TklNodeEntity(const TqmPointRec& point) : point_(point) {}
  ARCLUME_ENTITY_CLASS(TklNodeEntity)

  // In the stream's marker units (device pixels in the view streams).
  virtual int NodeSize() const { return NormalNodeSize; }
  const TqmPointRec& GetPoint() const { return point_; }

  void Draw(TklCADStream& stream) override;
  void Assign(const TklEntity& source) override;
  void AddGrips(TklEntities& group) override;
  void Transform(const TqmMatrixRec& matrix) override;
  void Scale(const TqmPointRec& centre, double factor) override;
  bool HasReferencePoint() const override { return true; }
  TqmPointRec GetReferencePoint() const override { return point_; }

  static constexpr int NormalNodeSize = 3;
  static constexpr int SmallNodeSize = 2;

 private:
  TqmPointRec point_;
};

class TklSmallNodeEntity : public TklNodeEntity {
 public:
  using TklNodeEntity::TklNodeEntity;
  ARCLUME_ENTITY_CLASS(TklSmallNodeEntity)

  int NodeSize() const override { return SmallNodeSize; }
};

// The node marks of one node set (a group, not selectable).
class TklMultiNodeEntity : public TklEntities {
 public:
  ARCLUME_ENTITY_CLASS(TklMultiNodeEntity)

  // A new node mark at the point, added to the group.
  virtual TklNodeEntity* AddNode(const TqmPointRec& point);
};
