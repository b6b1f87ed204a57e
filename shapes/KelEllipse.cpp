/*
 * Computes where a ray from the centre meets the ellipse; copying and scaling go through SetSize
 * and so through the virtual setters, which an override therefore sees.
 */
#include "shapes/KelEllipse.h"

#include "foundation/KelMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

std::unique_ptr<TklEllipse> TklEllipse::Create(double width, double height) {
  return std::make_unique<TklEllipse>(width, height);
}

void TklEllipse::Assign(const TklEllipse& other) { SetSize(other.Width(), other.Height()); }

void TklEllipse::Scale(double factor) { SetSize(Width() * factor, Height() * factor); }

void TklEllipse::SetSize(double width, double height) {
  SetWidth(width);
  SetHeight(height);
}

TqmPointRec TklEllipse::PointAt(double angle) const {
  constexpr double pi = std::numbers::pi;
  const double t = NormalizeAngleNear(pi, angle);
  const int quadrant = t <= pi / 2 ? 0 : t <= pi ? 1 : t <= 3 * pi / 2 ? 2 : 3;
  // Squaring the tangent loses the ray's direction, so the quadrant restores the signs. Width 200
  // and height 100 at 45 degrees: k = 1, d = 12500, x = sqrt(2000), about 44.7, and y the same.
  const double xSign = quadrant == 1 || quadrant == 2 ? -1 : 1;
  const double ySign = quadrant >= 2 ? -1 : 1;
  const double a = Width() / 2;
  const double b = Height() / 2;
  const double k = std::tan(t);
  // The ray's slope squared against the axes; a flat ellipse has none to
  // divide by.
  const double d = a * a * k * k + b * b;
  const double x = d > 0 ? xSign * std::sqrt(a * a * b * b / d) : xSign * std::fabs(a);
  const double y =
      a != 0 ? ySign * std::fabs(b) * std::sqrt(std::max(0.0, 1 - x * x / (a * a))) : ySign * std::fabs(b);
  return TqmPointRec{}.Make(x, y, 0);
}
