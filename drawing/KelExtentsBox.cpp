/*
 * Grows an axis-aligned box point by point. Single points and the corners of other boxes all end
 * up in AddExtentsBoxXYZ, which starts an invalid box at the point and otherwise widens Min and
 * Max axis by axis. Valid alone tells an empty box from one that is a single point at the origin,
 * since clearing leaves zero corners too.
 */
#include "drawing/KelExtentsBox.h"

#include <algorithm>

TqmPointRec TqmExtentsBoxRec::ZeroCorner() { return TqmPointRec().Make(0, 0, 0); }

void TqmExtentsBoxRec::ClearExtentsBox() {
  Valid = false;
  Min = ZeroCorner();
  Max = ZeroCorner();
}

void TqmExtentsBoxRec::InitExtentsBox(const TqmPointRec& p) {
  Valid = true;
  Min = TqmPointRec().Make(p.X, p.Y, p.Z);
  Max = Min;
}

void TqmExtentsBoxRec::AddExtentsBoxPoint(const TqmPointRec& p) { AddExtentsBoxXYZ(p.X, p.Y, p.Z); }

void TqmExtentsBoxRec::AddExtentsBoxPoint3(const TqmXYZArray& p) { AddExtentsBoxXYZ(p[0], p[1], p[2]); }

void TqmExtentsBoxRec::AddExtentsBoxXYZ(double x, double y, double z) {
  if (!Valid) {
    InitExtentsBox(TqmPointRec().Make(x, y, z));
    return;
  }
  Min.X = std::min(Min.X, x);
  Min.Y = std::min(Min.Y, y);
  Min.Z = std::min(Min.Z, z);
  Max.X = std::max(Max.X, x);
  Max.Y = std::max(Max.Y, y);
  Max.Z = std::max(Max.Z, z);
}

void TqmExtentsBoxRec::MergeExtentsBox(const TqmExtentsBoxRec& other) {
  if (!other.Valid) return;
  // Two opposite corners are enough, as both boxes lie along the axes.
  AddExtentsBoxPoint(other.Min);
  AddExtentsBoxPoint(other.Max);
}

TqmXYZArray TqmExtentsBoxRec::GetExtentsBoxMin3() const { return {Min.X, Min.Y, Min.Z}; }

TqmXYZArray TqmExtentsBoxRec::GetExtentsBoxMax3() const { return {Max.X, Max.Y, Max.Z}; }

TqmXYZArray TqmExtentsBoxRec::GetExtentsBoxCentre3() const {
  const TqmPointRec centre = GetExtentsBoxCentre();
  return {centre.X, centre.Y, centre.Z};
}

TqmPointRec TqmExtentsBoxRec::GetExtentsBoxSize() const {
  if (!Valid) return ZeroCorner();
  return TqmPointRec().Make(Max.X - Min.X, Max.Y - Min.Y, Max.Z - Min.Z);
}

TqmPointRec TqmExtentsBoxRec::GetExtentsBoxCentre() const {
  // Valid is not asked here: a cleared box gives the origin because both its corners are zero.
  return TqmPointRec().Make((Min.X + Max.X) / 2, (Min.Y + Max.Y) / 2, (Min.Z + Max.Z) / 2);
}
