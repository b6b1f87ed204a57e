#pragma once
// Adaptive Gauss-Kronrod quadrature (7 and 15 points) of a smooth function:
// an interval whose two rules disagree by more than its share of the
// tolerance is halved, so the sum holds to the relative tolerance asked
// for whatever the function's curvature, where a fixed step would not.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace kest_quadrature {

// Nodes of the 15-point Kronrod rule on [-1, 1] (the odd ones, from the
// first, are the 7-point Gauss rule's), both rules' weights.
inline constexpr std::array<double, 8> kNodes{0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
                                              0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
                                              0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
                                              0.207784955007898467600689403773245, 0.0};
inline constexpr std::array<double, 8> kKronrod{
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204, 0.104790010322250183839876322541518,
    0.140653259715525918745189590510238, 0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
inline constexpr std::array<double, 4> kGauss{0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
                                              0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

// The Kronrod sum over [A, B] and its error: the difference from the Gauss
// sum, scaled as the classic 15-point rule does, for the Kronrod sum is far
// closer than the Gauss sum it is checked against.
template <class F>
double KronrodPanel(const F& f, double a, double b, double& error) {
  const double centre = (a + b) / 2, half = (b - a) / 2;
  std::array<double, 15> values{};
  values[14] = f(centre);
  double kronrod = kKronrod[7] * values[14], gauss = kGauss[3] * values[14];
  for (std::size_t i = 0; i < 7; ++i) {
    values[2 * i] = f(centre - half * kNodes[i]);
    values[2 * i + 1] = f(centre + half * kNodes[i]);
    const double sum = values[2 * i] + values[2 * i + 1];
    kronrod += kKronrod[i] * sum;
    if (i % 2 == 1) gauss += kGauss[i / 2] * sum;
  }
  // How far the function strays from its mean over the panel.
  const double mean = kronrod / 2;
  double spread = kKronrod[7] * std::abs(values[14] - mean);
  for (std::size_t i = 0; i < 7; ++i)
    spread += kKronrod[i] * (std::abs(values[2 * i] - mean) + std::abs(values[2 * i + 1] - mean));
  error = std::abs((kronrod - gauss) * half);
  spread *= std::abs(half);
  if (spread != 0 && error != 0) error = spread * std::min(1.0, std::pow(200 * error / spread, 1.5));
  return kronrod * half;
}

// A panel of the adaptive partition and the integral over it.
struct Panel {
  double Start = 0, End = 0, Value = 0;
};

template <class F>
void Refine(const F& f, const Panel& panel, double error, double tolerance, int depth, std::vector<Panel>& out) {
  if (error <= tolerance || depth == 0) {
    out.push_back(panel);
    return;
  }
  const double m = (panel.Start + panel.End) / 2;
  double errorLeft = 0, errorRight = 0;
  const Panel left{panel.Start, m, KronrodPanel(f, panel.Start, m, errorLeft)};
  const Panel right{m, panel.End, KronrodPanel(f, m, panel.End, errorRight)};
  Refine(f, left, errorLeft, tolerance / 2, depth - 1, out);
  Refine(f, right, errorRight, tolerance / 2, depth - 1, out);
}

// The panels, from A to B, over which the 15-point rule holds F's integral
// to the relative tolerance (of the integral of |F| as the first panel
// sees it); halving stops after 40 levels.
template <class F>
std::vector<Panel> Partition(const F& f, double a, double b, double relative = 1e-9) {
  std::vector<Panel> panels;
  if (a == b) return panels;
  double error = 0;
  const Panel whole{a, b, KronrodPanel(f, a, b, error)};
  // Against the size of the integral, and never below what rounding of
  // the panels' sums can tell.
  const double scale = std::max(std::abs(whole.Value), error);
  Refine(f, whole, error, std::max(relative * scale, 1e-15 * scale), 40, panels);
  return panels;
}

// The integral of F over [A, B] to the relative tolerance.
template <class F>
double Integrate(const F& f, double a, double b, double relative = 1e-9) {
  double sum = 0;
  for (const Panel& panel : Partition(f, a, b, relative)) sum += panel.Value;
  return sum;
}

}  // namespace kest_quadrature
