/*
 * Reads a plane's normal off the Z axis of a frame built on two directions; point pairs are first
 * turned into such directions.
 */
#include "foundation/KelGeometry.h"

TqmVectorRec TklGeometry::PlaneNormal(const TqmVectorRec& v1, const TqmVectorRec& v2) {
  return TqmMatrixRec{}.MakeFrame(OriginPoint, v1, v2).ZAxis();
}

TqmVectorRec TklGeometry::NormalOfPointPairs(const TqmPointRec& p1, const TqmPointRec& p2, const TqmPointRec& p3,
                                             const TqmPointRec& p4) {
  return PlaneNormal(p1.VectorTo(p2), p3.VectorTo(p4));
}
