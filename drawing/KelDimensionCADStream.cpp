/*
 * Builds the entity for a dimension operation and passes it straight to TakeDimension, whose
 * answer is what the operation returns. Line and arc dimensions come from factories that return an
 * owning pointer; release gives up that ownership so that TakeDimension can take over the raw
 * pointer, while the simple value dimensions are made with new. Nothing is stored or checked here,
 * so geometry, angles and values go on as the caller gave them, and what becomes of the entity
 * depends on the derived stream.
 */
#include "drawing/KelDimensionCADStream.h"

#include "drawing/KelArcDimensionEntity.h"
#include "drawing/KelLineDimensionEntity.h"
#include "drawing/KelValueDimensionEntities.h"

TklDimensionEntity* TklDimensionCADStream::AddLineDimension(const std::string& name, const TqmPointRec& first,
                                                            const TqmPointRec& second, std::uint8_t fixedValue,
                                                            double value, const TklUnit* unit,
                                                            const TklMeasurement* measurement) {
  return TakeDimension(
      TklLineDimensionEntity::CreateBetween(name, measurement, unit, value, fixedValue, first, second).release());
}

// Takes the geometry as one line record instead of two points; unit and measurement also trade
// places on the way, as in AddLineDimension.
TklDimensionEntity* TklDimensionCADStream::AddFrameLineDimension(const std::string& name, const TqmLineRec& line,
                                                                 std::uint8_t fixedValue, double value,
                                                                 const TklUnit* unit,
                                                                 const TklMeasurement* measurement) {
  return TakeDimension(
      TklLineDimensionEntity::CreateOnFrame(name, measurement, unit, value, fixedValue, line).release());
}

// No unit or measurement goes to the arc factories, unlike the line ones.
TklDimensionEntity* TklDimensionCADStream::AddArcDimension(const std::string& name, const TqmArcRec& arc,
                                                           std::uint8_t fixedValue, double value) {
  return TakeDimension(TklArcDimensionEntity::CreateFromRecord(name, value, fixedValue, arc).release());
}

TklDimensionEntity* TklDimensionCADStream::AddArcDimensionThrough3Points(const std::string& name,
                                                                         const TqmPointRec& centre,
                                                                         const TqmPointRec& start,
                                                                         const TqmPointRec& end,
                                                                         std::uint8_t fixedValue, double value) {
  return TakeDimension(
      TklArcDimensionEntity::CreateFromCentreStartEnd(name, value, fixedValue, centre, start, end).release());
}

// Radius and end points are passed independently, and no step here makes them agree.
TklDimensionEntity* TklDimensionCADStream::AddArcDimensionFromCentreRadiusEnds(
    const std::string& name, const TqmPointRec& centre, const TqmVectorRec& normal, const TqmPointRec& start,
    const TqmPointRec& end, double radius, std::uint8_t fixedValue, double value) {
  return TakeDimension(
      TklArcDimensionEntity::CreateFromCentreRadiusEnds(name, value, fixedValue, centre, normal, start, end, radius)
          .release());
}

// The start direction is a vector, and the angles and the radius follow as three neighbouring
// doubles, so their order has to match the factory's exactly.
TklDimensionEntity* TklDimensionCADStream::AddArcDimensionFromCentreRadiusAngles(
    const std::string& name, const TqmPointRec& centre, const TqmVectorRec& normal, const TqmVectorRec& startDirection,
    double startAngle, double endAngle, double radius, std::uint8_t fixedValue, double value) {
  return TakeDimension(TklArcDimensionEntity::CreateFromDirection(name, value, fixedValue, centre, normal,
                                                                  startDirection, startAngle, endAngle, radius)
                           .release());
}

// The placement matrix is the only positional argument; centre and normal are not passed
// separately.
TklDimensionEntity* TklDimensionCADStream::AddArcDimensionFromFrameRadiusAngles(const std::string& name,
                                                                                const TqmMatrixRec& placement,
                                                                                double startAngle, double endAngle,
                                                                                double radius, std::uint8_t fixedValue,
                                                                                double value) {
  return TakeDimension(
      TklArcDimensionEntity::CreateFromPlacement(name, value, fixedValue, placement, startAngle, endAngle, radius)
          .release());
}

// Differs from AddArcDimensionFromCentreRadiusAngles in giving a start point rather than a
// direction vector, which selects another factory.
TklDimensionEntity* TklDimensionCADStream::AddArcDimensionFromCentreDirectionAngles(
    const std::string& name, const TqmPointRec& centre, const TqmVectorRec& normal, const TqmPointRec& start,
    double startAngle, double endAngle, double radius, std::uint8_t fixedValue, double value) {
  return TakeDimension(TklArcDimensionEntity::CreateFromStartPoint(name, value, fixedValue, centre, normal, start,
                                                                   startAngle, endAngle, radius)
                           .release());
}

// Here four doubles stand in a row, roll, start angle, end angle and radius; a swap among them
// would compile unnoticed.
TklDimensionEntity* TklDimensionCADStream::AddArcDimensionFromCentreNormalAngles(
    const std::string& name, const TqmPointRec& centre, const TqmVectorRec& normal, double roll, double startAngle,
    double endAngle, double radius, std::uint8_t fixedValue, double value) {
  return TakeDimension(TklArcDimensionEntity::CreateFromRolledAxis(name, value, fixedValue, centre, normal, roll,
                                                                   startAngle, endAngle, radius)
                           .release());
}

TklDimensionEntity* TklDimensionCADStream::AddLabelDimension(const std::string& name, const std::string& text) {
  return TakeDimension(new TklLabelDimensionEntity(name, text));
}

TklDimensionEntity* TklDimensionCADStream::AddBooleanDimension(const std::string& name, bool value) {
  return TakeDimension(new TklBooleanDimensionEntity(name, value));
}

TklDimensionEntity* TklDimensionCADStream::AddIntegerDimension(const std::string& name, int value) {
  return TakeDimension(new TklIntegerDimensionEntity(name, value));
}

// The entity takes selected before the options, the reverse of this signature; selected is not
// compared with the options here.
TklDimensionEntity* TklDimensionCADStream::AddOptionDimension(const std::string& name, TklOptionStrings* options,
                                                              int selected) {
  return TakeDimension(new TklOptionDimensionEntity(name, selected, options));
}
