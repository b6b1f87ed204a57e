/*
 * Fixes the common half of the dimension operations, making the entity, and leaves the other half
 * to a single virtual step. The operations are overrides of TklCADStream, so a producer that draws
 * on the base interface reaches them without knowing which stream it has. Each passes its new
 * entity to TakeDimension and returns that method's answer, so a derived stream decides the fate
 * of all these dimensions by overriding one method.
 */
#pragma once
// A stream that turns each dimension operation into its dimension entity and
// hands it to TakeDimension: the recording stream keeps it, the view stream
// paints it. Float and dialog dimensions are left to each stream, which
// treat them differently.

#include "drawing/KelCADStream.h"

// Stays abstract because TakeDimension is pure virtual. TklDesignCADStream implements it by adding
// the dimension to its open dimension group, or else to the current group, and returning the same
// pointer.
class TklDimensionCADStream : public TklCADStream {
 public:
  // fixedValue comes before value in these signatures, while the line and arc factories take them
  // the other way round; the implementation has to reorder them.
  TklDimensionEntity* AddLineDimension(const std::string& name, const TqmPointRec& first, const TqmPointRec& second,
                                       std::uint8_t fixedValue, double value, const TklUnit* unit,
                                       const TklMeasurement* measurement) override;
  TklDimensionEntity* AddFrameLineDimension(const std::string& name, const TqmLineRec& line, std::uint8_t fixedValue,
                                            double value, const TklUnit* unit,
                                            const TklMeasurement* measurement) override;
  // The arc operations have neither unit nor measurement and differ in how the arc is described,
  // here by one record.
  TklDimensionEntity* AddArcDimension(const std::string& name, const TqmArcRec& arc, std::uint8_t fixedValue,
                                      double value) override;
  // The three points are the centre, the start and the end, not three points along the arc.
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
  // roll sits directly before the two angles and has the same type, so the compiler cannot tell it
  // from the start angle.
  TklDimensionEntity* AddArcDimensionFromCentreNormalAngles(const std::string& name, const TqmPointRec& centre,
                                                            const TqmVectorRec& normal, double roll, double startAngle,
                                                            double endAngle, double radius, std::uint8_t fixedValue,
                                                            double value) override;
  TklDimensionEntity* AddLabelDimension(const std::string& name, const std::string& text) override;
  TklDimensionEntity* AddBooleanDimension(const std::string& name, bool value) override;
  TklDimensionEntity* AddIntegerDimension(const std::string& name, int value) override;
  // selected is passed on as it is, with no range test against options.
  TklDimensionEntity* AddOptionDimension(const std::string& name, TklOptionStrings* options, int selected) override;

 protected:
  // Takes over the dimension just made; answers what the operation returns.
  virtual TklDimensionEntity* TakeDimension(TklDimensionEntity* dimension) = 0;
};
