/*
 * Turns a polygon's arcs and lines into drawable entities and sends them to a CAD stream. The
 * geometry stays in the polygon, and two scratch entities are refilled for each element.
 */
#include "model/KelArcPolygonEntity.h"

TklArcPolygonEntity::TklArcPolygonEntity() : TklArcPolygonEntity(std::make_unique<TklArcPolygon>()) {}

TklArcPolygonEntity::TklArcPolygonEntity(std::unique_ptr<TklArcPolygon> polygon)
    : polygon_(std::move(polygon)), arc_(new TklArcEntity), line_(new TklLineEntity) {}

TklArcEntity& TklArcPolygonEntity::VertexArcEntity(int index) {
  arc_->SetArc(polygon_->VertexArc(index));
  return *arc_;
}

TklArcEntity& TklArcPolygonEntity::BridgeArcEntity(int index) {
  arc_->SetArc(polygon_->BridgeArc(index));
  return *arc_;
}

TklLineEntity& TklArcPolygonEntity::BridgeLineEntity(int index) {
  line_->SetLine(polygon_->BridgeLine(index));
  return *line_;
}

void TklArcPolygonEntity::Draw(TklCADStream& stream) {
  for (int i = 0; i < VertexCount(); ++i) {
    VertexArcEntity(i).Draw(stream);
    if (BridgeIsArc(i)) {
      // This overwrites the vertex arc, which has been drawn by now. A single circle has no bridge
      // and takes neither branch.
      BridgeArcEntity(i).Draw(stream);
    } else if (BridgeIsLine(i)) {
      BridgeLineEntity(i).Draw(stream);
    }
  }
}

void TklArcPolygonEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklArcPolygonEntity>(source);
  TklEntity::Assign(source);
  // Copies the circles and bridges themselves, so the two entities share no polygon.
  polygon_->AssignFrom(*other.polygon_);
  arc_->Assign(*other.arc_);
  line_->Assign(*other.line_);
}
