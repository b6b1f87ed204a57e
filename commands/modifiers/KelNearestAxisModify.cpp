/*
 * Chooses one of three axis lines by comparing the point's distance to each, then makes it the
 * base class's line and lets that class move the point. The choice is remembered between calls.
 */
#include "commands/modifiers/KelNearestAxisModify.h"

namespace {

TqmVectorRec NearestAxisUnit(int index) {
  return TqmVectorRec().Make(index == 0 ? 1 : 0, index == 1 ? 1 : 0, index == 2 ? 1 : 0);
}

}  // namespace

Tkl3DNearestAxisModifier::Tkl3DNearestAxisModifier(const TqmPointRec& datum)
    : Tkl3DLineModifier(TqmLineRec().MakeFromPoints(datum, datum), false, false), datum_(datum) {}

double Tkl3DNearestAxisModifier::DistanceToAxis(int index, const TqmPointRec& point) const {
  const TqmLineRec axis = TqmLineRec().MakeFromDirection(datum_, NearestAxisUnit(index), 1.0);
  return point.DistanceTo(axis.NearestPoint(point, false, false));
}

void Tkl3DNearestAxisModifier::ModifyPoint(TklView* view, TqmPointRec& point) {
  const TqmPointRec p = TqmPointRec().Make(point.X, point.Y, point.Z);
  if (!p.SameAs(datum_)) {
    double best = DistanceToAxis(0, p);
    axis_ = 0;
    for (int i = 1; i < 3; ++i) {
      const double d = DistanceToAxis(i, p);
      // An equal distance keeps the lower index. From a datum at the origin, (5, 1, 2) is about
      // 2.24 from X, 5.39 from Y and 5.10 from Z, so X is chosen.
      if (d < best) {
        best = d;
        axis_ = i;
      }
    }
  }
  // The unit length only gives the direction: both clamps are off, so the point may go any
  // distance either way.
  SetLine(TqmLineRec().MakeFromPoints(datum_, datum_.Plus(NearestAxisUnit(axis_))));
  Tkl3DLineModifier::ModifyPoint(view, point);
}
