#pragma once
// Holds the tracked point on the X, Y or Z axis line through a datum point,
// whichever lies nearest the point the mouse made. At the datum itself the
// axis last chosen stays.
//
// Non-visual.

#include "commands/modifiers/Kel3DLineModifier.h"

class Tkl3DNearestAxisModifier : public Tkl3DLineModifier {
 public:
  explicit Tkl3DNearestAxisModifier(const TqmPointRec& datum);

  // 0 X, 1 Y, 2 Z.
  int AxisIndex() const { return axis_; }
  const TqmPointRec& Datum() const { return datum_; }
  // From the point to its foot on the infinite axis line i through the datum.
  virtual double DistanceToAxis(int index, const TqmPointRec& point) const;

  void ModifyPoint(TklView* view, TqmPointRec& point) override;

 private:
  TqmPointRec datum_;
  int axis_ = 0;
};
