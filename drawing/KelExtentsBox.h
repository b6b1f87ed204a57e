#pragma once
// An axis-aligned box that grows to hold the points added to it.

#include "foundation/KelGeometry.h"

struct TqmExtentsBoxRec {
  bool Valid = false;
  TqmPointRec Min = ZeroCorner();
  TqmPointRec Max = ZeroCorner();

  void ClearExtentsBox();
  void InitExtentsBox(const TqmPointRec& p);
  // An invalid box starts at the point; a valid one grows to include it.
  void AddExtentsBoxPoint(const TqmPointRec& p);
  void AddExtentsBoxPoint3(const TqmXYZArray& p);
  void AddExtentsBoxXYZ(double x, double y, double z);
  // An invalid other box adds nothing.
  void MergeExtentsBox(const TqmExtentsBoxRec& other);
  TqmXYZArray GetExtentsBoxMin3() const;
  TqmXYZArray GetExtentsBoxMax3() const;
  TqmXYZArray GetExtentsBoxCentre3() const;
  // Max - Min; the zero point for an invalid box.
  TqmPointRec GetExtentsBoxSize() const;
  TqmPointRec GetExtentsBoxCentre() const;

 private:
  static TqmPointRec ZeroCorner();
};
