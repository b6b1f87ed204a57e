/*
 * Holds an unbounded line as a point and a direction, and projects, transforms and compares it
 * with other lines and segments. Make normalizes the direction, so parameters along the line then
 * count as lengths. IntersectionWith and the segment queries read their answers from the connector
 * that ClosestApproach fills, which starts on this line and ends on the other. When
 * ClosestApproach returns false it has not touched the connector.
 */
#include "foundation/KelLine.h"

#include "foundation/KelMath.h"

TqmDirectedLineRec TqmDirectedLineRec::Make(const TqmPointRec& point, const TqmVectorRec& direction) {
  Point = point;
  Direction = direction.Normalized();
  return *this;
}

TqmDirectedLineRec TqmDirectedLineRec::Assign(const TqmDirectedLineRec& l) {
  *this = l;
  return *this;
}

TqmPointRec TqmDirectedLineRec::PointAt(double t) const { return Point.Plus(Direction.Scaled(t)); }

TqmPointRec TqmDirectedLineRec::ProjectPoint(const TqmPointRec& p) const {
  return TqmLineRec{}.MakeFromDirectedLine(*this, 0).ProjectPoint(p);
}

double TqmDirectedLineRec::DistanceTo(const TqmPointRec& p) const { return p.DistanceTo(ProjectPoint(p)); }

TqmDirectedLineRec TqmDirectedLineRec::Reversed() const { return {Point, Direction.Negated()}; }

TqmDirectedLineRec TqmDirectedLineRec::ScaledAbout(const TqmPointRec& centre, double f) const {
  return {Point.ScaledAbout(centre, f), Direction};
}

TqmDirectedLineRec TqmDirectedLineRec::Transformed(const TqmMatrixRec& m) const {
  // Passing through Make renormalizes the direction, whose length a scaling matrix would change.
  return TqmDirectedLineRec{}.Make(m.TransformPoint(Point), m.TransformVector(Direction));
}

TqmMatrixRec TqmDirectedLineRec::RotationAbout(double angle) const {
  const TqmMatrixRec frame = TqmMatrixRec{}.MakeFrameAlong(Point, Direction);
  return frame.Inverse().Multiply(TqmMatrixRec{}.MakeRotationX(angle)).Multiply(frame);
}

bool TqmDirectedLineRec::ClosestApproach(const TqmDirectedLineRec& other, TqmLineRec& c) const {
  const TqmVectorRec& u = Direction;
  const TqmVectorRec& v = other.Direction;
  if (u.IsZero() || v.IsZero()) return false;
  const TqmVectorRec w = other.Point.VectorTo(Point);
  auto dot = [](const TqmVectorRec& x, const TqmVectorRec& y) { return x.X * y.X + x.Y * y.Y + x.Z * y.Z; };
  const double a = dot(u, u), b = dot(u, v), cc = dot(v, v), d = dot(u, w), e = dot(v, w);
  const double denominator = a * cc - b * b;
  // For unit directions this is sin^2 of the angle: parallel below about 3.2e-5 rad.
  if (SameFloat(denominator, 0)) return false;
  // For the X axis and a line through (3, -2, 5) along Y, d = -3, e = 2 and b = 0, so s = 3 and t
  // = 2, giving (3, 0, 0) and (3, 0, 5).
  const double s = (b * e - cc * d) / denominator;
  const double t = (e + b * s) / cc;
  const TqmPointRec p = PointAt(s);
  const TqmPointRec q = other.PointAt(t);
  // Crossing lines leave no distance to take a direction from, so the connector gets the common
  // normal as its direction.
  if (p.SameAs(q)) {
    TqmVectorRec normal = ZeroVector;
    u.Cross(v, normal);
    c.MakeFromDirection(p, normal, 0);
  } else {
    c.MakeFromPoints(p, q);
  }
  return true;
}

bool TqmDirectedLineRec::IntersectionWith(const TqmDirectedLineRec& other, bool requireContact,
                                          TqmPointRec& p) const {
  TqmLineRec connector;
  if (!ClosestApproach(other, connector)) return false;
  if (requireContact && !SameFloat(connector.Length, 0)) return false;
  p = connector.StartPoint();
  return true;
}

void TqmDirectedLineRec::NearestSegmentPointOnly(const TqmLineRec& segment, TqmPointRec& p) const {
  TqmLineRec connector;
  // Distance to this line grows steadily either way from the connector's end, so limiting that
  // point to the segment gives the nearest one. Without a connector the midpoint serves.
  if (ClosestApproach(segment.DirectedLine(), connector)) p = segment.NearestPointOnSegment(connector.EndPoint());
  else p = segment.MidPoint();
}

double TqmDirectedLineRec::NearestSegmentPoint(const TqmLineRec& segment, TqmPointRec& p) const {
  NearestSegmentPointOnly(segment, p);
  return DistanceTo(p);
}
