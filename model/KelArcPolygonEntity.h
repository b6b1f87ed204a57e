#pragma once
// Draws an arc polygon: each vertex arc, then the bridge after it, as
// separate elements. The three element operations re-initialise one scratch
// arc or line entity and return it; it stays valid until the next call.

#include "drawing/KelArcEntity.h"
#include "drawing/KelLineEntity.h"
#include "model/KelArcPolygon.h"

#include <memory>

class TklArcPolygonEntity : public TklEntity {
 public:
  // An empty polygon of its own.
  TklArcPolygonEntity();
  ARCLUME_ENTITY_CLASS(TklArcPolygonEntity)

  TklArcPolygon& Polygon() const { return *polygon_; }
  void AddVertexAt(const TqmPointRec& point, double radius) { polygon_->AddVertexAt(point, radius); }
  void AddVertexXYZ(double x, double y, double z, double radius) { polygon_->AddVertexXYZ(x, y, z, radius); }
  int VertexCount() const { return polygon_->VertexCount(); }
  TklArcEntity& VertexArcEntity(int index);
  TklArcEntity& BridgeArcEntity(int index);
  TklLineEntity& BridgeLineEntity(int index);
  bool BridgeIsArc(int index) const { return polygon_->BridgeIsArc(index); }
  bool BridgeIsLine(int index) const { return polygon_->BridgeIsLine(index); }
  bool SetBridgeRadius(int index, double radius) { return polygon_->SetBridgeRadius(index, radius); }
  bool RecomputeAll() { return polygon_->RecomputeAll(); }
  bool RecomputeBridge(int index) { return polygon_->RecomputeBridge(index); }
  void ReplaceBridge(int index, std::unique_ptr<TklCirclesBridge> bridge) {
    polygon_->ReplaceBridge(index, std::move(bridge));
  }

  void Draw(TklCADStream& stream) override;
  void Assign(const TklEntity& source) override;

 protected:
  // For subclasses that supply the polygon.
  explicit TklArcPolygonEntity(std::unique_ptr<TklArcPolygon> polygon);

 private:
  std::unique_ptr<TklArcPolygon> polygon_;
  TklOwnedEntity<TklArcEntity> arc_;
  TklOwnedEntity<TklLineEntity> line_;
};
