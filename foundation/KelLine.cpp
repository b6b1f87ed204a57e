/*
 * Handles a line stored as start point, direction and length, with the end derived from the three.
 * The Make and Set methods change the object itself, while the others return new values. Most
 * point queries rest on one projection, NearestPoint, and DistanceToFoot adds the sign that tells
 * ahead of the start from behind it. Side and angle queries instead move the point into a frame
 * whose X axis runs along the line.
 */
#include "foundation/KelLine.h"
#include "foundation/KelLineConnector.h"

#include "foundation/KelMath.h"

#include <cmath>

// ---- Construction and access

TqmLineRec TqmLineRec::SetDefault() {
  *this = {OriginPoint, XAxisVector, 1};
  return *this;
}


TqmLineRec TqmLineRec::MakeFromCoordinates(double x1, double y1, double z1, double x2, double y2, double z2) {
  return MakeFromPoints(TqmPointRec{}.Make(x1, y1, z1), TqmPointRec{}.Make(x2, y2, z2));
}

TqmLineRec TqmLineRec::MakeFrom2DPoints(const Tqm2DPointRec& start, const Tqm2DPointRec& end) {
  return MakeFromPoints(TqmPointRec{}.MakeFrom2D(start), TqmPointRec{}.MakeFrom2D(end));
}

// A span of (3, 4, 0) is stored as direction (0.6, 0.8, 0) and length 5.
TqmLineRec TqmLineRec::MakeFromVector(const TqmPointRec& start, const TqmVectorRec& span) {
  *this = {TqmPointRec{}.Assign(start), span.Normalized(), span.Length()};
  return *this;
}


TqmLineRec TqmLineRec::MakeFromDirectedLine(const TqmDirectedLineRec& l, double length) {
  *this = {l.Point, l.Direction, length};
  return *this;
}

TqmLineRec TqmLineRec::Assign(const TqmLineRec& l) {
  *this = l;
  return *this;
}

TqmDirectedLineRec TqmLineRec::DirectedLine() const { return {StartPoint(), UnitDirection()}; }


TqmVectorRec TqmLineRec::SpanVector() const { return Direction.WithLength(Length); }

void TqmLineRec::SetStartPoint(const TqmPointRec& p) {
  // Taken before the start moves, because the end is computed from the start and would move with
  // it.
  const TqmPointRec end = EndPoint();
  if (p.SameAs(end)) {
    Point = p;
    // Two equal points give no direction, so the old one is kept and only the length becomes 0.
    // SetEndPoint does the same.
    Length = 0;
    return;
  }
  MakeFromPoints(p, end);
}

void TqmLineRec::SetEndPoint(const TqmPointRec& p) {
  if (p.SameAs(StartPoint())) {
    Length = 0;
    return;
  }
  MakeFromPoints(StartPoint(), p);
}

void TqmLineRec::SetEndpointAt(bool atEnd, const TqmPointRec& p) {
  if (atEnd) SetEndPoint(p);
  else SetStartPoint(p);
}

// The start stays and the length is never stored negative: -3 along X becomes length 3 along -X,
// which has the same end.
TqmLineRec TqmLineRec::WithLength(double l) const {
  return {Point, l < 0 ? Direction.Negated() : Direction, std::abs(l)};
}

TqmLineRec TqmLineRec::ScaledLength(double f) const { return WithLength(Length * f); }

TqmLineRec TqmLineRec::Reversed() const { return {EndPoint(), Direction.Negated(), Length}; }


TqmPointRec TqmLineRec::MidPoint() const { return PointAtFraction(0.5); }

TqmMatrixRec TqmLineRec::FrameMatrix() const { return TqmMatrixRec{}.MakeFrameAlong(StartPoint(), Direction); }


TqmLineRec TqmLineRec::Translated(const TqmVectorRec& v) const {
  return Transformed(TqmMatrixRec{}.MakeTranslation(v));
}

TqmLineRec TqmLineRec::ScaledAbout(const TqmPointRec& centre, double f) const {
  // Scaling leaves the direction alone: by 2 about the origin, a start of (1, 0, 0) with length 3
  // becomes (2, 0, 0) with length 6.
  return {Point.ScaledAbout(centre, f), Direction, Length * f};
}

TqmMatrixRec TqmLineRec::RotationAbout(double angle) const {
  const TqmMatrixRec frame = FrameMatrix();
  // Goes into the line's frame, turns about its X axis, which is the line, and comes back out.
  return frame.Inverse().Multiply(TqmMatrixRec{}.MakeRotationX(angle)).Multiply(frame);
}

// ---- Queries

TqmPointRec TqmLineRec::NearestPoint(const TqmPointRec& p, bool clampStart, bool clampEnd) const {
  // Law of cosines on the triangle start, reference point, P. Without the end
  // clamp the reference lies |SP| along the direction, so that a segment of
  // length 0 still projects onto its line.
  const TqmPointRec s = StartPoint();
  const double a = s.DistanceTo(p);
  const TqmPointRec r = clampEnd ? EndPoint() : PointAtDistance(a);
  const double b = s.DistanceTo(r);
  const double c = r.DistanceTo(p);
  // For a line of length 10 along X from the origin and P at (3, 4, 0) with the end clamp, a is 5,
  // b is 10 and c squared is 65, so f is 60 / 20 / 10 = 0.3 and the foot is (3, 0, 0). Without the
  // clamp b is 5 and f is 0.6, the same foot. When b is 0 the start is the answer, which avoids
  // dividing by zero.
  double f = SameFloat(b, 0) ? 0 : (a * a + b * b - c * c) / (2 * b) / b;
  if (clampStart && f < 0) f = 0;
  // f is a fraction of the way to the reference point, so 1 means the segment's end only because
  // clampEnd made the end the reference.
  if (clampEnd && f > 1) f = 1;
  return s.Plus(s.VectorTo(r).Scaled(f));
}

