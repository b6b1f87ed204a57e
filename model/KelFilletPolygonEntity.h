#pragma once
// Draws a fillet polygon as one pen path (each fillet arc, then the
// straight part after it) and gives access to its segments. The element
// operations re-initialise one scratch arc or line entity and return it; it
// stays valid until the next call.

#include "drawing/KelArcEntity.h"
#include "drawing/KelFilletPolygon.h"
#include "drawing/KelLineEntity.h"

#include <cstdint>
#include <memory>

class TklPolygon;

class TklFilletPolygonEntity : public TklEntity {
 public:
  // An empty closed polygon of its own.
  TklFilletPolygonEntity();
  // A copy of the polygon.
  static TklOwnedEntity<TklFilletPolygonEntity> CreateFromPolygon(const TklFilletPolygon& polygon);
  ARCLUME_ENTITY_CLASS(TklFilletPolygonEntity)

  TklFilletPolygon& Polygon() const { return *polygon_; }
  bool IsClosed() const { return polygon_->IsClosed(); }
  void SetClosed(std::uint8_t closed) { polygon_->SetClosed(closed != 0); }
  int WrapIndex(int index) const { return polygon_->WrapIndex(index); }
  int VertexCount() const { return polygon_->VertexCount(); }
  TklRadiusPolygonVertex* RadiusVertex(int index) const { return polygon_->RadiusVertex(index); }
  TqmPointRec VertexPoint(int index) const { return polygon_->VertexPoint(index); }
  double VertexRadius(int index) const { return polygon_->VertexRadius(index); }
  int EdgeCount() const { return polygon_->EdgeCount(); }
  TqmVectorRec EdgeDirection(int index) const { return polygon_->EdgeDirection(index); }
  double CornerAngle(int index) const { return polygon_->CornerAngle(index); }
  double DeflectionAngle(int index) const { return polygon_->DeflectionAngle(index); }
  int AddVertex(std::unique_ptr<TklPolygonVertex> vertex) { return polygon_->AddVertex(std::move(vertex)); }
  int AddRadiusVertex(const TqmPointRec& point, double radius) { return polygon_->AddRadiusVertex(point, radius); }
  int AddRadiusVertexFromArray(const TqmXYZArray& xyz, double radius) {
    return polygon_->AddRadiusVertexFromArray(xyz, radius);
  }
  int AddRadiusVertexXYZ(double x, double y, double z, double radius) {
    return polygon_->AddRadiusVertexXYZ(x, y, z, radius);
  }

  TklLineEntity& EdgeLineEntity(int index);
  TklLineEntity& TangentEdgeLineEntity(int index);
  TklArcEntity& FilletArcEntity(int index);
  // The segment's line or arc.
  TklEntity& SegmentEntity(int segment);

  int SegmentCount() const { return polygon_->SegmentCount(); }
  double LengthBefore(int segment) const { return polygon_->LengthBefore(segment); }
  int SegmentAt(double length) const { return polygon_->SegmentAt(length); }
  TqmPointRec PointOnSegment(int segment, double length) const { return polygon_->PointOnSegment(segment, length); }
  double SegmentLength(int segment) const { return polygon_->SegmentLength(segment); }
  TqmPointRec PointAtLength(double length) const { return polygon_->PointAtLength(length); }
  static bool IsArcSegment(int segment) { return TklFilletPolygon::IsArcSegment(segment); }
  static bool IsLineSegment(int segment) { return TklFilletPolygon::IsLineSegment(segment); }
  double TotalLength() const { return polygon_->TotalLength(); }

  // The outline's path as points.
  void AddOutlineTo(TklPolygon& polygon);
  // The outline handed to the stream as one polygon.
  void DrawAsPolygon(TklCADStream& stream);

  void Draw(TklCADStream& stream) override;
  void Assign(const TklEntity& source) override;
  void Transform(const TqmMatrixRec& matrix) override { polygon_->Transform(matrix); }
  void Scale(const TqmPointRec& centre, double factor) override { polygon_->ScaleAbout(centre, factor); }
  using TklEntity::Dump;
  // The class name, then the polygon's report.
  void Dump(TklStream& stream) override;

 protected:
  // For subclasses that supply the polygon.
  explicit TklFilletPolygonEntity(std::unique_ptr<TklFilletPolygon> polygon);

 private:
  std::unique_ptr<TklFilletPolygon> polygon_;
  TklOwnedEntity<TklLineEntity> line_;
  TklOwnedEntity<TklArcEntity> arc_;
};
