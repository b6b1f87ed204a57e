#pragma once
// An open polyline and a closed polygon, each owning its vertex list.

#include "drawing/KelEntity.h"

#include <memory>

class TklLineEntity;
class TklPolygon;

class TklPolylineEntity : public TklEntity {
 public:
  TklPolylineEntity();
  // Copies of the polygon's points; the polygon stays with the caller.
  explicit TklPolylineEntity(const TklPolygon& source);
  ~TklPolylineEntity() override;
  ARCLUME_ENTITY_CLASS(TklPolylineEntity)

  virtual void Clear();
  virtual int PointCount() const;
  // The index wraps around the vertex list.
  virtual TqmPointRec GetPoint(int index) const;
  // One less than the points; 0 below two points.
  virtual int SegmentCount() const;
  // The segment from point i to point i + 1 (wrapping, so the one after the
  // last point closes back to the first), in a line entity the polyline
  // owns and overwrites on the next call.
  virtual TklLineEntity* Segment(int index);
  virtual void AddPoint(const TqmPointRec& point);
  const TklPolygon& Points() const { return *points_; }

  void Draw(TklCADStream& stream) override;
  // Appends the source's points to the existing ones.
  void Assign(const TklEntity& source) override;
  void AddGrips(TklEntities& group) override;
  void Transform(const TqmMatrixRec& matrix) override;
  void Scale(const TqmPointRec& centre, double factor) override;

 protected:
  TklPolygon& PointList() { return *points_; }

 private:
  std::unique_ptr<TklPolygon> points_;
  std::unique_ptr<TklLineEntity> segment_;
};

// Drawn as a filled polygon by the view streams.
class TklPolygonEntity : public TklPolylineEntity {
 public:
  using TklPolylineEntity::TklPolylineEntity;
  ARCLUME_ENTITY_CLASS(TklPolygonEntity)

  void Draw(TklCADStream& stream) override;
};
