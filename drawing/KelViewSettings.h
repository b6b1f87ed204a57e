#pragma once
// The zoom, pan and arc-ball settings of the views, and the home corner.

#include "foundation/KelGeometry.h"

class TklViewSettings {
 public:
  // Creates the settings at start-up; they exist from then on.
  static void Register();
  static void Forget();

  static double ZoomDefaultFactor();
  static double ZoomWheelFactor();
  static double ZoomWheelAcceleration();
  // The margin ZoomToModelBox leaves around the box.
  static double ZoomMarginFactor();
  static double PanDefaultFactor();
  static double ArcBallFactor();
  // The far corner of the default zoom box, whose near corner is the origin.
  static TqmPointRec HomeCorner();
};
