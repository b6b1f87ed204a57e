#pragma once
// Straight lines: the infinite TqmDirectedLineRec (point and unit direction)
// and the segment TqmLineRec (start, unit direction and length).
//
// A direction is a unit vector, or the zero vector when the line was made
// from a direction shorter than the tolerance. The end of a segment is never
// stored: it is Point + Direction * Length. The fields are public; Point is
// a point (W = 1) and Direction a vector (W = 0).

#include "foundation/KelMatrix.h"
#include "foundation/KelVector.h"

#include <cmath>

struct TqmLineRec;

struct TqmDirectedLineRec {
  TqmPointRec Point;
  TqmVectorRec Direction;

  // Direction is normalised.
  TqmDirectedLineRec Make(const TqmPointRec& point, const TqmVectorRec& direction);
  TqmDirectedLineRec Assign(const TqmDirectedLineRec& l);

  TqmPointRec PointAt(double t) const;
  // The foot of the perpendicular from P.
  TqmPointRec ProjectPoint(const TqmPointRec& p) const;
  TqmPointRec ProjectPointCopy(const TqmPointRec& p) const { return ProjectPoint(p); }
  double DistanceTo(const TqmPointRec& p) const;
  TqmDirectedLineRec Reversed() const;
  TqmDirectedLineRec ScaledAbout(const TqmPointRec& centre, double f) const;
  // The direction is normalised again.
  TqmDirectedLineRec Transformed(const TqmMatrixRec& m) const;
  // The matrix that turns by Angle about this line.
  TqmMatrixRec RotationAbout(double angle) const;
  // The shortest connector from this line to Other: a segment from this line
  // to Other's, or of length 0 along the unit common normal where they meet.
  // False for parallel lines or a line without direction.
  bool ClosestApproach(const TqmDirectedLineRec& other, TqmLineRec& c) const;
  // The point of this line nearest Other; with RequireContact only where the
  // lines meet within the tolerance.
  bool IntersectionWith(const TqmDirectedLineRec& other, bool requireContact, TqmPointRec& p) const;
  // The point of the segment nearest this line; the segment's middle when parallel.
  void NearestSegmentPointOnly(const TqmLineRec& segment, TqmPointRec& p) const;
  // As NearestSegmentPointOnly; the result is that point's distance from this line.
  double NearestSegmentPoint(const TqmLineRec& segment, TqmPointRec& p) const;
};

struct TqmLineRec {
  TqmPointRec Point;
  TqmVectorRec Direction;
  double Length = 0;

  // ---- Construction and access

  // From the origin along +X with length 1.
  TqmLineRec SetDefault();
  // The zero direction when the points coincide within the tolerance.
  TqmLineRec MakeFromPoints(const TqmPointRec& start, const TqmPointRec& end);
  TqmLineRec MakeFromCoordinates(double x1, double y1, double z1, double x2, double y2, double z2);
  TqmLineRec MakeFrom2DPoints(const Tqm2DPointRec& start, const Tqm2DPointRec& end);
  TqmLineRec MakeFromVector(const TqmPointRec& start, const TqmVectorRec& span);
  // A negative length is stored as its absolute value with the direction negated.
  TqmLineRec MakeFromDirection(const TqmPointRec& start, const TqmVectorRec& direction, double length);
  // Point and direction copied as they are.
  TqmLineRec MakeFromDirectedLine(const TqmDirectedLineRec& l, double length);
  TqmLineRec Assign(const TqmLineRec& l);
  void CopyFrom(const TqmLineRec& l) { Assign(l); }

  TqmDirectedLineRec DirectedLine() const;
  TqmPointRec StartPoint() const;
  TqmPointRec EndPoint() const;
  TqmPointRec EndpointAt(bool atEnd) const { return atEnd ? EndPoint() : StartPoint(); }
  TqmVectorRec UnitDirection() const;
  TqmVectorRec SpanVector() const;
  // The segment runs from P to the current end; P at the end gives length 0
  // there with the direction kept.
  void SetStartPoint(const TqmPointRec& p);
  // The start stays; P at the start gives length 0 with the direction kept.
  void SetEndPoint(const TqmPointRec& p);
  void SetEndpointAt(bool atEnd, const TqmPointRec& p);
  // Length |L|, the direction reversed for a negative L; the start is kept.
  TqmLineRec WithLength(double l) const;
  TqmLineRec ScaledLength(double f) const;
  TqmLineRec Reversed() const;
  // D may be negative or beyond the length.
  TqmPointRec PointAtDistance(double d) const;
  TqmPointRec PointAtFraction(double t) const;
  TqmPointRec MidPoint() const;
  TqmMatrixRec FrameMatrix() const;
  // The length is kept as it is, so a scaling matrix does not scale it.
  TqmLineRec Transformed(const TqmMatrixRec& m) const;
  TqmLineRec TransformedCopy(const TqmMatrixRec& m) const { return Transformed(m); }
  TqmLineRec Translated(const TqmVectorRec& v) const;
  // The length is multiplied by F as it comes out: negative for F < 0.
  TqmLineRec ScaledAbout(const TqmPointRec& centre, double f) const;
  TqmMatrixRec RotationAbout(double angle) const;

