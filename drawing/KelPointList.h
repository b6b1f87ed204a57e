#pragma once
// The corner list of a face: up to five points, numbered from 1.

#include "foundation/KelGeometry.h"
#include "foundation/KelLine.h"
#include "foundation/KelMath.h"

#include <array>
#include <span>

struct TqmPointListRec {
  static constexpr int Capacity = 5;

  int Count = 0;
  // Slot i (1-based) is Points[i - 1]; only slots 1 .. Count are meaningful.
  std::array<TqmXYZArray, Capacity> Points{};

  void InitPointList();
  void InitPointListFrom5(const TqmPointRec& p1, const TqmPointRec& p2, const TqmPointRec& p3,
                          const TqmPointRec& p4, const TqmPointRec& p5);
  int PointListCount() const;
  TqmXYZArray GetPointListPoint3(int i) const;
  TqmPointRec GetPointListPoint(int i) const;
  // Appends the point and returns the new count. The record has five slots:
  // a sixth point is refused and the count stays 5.
  int AddPointListPoint(const TqmPointRec& p);
  int AddPointListPoint3(double x, double y, double z);
  void OffsetPointList(const TqmVectorRec& offset, TqmPointListRec& copy) const;
  // False when the points do not span a plane.
  bool GetPointListNormal(TqmVectorRec& normal) const;
};

// The normal of the plane through a sequence of points: the first point, the
// first point that differs from it and the first point off the line through
// those two span the plane; the normal is the z axis of the frame they build
// (x towards the second point, the third on the +y side). False when no such
// three points exist.
bool PointSequenceNormal(std::span<const TqmPointRec> points, TqmVectorRec& normal);
