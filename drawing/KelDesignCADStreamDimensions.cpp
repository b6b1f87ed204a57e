// The recording stream's dimension operations: each call becomes the
// dimension entity that stands for it in the display list.

#include "drawing/KelArcDimensionEntity.h"
#include "drawing/KelDesignCADStream.h"
#include "drawing/KelDimensionEntities.h"
#include "drawing/KelEntities.h"
#include "drawing/KelLineDimensionEntity.h"
#include "drawing/KelValueDimensionEntities.h"

TklDimensionEntity* TklDesignCADStream::RecordDimension(TklDimensionEntity* dimension) {
  AddDimension(dimension);
  return dimension;
}

TklDimensionEntity* TklDesignCADStream::AddFloatDimension(const std::string& name, const TklUnit* unit, double value,
                                                          const TklMeasurement* measurement) {
  return RecordDimension(new TklUnitFloatDimensionEntity(name, measurement, unit, value));
}

TklDimensionEntity* TklDesignCADStream::AddLineDimension(const std::string& name, const TqmPointRec& first,
                                                         const TqmPointRec& second, std::uint8_t fixedValue,
                                                         double value, const TklUnit* unit,
                                                         const TklMeasurement* measurement) {
  return RecordDimension(
      TklLineDimensionEntity::CreateBetween(name, measurement, unit, value, fixedValue, first, second).release());
}

TklDimensionEntity* TklDesignCADStream::AddFrameLineDimension(const std::string& name, const TqmLineRec& line,
                                                              std::uint8_t fixedValue, double value,
                                                              const TklUnit* unit,
                                                              const TklMeasurement* measurement) {
  return RecordDimension(
      TklLineDimensionEntity::CreateOnFrame(name, measurement, unit, value, fixedValue, line).release());
}

TklDimensionEntity* TklDesignCADStream::AddArcDimension(const std::string& name, const TqmArcRec& arc,
                                                        std::uint8_t fixedValue, double value) {
  return RecordDimension(TklArcDimensionEntity::CreateFromRecord(name, value, fixedValue, arc).release());
}

TklDimensionEntity* TklDesignCADStream::AddArcDimensionThrough3Points(const std::string& name,
                                                                      const TqmPointRec& centre,
                                                                      const TqmPointRec& start,
                                                                      const TqmPointRec& end, std::uint8_t fixedValue,
                                                                      double value) {
  return RecordDimension(
      TklArcDimensionEntity::CreateFromCentreStartEnd(name, value, fixedValue, centre, start, end).release());
}

TklDimensionEntity* TklDesignCADStream::AddArcDimensionFromCentreRadiusEnds(const std::string& name,
                                                                            const TqmPointRec& centre,
                                                                            const TqmVectorRec& normal,
                                                                            const TqmPointRec& start,
                                                                            const TqmPointRec& end, double radius,
                                                                            std::uint8_t fixedValue, double value) {
  return RecordDimension(TklArcDimensionEntity::CreateFromCentreRadiusEnds(name, value, fixedValue, centre, normal,
                                                                           start, end, radius)
                             .release());
}

TklDimensionEntity* TklDesignCADStream::AddArcDimensionFromCentreRadiusAngles(
    const std::string& name, const TqmPointRec& centre, const TqmVectorRec& normal, const TqmVectorRec& startDirection,
    double startAngle, double endAngle, double radius, std::uint8_t fixedValue, double value) {
  return RecordDimension(TklArcDimensionEntity::CreateFromDirection(name, value, fixedValue, centre, normal,
                                                                    startDirection, startAngle, endAngle, radius)
                             .release());
}

TklDimensionEntity* TklDesignCADStream::AddArcDimensionFromFrameRadiusAngles(const std::string& name,
                                                                             const TqmMatrixRec& placement,
                                                                             double startAngle, double endAngle,
                                                                             double radius, std::uint8_t fixedValue,
                                                                             double value) {
  return RecordDimension(
      TklArcDimensionEntity::CreateFromPlacement(name, value, fixedValue, placement, startAngle, endAngle, radius)
          .release());
}

TklDimensionEntity* TklDesignCADStream::AddArcDimensionFromCentreDirectionAngles(
    const std::string& name, const TqmPointRec& centre, const TqmVectorRec& normal, const TqmPointRec& start,
    double startAngle, double endAngle, double radius, std::uint8_t fixedValue, double value) {
  return RecordDimension(TklArcDimensionEntity::CreateFromStartPoint(name, value, fixedValue, centre, normal, start,
                                                                     startAngle, endAngle, radius)
                             .release());
}

TklDimensionEntity* TklDesignCADStream::AddArcDimensionFromCentreNormalAngles(const std::string& name,
                                                                              const TqmPointRec& centre,
                                                                              const TqmVectorRec& normal, double roll,
                                                                              double startAngle, double endAngle,
                                                                              double radius, std::uint8_t fixedValue,
                                                                              double value) {
  return RecordDimension(TklArcDimensionEntity::CreateFromRolledAxis(name, value, fixedValue, centre, normal, roll,
                                                                     startAngle, endAngle, radius)
                             .release());
}

TklDimensionEntity* TklDesignCADStream::AddLabelDimension(const std::string& name, const std::string& text) {
  return RecordDimension(new TklLabelDimensionEntity(name, text));
}

TklDimensionEntity* TklDesignCADStream::AddBooleanDimension(const std::string& name, bool value) {
  return RecordDimension(new TklBooleanDimensionEntity(name, value));
}

TklDimensionEntity* TklDesignCADStream::AddIntegerDimension(const std::string& name, int value) {
  return RecordDimension(new TklIntegerDimensionEntity(name, value));
}

TklDimensionEntity* TklDesignCADStream::AddOptionDimension(const std::string& name, TklOptionStrings* options,
                                                           int selected) {
  return RecordDimension(new TklOptionDimensionEntity(name, selected, options));
}

TklDimensionEntity* TklDesignCADStream::AddDialogDimension(const std::string& name, TklEventObject* value,
                                                           std::unique_ptr<TklEventObject> dialogHandler) {
  return RecordDimension(new TklDialogDimensionEntity(name, value, std::move(dialogHandler)));
}

TklDimensionEntities* TklDesignCADStream::BeginDimensionGroup(const std::string& name) {
  auto* group = new TklDimensionEntities(name);
  AddToCurrentGroup(group);
  SetOpenDimensionGroup(group->Members());
  return group;
}

// The open group is known by its members; the dimension group holding them
// was recorded in one of the groups still open.
TklDimensionEntities* TklDesignCADStream::EndDimensionGroup() {
  TklEntities* members = OpenDimensionGroup();
  SetOpenDimensionGroup(nullptr);
  if (!members) return nullptr;
  for (int g = GroupCount() - 1; g >= 0; --g) {
    TklEntities* group = Group(g);
    for (int i = group->Count() - 1; i >= 0; --i) {
      auto* dimensions = dynamic_cast<TklDimensionEntities*>(group->Items(i));
      if (dimensions && dimensions->Members() == members) return dimensions;
    }
  }
  return nullptr;
}
