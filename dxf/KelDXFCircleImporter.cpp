#include "dxf/KelDXFCircleImporter.h"

#include <cmath>

bool TklDXFCircleTrigger::ReadExtrusion(TqmVectorRec& axis) {
  axis = ZAxisVector;
  double x = 0, y = 0, z = 0;
  bool hasX = false, hasY = false, hasZ = false;
  // Each group present must convert; without all three the default stays.
  if (!OptionalFloat(210, x, hasX) || !OptionalFloat(220, y, hasY) || !OptionalFloat(230, z, hasZ)) return false;
  if (!(hasX && hasY && hasZ)) return true;
  axis = TqmVectorRec{}.Make(x, y, z);
  if (axis.IsZero()) {
    Drop(TklDXFTexts::ZeroExtrusion());
    return false;
  }
  return true;
}

bool TklDXFCircleTrigger::ReadEntity() {
  if (!ReadPairs() || !RequireLayer()) return false;
  double x = 0, y = 0, z = 0, radius = 0;
  if (!RequireFloat(10, x) || !RequireFloat(20, y) || !RequireFloat(30, z) || !RequireFloat(40, radius)) return false;
  TqmVectorRec axis;
  if (!ReadExtrusion(axis)) return false;
  if (!(radius > 0)) {
    Drop(TklDXFTexts::RadiusNotPositive());
    return false;
  }
  // Object coordinates turn with the world's, so the unit scales them alike.
  if (!ScaleToDesign(10, x, y, z)) return false;
  radius *= Importer()->Scale();
  // Every diameter is a finite number: a radius whose double is not is out of range.
  if (!std::isfinite(2 * radius)) {
    Drop(TklDXFTexts::OutOfRange(40));
    return false;
  }
  // The placement's frame follows the arbitrary-axis rule and takes the
  // centre from object coordinates to world coordinates.
  const TqmCircleRec circle = TqmCircleRec{}.MakeFromCentreAndAxis(TqmPointRec{}.Make(x, y, z), axis, radius);
  const TqmPointRec centre = circle.Centre();
  if (!std::isfinite(centre.X) || !std::isfinite(centre.Y) || !std::isfinite(centre.Z)) {
    Drop(TklDXFTexts::OutOfRange(10));
    return false;
  }
  AddEntity(std::make_unique<TklENTCircleEntity>(circle, DataSource()->LayerNamed(LayerName())));
  return true;
}