  // ---- Queries

  // The foot of the perpendicular on the infinite line (also for length 0).
  TqmPointRec ProjectPoint(const TqmPointRec& p) const;
  TqmPointRec NearestPointOnSegment(const TqmPointRec& p) const;
  TqmPointRec NearestPoint(const TqmPointRec& p, bool clampStart, bool clampEnd) const;
  // Signed distance from the start to the foot of P, positive along Direction.
  double DistanceAlong(const TqmPointRec& p) const;
  // DistanceAlong / Length; 0 for a segment of length 0.
  double FractionAlong(const TqmPointRec& p) const;
  double DistanceToLine(const TqmPointRec& p) const;
  bool LineContains(const TqmPointRec& p) const;
  // On the line and between the ends, both with the tolerance.
  bool Contains(const TqmPointRec& p) const;
  // 0 on the vertical plane through the segment, 1 on its left seen from
  // above, 2 on its right.
  int SideOf(const TqmPointRec& p) const;
  // The angle of P around the segment's axis, 0 on the frame's +Z side.
  double AngleAround(const TqmPointRec& p) const;
  bool SameAs(const TqmLineRec& l) const;
  bool IsCollinearWith(const TqmLineRec& l) const;

  // ---- Connectors, planes and merging (KelLineConnector.cpp)

  // Where the unbounded line meets the XY plane of the frame M; false when it
  // runs parallel to the plane.
  bool IntersectFramePlane(const TqmMatrixRec& m, TqmPointRec& p) const;
  // The same with the frame's inverse already made (M.Inverse()).
  bool IntersectFramePlane(const TqmMatrixRec& m, const TqmMatrixRec& toLocal, TqmPointRec& p) const;
  // M: a frame with this line as local X and Other's line parallel to the
  // local XY plane; C: the segment from this line straight to Other's. False
  // for parallel lines and for a line without direction.
  bool CommonPerpendicular(const TqmLineRec& other, TqmMatrixRec& m, TqmLineRec& c) const;
  // As CommonPerpendicular; for parallel segments the connector sits in the
  // middle of their overlap, or of the gap between them.
  void ConnectorWithFrame(const TqmLineRec& other, TqmMatrixRec& m, TqmLineRec& c) const;
  TqmLineRec ConnectorTo(const TqmLineRec& other) const;
  // ConnectorTo(Other).StartPoint() to the bit, without making the rest of
  // the connector.
  TqmPointRec ConnectorStartTo(const TqmLineRec& other) const;
  double ConnectorLengthTo(const TqmLineRec& other) const;
  // The unbounded lines, not near parallel, pass further apart than the
  // tolerance by more than any rounding of ConnectorTo: its connector is
  // then longer than the tolerance. Measured directly, without a frame; false
  // whenever that cannot be told so cheaply.
  bool PassesClearOf(const TqmLineRec& other, double tolerance) const;
  // The union of two collinear segments that overlap or touch, in the own
  // direction; false (Merged = Self) otherwise.
  bool MergeWith(const TqmLineRec& other, TqmLineRec& merged) const;
};

// The steps of nearly every computation on lines, inline.
inline TqmLineRec TqmLineRec::MakeFromPoints(const TqmPointRec& start, const TqmPointRec& end) {
  // The vector between the points measured once, for the direction and the
  // length both: segments are made by the million.
  const TqmVectorRec span = start.VectorTo(end);
  const double length = span.Length();
  *this = {TqmPointRec{}.Assign(start), span.NormalizedBy(length), length};
  return *this;
}
inline TqmLineRec TqmLineRec::MakeFromDirection(const TqmPointRec& start, const TqmVectorRec& direction,
                                                double length) {
  const TqmVectorRec unit = direction.Normalized();
  *this = {TqmPointRec{}.Assign(start), length < 0 ? unit.Negated() : unit, std::abs(length)};
  return *this;
}
inline TqmPointRec TqmLineRec::StartPoint() const { return TqmPointRec{}.Assign(Point); }
inline TqmPointRec TqmLineRec::EndPoint() const { return StartPoint().Plus(Direction.WithLength(Length)); }
inline TqmVectorRec TqmLineRec::UnitDirection() const { return TqmVectorRec{}.Assign(Direction); }
inline TqmPointRec TqmLineRec::PointAtDistance(double d) const { return StartPoint().Plus(Direction.Scaled(d)); }
inline TqmPointRec TqmLineRec::PointAtFraction(double t) const { return PointAtDistance(Length * t); }
inline TqmLineRec TqmLineRec::Transformed(const TqmMatrixRec& m) const {
  return {m.TransformPoint(Point), m.TransformVector(Direction).Normalized(), Length};
}

static_assert(sizeof(TqmDirectedLineRec) == 64 && sizeof(TqmLineRec) == 72);
