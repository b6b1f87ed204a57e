/*
 * Builds plain vector and point records, and implements the two holders that either answer a value
 * of their own or follow another holder. The static helpers keep no state, and the ones that take
 * separate coordinates end in MakeVector or MakePoint. In a holder the source, when there is one,
 * decides what GetValue answers, while the own value waits underneath. SetSource, Clone and Assign
 * all keep to single ownership: a source is moved or cloned, never shared.
 */
#include "drawing/KelVectorHolders.h"

#include <cmath>
#include <utility>

TqmVectorRec TqmVector::VectorFromPoint(const TqmPointRec& p) { return MakeVector(p.X, p.Y, p.Z); }

TqmVectorRec TqmVector::ZeroVector() { return MakeVector(0, 0, 0); }

TqmVectorRec TqmVector::MakeVector(double x, double y, double z) { return TqmVectorRec().Make(x, y, z); }

TqmVectorRec TqmVector::CopyVector(const TqmVectorRec& v) { return v; }

TqmVectorRec TqmVector::VectorFromXYZTriple(const TqmXYZArray& xyz) { return TqmVectorRec().MakeFromArray(xyz); }

TqmVectorRec TqmVector::VectorFromXYZ(double x, double y, double z) { return MakeVector(x, y, z); }

TqmVectorRec TqmVector::VectorFrom2D(double x, double y) { return MakeVector(x, y, 0); }

TqmVectorRec TqmVector::VectorBetweenAxes(const TqmXYZArray& from, const TqmXYZArray& to) {
  // The result runs from the first triple to the second: from (1, 2, 3) to (4, 6, 3) gives (3, 4,
  // 0).
  return MakeVector(to[XAxisIndex] - from[XAxisIndex], to[YAxisIndex] - from[YAxisIndex],
                    to[ZAxisIndex] - from[ZAxisIndex]);
}

TqmVectorRec TqmVector::VectorBetween(const TqmPointRec& from, const TqmPointRec& to) { return from.VectorTo(to); }

TqmVectorRec TqmVector::XYUnitVectorAtAngle(double angle) { return MakeVector(std::cos(angle), std::sin(angle), 0); }

// The angle is in radians and starts at the Z axis: 0 gives (0, 0, 1), and a quarter turn gives
// (0, -1, 0).
TqmVectorRec TqmVector::YZUnitVectorAtAngle(double angle) { return MakeVector(0, -std::sin(angle), std::cos(angle)); }

TqmPointRec TqmPoint::PointFromVector(const TqmVectorRec& v) { return MakePoint(v.X, v.Y, v.Z); }

TqmPointRec TqmPoint::ZeroPoint() { return MakePoint(0, 0, 0); }

TqmPointRec TqmPoint::MakePoint(double x, double y, double z) { return TqmPointRec().Make(x, y, z); }

TqmPointRec TqmPoint::CopyPoint(const TqmPointRec& p) { return p; }

TqmPointRec TqmPoint::PointFromXYZTriple(const TqmXYZArray& xyz) { return TqmPointRec().MakeFromArray(xyz); }

TqmPointRec TqmPoint::PointFromXYZ(double x, double y, double z) { return MakePoint(x, y, z); }

TqmPointRec TqmPoint::PointFrom2D(double x, double y) { return MakePoint(x, y, 0); }

TqmXYZArray TqmPoint::ZeroTriple() { return {0, 0, 0}; }

TqmXYZArray TqmPoint::TripleFromXYZ(double x, double y, double z) { return {x, y, z}; }

TqmXYZArray TqmPoint::CopyTriple(const TqmXYZArray& xyz) { return xyz; }

TqmXYZArray TqmPoint::PointToTriple(const TqmPointRec& p) { return {p.X, p.Y, p.Z}; }

TqmContainedVector::TqmContainedVector(const TqmVectorRec& value) : value_(value) {}

// The source is asked on each call, so a later change in it shows at once. If it follows a holder
// itself, the question travels down the chain.
TqmVectorRec TqmContainedVector::GetValue() const { return source_ ? source_->GetValue() : value_; }

// Changes only the own value. While a source is followed GetValue keeps answering the source, and
// the value stored here shows once the source is taken away.
void TqmContainedVector::SetValue(const TqmVectorRec& value) { value_ = value; }

std::unique_ptr<TqmVector> TqmContainedVector::SetSource(std::unique_ptr<TqmVector> source) {
  return std::exchange(source_, std::move(source));
}

std::unique_ptr<TqmVector> TqmContainedVector::Clone() const {
  auto copy = std::make_unique<TqmContainedVector>(value_);
  // The source is cloned as well, so the copy follows a holder of its own and later changes to the
  // original's source don't reach it.
  if (source_) copy->source_ = source_->Clone();
  return copy;
}

TqmContainedPoint::TqmContainedPoint() : value_(ZeroPoint()) {}

TqmContainedPoint::TqmContainedPoint(const TqmPointRec& value) : value_(value) {}

TqmPointRec TqmContainedPoint::GetValue() const { return source_ ? source_->GetValue() : value_; }

void TqmContainedPoint::SetValue(const TqmPointRec& value) { value_ = value; }

std::unique_ptr<TqmPoint> TqmContainedPoint::SetSource(std::unique_ptr<TqmPoint> source) {
  return std::exchange(source_, std::move(source));
}

std::unique_ptr<TqmPoint> TqmContainedPoint::Clone() const {
  auto copy = std::make_unique<TqmContainedPoint>(value_);
  // Assign replaces the own value once more and adds the clone of the source, so the copying of
  // sources stays in one place.
  copy->Assign(*this);
  return copy;
}

void TqmContainedPoint::Assign(const TqmPrimitive& other) {
  const auto* point = dynamic_cast<const TqmContainedPoint*>(&other);
  if (!point || point == this) return;
  // Copied before anything is replaced: the other may be this holder's source.
  std::unique_ptr<TqmPoint> source = point->source_ ? point->source_->Clone() : nullptr;
  // The own value must be read before source_ is replaced, because that assignment frees the old
  // source, which may be the very object point refers to.
  value_ = point->value_;
  source_ = std::move(source);
}
