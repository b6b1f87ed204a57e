/*
 * Computes frames, surface points and angle offsets for an axis held as three points and an
 * offset. Placement builds the frame at Start, with local X along the axis, and the end frames and
 * surface points are derived from it by shifting along the line from Start to End. Moving an axis
 * also means finding a new offset, because a frame built along the new direction has its own zero
 * angle. Functions on two axes first bring both into a common position, where crossing and twist
 * are simpler to find.
 */
#include "foundation/KelAxis.h"
#include "foundation/KelAxisTwist.h"

#include "foundation/KelDistance.h"
#include "foundation/KelMath.h"
#include "foundation/KelRecentResults.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

TqmPointRec PointOf(const TqmXYZArray& a) { return TqmPointRec{a[0], a[1], a[2], 1}; }
TqmXYZArray XYZOf(const TqmPointRec& p) { return TqmXYZArray{p.X, p.Y, p.Z}; }
TqmVectorRec VectorOf(const TqmXYZArray& from, const TqmXYZArray& to) {
  return TqmVectorRec{to[0] - from[0], to[1] - from[1], to[2] - from[2], 0};
}

}  // namespace

TqmAxisRec TqmAxisRec::MakeZero() { return MakeFromThreePoints({0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0.0); }

TqmAxisRec TqmAxisRec::MakeFromTwoPoints(const TqmPointRec& start, const TqmPointRec& end) {
  return MakeFromThreePoints(start, end, end, 0.0);
}

// Fills this record and returns a copy of it, as the other setters do, so a second call chained to
// the result changes the copy and not this record.
TqmAxisRec TqmAxisRec::MakeFromThreePoints(const TqmPointRec& a, const TqmPointRec& b, const TqmPointRec& c,
                                           double angle) {
  Start = XYZOf(a);
  AxisPoint = XYZOf(b);
  End = XYZOf(c);
  AngleOffset = angle;
  Modified = 1;
  return *this;
}

TqmAxisRec TqmAxisRec::Assign(const TqmAxisRec& other) {
  Start = other.Start;
  AxisPoint = other.AxisPoint;
  End = other.End;
  AngleOffset = other.AngleOffset;
  Modified = 1;
  return *this;
}

TqmAxisRec TqmAxisRec::SetAngleOffset(double angle) {
  AngleOffset = angle;
  Modified = 1;
  return *this;
}

TqmAxisRec TqmAxisRec::SetPoints(const TqmXYZTriple& points) {
  Start = points[0];
  AxisPoint = points[1];
  End = points[2];
  Modified = 1;
  return *this;
}

// Every masked index except 0 and 1 means End: 0x81 gives AxisPoint, while 3 and -1 both give End.
TqmXYZArray TqmAxisRec::GetPoint(int index) const {
  switch (index & 0x7F) {
    case 0:
      return Start;
    case 1:
      return AxisPoint;
    default:
      return End;
  }
}

TqmPointRec TqmAxisRec::GetPointRec(int index) const { return PointOf(GetPoint(index)); }

TqmAxisRec TqmAxisRec::SetPoint(int index, const TqmXYZArray& p) {
  SetPointFromRec(index, PointOf(p));
  Modified = 1;
  return *this;
}

TqmAxisRec TqmAxisRec::SetPointFromRec(int index, const TqmPointRec& p) {
  switch (index & 0x7F) {
    case 0:
      Start = XYZOf(p);
      break;
    case 1:
      AxisPoint = XYZOf(p);
      break;
    default:
      End = XYZOf(p);
      break;
  }
  return *this;
}

// The axis wraps by remainder, so 4 reads Y. It must not be negative, as the remainder would then
// be a negative index.
double TqmAxisRec::GetCoordinate(int index, int axis) const { return GetPoint(index)[static_cast<std::size_t>(axis % 3)]; }

TqmAxisRec TqmAxisRec::SetCoordinate(int index, int axis, double value) {
  TqmXYZArray p = GetPoint(index);
  p[static_cast<std::size_t>(axis % 3)] = value;
  return SetPoint(index, p);
}

TqmAxisRec TqmAxisRec::SetModified(bool flag) {
  Modified = flag ? 1 : 0;
  return *this;
}

bool TqmAxisRec::SameAs(const TqmAxisRec& other) const {
  for (int i = 0; i < 3; ++i) {
    for (int axis = 0; axis < 3; ++axis) {
      if (!SameFloat(GetCoordinate(i, axis), other.GetCoordinate(i, axis))) return false;
    }
  }
  return SameFloat(NormalizeAngleNear(other.AngleOffset, AngleOffset), other.AngleOffset);
}

bool TqmAxisRec::EndOffAxis() const { return !SamePointXYZ(AxisPoint, End); }

double TqmAxisRec::PointDistance(int i, int j) const { return DistanceXYZ(GetPoint(i), GetPoint(j)); }

TqmLineRec TqmAxisRec::AxisLine() const {
  TqmLineRec line{};
  return line.MakeFromPoints(PointOf(Start), PointOf(AxisPoint));
}

TqmVectorRec TqmAxisRec::AxisVector(int /*end*/) const { return VectorOf(Start, AxisPoint); }

TqmLineRec TqmAxisRec::EndLine(int end) const {
  TqmLineRec line{};
  return line.MakeFromVector(PointOf(end == 0 ? Start : End), AxisVector(end));
}

TqmMatrixRec TqmAxisRec::Placement() const {
  thread_local TklRecentResults<7, TqmMatrixRec> recent;
  // Start, AxisPoint and AngleOffset are all the frame depends on, so End is left out. Keying by
  // value means a changed point needs no invalidation, and a cache per thread needs no lock.
  const TklRecentResults<7, TqmMatrixRec>::Key key{Start[0],     Start[1],     Start[2],   AxisPoint[0],
                                                    AxisPoint[1], AxisPoint[2], AngleOffset};
  return recent.Get(key, [this] {
    TqmMatrixRec m{};
    return m.MakeFrameAlongRolled(PointOf(Start), AxisVector(0), AngleOffset);
  });
}

TqmMatrixRec TqmAxisRec::EndPlacement() const { return PlacementAtFraction(0, 1.0); }

TqmMatrixRec TqmAxisRec::ReversedStartPlacement() const {
  TqmMatrixRec turn{};
  // The left factor acts first, so the half turn happens about the local Z axis before the frame
  // is placed.
  return turn.MakeRotationZ(std::numbers::pi).Multiply(StartPlacement());
}

TqmMatrixRec TqmAxisRec::PlacementAtFraction(int fromEnd, double f) const {
  const TqmMatrixRec start = StartPlacement();
  // End in the start placement's local coordinates.
  const TqmPointRec local = start.Inverse().TransformPoint(PointOf(End));
  // Counted from the end, f = 0.25 becomes s = 0.75. With a local End of (10, 2, 0) the shift is
  // then (7.5, 1.5, 0): the frame slides along the line from Start to End and keeps the start's
  // orientation.
  const double s = fromEnd == 1 ? 1.0 - f : f;
  TqmMatrixRec move{};
  return move.MakeTranslationXYZ(s * local.X, s * local.Y, s * local.Z).Multiply(start);
}

TqmEulerTransformRec TqmAxisRec::EulerTransform() const {
  TqmEulerTransformRec f{};
  return f.MakeFromTwoPoints(Start, AxisPoint);
}

TqmPointRec TqmAxisRec::PointAtFraction(double t, double angle, double radius) const {
  return PointAtFractionTurned(t, std::sin(angle), std::cos(angle), radius);
}

TqmPointRec TqmAxisRec::PointAtFractionTurned(double t, double sinAngle, double cosAngle, double radius) const {
  return PointAtFractionTurned(Placement(), t, sinAngle, cosAngle, radius);
}

TqmPointRec TqmAxisRec::PointAtFractionTurned(const TqmMatrixRec& placement, double t, double sinAngle,
                                              double cosAngle, double radius) const {
  const TqmPointRec local{0, -radius * sinAngle, radius * cosAngle, 1};
  const TqmPointRec onSurface = placement.TransformPoint(local);
  // The shift follows Start to End, so cross-sections stay parallel to the one at Start even when
  // End is off the axis.
  return onSurface.Plus(VectorOf(Start, End).Scaled(t));
}

TqmPointRec TqmAxisRec::PointAtDistance(double d, double angle, double radius) const {
  const double length = DistanceXYZ(Start, AxisPoint);
  // An axis length of 8 and d = 2 give t = 0.25. That is a true distance along the axis when
  // AxisPoint is the foot of End on it. A zero-length axis uses t = 0 instead of dividing by zero.
  return PointAtFraction(length > 0.0 ? d / length : 0.0, angle, radius);
}

TqmAxisRec TqmAxisRec::Translate(const TqmVectorRec& v) {
  for (TqmXYZArray* p : {&Start, &AxisPoint, &End}) *p = XYZOf(PointOf(*p).Plus(v));
  return *this;
}

void TqmAxisRec::ScaledAbout(const TqmPointRec& centre, TqmAxisRec& result, double factor) const {
  result = *this;
  for (TqmXYZArray* p : {&result.Start, &result.AxisPoint, &result.End}) {
    for (std::size_t k = 0; k < 3; ++k) {
      const double c = k == 0 ? centre.X : (k == 1 ? centre.Y : centre.Z);
      (*p)[k] = c + factor * ((*p)[k] - c);
    }
  }
  result.Modified = 1;
}

void TqmAxisRec::WithAxisDirection(const TqmVectorRec& direction, TqmAxisRec& result) {
  const TqmXYZArray unit = UnitDirectionXYZ(ZeroXYZ, TqmXYZArray{direction.X, direction.Y, direction.Z});
  const double length = DistanceXYZ(Start, End);
  // Only a second point to define the line; the next step replaces it. With Start (0, 0, 0), End
  // (3, 4, 0) and direction +X it is (5, 0, 0), and the foot of End is (3, 0, 0).
  AxisPoint = TqmXYZArray{Start[0] + unit[0] * length, Start[1] + unit[1] * length, Start[2] + unit[2] * length};
  AxisPoint = ProjectPointOnLineXYZ(Start, AxisPoint, End, false);
  Modified = 1;
  result = *this;
}

TqmAxisRec TqmAxisRec::Reverse() {
  const TqmXYZArray oldStart = Start;
  Start = End;
  End = oldStart;
  // The axis now runs through both ends, so an End that lay off the old axis changes the line of
  // the axis as well as its sense.
  AxisPoint = End;
  return *this;
}

TqmXYZArray TqmAxisRec::RadialPoint(const TqmEulerTransformRec& f, const TqmXYZArray& base, double angle,
                                    double radius) const {
  return f.RadialPoint(base, angle - AngleOffset, radius);
}

void TqmAxisRec::ApplyEulerTransform(const TqmEulerTransformRec& f) {
  // The radius is turned about the origin and then moved onto the axis: turning
  // Start with it would put the reference off the axis's own circle.
  const TqmXYZArray turned = RadialPoint(EulerTransform(), ZeroXYZ, 0.0, DistanceXYZ(Start, AxisPoint));
  // The surface point at angle 0, one axis length out. It is built from the old points and offset,
  // so it must be made before SetPoints.
  const TqmXYZArray reference{Start[0] + turned[0], Start[1] + turned[1], Start[2] + turned[2]};
  TqmXYZTriple points{Start, AxisPoint, End};
  f.TransformXYZTriple(points);
  SetPoints(points);
  double w = 0.0;
  // A moved reference at w = 0.3 gives an offset of -0.3, so that RadialPoint, which subtracts the
  // offset, finds angle 0 at 0.3 again. If no angle can be measured, the old offset stays.
  if (AngleOfPointAboutLineXYZ(Start, AxisPoint, f.TransformPoint(reference), w)) AngleOffset = -w;
}

void TqmAxisRec::TransformedBy(const TqmMatrixRec& m, TqmAxisRec& result) const {
  // Worked out before result is written, so result may be this very record.
  const double angle = AxisRecTransformedAngleOffset(*this, m);
  result.MakeFromThreePoints(m.TransformPoint(PointOf(Start)), m.TransformPoint(PointOf(AxisPoint)),
                             m.TransformPoint(PointOf(End)), angle);
}

double AxisRecTransformedAngleOffset(const TqmAxisRec& axis, const TqmMatrixRec& m) {
  const TqmPointRec start = m.TransformPoint(PointOf(axis.Start));
  const TqmVectorRec direction = m.TransformVector(axis.AxisVector(0));
  // Where the old frame goes, angle reference included. The frame built next has the same axis but
  // no roll, so the angle of the moved Z axis within it yields the new offset.
  const TqmMatrixRec moved = axis.Placement().Multiply(m);
  TqmMatrixRec along{};
  along.MakeFrameAlong(start, direction);
  const TqmVectorRec z = along.Inverse().TransformVector(moved.ZAxis());
  return -PolarAngle(-z.Y, z.Z);
}

namespace {

// Both records mapped so that A's axis lies on +X and B's direction in the XY
// plane, then flattened onto that plane.
void FlattenedPair(const TqmAxisRec& a, const TqmAxisRec& b, TqmXYZTriple& fa, TqmXYZTriple& fb) {
  TqmEulerTransformRec f{};
  f.MakeFromAxisAndDirection(a.Start, a.AxisPoint, b.Start, b.AxisPoint);
  fa = {a.Start, a.AxisPoint, a.End};
  fb = {b.Start, b.AxisPoint, b.End};
  f.TransformXYZTriple(fa);
  f.TransformXYZTriple(fb);
  // Both axes now lie at constant Z, so dropping Z removes the gap between skew lines and lets
  // them cross in the plane.
  for (TqmXYZTriple* t : {&fa, &fb}) {
    for (TqmXYZArray& p : *t) p[2] = 0.0;
  }
}

void CrossingPoints(const TqmAxisRec& a, const TqmAxisRec& b, const TqmXYZArray& qa, const TqmXYZArray& qb,
                    const TqmXYZTriple& fa, const TqmXYZTriple& fb, TqmXYZArray& pa, TqmXYZArray& pb) {
  // Flattening keeps ratios along a line, so a crossing at a quarter of the flat segment lies at a
  // quarter of the real one, and no inverse transform is needed.
  pa = InterpolateXYZ(a.Start, a.End, ProjectionParameterXYZ(fa[0], fa[2], qa));
  pb = InterpolateXYZ(b.Start, b.End, ProjectionParameterXYZ(fb[0], fb[2], qb));
}

}  // namespace

void TqmAxisRec::CrossingWith(const TqmAxisRec& b, TqmXYZArray& pa, TqmXYZArray& pb) const {
  TqmXYZTriple fa{};
  TqmXYZTriple fb{};
  FlattenedPair(*this, b, fa, fb);
  TqmXYZArray qa{};
  TqmXYZArray qb{};
  ClosestPointsOfLinesXYZ(fa[0], fa[2], fb[0], fb[2], qa, qb);
  CrossingPoints(*this, b, qa, qb, fa, fb, pa, pb);
}

bool TqmAxisRec::CrossingAndNormalWith(const TqmAxisRec& b, TqmXYZArray& pa, TqmXYZArray& pb,
                                       TqmXYZArray& normal) const {
  TqmXYZTriple fa{};
  TqmXYZTriple fb{};
  FlattenedPair(*this, b, fa, fb);
  TqmXYZArray qa{};
  TqmXYZArray qb{};
  ClosestPointsAndCommonNormalXYZ(fa[0], fa[2], fb[0], fb[2], qa, qb, normal);
  CrossingPoints(*this, b, qa, qb, fa, fb, pa, pb);
  return true;
}

namespace {

double RelativeTwistAfresh(const TqmAxisRec& a, const TqmAxisRec& b) {
  TqmXYZTriple moved{};
  TqmEulerTransformRec f{};
  FitEulerTransformToXAxis({a.Start, a.AxisPoint, a.End}, moved, f);
  // Continues from the f just fitted to A, so the two calls cannot be swapped.
  FitEulerTransformXAngle({b.Start, b.AxisPoint, b.End}, moved, f);
  return AxisRecTwistInFrame(f, b);
}

}  // namespace

double AxisRecTwistInFrame(const TqmEulerTransformRec& frame, const TqmAxisRec& b) {
  // The difference is brought to the turn around 0, so 6.2 comes out as about -0.083.
  return NormalizeAngleNear(0.0, AxisRecTransformedAngleOffset(b, frame.ToMatrix()) - b.AngleOffset);
}

double AxisRecRelativeTwist(const TqmAxisRec& a, const TqmAxisRec& b) {
  thread_local TklRecentResults<20, double> recent;
  TklRecentResults<20, double>::Key key{};
  std::size_t k = 0;
  for (const TqmAxisRec* r : {&a, &b}) {
    for (const TqmXYZArray* p : {&r->Start, &r->AxisPoint, &r->End})
      for (const double v : *p) key[k++] = v;
    // Nine coordinates and the offset make ten values per record, which fill the key's 20 places.
    // Modified is left out because it does not affect the twist.
    key[k++] = r->AngleOffset;
  }
  return recent.Get(key, [&a, &b] { return RelativeTwistAfresh(a, b); });
}
