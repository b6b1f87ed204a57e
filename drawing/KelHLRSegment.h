#pragma once
// TqmLineRec::MakeFromPoints to the bit, for the segments a hidden-line pass
// makes by the million (the projection of every line a face meets, every
// piece it cuts): the vector between the points is measured once for the
// direction and the length both, where MakeFromPoints measures it twice.

#include "foundation/KelLine.h"
#include "foundation/KelMath.h"

inline TqmLineRec TklHLRSegmentBetween(const TqmPointRec& start, const TqmPointRec& end) {
  const TqmVectorRec v = start.VectorTo(end);
  const double length = v.Length();
  // TqmVectorRec::Normalized of the same vector.
  const TqmVectorRec unit =
      SameFloat(length, 0) ? ZeroVector : TqmVectorRec{v.X / length, v.Y / length, v.Z / length, 0};
  return {TqmPointRec{}.Assign(start), unit, length};
}
