#pragma once
// The inside intervals of a line across one face, for the hidden-line pass.
// A pass meets each face with many lines, so the face is read once: its
// vertices, edges and corner angles in its plane frame, and the inverse of
// that frame. The walk round the outline and the pairing are those of
// TklPLCrossings (crossings inside edges, vertices on the line, runs along
// it; nearest first, of equal distances the later), with the same
// arithmetic and so the same fractions, but with plain records in place of
// a crossing object for each place.

#include "drawing/KelFilletPolygon.h"
#include "drawing/KelHLRConnectorStart.h"
#include "foundation/KelLine.h"

#include <vector>

// From and To are fractions along the line, in pairing order.
struct TklHLRInterval {
  double From = 0;
  double To = 0;
};

class TklHLRFaceCrossings {
 public:
  // The face and its plane frame.
  TklHLRFaceCrossings(const TklFilletPolygon& face, const TqmMatrixRec& planeFrame);
  // Reads another face in place of the last, keeping the storage: a pass
  // reads one face after another.
  void Read(const TklFilletPolygon& face, const TqmMatrixRec& planeFrame);

  // The intervals of the whole infinite line inside the polygon.
  void Intervals(const TqmLineRec& line, std::vector<TklHLRInterval>& intervals) const;
  // The same intervals for a segment, whose pieces are cut at fractions
  // clamped to [0, 1]: a fraction surely below 0 may be given as -infinity
  // and one surely above 1 as +infinity, which clamp alike and keep their
  // order, so the crossing's exact place is not computed.
  void SegmentIntervals(const TqmLineRec& line, std::vector<TklHLRInterval>& intervals) const;

 private:
  struct Place {
    TqmPointRec Position;
    double Distance = 0;
    int Index = 0;
    bool Paired = false;
  };
  Place MakePlace(const TqmLineRec& line, const TqmPointRec& localPoint, int index) const;
  // A place at the distance -infinity or +infinity when Distance, within
  // Margin, surely lies before the start or beyond the end of Local.
  static bool OutsidePlace(const TqmLineRec& local, double distance, double margin, int index, Place& place);
  void Walk(const TqmLineRec& line, std::vector<TklHLRInterval>& intervals, bool segment) const;
  // Whether the line leaves the polygon at the vertex going to the side
  // whose angle in the plane (AngleXY) is SideAngle: along the line's
  // direction or against it.
  bool LeavesAtVertex(int index, double sideAngle) const;
  // The unpaired place nearest the line's start, of equal distances the
  // later one; -1 when none is left.
  int NearestUnpaired(int except) const;

  TqmMatrixRec frame_;
  TqmMatrixRec toLocal_;
  std::vector<TqmPointRec> vertices_;
  // Edge k runs from vertex k to the next one.
  std::vector<TqmLineRec> edges_;
  // At each vertex: the angle of the reversed incoming edge, and of the
  // outgoing edge turned near it; made when first read.
  mutable std::vector<double> incoming_;
  mutable std::vector<double> outgoing_;
  mutable std::vector<char> angleMade_;
  void MakeCornerAngles(int index) const;
  // Scratch of one call; a face view belongs to one pass.
  mutable std::vector<int> sides_;
  mutable std::vector<Place> places_;
  mutable std::size_t placeCount_ = 0;
  // The crossings inside edges.
  mutable TklHLRConnectorStart connector_;
};
