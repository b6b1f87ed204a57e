#pragma once
// The few sums of coordinate triples that a joint's geometry is made of.

#include "foundation/KelVector.h"

#include <cmath>

inline double DotXYZ(const TqmXYZArray& a, const TqmXYZArray& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

inline TqmXYZArray MinusXYZ(const TqmXYZArray& a, const TqmXYZArray& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

inline TqmXYZArray CrossXYZ(const TqmXYZArray& a, const TqmXYZArray& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// A + F B.
inline TqmXYZArray PlusScaledXYZ(const TqmXYZArray& a, double f, const TqmXYZArray& b) {
  return {a[0] + f * b[0], a[1] + f * b[1], a[2] + f * b[2]};
}

// A's length, and A made a unit vector when it is longer than 0.
inline double NormalizeXYZ(TqmXYZArray& a) {
  const double length = std::sqrt(DotXYZ(a, a));
  if (length > 0) {
    for (double& c : a) c /= length;
  }
  return length;
}
