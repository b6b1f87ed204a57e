#pragma once
// A dimension measuring an arc: the arc itself with an arrow head at each
// end. Its value is an angle in radians: while the fixed-value flag is clear,
// the arc's signed sweep.

#include "drawing/KelArcEntity.h"
#include "drawing/KelFloatDimensionEntity.h"

class TklArcDimensionEntity;

using TklArcGripActionMaker = std::unique_ptr<TklEventObject> (*)(const TklArcDimensionEntity& dimension);

class TklArcDimensionEntity : public TklLinearDimensionEntity {
 public:
  // Where the arrows sit. A short dimension has an extension line beyond each
  // end and its arrows reversed; a long one has none.
  struct ArrowGeometryRec {
    bool IsShort = false;
    TqmLineRec StartExtension;
    TqmLineRec StartArrow;
    TqmLineRec EndExtension;
    TqmLineRec EndArrow;
  };

  // Unnamed, value 0, on the default arc.
  TklArcDimensionEntity();
  ARCLUME_ENTITY_CLASS(TklArcDimensionEntity)

  static TklOwnedEntity<TklArcDimensionEntity> Create();
  static TklOwnedEntity<TklArcDimensionEntity> CreateFromRecord(const std::string& name, double value,
                                                                std::uint8_t fixedValue, const TqmArcRec& arc);
  static TklOwnedEntity<TklArcDimensionEntity> CreateFromCentreStartEnd(const std::string& name, double value,
                                                                        std::uint8_t fixedValue,
                                                                        const TqmPointRec& centre,
                                                                        const TqmPointRec& start,
                                                                        const TqmPointRec& end);
  static TklOwnedEntity<TklArcDimensionEntity> CreateFromCentreRadiusEnds(
      const std::string& name, double value, std::uint8_t fixedValue, const TqmPointRec& centre,
      const TqmVectorRec& normal, const TqmPointRec& start, const TqmPointRec& end, double radius);
  static TklOwnedEntity<TklArcDimensionEntity> CreateFromDirection(const std::string& name, double value,
                                                                   std::uint8_t fixedValue, const TqmPointRec& centre,
                                                                   const TqmVectorRec& normal,
                                                                   const TqmVectorRec& startDirection,
                                                                   double startAngle, double endAngle, double radius);
  static TklOwnedEntity<TklArcDimensionEntity> CreateFromPlacement(const std::string& name, double value,
                                                                   std::uint8_t fixedValue,
                                                                   const TqmMatrixRec& placement, double startAngle,
                                                                   double endAngle, double radius);
  static TklOwnedEntity<TklArcDimensionEntity> CreateFromStartPoint(const std::string& name, double value,
                                                                    std::uint8_t fixedValue, const TqmPointRec& centre,
                                                                    const TqmVectorRec& normal,
                                                                    const TqmPointRec& start, double startAngle,
                                                                    double endAngle, double radius);
  static TklOwnedEntity<TklArcDimensionEntity> CreateFromRolledAxis(const std::string& name, double value,
                                                                    std::uint8_t fixedValue, const TqmPointRec& centre,
                                                                    const TqmVectorRec& normal, double roll,
                                                                    double startAngle, double endAngle, double radius);
  // The arc from the start point through the end angle, for the angle
  // dimension action.
  static TklOwnedEntity<TklArcDimensionEntity> CreateFromCentreRadiusAngle(const std::string& name, double value,
                                                                           std::uint8_t fixedValue,
                                                                           const TqmPointRec& centre,
                                                                           const TqmVectorRec& normal,
                                                                           const TqmPointRec& start, double endAngle,
                                                                           double radius);

  virtual TklArcEntity& Arc() const { return *arc_; }
  virtual TqmPointRec StartPoint() const;
  virtual TqmPointRec EndPoint() const;
  // For the stream's size factor.
  virtual ArrowGeometryRec ArrowGeometry(double size) const;

  // The stored value when fixed, else the arc's signed sweep.
  double Value() const override;
  // The arc, the extension lines of a short dimension, and the two arrows;
  // nothing for an arc of length 0.
  void Draw(TklCADStream& stream) override;
  void AddEditGrips(TklEntities& group) override;
  // An angle dimension action for this dimension; none without a registered maker.
  std::unique_ptr<TklEventObject> CreateGripAction(TklEntity* grip) override;
  static void SetGripActionMaker(TklArcGripActionMaker maker);
  // Also a clone of the arc.
  void Assign(const TklEntity& source) override;

 private:
  TklArcDimensionEntity(const std::string& name, double value, std::uint8_t fixedValue,
                        TklOwnedEntity<TklArcEntity> arc);

  TklOwnedEntity<TklArcEntity> arc_;
};
