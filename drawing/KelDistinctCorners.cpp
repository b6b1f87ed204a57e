/*
 * Tells whether two points coincide by comparing squared distances, without a root.
 */
#include "drawing/KelDistinctCorners.h"

bool SameCorner(const TqmPointRec& a, const TqmPointRec& b) {
  const double dx = a.X - b.X, dy = a.Y - b.Y, dz = a.Z - b.Z;
  return dx * dx + dy * dy + dz * dz <= kDistinctCornerDistance * kDistinctCornerDistance;
}