TqmPointRec TqmLineRec::ProjectPoint(const TqmPointRec& p) const { return NearestPoint(p, false, false); }

TqmPointRec TqmLineRec::NearestPointOnSegment(const TqmPointRec& p) const { return NearestPoint(p, true, true); }

namespace {

// The signed distance from the line's start to the foot of a point on it.
double DistanceToFoot(const TqmLineRec& line, const TqmPointRec& foot) {
  const TqmVectorRec toFoot = line.StartPoint().VectorTo(foot);
  const double distance = toFoot.Length();
  // The sign without the unit vectors where it is sure: for a direction of
  // a size near 1, a foot behind the start or across (at a right angle or
  // more) is never the same direction, and one ahead along the line within
  // 1e-11 of a radian, longer than the tolerance, is.
  const TqmVectorRec& d = line.Direction;
  const double d2 = d.X * d.X + d.Y * d.Y + d.Z * d.Z;
  // Outside these limits, a direction of size 0.5 to 2 with W equal to 0 and a finite distance,
  // the shortcut is not taken and SameDirection decides.
  if (d2 >= 0.25 && d2 <= 4 && d.W == 0 && std::isfinite(distance)) {
    const double dot = d.X * toFoot.X + d.Y * toFoot.Y + d.Z * toFoot.Z;
    if (dot <= 0) return -distance;
    const double cx = d.Y * toFoot.Z - d.Z * toFoot.Y;
    const double cy = d.Z * toFoot.X - d.X * toFoot.Z;
    const double cz = d.X * toFoot.Y - d.Y * toFoot.X;
    // The cross product's size is the product of both lengths and the sine of the angle, so
    // comparing squares tests for a sine of at most 1e-11 without a square root.
    if (distance >= 2 * FineTolerance && cx * cx + cy * cy + cz * cz <= 1e-22 * d2 * distance * distance)
      return distance;
  }
  return line.Direction.SameDirection(toFoot) ? distance : -distance;
}

}  // namespace

double TqmLineRec::DistanceAlong(const TqmPointRec& p) const { return DistanceToFoot(*this, ProjectPoint(p)); }

double TqmLineRec::FractionAlong(const TqmPointRec& p) const {
  // A line without length has no fractions; 0 is returned instead of dividing by zero.
  if (SameFloat(Length, 0)) return 0;
  // Not clamped: on a length of 10, a foot 2 behind the start gives -0.2 and one 12 ahead gives
  // 1.2.
  return DistanceAlong(p) / Length;
}

double TqmLineRec::DistanceToLine(const TqmPointRec& p) const { return p.DistanceTo(ProjectPoint(p)); }

bool TqmLineRec::LineContains(const TqmPointRec& p) const { return p.SameAs(ProjectPoint(p)); }

bool TqmLineRec::Contains(const TqmPointRec& p) const {
  double along = 0;
  return TqmSegmentContains(*this, p, along);
}

// The distance is written only when the point lies on the endless line, so after a false result
// the caller's variable may or may not have changed.
bool TqmSegmentContains(const TqmLineRec& line, const TqmPointRec& p, double& along) {
  // LineContains and DistanceAlong, over one projection.
  const TqmPointRec foot = line.ProjectPoint(p);
  if (!p.SameAs(foot)) return false;
  along = DistanceToFoot(line, foot);
  return FloatGreaterOrEqual(along, 0) && FloatLessOrEqual(along, line.Length);
}

// Returns 0 on neither side, 1 towards the frame's positive Y and 2 towards its negative Y. Z is
// not looked at, so a point straight above the line also gives 0.
int TqmLineRec::SideOf(const TqmPointRec& p) const {
  const double y = FrameMatrix().Inverse().TransformPoint(p).Y;
  if (SameFloat(y, 0)) return 0;
  return y > 0 ? 1 : 2;
}

double TqmLineRec::AngleAround(const TqmPointRec& p) const {
  const TqmPointRec local = FrameMatrix().Inverse().TransformPoint(p);
  // The angle counts from the frame's Z axis: a point on +Z gives 0 and one on -Y a quarter turn.
  // The position along the line has no effect.
  return TklMath::ArcTan2(-local.Y, local.Z);
}

// Compares the stored parts, so a line and its reverse differ although they cover the same points.
bool TqmLineRec::SameAs(const TqmLineRec& l) const {
  return Point.SameAs(l.Point) && Direction.SameAs(l.Direction) && SameFloat(Length, l.Length);
}

// The lengths play no part: two segments on the same endless line pass even with a gap between
// them.
bool TqmLineRec::IsCollinearWith(const TqmLineRec& l) const {
  return Direction.IsParallelTo(l.Direction) && LineContains(l.StartPoint());
}
