#pragma once
// An arc drawn as a chain of straight segments; the sweeper decides how
// many (by default equal steps of at most 10 degrees).

#include "drawing/KelEntity.h"
#include "foundation/KelArc.h"

#include <cstdint>
#include <memory>

class TklPolygon;
class TklSweeper;

class TklArcEntity : public TklEntity {
 public:
  // Identity placement, radius 0, a full turn.
  TklArcEntity();
  explicit TklArcEntity(const TqmArcRec& arc);
  ~TklArcEntity() override;
  ARCLUME_ENTITY_CLASS(TklArcEntity)

  static TklOwnedEntity<TklArcEntity> CreateFromRecord(const TqmArcRec& arc);
  static TklOwnedEntity<TklArcEntity> CreateFromCentreStartEnd(const TqmPointRec& centre, const TqmPointRec& start,
                                                               const TqmPointRec& end);
  static TklOwnedEntity<TklArcEntity> CreateFromPointsAndNormal(const TqmPointRec& centre, const TqmVectorRec& normal,
                                                                const TqmPointRec& start, const TqmPointRec& end,
                                                                double radius);
  static TklOwnedEntity<TklArcEntity> CreateFromDirection(const TqmPointRec& centre, const TqmVectorRec& normal,
                                                          const TqmVectorRec& startDirection, double startAngle,
                                                          double endAngle, double radius);
  static TklOwnedEntity<TklArcEntity> CreateFromStartPointAndSweep(const TqmPointRec& centre,
                                                                   const TqmVectorRec& normal, const TqmPointRec& start,
                                                                   double endAngle, double radius);
  static TklOwnedEntity<TklArcEntity> CreateFromRolledAxis(const TqmPointRec& centre, const TqmVectorRec& normal,
                                                           double roll, double startAngle, double endAngle,
                                                           double radius);
  static TklOwnedEntity<TklArcEntity> CreateFromStartPoint(const TqmPointRec& centre, const TqmVectorRec& normal,
                                                           const TqmPointRec& start, double startAngle, double endAngle,
                                                           double radius);
  static TklOwnedEntity<TklArcEntity> CreateFromPlacement(const TqmMatrixRec& placement, double startAngle,
                                                          double endAngle, double radius);
  // Re-initialises the arc in place; the sweeper keeps its step and modes.
  void SetArc(const TqmArcRec& arc);
  const TqmArcRec& Arc() const { return arc_; }

  virtual double SegmentAngle() const;
  virtual void SetSegmentAngle(double angle);
  virtual double Sweep() const { return arc_.Sweep(); }
  virtual double AbsSweep() const { return arc_.AbsSweep(); }
  virtual TqmMatrixRec GetPlacement() const { return arc_.Placement; }
  virtual double Radius() const { return arc_.Radius; }
  virtual void SetRadius(double radius) { arc_.Radius = radius; }
  virtual double StartAngle() const { return arc_.StartAngle; }
  virtual void SetStartAngle(double angle) { arc_.StartAngle = angle; }
  virtual double EndAngle() const { return arc_.EndAngle; }
  virtual void SetEndAngle(double angle) { arc_.EndAngle = angle; }
  virtual int PointCount();
  // The nominal step that gives n points; fewer than two points cannot
  // span an arc, so n below 2 counts as 2, and a zero sweep keeps the step.
  virtual void SetPointCount(int n);
  virtual double StepAngle();
  virtual std::uint8_t DivisionMode() const;
  virtual void SetDivisionMode(std::uint8_t mode);
  virtual std::uint8_t RemainderMode() const;
  virtual void SetRemainderMode(std::uint8_t mode);
  virtual TqmPointRec Centre() const { return arc_.Centre(); }
  virtual TklSweeper& Sweeper() const { return *sweeper_; }
  virtual double AngleAt(int index);
  // Copies the arc's start and end angle into the sweeper.
  virtual void SyncSweeper();
  // LineTo the points after the start: the pen is expected at the start.
  virtual void ContinueDraw(TklCADStream& stream);
  virtual void AddPointsTo(TklPolygon& polygon);

  void Draw(TklCADStream& stream) override;
  void Assign(const TklEntity& source) override;

  static constexpr double DefaultSegmentDegrees = 10.0;

 private:
  bool DrawsSegments();

  TqmArcRec arc_;
  std::unique_ptr<TklSweeper> sweeper_;
};
