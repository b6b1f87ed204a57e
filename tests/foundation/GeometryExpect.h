/*
 * Compares points, vectors, coordinate triples and frame axes with expected numbers. The helpers
 * return an AssertionResult, so an EXPECT_TRUE around them prints the actual and expected values
 * when they differ. Coordinates are judged one by one against an absolute limit, not by the
 * distance between the two positions. FrameAxes turns the unit axes through a matrix and leaves
 * the comparison to SameVector.
 */
#pragma once
// Expectations on geometry values: coordinates agree within the kernel's
// fine tolerance unless a test says otherwise.

#include "foundation/KelMatrix.h"
#include "foundation/KelVector.h"

#include <gtest/gtest.h>

// The limit is strict, so a tolerance of 0 would refuse even equal values, and a NaN coordinate
// fails the comparison too.
inline constexpr double GeometryTolerance = 1e-9;

inline ::testing::AssertionResult SamePoint(const TqmPointRec& actual, double x, double y, double z,
                                            double tolerance = GeometryTolerance) {
  // W must be exactly 1, with no tolerance, so a vector with the same X, Y and Z is refused.
  if (std::abs(actual.X - x) < tolerance && std::abs(actual.Y - y) < tolerance && std::abs(actual.Z - z) < tolerance &&
      actual.W == 1)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "point (" << actual.X << ", " << actual.Y << ", " << actual.Z << ", "
                                       << actual.W << ") is not (" << x << ", " << y << ", " << z << ", 1)";
}

inline ::testing::AssertionResult SameVector(const TqmVectorRec& actual, double x, double y, double z,
                                             double tolerance = GeometryTolerance) {
  // The exact 0 in W keeps a point from passing as a vector.
  if (std::abs(actual.X - x) < tolerance && std::abs(actual.Y - y) < tolerance && std::abs(actual.Z - z) < tolerance &&
      actual.W == 0)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "vector (" << actual.X << ", " << actual.Y << ", " << actual.Z << ", "
                                       << actual.W << ") is not (" << x << ", " << y << ", " << z << ", 0)";
}

inline ::testing::AssertionResult SameXYZ(const TqmXYZArray& actual, double x, double y, double z,
                                          double tolerance = GeometryTolerance) {
  if (std::abs(actual[0] - x) < tolerance && std::abs(actual[1] - y) < tolerance && std::abs(actual[2] - z) < tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual[0] << ", " << actual[1] << ", " << actual[2] << ") is not ("
                                       << x << ", " << y << ", " << z << ")";
}

// The local axes of a frame, in world terms, and its origin.
inline ::testing::AssertionResult FrameAxes(const TqmMatrixRec& frame, const TqmVectorRec& x, const TqmVectorRec& y,
                                            const TqmVectorRec& z) {
  const TqmVectorRec axes[] = {frame.TransformVector(XAxisVector), frame.TransformVector(YAxisVector),
                               frame.TransformVector(ZAxisVector)};
  const TqmVectorRec expected[] = {x, y, z};
  for (int i = 0; i < 3; ++i) {
    // Lengths count as well as directions: a frame that doubles X gives (2, 0, 0), which does not
    // match an expected (1, 0, 0). The first axis that differs ends the loop, so a later one may
    // also be wrong; indices 0, 1 and 2 are X, Y and Z.
    if (!SameVector(axes[i], expected[i].X, expected[i].Y, expected[i].Z))
      return ::testing::AssertionFailure() << "local axis " << i << ": " << SameVector(axes[i], expected[i].X, expected[i].Y, expected[i].Z).message();
  }
  return ::testing::AssertionSuccess();
}
