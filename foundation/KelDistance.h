#pragma once
// Distances, angles, projections and closest points on bare coordinate
// triples. A line is given by two points and is unbounded unless a function
// clamps. Lengths within the fine tolerance of 0 never reach a division:
// each function names what it gives for them.

#include "foundation/KelVector.h"

inline constexpr TqmXYZArray ZeroXYZ{0, 0, 0};

TqmXYZArray MakeXYZ(double x, double y, double z);
inline TqmXYZArray MakeXYZTwin(double x, double y, double z) { return MakeXYZ(x, y, z); }
// A[Index with its high bit cleared] := Value; an index beyond Z writes nothing.
void SetCoordinateXYZ(TqmXYZArray& a, int index, double value);
// B - A.
TqmXYZArray VectorFromToXYZ(const TqmXYZArray& a, const TqmXYZArray& b);
// C + (B - A) and C - (B - A).
TqmXYZArray OffsetPointXYZ(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& c);
TqmXYZArray OffsetPointBackXYZ(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& c);
TqmXYZArray ScaleXYZ(const TqmXYZArray& a, double f);
// A + t (B - A).
TqmXYZArray InterpolateXYZ(const TqmXYZArray& a, const TqmXYZArray& b, double t);
inline TqmXYZArray PointAtParameterXYZ(const TqmXYZArray& a, const TqmXYZArray& b, double t) {
  return InterpolateXYZ(a, b, t);
}
double DistanceXYZ(const TqmXYZArray& a, const TqmXYZArray& b);
// The distance, not each coordinate, is compared with the tolerance.
bool SamePointXYZ(const TqmXYZArray& a, const TqmXYZArray& b);
// At least two of the three coordinate pairs agree.
bool TwoCoordinatesEqualXYZ(const TqmXYZArray& a, const TqmXYZArray& b);
// (B - A) / |AB|; ZeroXYZ for coinciding points.
TqmXYZArray UnitDirectionXYZ(const TqmXYZArray& a, const TqmXYZArray& b);
// The point at distance d from A toward B; B for coinciding points.
TqmXYZArray PointAtDistanceXYZ(const TqmXYZArray& a, const TqmXYZArray& b, double d);
// The angle at V between V->A and V->B in [0, pi]; 0 when either side has length 0.
double AngleAtVertexXYZ(const TqmXYZArray& v, const TqmXYZArray& a, const TqmXYZArray& b);
// The angle between the directions A->B and C->D; 0 when either has length 0.
double AngleBetweenLinesXYZ(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& c, const TqmXYZArray& d);
// 1 when the unit directions agree or are opposite in every coordinate, else
// 0. A line of length 0 has the zero direction: parallel only to another such.
int LinesParallelXYZ(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& c, const TqmXYZArray& d);
// Distance of P from the line AB; |AP| when A and B coincide.
double DistanceFromLineXYZ(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& p);
// The foot of P on the line AB, clamped to A and B as asked; A when A and B coincide.
TqmXYZArray ProjectPointOnLineClampedXYZ(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& p,
                                         bool clampLow, bool clampHigh);
TqmXYZArray ProjectPointOnLineXYZ(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& p, bool clamp);
// Signed distance from A to the foot of P, negative beyond A away from B; 0
// when A and B coincide.
double SignedProjectionDistanceXYZ(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& p);
// 0 at A, 1 at B; 0 when A and B coincide.
double ProjectionParameterXYZ(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& p);
// For a P on the line AB: |AP|, negative when P lies before A.
double SignedPositionOnLineXYZ(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& p);
// The middle of the part of [0, L] that the interval between a and b covers,
// or of the gap between them; Offset is the distance from a to Mid measured
// in the direction from a toward b.
void OverlapMidpoint(double l, double a, double b, double& mid, double& offset);
// P on the line AB and Q on the line CD closest to each other; for parallel
// lines both sit in the middle of the overlap (or of the gap). A line of
// length 0 is its point: P = A and Q its foot on CD, or Q = C and P its foot
// on AB.
void ClosestPointsOfLinesXYZ(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& c, const TqmXYZArray& d,
                             TqmXYZArray& p, TqmXYZArray& q);
