/*
 * Takes its corners from a one-based point list and draws them as one face.
 */
#include "drawing/KelFaceEntity.h"

#include "drawing/KelCADStream.h"

TklFaceEntity::TklFaceEntity(const TqmPointListRec& points) {
  for (int i = 1; i <= points.PointListCount(); ++i) AddPoint(points.GetPointListPoint(i));
}

TqmPointListRec TklFaceEntity::AsPointList() const {
  TqmPointListRec list;
  // A triangle gives corners 0, 1, 2, 0, 0.
  list.InitPointListFrom5(GetPoint(0), GetPoint(1), GetPoint(2), GetPoint(3), GetPoint(0));
  return list;
}

void TklFaceEntity::Draw(TklCADStream& stream) { stream.DrawFace(AsPointList()); }
