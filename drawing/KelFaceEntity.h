#pragma once
// A planar face: the corners are the polyline's points, and it always hands
// exactly five points to DrawFace, closing back to its first corner.

#include "drawing/KelPointList.h"
#include "drawing/KelPolylineEntity.h"

class TklFaceEntity : public TklPolylineEntity {
 public:
  TklFaceEntity() = default;
  // Points 1 .. count of the list, in order.
  explicit TklFaceEntity(const TqmPointListRec& points);
  ARCLUME_ENTITY_CLASS(TklFaceEntity)

  // Corners 0, 1, 2, 3 and 0 again (indexes wrap); EklListIndexError for a
  // face without corners.
  virtual TqmPointListRec AsPointList() const;

  void Draw(TklCADStream& stream) override;
};
