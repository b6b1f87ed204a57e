#pragma once
// The axis of a duct conduit: a start point, a second point that fixes the
// axis direction, an end point (which may lie off the axis line) and an angle
// offset that fixes where angle 0 lies around the axis. Angles around the
// axis follow the arc convention: local (0, -r sin a, r cos a) in the
// placement, angle 0 on the placement's local +Z. Its tagged block is read and
// written by the model library (model/KestAxisRecord.h).

#include "foundation/KelEulerTransform.h"
#include "foundation/KelLine.h"
#include "foundation/KelMatrix.h"
#include "foundation/KelVector.h"

#include <cstdint>

struct TqmAxisRec {
  TqmXYZArray Start{};
  TqmXYZArray AxisPoint{};
  TqmXYZArray End{};
  double AngleOffset = 0.0;
  // Set by the operations that change the axis; cleared only by SetModified.
  // Not stored in files.
  std::uint8_t Modified = 0;

  // Construction and access; the operations noted "Modified" set the flag.
  TqmAxisRec MakeZero();                                                            // Modified
  TqmAxisRec MakeFromTwoPoints(const TqmPointRec& start, const TqmPointRec& end);  // Modified
  TqmAxisRec MakeFromThreePoints(const TqmPointRec& a, const TqmPointRec& b, const TqmPointRec& c,
                                 double angle);                                     // Modified
  // Copies the points and the angle offset, not the other's flag; Modified.
  TqmAxisRec Assign(const TqmAxisRec& other);
  TqmAxisRec SetAngleOffset(double angle);  // Modified
  TqmAxisRec SetPoints(const TqmXYZTriple& points);  // Modified
  // Point indexes are taken with their high bit cleared: 0 start, 1 axis
  // point, 2 end.
  TqmXYZArray GetPoint(int index) const;
  TqmXYZArray GetPointTwin(int index) const { return GetPoint(index); }
  TqmPointRec GetPointRec(int index) const;
  TqmAxisRec SetPoint(int index, const TqmXYZArray& p);  // Modified
  // Leaves the flag as it is.
  TqmAxisRec SetPointFromRec(int index, const TqmPointRec& p);
  double GetCoordinate(int index, int axis) const;
  TqmAxisRec SetCoordinate(int index, int axis, double value);  // Modified
  bool IsModified() const { return Modified != 0; }
  TqmAxisRec SetModified(bool flag);
  void Done() {}

  // Geometry.
  // The nine coordinates within 1e-9 and the angle offsets equal modulo 2 pi.
  bool SameAs(const TqmAxisRec& other) const;
  bool EndOffAxis() const;
  double PointDistance(int i, int j) const;
  TqmLineRec AxisLine() const;
  // AxisPoint - Start, for either end.
  TqmVectorRec AxisVector(int end) const;
  // The axis-parallel segment of the axis length from the start (end 0) or
  // the end (end 1).
  TqmLineRec EndLine(int end) const;
  TqmMatrixRec Placement() const;
  TqmMatrixRec StartPlacement() const { return Placement(); }
  TqmMatrixRec EndPlacement() const;
  TqmMatrixRec EndPlacementCopy() const { return EndPlacement(); }
  // Local X and Y reversed.
  TqmMatrixRec ReversedStartPlacement() const;
  TqmMatrixRec PlacementAtEnd(bool atEnd) const { return atEnd ? EndPlacement() : StartPlacement(); }
  // Local X points out of the conduit at either end.
  TqmMatrixRec OutwardPlacementAtEnd(bool atEnd) const { return atEnd ? EndPlacement() : ReversedStartPlacement(); }
  TqmMatrixRec PlacementAtFraction(int fromEnd, double f) const;
  TqmEulerTransformRec EulerTransform() const;
  // The surface point at the angle and radius, at fraction t of the way from
  // Start to End.
  TqmPointRec PointAtFraction(double t, double angle, double radius) const;
  // The same with the angle's sine and cosine already at hand.
  TqmPointRec PointAtFractionTurned(double t, double sinAngle, double cosAngle, double radius) const;
  // The same through this axis's Placement made beforehand, for many points.
  TqmPointRec PointAtFractionTurned(const TqmMatrixRec& placement, double t, double sinAngle, double cosAngle,
                                    double radius) const;
  // As PointAtFraction, with the distance measured along the axis.
  TqmPointRec PointAtDistance(double d, double angle, double radius) const;
  // Every point moved; the angle offset and the flag stay.
  TqmAxisRec Translate(const TqmVectorRec& v);
  // A copy with every point scaled about the centre, marked Modified.
  void ScaledAbout(const TqmPointRec& centre, TqmAxisRec& result, double factor) const;
  // AxisPoint moved onto the direction from Start, at the foot of End;
  // Modified.
  void WithAxisDirection(const TqmVectorRec& direction, TqmAxisRec& result);
  // Start and End exchange; the axis point becomes the new end.
  TqmAxisRec Reverse();
  // The transform's radial point with this axis's angle reference.
  TqmXYZArray RadialPoint(const TqmEulerTransformRec& f, const TqmXYZArray& base, double angle, double radius) const;
  // Moves the points; the angle-0 reference travels with them.
  void ApplyEulerTransform(const TqmEulerTransformRec& f);
  // The record moved by the matrix, its angle offset turned so that every
  // surface point keeps its angle; this record is left as it is.
  void TransformedBy(const TqmMatrixRec& m, TqmAxisRec& result) const;
  // Where the two centre lines cross, seen along their common normal: the
  // point on each record's Start -> End line.
  void CrossingWith(const TqmAxisRec& b, TqmXYZArray& pa, TqmXYZArray& pb) const;
  // The same, with the common normal in the fitted coordinates; always true.
  bool CrossingAndNormalWith(const TqmAxisRec& b, TqmXYZArray& pa, TqmXYZArray& pb, TqmXYZArray& normal) const;
};

// How much B's angle reference turns when A's axis is brought into the
// standard position.
double AxisRecRelativeTwist(const TqmAxisRec& a, const TqmAxisRec& b);
