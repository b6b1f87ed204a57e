/*
 * Turns the pairs of one LINE into a line entity of the data source, and draws the lines kept
 * there. Reading goes from pairs to layer, to the six coordinates, to scaling and to the length
 * check. LayerNamed, which may add a layer, is reached only when all of these have passed.
 */
#include "dxf/KelDXFLineImporter.h"

#include "drawing/KelCADStream.h"

#include <cmath>

TklDXFLineTrigger::TklDXFLineTrigger(TklDXFImporter* importer, TklDXFLineEntityFactory factory)
    : TklDXFEntityTrigger(importer, "LINE"), factory_(std::move(factory)) {}

std::unique_ptr<TklENTLineEntity> TklDXFLineTrigger::CreateEntity(const TqmLineRec& line, TklENTLayer* layer) {
  if (factory_) return factory_(line, layer);
  return std::make_unique<TklENTLineEntity>(line, layer);
}

void TklDXFLineTrigger::Draw(TklCADStream& stream) {
  TklENTDataSource* source = DataSource();
  for (int i = 0; i < source->EntityCount(); ++i) {
    // Circles give null from AsLine and are passed over.
    if (TklENTLineEntity* line = source->Entity(i)->AsLine()) {
      stream.DrawLine(line->Line().StartPoint(), line->Line().EndPoint());
    }
  }
}

bool TklDXFLineTrigger::ReadEntity() {
  if (!ReadPairs() || !RequireLayer()) return false;
  double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
  if (!RequireFloat(10, x1) || !RequireFloat(20, y1) || !RequireFloat(30, z1) || !RequireFloat(11, x2) ||
      !RequireFloat(21, y2) || !RequireFloat(31, z2)) {
    return false;
  }
  if (!ScaleToDesign(10, x1, y1, z1) || !ScaleToDesign(11, x2, y2, z2)) return false;
  const TqmLineRec line = TqmLineRec{}.MakeFromCoordinates(x1, y1, z1, x2, y2, z2);
  // Ends near the limits of a double can still give an infinite length.
  if (!std::isfinite(line.Length)) {
    Drop(TklDXFTexts::OutOfRange(11));
    return false;
  }
  std::unique_ptr<TklENTLineEntity> entity = CreateEntity(line, DataSource()->LayerNamed(LayerName()));
  if (!entity) return false;
  AddEntity(std::move(entity));
  return true;
}
