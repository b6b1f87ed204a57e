/*
 * Draws and evaluates a dimension along a straight line and offers grips for dragging its ends.
 * The stored line is the one source of geometry: drawing, grips and the unfixed value read from
 * it, so moving an endpoint shows in all of them. Grip dragging goes through a registered maker
 * function, which must be set before CreateGripAction can return an action.
 */
#include "drawing/KelLineDimensionEntity.h"

#include "drawing/KelCADStream.h"
#include "foundation/KelMath.h"

TklLineDimensionEntity::TklLineDimensionEntity() { line_.SetDefault(); }

TklLineDimensionEntity::TklLineDimensionEntity(std::string name, const TklMeasurement* measurement,
                                               const TklUnit* unit, double value, std::uint8_t fixedValue,
                                               const TqmLineRec& line)
    : TklLinearDimensionEntity(std::move(name), measurement, unit, value), line_(line) {
  SetFixedValue(fixedValue);
}

TklOwnedEntity<TklLineDimensionEntity> TklLineDimensionEntity::CreateBetween(
    const std::string& name, const TklMeasurement* measurement, const TklUnit* unit, double value,
    std::uint8_t fixedValue, const TqmPointRec& first, const TqmPointRec& second) {
  return CreateOnFrame(name, measurement, unit, value, fixedValue, TqmLineRec().MakeFromPoints(first, second));
}

TklOwnedEntity<TklLineDimensionEntity> TklLineDimensionEntity::CreateOnFrame(const std::string& name,
                                                                             const TklMeasurement* measurement,
                                                                             const TklUnit* unit, double value,
                                                                             std::uint8_t fixedValue,
                                                                             const TqmLineRec& line) {
  return TklOwnedEntity<TklLineDimensionEntity>(
      new TklLineDimensionEntity(name, measurement, unit, value, fixedValue, line));
}

// A nonzero flag gives the number stored in the base class; that number may differ from the drawn
// length, which Draw takes from the line regardless.
double TklLineDimensionEntity::Value() const {
  return FixedValue() ? TklLinearDimensionEntity::Value() : line_.Length;
}

void TklLineDimensionEntity::Draw(TklCADStream& stream) {
  const double length = line_.Length;
  // Leaves before the unit direction is needed, since a line without length has none to aim the
  // arrows along.
  if (SameFloat(length, 0.0)) return;
  const double size = stream.SizeFactor();
  // The arrow size comes from the stream, so the same dimension may be long in one stream and
  // short in another. The switch lies at a length of size divided by ShortFactor.
  const bool isShort = ShortFactor * length < size;
  if (isShort) {
    const double c = (1 + ExtensionFactor) * size;
    stream.DrawLine(line_.PointAtDistance(-c), line_.PointAtDistance(length + c));
  } else {
    // For example, a long dimension of length 10 at size 1 is drawn from 1 to 9, leaving the
    // arrows to fill the ends.
    stream.DrawLine(line_.PointAtDistance(size), line_.PointAtDistance(length - size));
  }
  const TqmVectorRec direction = line_.UnitDirection();
  DrawArrowHead(stream, StartPoint(), direction, isShort);
  // The end arrow gets the negated direction, so both arrows are described from their tip towards
  // the middle, and isShort turns both around alike.
  DrawArrowHead(stream, EndPoint(), direction.Negated(), isShort);
}

void TklLineDimensionEntity::AddEditGrips(TklEntities& group) { AddEndGrips(group, StartPoint(), EndPoint()); }

namespace {

TklLineGripActionMaker& LineGripActionMaker() {
  static TklLineGripActionMaker maker = nullptr;
  return maker;
}

}  // namespace

void TklLineDimensionEntity::SetGripActionMaker(TklLineGripActionMaker maker) { LineGripActionMaker() = maker; }

std::unique_ptr<TklEventObject> TklLineDimensionEntity::CreateGripAction(TklEntity* grip) {
  // Only a grip owned by the start tag selects end 0; a null grip or one with another owner counts
  // as end 1.
  const int endIndex = grip && grip->Owner() == StartTag() ? 0 : 1;
  TklLineGripActionMaker maker = LineGripActionMaker();
  return maker ? maker(*this, endIndex) : nullptr;
}

void TklLineDimensionEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklLineDimensionEntity>(source);
  TklLinearDimensionEntity::Assign(source);
  line_ = other.line_;
}
