#pragma once
// Circles and arcs placed in space by a frame and a radius.
//
// A circle lies in the local XY plane of its placement around the local Z
// axis: angle 0 on local +X, growing counterclockwise about local +Z.
// An arc lies in the local YZ plane around the local X axis (its normal):
// the point at angle a is local (0, -r sin a, r cos a), angle 0 on local +Z,
// growing counterclockwise about local +X. Its sweep EndAngle - StartAngle is
// signed and may exceed a full turn.

#include "foundation/KelLine.h"
#include "foundation/KelMatrix.h"

struct TqmCircleRec {
  TqmMatrixRec Placement;
  double Radius = 0;

  // Centre at the origin, normal +Z, radius 1.
  TqmCircleRec MakeDefault();
  // Angle 0 along XAxis, the plane through PlaneDir.
  TqmCircleRec MakeFromFrame(const TqmPointRec& origin, const TqmVectorRec& xAxis, const TqmVectorRec& planeDir,
                             double radius);
  // The DXF arbitrary axis placement of the normal Axis, with Centre read in
  // that object coordinate system.
  TqmCircleRec MakeFromCentreAndAxis(const TqmPointRec& centre, const TqmVectorRec& axis, double radius);

  TqmPointRec Centre() const;
  // The circle's normal.
  TqmVectorRec Axis() const;
  TqmMatrixRec GetPlacement() const { return Placement; }
  double Diameter() const { return 2 * Radius; }
  TqmPointRec PointAtAngleRadius(double a, double r) const;
  TqmPointRec PointAtAngle(double a) const;
  // Through the point at angle a, in the direction of growing angle.
  TqmDirectedLineRec TangentLineRadius(double a, double r) const;
  TqmDirectedLineRec TangentLine(double a) const;
};

struct TqmArcRec {
  TqmMatrixRec Placement;
  double Radius = 0;
  double StartAngle = 0;
  double EndAngle = 0;

  // Identity placement, radius 0, a full turn.
  TqmArcRec MakeDefault();
  TqmArcRec MakeFromPlacement(const TqmMatrixRec& m, double startAngle, double endAngle, double radius);
  // Local X along Normal, angle 0 toward StartDir.
  TqmArcRec MakeFromDirection(const TqmPointRec& centre, const TqmVectorRec& normal, const TqmVectorRec& startDir,
                              double startAngle, double endAngle, double radius);
  TqmArcRec MakeFromStartPoint(const TqmPointRec& centre, const TqmVectorRec& normal, const TqmPointRec& startPoint,
                               double startAngle, double endAngle, double radius);
  TqmArcRec MakeFromStartPointAndSweep(const TqmPointRec& centre, const TqmVectorRec& normal,
                                       const TqmPointRec& startPoint, double endAngle, double radius);
  TqmArcRec MakeFromRolledAxis(const TqmPointRec& centre, const TqmVectorRec& normal, double roll, double startAngle,
                               double endAngle, double radius);
  // From StartPoint (angle 0) to the angle of EndPoint about Normal, in [-pi, pi].
  TqmArcRec MakeFromPointsAndNormal(const TqmPointRec& centre, const TqmVectorRec& normal,
                                    const TqmPointRec& startPoint, const TqmPointRec& endPoint, double radius);
  // The short arc from StartPoint toward EndPoint around Centre.
  TqmArcRec MakeFromCentreStartEnd(const TqmPointRec& centre, const TqmPointRec& startPoint,
                                   const TqmPointRec& endPoint);
  TqmArcRec Assign(const TqmArcRec& arc);

  TqmMatrixRec GetPlacement() const { return Placement; }
  double GetStartAngle() const { return StartAngle; }
  void SetStartAngle(double a) { StartAngle = a; }
  double GetEndAngle() const { return EndAngle; }
  void SetEndAngle(double a) { EndAngle = a; }
  double Sweep() const;
  double AbsSweep() const;
  double Length() const;
  // S / Radius; 0 for an arc of radius 0.
  double AngleForLength(double s) const;
  TqmPointRec Centre() const;
  TqmPointRec PointAtAngle(double a) const;
  // Measured from StartAngle in the positive angle direction.
  TqmPointRec PointAtOffset(double a) const;
  // Measured from StartAngle in the sweep's own direction.
  TqmPointRec PointAlongSweep(double a) const;
  // Always in the positive angle direction; the start for an arc of radius 0.
  TqmPointRec PointAtLength(double s) const;
  // The tangent at angle a in the sweep's direction (Forward = 1) or against
  // it (any other value); its length is the radius.
  TqmVectorRec TangentAtAngle(int forward, double a) const;
  TqmVectorRec TangentAlongSweep(int forward, double a) const;
  TqmArcRec Transformed(const TqmMatrixRec& m) const;
};

static_assert(sizeof(TqmCircleRec) == 136 && sizeof(TqmArcRec) == 152);
