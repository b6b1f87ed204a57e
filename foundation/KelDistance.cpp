/*
 * Computes distances, angles, feet and closest points mostly from point-to-point distances, using
 * the law of cosines instead of dot products. Small helpers build differences and interpolations,
 * and the line functions are stacked on them, ending in ClosestPointsOfLinesXYZ, which draws on
 * nearly all the rest. Positions along a line are found either as a length from A or as a fraction
 * of AB, and the fraction is what InterpolateXYZ takes. No state is kept between calls.
 */
#include "foundation/KelDistance.h"

#include "foundation/KelMath.h"

#include <algorithm>
#include <cmath>

namespace {

TqmXYZArray Plus(const TqmXYZArray& a, const TqmXYZArray& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }

double Square(double x) { return x * x; }

}  // namespace

TqmXYZArray MakeXYZ(double x, double y, double z) { return {x, y, z}; }

void SetCoordinateXYZ(TqmXYZArray& a, int index, double value) {
  // Callers may pass an axis index with a flag in its high bit.
  const int i = index & 0x7F;
  // Masking leaves 0 to 127, so no lower bound is needed: 0x81 writes Y, while -1 becomes 127 and
  // writes nothing.
  if (i < 3) a[static_cast<std::size_t>(i)] = value;
}

TqmXYZArray VectorFromToXYZ(const TqmXYZArray& a, const TqmXYZArray& b) {
  return {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
}

TqmXYZArray OffsetPointXYZ(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& c) {
  return Plus(c, VectorFromToXYZ(a, b));
}

TqmXYZArray OffsetPointBackXYZ(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& c) {
  return Plus(c, VectorFromToXYZ(b, a));
}

TqmXYZArray ScaleXYZ(const TqmXYZArray& a, double f) { return {a[0] * f, a[1] * f, a[2] * f}; }

TqmXYZArray InterpolateXYZ(const TqmXYZArray& a, const TqmXYZArray& b, double t) {
  // t is not limited to 0..1; values outside give points beyond A or B, which the unclamped
  // projections rely on.
  return Plus(a, ScaleXYZ(VectorFromToXYZ(a, b), t));
}

double DistanceXYZ(const TqmXYZArray& a, const TqmXYZArray& b) {
  return std::sqrt(Square(b[0] - a[0]) + Square(b[1] - a[1]) + Square(b[2] - a[2]));
}

bool SamePointXYZ(const TqmXYZArray& a, const TqmXYZArray& b) { return SameFloat(DistanceXYZ(a, b), 0); }

bool TwoCoordinatesEqualXYZ(const TqmXYZArray& a, const TqmXYZArray& b) {
  int equal = 0;
  // Two equal pairs mean that the points coincide or differ along one axis only.
  for (int i = 0; i < 3; ++i) equal += SameFloat(a[i], b[i]) ? 1 : 0;
  return equal >= 2;
}

TqmXYZArray UnitDirectionXYZ(const TqmXYZArray& a, const TqmXYZArray& b) {
  const double length = DistanceXYZ(a, b);
  if (SameFloat(length, 0)) return ZeroXYZ;
  return ScaleXYZ(VectorFromToXYZ(a, b), 1 / length);
}

TqmXYZArray PointAtDistanceXYZ(const TqmXYZArray& a, const TqmXYZArray& b, double d) {
  const double length = DistanceXYZ(a, b);
  if (SameFloat(length, 0)) return b;
  // A negative d gives a point on the far side of A from B.
  return InterpolateXYZ(a, b, d / length);
}

double AngleAtVertexXYZ(const TqmXYZArray& v, const TqmXYZArray& a, const TqmXYZArray& b) {
  const double va = DistanceXYZ(v, a);
  const double vb = DistanceXYZ(v, b);
  if (SameFloat(va, 0) || SameFloat(vb, 0)) return 0;
  // Law of cosines: sides 3 and 4 with 5 opposite give (9 + 16 - 25) / 24 = 0, a right angle. For
  // aligned points rounding can push the quotient just past 1 or -1, outside the domain of a plain
  // arc cosine.
  return SafeArcCos((Square(va) + Square(vb) - Square(DistanceXYZ(a, b))) / (2 * va * vb));
}

double AngleBetweenLinesXYZ(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& c, const TqmXYZArray& d) {
  // Moves C->D so that it starts at A, which turns the question into an angle at one vertex.
  return AngleAtVertexXYZ(a, b, OffsetPointXYZ(c, d, a));
}

int LinesParallelXYZ(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& c, const TqmXYZArray& d) {
  const TqmXYZArray u = UnitDirectionXYZ(a, b);
  const TqmXYZArray v = UnitDirectionXYZ(c, d);
  // One sign must hold for all three coordinates: (0.6, 0.8, 0) and (0.6, -0.8, 0) match in each
  // coordinate under some sign, yet both flags end false.
  bool same = true, opposite = true;
  for (int i = 0; i < 3; ++i) {
    same = same && SameFloat(u[i], v[i]);
    opposite = opposite && SameFloat(u[i], -v[i]);
  }
  return same || opposite ? 1 : 0;
}

double DistanceFromLineXYZ(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& p) {
  const double ab = DistanceXYZ(a, b);
  const double ap = DistanceXYZ(a, p);
  if (SameFloat(ab, 0)) return ap;
  // c is the signed length from A to the foot of P. With A at the origin, B = (4, 0, 0) and P =
  // (1, 3, 0), c = (10 + 16 - 18) / 8 = 1 and the distance is sqrt(10 - 1) = 3.
  const double c = (Square(ap) + Square(ab) - Square(DistanceXYZ(b, p))) / (2 * ab);
  // For P on the line rounding can make the difference slightly negative; the absolute value keeps
  // the root from giving NaN.
  return std::sqrt(std::abs(Square(ap) - Square(c)));
}

TqmXYZArray ProjectPointOnLineClampedXYZ(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& p,
                                         bool clampLow, bool clampHigh) {
  const double ab = DistanceXYZ(a, b);
  double t = 0;
  // The first division gives the length from A to the foot, the second makes it a fraction of AB.
  // When A and B coincide t stays 0.
  if (!SameFloat(ab, 0)) t = (Square(DistanceXYZ(a, p)) + Square(ab) - Square(DistanceXYZ(b, p))) / (2 * ab) / ab;
  if (clampLow && t < 0) t = 0;
  if (clampHigh && t > 1) t = 1;
  return InterpolateXYZ(a, b, t);
}

TqmXYZArray ProjectPointOnLineXYZ(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& p, bool clamp) {
  return ProjectPointOnLineClampedXYZ(a, b, p, clamp, clamp);
}

double SignedProjectionDistanceXYZ(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& p) {
  const double ab = DistanceXYZ(a, b);
  if (SameFloat(ab, 0)) return 0;
  const TqmXYZArray foot = ProjectPointOnLineXYZ(a, b, p, false);
  const double af = DistanceXYZ(a, foot);
  const double bf = DistanceXYZ(b, foot);
  // The foot lies on the far side of A from B.
  return (bf > ab || af > ab) && bf > af ? -af : af;
}

double ProjectionParameterXYZ(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& p) {
  const double ab = DistanceXYZ(a, b);
  if (SameFloat(ab, 0)) return 0;
  return SignedProjectionDistanceXYZ(a, b, p) / ab;
}

double SignedPositionOnLineXYZ(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& p) {
  const double ab = DistanceXYZ(a, b);
  const double ap = DistanceXYZ(a, p);
  const double bp = DistanceXYZ(b, p);
  // Works from P's own distances without projecting it. With |AB| = 4, a P one unit before A has
  // distances 1 and 5 and gives -1; one unit past B they are 5 and 1, giving 5.
  return (ap >= ab || bp >= ab) && ap < bp ? -ap : ap;
}

void OverlapMidpoint(double l, double a, double b, double& mid, double& offset) {
  const double lo = std::min(a, b);
  const double hi = std::max(a, b);
  // For l = 10, a = 4, b = 16 the middle is (4 + 10) / 2 = 7 and the offset 3. For a = 12 the
  // interval misses [0, 10]: the middle of the gap is 11 and the offset -1.
  mid = (std::max(lo, 0.0) + std::min(hi, l)) / 2;
  offset = a <= b ? mid - a : a - mid;
}

void ClosestPointsOfLinesXYZ(const TqmXYZArray& a, const TqmXYZArray& b, const TqmXYZArray& c, const TqmXYZArray& d,
                             TqmXYZArray& p, TqmXYZArray& q) {
  const double ab = DistanceXYZ(a, b);
  const double cd = DistanceXYZ(c, d);
  // A line of length 0 has no direction: the nearest points are the point
  // itself and its foot on the other line.
  if (SameFloat(ab, 0)) {
    p = a;
    q = ProjectPointOnLineXYZ(c, d, a, false);
    return;
  }
  if (SameFloat(cd, 0)) {
    q = c;
    p = ProjectPointOnLineXYZ(a, b, c, false);
    return;
  }
  // Reversing both directions leaves the angle unchanged, and the sine is near 0 for parallel and
  // opposite lines alike.
  const double sine = std::sin(AngleBetweenLinesXYZ(b, a, d, c));
  if (!SameFloat(sine, 0)) {
    // In the plane perpendicular to the other line a segment projects to
    // length L sin(angle), its ends at their distances from that line; the
    // law of cosines gives the foot of the common perpendicular.
    const double dc = DistanceFromLineXYZ(a, b, c);
    const double dd = DistanceFromLineXYZ(a, b, d);
    const double lc = sine * cd;
    // For AB from the origin to (10, 0, 0), C = (3, -2, 5) and D = (3, 2, 5), the fraction is (29
    // + 16 - 29) / 8 / 4 = 0.5, so Q = (3, 0, 5). Likewise P gets (34 + 100 - 74) / 20 / 10 = 0.3,
    // which is (3, 0, 0).
    q = InterpolateXYZ(c, d, (Square(dc) + Square(lc) - Square(dd)) / (2 * lc) / lc);
    const double da = DistanceFromLineXYZ(c, d, a);
    const double db = DistanceFromLineXYZ(c, d, b);
    const double la = sine * ab;
    p = InterpolateXYZ(a, b, (Square(da) + Square(la) - Square(db)) / (2 * la) / la);
    return;
  }
  // Parallel: the positions of C and D along A->B, and the middle of the overlap.
  const double along = std::cos(AngleAtVertexXYZ(a, b, c)) * DistanceXYZ(a, c);
  const double alongEnd = std::cos(AngleAtVertexXYZ(a, b, d)) * DistanceXYZ(a, d);
  double mid = 0, offset = 0;
  OverlapMidpoint(ab, along, alongEnd, mid, offset);
  p = InterpolateXYZ(a, b, mid / ab);
  const double span = std::abs(alongEnd - along);
  // The offset runs from C toward D, so dividing by the span gives the fraction of CD whichever
  // way it points. With |AB| = 10 and C and D at 16 and 4, the offset 9 over 12 gives 0.75, level
  // with P at 7.
  q = SameFloat(span, 0) ? c : InterpolateXYZ(c, d, offset / span);
}
