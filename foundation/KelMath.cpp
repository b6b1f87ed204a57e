#include "foundation/KelMath.h"

#include "foundation/KelRecentTrig.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

constexpr double Pi = std::numbers::pi;

// SameFloat(Difference / Scale, 0) without the division, so that a scale of
// 0 gives "different" rather than a division by zero.
bool SameScaled(double difference, double scale) {
  return std::abs(difference) < FineTolerance * std::abs(scale);
}

// An argument of an inverse sine or cosine: snapped to +-1 within the
// tolerance, clamped beyond it so the square root never sees a negative.
double UnitArgument(double x) {
  if (SameFloat(std::abs(x), 1.0)) return FloatSign(x);
  return std::clamp(x, -1.0, 1.0);
}

// Far above the rounding of D's terms, far below any root pair that is
// really two.
constexpr double kQuadraticRounding = 1e-12;

}  // namespace

bool IsWithinUnitRange(double x) { return !FloatGreater(std::abs(x), 1.0); }

int FloatSign(double x) { return x >= 0 ? 1 : -1; }

double FracSnapped(double x) {
  const double fraction = x - std::trunc(x);
  return SameFloat(std::abs(fraction), 1.0) ? 0.0 : fraction;
}

std::int64_t TruncSnapped(double x) {
  // Converting a double beyond the 64-bit range is undefined: saturate first.
  constexpr double limit = 9.2e18;
  if (std::isnan(x)) return 0;
  if (std::abs(x) >= limit) return static_cast<std::int64_t>(std::copysign(limit, x));
  const double whole = std::trunc(x);
  const double fraction = x - whole;
  auto result = static_cast<std::int64_t>(whole);
  if (SameFloat(std::abs(fraction), 1.0)) result += FloatSign(fraction);
  return result;
}

double DegreesToRadians(double x) { return x / 360.0 * 2.0 * Pi; }
double RadiansToDegrees(double x) { return x / Pi * 180.0; }
double Tangent(double x) { return std::sin(x) / std::cos(x); }

void SinCos(double x, double& s, double& c) {
  s = std::sin(x);
  c = std::cos(x);
}

double Log10(double x) { return std::log(x) / std::log(10.0); }

double SafeLog10(int errorCode, int& error, double x) {
  if (x < 0 || SameFloat(x, 0)) {
    error = errorCode;
    return 0;
  }
  return Log10(x);
}

void SwapFloats(double& a, double& b) { std::swap(a, b); }
void SwapInts(int& a, int& b) { std::swap(a, b); }

int WrapIntoRange(int value, int low, int high) {
  if (high < low) std::swap(low, high);
  // 64-bit arithmetic: High - Low + 1 overflows 32 bits for the widest ranges.
  const std::int64_t v = value, lo = low, hi = high;
  const std::int64_t n = hi - lo + 1;
  if (v > hi) return static_cast<int>(v - n * ((v - hi - 1) / n + 1));
  if (v < lo) return static_cast<int>(v + n * ((lo - v - 1) / n + 1));
  return value;
}

namespace {

// ArcTan: the arc tangent of a quotient.
template <class ArcTan>
double PolarAngleBy(double y, double x, ArcTan arcTan) {
  if (std::abs(y) < FineTolerance) return x < -FineTolerance ? FloatSign(y) * Pi : 0.0;
  if (std::abs(x) < FineTolerance) return FloatSign(y) * Pi / 2;
  double angle = arcTan(y / x);
  if (x < 0) angle += FloatSign(y) * Pi;
  return angle;
}

}  // namespace

double PolarAngle(double y, double x) {
  return PolarAngleBy(y, x, [](double q) { return std::atan(q); });
}

double PolarAngle(double y, double x, TklRecentArcTangents& recent) {
  return PolarAngleBy(y, x, [&recent](double q) { return recent.Of(q); });
}

double TklMath::ArcTan2(double y, double x) {
  const bool yZero = std::abs(y) < FineTolerance;
  const bool xZero = std::abs(x) < FineTolerance;
  if (yZero && xZero) return 0;
  if (yZero) return x > 0 ? 0.0 : Pi;
  if (xZero) return y > 0 ? Pi / 2 : -Pi / 2;
  double angle = std::atan(y / x);
  if (x < 0) angle += FloatSign(y) * Pi;
  return angle;
}

