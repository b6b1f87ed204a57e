#pragma once
// A dimension measuring a straight line: a dimension line with an arrow head
// at each end. While the fixed-value flag is clear its value is the line's
// length.

#include "drawing/KelFloatDimensionEntity.h"

class TklLineDimensionEntity;

// Makes the action that drags the end (0 the start, 1 the end) along the line.
using TklLineGripActionMaker = std::unique_ptr<TklEventObject> (*)(const TklLineDimensionEntity& dimension,
                                                                   int endIndex);

class TklLineDimensionEntity : public TklLinearDimensionEntity {
 public:
  // On the default line, from the origin along X with length 1.
  TklLineDimensionEntity();
  TklLineDimensionEntity(std::string name, const TklMeasurement* measurement, const TklUnit* unit, double value,
                         std::uint8_t fixedValue, const TqmLineRec& line);
  ARCLUME_ENTITY_CLASS(TklLineDimensionEntity)

  static TklOwnedEntity<TklLineDimensionEntity> CreateBetween(const std::string& name,
                                                              const TklMeasurement* measurement, const TklUnit* unit,
                                                              double value, std::uint8_t fixedValue,
                                                              const TqmPointRec& first, const TqmPointRec& second);
  static TklOwnedEntity<TklLineDimensionEntity> CreateOnFrame(const std::string& name,
                                                              const TklMeasurement* measurement, const TklUnit* unit,
                                                              double value, std::uint8_t fixedValue,
                                                              const TqmLineRec& line);

  virtual TqmPointRec StartPoint() const { return line_.StartPoint(); }
  virtual void SetStartPoint(const TqmPointRec& point) { line_.SetStartPoint(point); }
  virtual TqmPointRec EndPoint() const { return line_.EndPoint(); }
  virtual void SetEndPoint(const TqmPointRec& point) { line_.SetEndPoint(point); }
  // Index 0 is the start, 1 the end.
  virtual TqmPointRec EndpointAt(int index) const { return line_.EndpointAt(index == 1); }
  virtual void SetEndpointAt(int index, const TqmPointRec& point) { line_.SetEndpointAt(index == 1, point); }
  const TqmLineRec& Line() const { return line_; }

  // The stored value when fixed, else the line's length.
  double Value() const override;
  // Nothing for a line of length 0. A long dimension's line stops at the
  // backs of its outward arrows; a short one runs past both ends, with the
  // arrows reversed outside the ends.
  void Draw(TklCADStream& stream) override;
  void AddEditGrips(TklEntities& group) override;
  // End index 0 for the start grip, else 1; none without a registered maker.
  std::unique_ptr<TklEventObject> CreateGripAction(TklEntity* grip) override;
  static void SetGripActionMaker(TklLineGripActionMaker maker);
  // Also the line.
  void Assign(const TklEntity& source) override;

 private:
  TqmLineRec line_;
};
