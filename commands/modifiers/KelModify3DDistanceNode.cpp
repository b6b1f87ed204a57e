/*
 * Rescales the vector from the datum to the point to distance_, leaving its direction alone.
 */
#include "commands/modifiers/KelModify3DDistanceNode.h"

void Tkl3DDistanceNodeModifier::ModifyPoint(TklView*, TqmPointRec& point) {
  if (point.SameAs(datum_)) return;
  const TqmVectorRec towards = datum_.VectorTo(TqmPointRec().Make(point.X, point.Y, point.Z)).Normalized();
  point = datum_.Plus(towards.Scaled(distance_));
}