double SafeArcSin(double x) {
  x = UnitArgument(x);
  return PolarAngle(x, std::sqrt(1 - x * x));
}

double SafeArcCos(double x) {
  x = UnitArgument(x);
  return PolarAngle(std::sqrt(1 - x * x), x);
}

double TklMath::ArcCos(double x) {
  x = UnitArgument(x);
  return ArcTan2(std::sqrt(1 - x * x), x);
}

bool QuadraticRoot(int selector, double a, double b, double c, double& root, double size) {
  if (a == 0) {
    root = 0;
    return false;
  }
  const double d = b * b - 4 * a * c;
  // Rounding leaves D wrong by a fraction of the terms it is made of, so
  // the tolerances scale with them: a tangent root counts at any size, and
  // a D that is rounding alone gives the vertex exactly rather than two
  // roots split by its square root.
  const double terms = b * b + 4 * std::abs(a) * std::max(std::abs(c), size);
  if (d < 0 || d <= kQuadraticRounding * terms) {
    root = -b / (2 * a);
    return d >= -FineTolerance * terms;
  }
  // A selector of 0 counts as +1, like every other sign in the kernel.
  root = (std::sqrt(d) * FloatSign(selector) - b) / (2 * a);
  return true;
}

bool SolveSinCosEquation(double a, double b, double c, double reference, double& angle1, double& angle2) {
  const double s = a * a + b * b;
  const double d = s - c * c;
  if (d < 0 || SameFloat(s, 0)) {
    angle1 = angle2 = 0;
    return false;
  }
  const double e = std::sqrt(d);
  angle1 = NormalizeAngleNear(reference, PolarAngle((b * e - a * c) / s, (-a * e - b * c) / s));
  angle2 = NormalizeAngleNear(reference, PolarAngle((-b * e - a * c) / s, (a * e - b * c) / s));
  return true;
}

double NormalizeAngleNearByTurns(double reference, double angle) {
  const double d = angle - reference;
  if (!std::isfinite(d)) return angle;
  // k = (Sign(d) + Trunc(d / pi)) div 2, in doubles: exact for every count of
  // turns a double can tell apart, and free of integer overflow.
  const double k = std::trunc((FloatSign(d) + std::trunc(d / Pi)) / 2);
  return angle - 2 * k * Pi;
}

double NormalizeAngleFrom(double turns, double start, double angle, double scale) {
  const double a = NormalizeAngleNear(start, angle);
  if (SameScaled(start - a, scale)) return a;
  return NormalizeAngleNear(start + turns * Pi, a);
}

bool AngleInArc(int mode, double scale, double angle, double startAngle, double endAngle, bool& onBoundary) {
  TklAngleArc arc;
  return AngleInArc(mode, ReadyAngleArc(arc, scale, startAngle, endAngle), angle, onBoundary);
}

const TklAngleArc& ReadyAngleArc(TklAngleArc& arc, double scale, double startAngle, double endAngle) {
  const auto same = [](double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); };
  if (arc.Made && same(arc.Scale, scale) && same(arc.Start, startAngle) && same(arc.EndGiven, endAngle)) return arc;
  arc.Scale = scale;
  arc.Start = startAngle;
  arc.EndGiven = endAngle;
  arc.End = NormalizeAngleFrom(1, startAngle, endAngle, scale);
  arc.Made = true;
  return arc;
}

bool AngleInArc(int mode, const TklAngleArc& arc, double angle, bool& onBoundary) {
  const double scale = arc.Scale;
  const double startAngle = arc.Start;
  const double e = arc.End;
  const double a = NormalizeAngleFrom(1, startAngle, angle, scale);
  onBoundary = SameScaled(a - startAngle, scale) || SameScaled(a - e, scale);
  const bool inside = startAngle < a && a < e;
  switch (mode) {
    case -1: return inside && !onBoundary;
    case 0: return inside;
    case 1: return inside || onBoundary;
    default: return false;
  }
}
