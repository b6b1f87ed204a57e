/*
 * Builds points and vectors in one call, compares them coordinate by coordinate within 1e-9, and
 * supplies a polygon whose destructor sets a flag of the caller's, so a test can tell whether the
 * code it exercises has freed the polygon.
 */
#pragma once
// Small helpers shared by the drawing tests.

#include "drawing/KelPolygon.h"
#include "foundation/KelGeometry.h"

#include <gtest/gtest.h>

inline TqmPointRec P(double x, double y, double z) { return TqmPointRec().Make(x, y, z); }
inline TqmVectorRec V(double x, double y, double z) { return TqmVectorRec().Make(x, y, z); }

inline void ExpectNear(const TqmPointRec& actual, double x, double y, double z) {
  EXPECT_NEAR(actual.X, x, 1e-9);
  EXPECT_NEAR(actual.Y, y, 1e-9);
  EXPECT_NEAR(actual.Z, z, 1e-9);
}

inline void ExpectNear(const TqmVectorRec& actual, double x, double y, double z) {
  EXPECT_NEAR(actual.X, x, 1e-9);
  EXPECT_NEAR(actual.Y, y, 1e-9);
  EXPECT_NEAR(actual.Z, z, 1e-9);
}

// A polygon that notes its own destruction.
class WatchedPolygon : public TklPolygon {
 public:
  explicit WatchedPolygon(bool& destroyed) : destroyed_(destroyed) {}
  ~WatchedPolygon() override { destroyed_ = true; }

 private:
  // Held by reference, so the flag must outlive the polygon.
  bool& destroyed_;
};
