/*
 * Makes segment values and keeps them in holders that can follow one another. The base class's
 * methods work from their arguments alone and read nothing from the holder they are called on. A
 * contained holder looks to its linked source first, so a chain of holders answers with the value
 * at its far end.
 */
#include "foundation/KelLineHolder.h"

#include <utility>

std::unique_ptr<TqmLine> TqmLine::CreateHolder(const TqmLineRec& value) const {
  return std::make_unique<TqmContainedLine>(value);
}

TqmLineRec TqmLine::DefaultValue() const { return TqmLineRec{}.SetDefault(); }

TqmLineRec TqmLine::ValueFromCoordinates(double x1, double y1, double z1, double x2, double y2, double z2) const {
  return TqmLineRec{}.MakeFromCoordinates(x1, y1, z1, x2, y2, z2);
}

TqmLineRec TqmLine::ValueFromPoints(const TqmPointRec& start, const TqmPointRec& end) const {
  return TqmLineRec{}.MakeFromPoints(start, end);
}

TqmLineRec TqmLine::ValueFrom2DPoints(const Tqm2DPointRec& start, const Tqm2DPointRec& end) const {
  return TqmLineRec{}.MakeFrom2DPoints(start, end);
}

TqmLineRec TqmLine::ValueFromVector(const TqmPointRec& start, const TqmVectorRec& span) const {
  return TqmLineRec{}.MakeFromVector(start, span);
}

TqmLineRec TqmLine::ValueFromDirection(const TqmPointRec& start, const TqmVectorRec& direction,
                                       double length) const {
  return TqmLineRec{}.MakeFromDirection(start, direction, length);
}

TqmLineRec TqmLine::CopyValue(const TqmLineRec& value) const { return value; }

TqmContainedLine::TqmContainedLine() : value_(TqmLineRec{}.SetDefault()) {}

TqmContainedLine::TqmContainedLine(const TqmLineRec& value) : value_(value) {}

// The source is asked on every call and its value is not kept, so value_ still holds the own
// segment after unlinking.
TqmLineRec TqmContainedLine::GetValue() const { return source_ ? source_->GetValue() : value_; }

// While a source is linked, the new value stays hidden behind it.
void TqmContainedLine::SetValue(const TqmLineRec& value) { value_ = value; }

// The old source moves out to the caller, who frees it by dropping the result.
std::unique_ptr<TqmLine> TqmContainedLine::SetSource(std::unique_ptr<TqmLine> source) {
  return std::exchange(source_, std::move(source));
}
