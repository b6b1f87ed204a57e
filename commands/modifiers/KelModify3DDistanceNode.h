#pragma once
// Holds the tracked point at a fixed distance from a datum point, on the
// ray from the datum towards where the mouse put it. The offset command
// uses it to keep a typed or fixed offset while the mouse still moves.
//
// Non-visual.

#include "commands/modifiers/KelModify.h"
#include "foundation/KelVector.h"

class Tkl3DDistanceNodeModifier : public TklModify {
 public:
  Tkl3DDistanceNodeModifier(const TqmPointRec& datum, double distance) : datum_(datum), distance_(distance) {}

  virtual void SetDistance(double value) { distance_ = value; }
  double Distance() const { return distance_; }
  const TqmPointRec& Datum() const { return datum_; }

  // The datum itself stays where it is: it has no direction.
  void ModifyPoint(TklView* view, TqmPointRec& point) override;

 private:
  TqmPointRec datum_;
  double distance_;
};
