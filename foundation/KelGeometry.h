#pragma once
// Plane normals and the three standard plane frames.

#include "foundation/KelMatrix.h"
#include "foundation/KelVector.h"

class TklGeometry {
 public:
  TklGeometry() = delete;
  // The unit normal of the plane of V1 and V2 in the direction of V1 x V2:
  // the local Z axis of MakeFrame(OriginPoint, V1, V2).
  static TqmVectorRec PlaneNormal(const TqmVectorRec& v1, const TqmVectorRec& v2);
  // PlaneNormal(P2 - P1, P4 - P3); P3 = P1 gives the plane through three points.
  static TqmVectorRec NormalOfPointPairs(const TqmPointRec& p1, const TqmPointRec& p2, const TqmPointRec& p3,
                                         const TqmPointRec& p4);
};

// The frames of the three world planes, exact: local X, Y and Z are
// world X, Y, Z; Z, X, Y; and Y, Z, X.
inline constexpr TqmMatrixRec XYPlaneFrame = IdentityMatrix;
inline constexpr TqmMatrixRec ZXPlaneFrame{{{{0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}}}};
inline constexpr TqmMatrixRec YZPlaneFrame{{{{0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}}}};
