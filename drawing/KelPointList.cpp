/*
 * Stores up to five corner points in a fixed array and derives the normal of the plane they span.
 * Appending goes through one bounds-checked method, while reading trusts the caller's 1-based
 * index. The normal is worked out by a free function over any point sequence, which the polygon
 * class shares.
 */
#include "drawing/KelPointList.h"

#include <vector>

void TqmPointListRec::InitPointList() { Count = 0; }

void TqmPointListRec::InitPointListFrom5(const TqmPointRec& p1, const TqmPointRec& p2, const TqmPointRec& p3,
                                         const TqmPointRec& p4, const TqmPointRec& p5) {
  Count = 0;
  for (const TqmPointRec* p : {&p1, &p2, &p3, &p4, &p5}) AddPointListPoint(*p);
}

int TqmPointListRec::PointListCount() const { return Count; }

TqmXYZArray TqmPointListRec::GetPointListPoint3(int i) const { return Points[i - 1]; }

// The index is not checked, so i must lie in 1 .. Count; 1 reads Points[0].
TqmPointRec TqmPointListRec::GetPointListPoint(int i) const {
  const TqmXYZArray& xyz = Points[i - 1];
  return TqmPointRec().Make(xyz[0], xyz[1], xyz[2]);
}

int TqmPointListRec::AddPointListPoint(const TqmPointRec& p) { return AddPointListPoint3(p.X, p.Y, p.Z); }

int TqmPointListRec::AddPointListPoint3(double x, double y, double z) {
  if (Count >= Capacity) return Count;
  Points[Count] = {x, y, z};
  return ++Count;
}

void TqmPointListRec::OffsetPointList(const TqmVectorRec& offset, TqmPointListRec& copy) const {
  copy = *this;
  for (int i = 0; i < Count; ++i) {
    copy.Points[i][0] += offset.X;
    copy.Points[i][1] += offset.Y;
    copy.Points[i][2] += offset.Z;
  }
}

bool TqmPointListRec::GetPointListNormal(TqmVectorRec& normal) const {
  std::vector<TqmPointRec> points;
  for (int i = 1; i <= Count; ++i) points.push_back(GetPointListPoint(i));
  return PointSequenceNormal(points, normal);
}

bool PointSequenceNormal(std::span<const TqmPointRec> points, TqmVectorRec& normal) {
  if (points.empty()) return false;
  const TqmPointRec& first = points.front();
  const TqmPointRec* second = nullptr;
  for (const TqmPointRec& p : points) {
    if (!p.SameAs(first)) {
      second = &p;
      break;
    }
  }
  // Every point coincides with the first, so there is no direction to build the line from.
  if (!second) return false;
  TqmDirectedLineRec line;
  line.Make(first, first.VectorTo(*second));
  const TqmPointRec* third = nullptr;
  // Skips points on the line: for (0,0,0), (1,0,0), (2,0,0), (0,1,0) the second point is (1,0,0),
  // (2,0,0) is passed over and (0,1,0) becomes the third.
  for (const TqmPointRec& p : points) {
    if (!SameFloat(line.DistanceTo(p), 0.0)) {
      third = &p;
      break;
    }
  }
  if (!third) return false;
  TqmMatrixRec frame;
  frame.MakeFrameFromPoints(first, *second, *third);
  normal = frame.ZAxis();
  return true;
}
