#pragma once
// The dimension report stream: a geometry sink that ignores geometry and
// turns every dimension drawn into it into one report line, the label, a
// colon, a blank and the value, after the writer's stored prefix. Dimension
// groups become a "Group:" header line with their lines indented below.
// Dimensioned parts write their part reports through it.

#include "drawing/KelCADStream.h"

class TklStream;
class TklText;

class DimensionStreamDatatyp : public TklCADStream {
 public:
  // The writer is not owned.
  explicit DimensionStreamDatatyp(TklStream& writer) : writer_(writer) {}

  TklStream& Writer() const { return writer_; }

  // Every dimension operation writes its line and returns nil: nothing is
  // ever recorded. Angles are written in degrees, lengths as given.
  TklDimensionEntity* AddFloatDimension(const std::string& name, const TklUnit* unit, double value,
                                        const TklMeasurement* measurement) override;
  TklDimensionEntity* AddLineDimension(const std::string& name, const TqmPointRec& first, const TqmPointRec& second,
                                       std::uint8_t fixedValue, double value, const TklUnit* unit,
                                       const TklMeasurement* measurement) override;
  TklDimensionEntity* AddFrameLineDimension(const std::string& name, const TqmLineRec& line, std::uint8_t fixedValue,
                                            double value, const TklUnit* unit,
                                            const TklMeasurement* measurement) override;
  TklDimensionEntity* AddArcDimension(const std::string& name, const TqmArcRec& arc, std::uint8_t fixedValue,
                                      double value) override;
  TklDimensionEntity* AddArcDimensionThrough3Points(const std::string& name, const TqmPointRec& centre,
                                                    const TqmPointRec& start, const TqmPointRec& end,
                                                    std::uint8_t fixedValue, double value) override;
  TklDimensionEntity* AddArcDimensionFromCentreRadiusEnds(const std::string& name, const TqmPointRec& centre,
                                                          const TqmVectorRec& normal, const TqmPointRec& start,
                                                          const TqmPointRec& end, double radius,
                                                          std::uint8_t fixedValue, double value) override;
  TklDimensionEntity* AddArcDimensionFromCentreRadiusAngles(const std::string& name, const TqmPointRec& centre,
                                                            const TqmVectorRec& normal,
                                                            const TqmVectorRec& startDirection, double startAngle,
                                                            double endAngle, double radius, std::uint8_t fixedValue,
                                                            double value) override;
  TklDimensionEntity* AddArcDimensionFromFrameRadiusAngles(const std::string& name, const TqmMatrixRec& placement,
                                                           double startAngle, double endAngle, double radius,
                                                           std::uint8_t fixedValue, double value) override;
  TklDimensionEntity* AddArcDimensionFromCentreDirectionAngles(const std::string& name, const TqmPointRec& centre,
                                                               const TqmVectorRec& normal, const TqmPointRec& start,
                                                               double startAngle, double endAngle, double radius,
                                                               std::uint8_t fixedValue, double value) override;
  TklDimensionEntity* AddArcDimensionFromCentreNormalAngles(const std::string& name, const TqmPointRec& centre,
                                                            const TqmVectorRec& normal, double roll, double startAngle,
                                                            double endAngle, double radius, std::uint8_t fixedValue,
                                                            double value) override;
  TklDimensionEntity* AddLabelDimension(const std::string& name, const std::string& text) override;
  TklDimensionEntity* AddBooleanDimension(const std::string& name, bool value) override;
  TklDimensionEntity* AddIntegerDimension(const std::string& name, int value) override;
  TklDimensionEntity* AddOptionDimension(const std::string& name, TklOptionStrings* options, int selected) override;
  // The line "Group:" + name without prefix, then one level deeper.
  TklDimensionEntities* BeginDimensionGroup(const std::string& name) override;
  TklDimensionEntities* EndDimensionGroup() override;

  // Module start-up: the "Group" text.
  static void Start();
  static void Stop();
  static TklText* GroupText();

 private:
  // Prefix, name, ": ", value, line end.
  void WriteDimensionLine(const std::string& name, const std::string& value);

  TklStream& writer_;
};
