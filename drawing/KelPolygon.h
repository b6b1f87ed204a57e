#pragma once
// An ordered, growable list of points: model polylines, device polygons that
// a view hands to its canvas, and grips. Every indexed access wraps the index
// cyclically, so -1 is the last point and Count the first.

#include "foundation/KelGeometry.h"
#include "foundation/KelLine.h"
#include "foundation/KelMath.h"
#include "foundation/KelException.h"
#include "foundation/KelObject.h"

#include <memory>
#include <vector>

class TklPolygon : public TklEventObject {
 public:
  TklPolygon() = default;
  // A polygon with copies of the other's points.
  static std::unique_ptr<TklPolygon> CreateCopy(const TklPolygon& other);

  // On an empty polygon the indexed operations raise the list index error.
  TqmPointRec& PointPtr(int i);
  const TqmPointRec& PointPtr(int i) const;
  bool FindPointDifferentFrom(const TqmPointRec& p, TqmPointRec& q) const;
  bool FindPointOffLine(const TqmDirectedLineRec& line, TqmPointRec& q) const;
  std::unique_ptr<TklPolygon> Clone() const;
  int WrapIndex(int i) const;
  void Clear();
  int Count() const;
  void GetPoint(int i, TqmPointRec& p) const;
  int SegmentCount() const;
  void Segment(int i, TqmLineRec& line) const;
  // Appends a copy (W := 1) and returns its index.
  int AddPoint(const TqmPointRec& p);
  void Transform(const TqmMatrixRec& matrix);
  void ScaleAbout(const TqmPointRec& centre, double factor);
  bool Normal(TqmVectorRec& normal) const;
  void Translate(const TqmVectorRec& offset);
  void SetPoint(int i, const TqmPointRec& p);
  // Reverses points 1 .. Count-1; point 0 stays first.
  void Reverse();
  // The segment whose infinite line lies nearest to p (the first on ties);
  // -1 for fewer than two points.
  int ClosestSegment(const TqmPointRec& p) const;

 private:
  int CheckedIndex(int i) const;

  // Each point is allocated on its own so that PointPtr stays valid while
  // points are added.
  std::vector<std::unique_ptr<TqmPointRec>> points_;
};
