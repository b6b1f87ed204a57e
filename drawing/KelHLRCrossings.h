#pragma once
// The inside intervals of a line across one face, for the hidden-line pass.
// A pass meets each face with many lines, so the face is read once: its
// vertices and edges in its plane frame, and the inverse of that frame.
// Where no vertex lies on the line, the boundary crosses it only inside
// edges, and the intervals are paired as TklPLCrossings pairs them, with
// the same arithmetic and so the same fractions, without making a crossing
// object per place. A vertex on the line needs the general walk: the
// caller then uses TklPLCrossings.

#include "drawing/KelFacePolygon.h"
#include "foundation/KelLine.h"

#include <vector>

// From and To are fractions along the line, in pairing order.
struct TklHLRInterval {
  double From = 0;
  double To = 0;
};

class TklHLRFaceCrossings {
 public:
  // The polygon already taken into its plane frame, and that frame.
  TklHLRFaceCrossings(const TklFacePolygon& planeClone, const TqmMatrixRec& planeFrame);

  // The intervals of the whole infinite line inside the polygon; false (and
  // nothing filled) when a vertex lies on the line.
  bool Intervals(const TqmLineRec& line, std::vector<TklHLRInterval>& intervals) const;

 private:
  struct Crossing {
    TqmPointRec Position;
    double Distance = 0;
    bool Paired = false;
  };
  // The unpaired crossing nearest the line's start, of equal distances the
  // later one; -1 when none is left.
  static int NearestUnpaired(const std::vector<Crossing>& crossings, int except);

  TqmMatrixRec frame_;
  TqmMatrixRec toLocal_;
  std::vector<TqmPointRec> vertices_;
  // Edge k runs from vertex k to the next one.
  std::vector<TqmLineRec> edges_;
  // Scratch of one call; a face view belongs to one pass.
  mutable std::vector<int> sides_;
  mutable std::vector<Crossing> crossings_;
};
