/*
 * Holds an ordered list of separately allocated points and offers cyclic access, searches,
 * in-place geometry changes and a nearest-segment query. Indexed reads and writes all pass through
 * CheckedIndex, which rejects an empty list and then wraps the index. Whole-list operations walk
 * the vector directly, so they simply do nothing on an empty polygon.
 */
#include "drawing/KelPolygon.h"

#include "drawing/KelPointList.h"

#include <algorithm>

std::unique_ptr<TklPolygon> TklPolygon::CreateCopy(const TklPolygon& other) {
  auto polygon = std::make_unique<TklPolygon>();
  for (const auto& p : other.points_) polygon->AddPoint(*p);
  return polygon;
}

int TklPolygon::CheckedIndex(int i) const {
  // Without points WrapIndex would be given the range 0 .. -1, so the empty case has to be caught
  // first.
  if (points_.empty()) throw EklListIndexError(i);
  return WrapIndex(i);
}

TqmPointRec& TklPolygon::PointPtr(int i) { return *points_[CheckedIndex(i)]; }

const TqmPointRec& TklPolygon::PointPtr(int i) const { return *points_[CheckedIndex(i)]; }

bool TklPolygon::FindPointDifferentFrom(const TqmPointRec& p, TqmPointRec& q) const {
  for (const auto& point : points_) {
    if (!point->SameAs(p)) {
      q = *point;
      return true;
    }
  }
  return false;
}

bool TklPolygon::FindPointOffLine(const TqmDirectedLineRec& line, TqmPointRec& q) const {
  for (const auto& point : points_) {
    if (!SameFloat(line.DistanceTo(*point), 0.0)) {
      q = *point;
      return true;
    }
  }
  return false;
}

std::unique_ptr<TklPolygon> TklPolygon::Clone() const { return CreateCopy(*this); }

int TklPolygon::WrapIndex(int i) const { return WrapIntoRange(i, 0, Count() - 1); }

void TklPolygon::Clear() { points_.clear(); }

int TklPolygon::Count() const { return static_cast<int>(points_.size()); }

void TklPolygon::GetPoint(int i, TqmPointRec& p) const { p = PointPtr(i); }

int TklPolygon::SegmentCount() const { return Count() > 1 ? Count() - 1 : 0; }

// The second index wraps too: with 4 points, segment 3 runs from point 3 back to point 0, although
// SegmentCount gives 3 and so leaves that closing segment out.
void TklPolygon::Segment(int i, TqmLineRec& line) const { line.MakeFromPoints(PointPtr(i), PointPtr(i + 1)); }

int TklPolygon::AddPoint(const TqmPointRec& p) {
  points_.push_back(std::make_unique<TqmPointRec>(TqmPointRec().Make(p.X, p.Y, p.Z)));
  return Count() - 1;
}

void TklPolygon::Transform(const TqmMatrixRec& matrix) {
  for (auto& p : points_) *p = matrix.TransformPoint(*p);
}

void TklPolygon::ScaleAbout(const TqmPointRec& centre, double factor) {
  for (auto& p : points_) *p = p->ScaledAbout(centre, factor);
}

bool TklPolygon::Normal(TqmVectorRec& normal) const {
  std::vector<TqmPointRec> copies;
  copies.reserve(points_.size());
  for (const auto& p : points_) copies.push_back(*p);
  return PointSequenceNormal(copies, normal);
}

void TklPolygon::Translate(const TqmVectorRec& offset) {
  for (auto& p : points_) *p = p->Plus(offset);
}

void TklPolygon::SetPoint(int i, const TqmPointRec& p) { PointPtr(i) = p; }

void TklPolygon::Reverse() {
  // Points 0 1 2 3 become 0 3 2 1, the same closed outline run the other way. With two points
  // there is nothing to swap behind the first.
  if (points_.size() > 2) std::reverse(points_.begin() + 1, points_.end());
}

int TklPolygon::ClosestSegment(const TqmPointRec& p) const {
  if (Count() < 2) return -1;
  int closest = -1;
  double best = 0;
  for (int i = 0; i < SegmentCount(); ++i) {
    TqmLineRec segment;
    Segment(i, segment);
    TqmDirectedLineRec line;
    line.Make(segment.Point, segment.Direction);
    const double distance = line.DistanceTo(p);
    // The first segment is taken whatever its distance, so the initial 0 in best is never
    // compared; the strict test then keeps the earlier segment on a tie.
    if (closest < 0 || distance < best) {
      closest = i;
      best = distance;
    }
  }
  return closest;
}
