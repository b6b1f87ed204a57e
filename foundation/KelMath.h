#pragma once
// Tolerant comparisons and guarded scalar maths of the geometry kernel.
//
// Coordinates, lengths and angles are never compared exactly: two values are
// equal when they differ by less than an absolute tolerance (strictly less,
// so a difference of exactly the tolerance counts as different). Angles are
// in radians.

#include <cmath>
#include <cstdint>
#include <numbers>

// Used by every comparison of the kernel unless a coarser test is named.
inline constexpr double FineTolerance = 1e-9;
// Used only through SameFloatCoarse, by the pattern development engine.
inline constexpr double CoarseTolerance = 1e-5;

// Inline: the kernel compares in nearly every step.
inline bool SameFloat(double a, double b) { return std::abs(a - b) < FineTolerance; }
inline bool SameFloatCoarse(double a, double b) { return std::abs(a - b) < CoarseTolerance; }
inline bool FloatLessOrEqual(double a, double b) { return a < b || SameFloat(a, b); }
inline bool FloatGreaterOrEqual(double a, double b) { return a > b || SameFloat(a, b); }
inline bool FloatLess(double a, double b) { return a < b && !SameFloat(a, b); }
inline bool FloatGreater(double a, double b) { return a > b && !SameFloat(a, b); }
// |X| <= 1 within the fine tolerance: X is a valid sine or cosine.
bool IsWithinUnitRange(double x);

// +1 for X >= 0 (zero included), else -1.
int FloatSign(double x);
// The fractional part X - Trunc(X); 0 when it lies within the tolerance of +-1.
double FracSnapped(double x);
// Trunc(X), moved to the next whole number when the fraction lies within the
// tolerance of 1 (2.9999999999 gives 3).
std::int64_t TruncSnapped(double x);

double DegreesToRadians(double x);
double RadiansToDegrees(double x);
double Tangent(double x);
void SinCos(double x, double& s, double& c);
double Log10(double x);
// Log10(X); for X <= 0 (within the tolerance) sets Error to ErrorCode and gives 0.
double SafeLog10(int errorCode, int& error, double x);

void SwapFloats(double& a, double& b);
void SwapInts(int& a, int& b);
// Value wrapped cyclically into [Low, High]; Low and High may come in either order.
int WrapIntoRange(int value, int low, int high);

// The angle of the point (X, Y) in [-pi, pi]; the origin gives 0, the negative
// X axis +pi, or -pi when Y is a tiny negative number.
double PolarAngle(double y, double x);
// Arc sine and cosine; an argument within the tolerance of +-1 is snapped to
// +-1, one beyond it is clamped, so the result is never NaN.
double SafeArcSin(double x);
double SafeArcCos(double x);

class TklMath {
 public:
  TklMath() = delete;
  // As PolarAngle, but the negative X axis always gives +pi.
  static double ArcTan2(double y, double x);
  static double ArcCos(double x);
};

// One root of A*x^2 + B*x + C = 0: Selector +1 takes +sqrt(D), -1 -sqrt(D).
// A discriminant that is rounding alone gives the vertex as a double root:
// D down to -1e-9 and up to 1e-12 of B^2 + 4|A| max(|C|, Size). Size is the magnitude
// of the terms C was made from (the square of the roots' scale): C itself
// cancels to nothing at a tangent root whose vertex lies at 0. Root is always
// set: 0 when A is 0, the vertex when D < 0. False when there is no root.
bool QuadraticRoot(int selector, double a, double b, double c, double& root, double size = 0);
// The two solutions t of A*sin t + B*cos t + C = 0, each normalised near
// Reference; both 0 and false when there is none.
bool SolveSinCosEquation(double a, double b, double c, double reference, double& angle1, double& angle2);

// Angle moved by whole turns into [Reference - pi, Reference + pi]; a value
// exactly pi away keeps its side. Inline for the angle already in range,
// which is most of the calls of a weld.
double NormalizeAngleNearByTurns(double reference, double angle);
inline double NormalizeAngleNear(double reference, double angle) {
  if (reference - std::numbers::pi <= angle && angle <= reference + std::numbers::pi) return angle;
  // One turn either way, the next most common case (the second step of
  // NormalizeAngleFrom, for one): where the count of turns that
  // NormalizeAngleNearByTurns works out is exactly -1 or 1, the same
  // subtraction to the bit.
  const double q = (angle - reference) / std::numbers::pi;
  if (q > -3.0 && q <= -1.0) return angle - 2 * -1.0 * std::numbers::pi;
  if (q >= 1.0 && q < 3.0) return angle - 2 * 1.0 * std::numbers::pi;
  return NormalizeAngleNearByTurns(reference, angle);
}
// Angle moved by whole turns to lie from Start on (Turns 1 gives
// [Start, Start + 2 pi)); an angle equal to Start stays Start. The equality
// test divides the difference by Scale before comparing it with 0.
double NormalizeAngleFrom(double turns, double start, double angle, double scale);
// Whether Angle lies on the arc running in the positive direction from
// StartAngle to EndAngle. Mode -1: open arc; 0: inside only; 1: closed arc;
// any other mode gives false. OnBoundary tells whether it is at either end.
bool AngleInArc(int mode, double scale, double angle, double startAngle, double endAngle, bool& onBoundary);
// An arc asked about many angles: its end moved by whole turns to lie from
// its start on once, as AngleInArc moves it for every angle.
struct TklAngleArc {
  double Scale = 1;
  double Start = 0;
  // The end as given, and as moved.
  double EndGiven = 0;
  double End = 0;
  bool Made = false;
};
// The arc from StartAngle to EndAngle, made in Arc unless Arc already holds
// that arc (the same numbers to the bit).
const TklAngleArc& ReadyAngleArc(TklAngleArc& arc, double scale, double startAngle, double endAngle);
// AngleInArc on the arc made ready: the same answer to the bit.
bool AngleInArc(int mode, const TklAngleArc& arc, double angle, bool& onBoundary);
