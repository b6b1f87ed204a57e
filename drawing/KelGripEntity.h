#pragma once
// Grips: the drag handles a CAD view shows on a selected object.

#include "drawing/KelEntity.h"
#include "drawing/KelTransform.h"

#include <memory>

class TklPolygon;
class TklPolylineEntity;
class TqmContainedPoint;
class TqmPoint;

class TklGripEntity : public TklEntity {
 public:
  ARCLUME_ENTITY_CLASS(TklGripEntity)

  virtual bool HasTransform() const { return false; }
  // The identity in the base.
  virtual TqmMatrixRec GetTransform() const;
};

// A square handle at one point, drawn the same size whatever the zoom.
class TklNodeGripEntity : public TklGripEntity {
 public:
  // At the zero point.
  TklNodeGripEntity();
  explicit TklNodeGripEntity(const TqmPointRec& point);
  ~TklNodeGripEntity() override;
  ARCLUME_ENTITY_CLASS(TklNodeGripEntity)

  // The holder the grip's point follows; nil when none.
  virtual const TqmPoint* PointSource() const;
  // The grip shows the holder's point from now on and owns the holder.
  virtual void FollowPoint(std::unique_ptr<TqmPoint> holder);
  virtual TqmPointRec GetPoint() const;
  virtual void SetPoint(const TqmPointRec& point);
  // Device pixels.
  virtual int GripSize() const { return GripPixels; }

  // A point box with margins of half the grip size.
  void Draw(TklCADStream& stream) override;
  // The point holder copies the other's (value and followed source).
  void Assign(const TklEntity& source) override;
  void AddGrips(TklEntities& group) override;
  void Transform(const TqmMatrixRec& matrix) override;
  void Scale(const TqmPointRec& centre, double factor) override;

  static constexpr int GripPixels = 8;

 private:
  std::unique_ptr<TqmContainedPoint> point_;
};

// A handle drawn as an outline.
class TklPolygonGripEntity : public TklGripEntity {
 public:
  TklPolygonGripEntity();
  explicit TklPolygonGripEntity(const TklPolygon& polygon);
  ~TklPolygonGripEntity() override;
  ARCLUME_ENTITY_CLASS(TklPolygonGripEntity)

  TklPolylineEntity& Polyline() const { return *polyline_; }

  void Draw(TklCADStream& stream) override;
  void Assign(const TklEntity& source) override;
  void AddGrips(TklEntities& group) override;
  void Transform(const TqmMatrixRec& matrix) override;
  void Scale(const TqmPointRec& centre, double factor) override;

 private:
  std::unique_ptr<TklPolylineEntity> polyline_;
};

// A transform whose matrix is read from a grip (not owned).
class TqtGripTransform : public TqtTransform {
 public:
  explicit TqtGripTransform(TklGripEntity* grip) : grip_(grip) {}
  void GetMatrix(TqmMatrixRec& matrix) const override;

 private:
  TklGripEntity* grip_;
};
