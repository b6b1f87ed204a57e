#include "drawing/KelHLRConnectorStart.h"

#include "foundation/KelFrameInverse.h"
#include "foundation/KelMath.h"
#include "foundation/KelMatrix.h"

#include <cmath>

namespace {

bool Finite(const TqmVectorRec& v) {
  return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z) && std::isfinite(v.W);
}

}  // namespace

void TklHLRConnectorStart::SinCosOfRoll(double roll, double& s, double& c) {
  if (!rollKept_ || roll != roll_ || std::signbit(roll) != std::signbit(roll_)) {
    roll_ = roll;
    sinRoll_ = std::sin(roll);
    cosRoll_ = std::cos(roll);
    rollKept_ = true;
  }
  s = sinRoll_;
  c = cosRoll_;
}

// MakeFrame's heading, roll and turn (T(-O) Rz(-az) Ry(el) Rx(-roll),
// inverted factor by factor). Each entry of a product is summed from +0
// over the terms that are not structurally zero, in the order of the inner
// index, as the frame's sparse products sum them.
bool TklHLRConnectorStart::Turn(const TqmVectorRec& xAxis, const TqmVectorRec& planeDir, double turn[3][3]) {
  const TqmVectorRec x = xAxis.Normalized();
  const double az = TklMath::ArcTan2(x.Y, x.X);
  const double el = TklMath::ArcTan2(x.Z, std::hypot(x.X, x.Y));
  if (!(std::isfinite(az) && std::isfinite(el))) return false;
  const double sA = std::sin(az), cA = std::cos(az), sE = std::sin(el), cE = std::cos(el);
  // The roll: PlaneDir seen in Rz(-az) x Ry(el), columns 2 and 1.
  const TqmVectorRec d = planeDir.Normalized();
  if (!Finite(d)) return false;
  const double t01 = 0.0 + -sA * 1.0, t11 = 0.0 + cA * 1.0;
  const double t02 = 0.0 + cA * -sE, t12 = 0.0 + sA * -sE, t22 = 0.0 + 1.0 * cE;
  const double column2 = ((0.0 + d.X * t02) + d.Y * t12) + d.Z * t22;
  const double column1 = (0.0 + d.X * t01) + d.Y * t11;
  const double roll = TklMath::ArcTan2(column2, column1);
  if (!std::isfinite(roll)) return false;
  double s = 0, c = 1;
  SinCosOfRoll(roll, s, c);
  // Rx(roll) x Ry(-el)...
  const double xy00 = 0.0 + 1.0 * cE, xy02 = 0.0 + 1.0 * sE;
  const double xy10 = 0.0 + s * -sE, xy11 = 0.0 + c * 1.0, xy12 = 0.0 + s * cE;
  const double xy20 = 0.0 + c * -sE, xy21 = 0.0 + -s * 1.0, xy22 = 0.0 + c * cE;
  // ... x Rz(az).
  turn[0][0] = 0.0 + xy00 * cA;
  turn[0][1] = 0.0 + xy00 * sA;
  turn[0][2] = 0.0 + xy02 * 1.0;
  turn[1][0] = (0.0 + xy10 * cA) + xy11 * -sA;
  turn[1][1] = (0.0 + xy10 * sA) + xy11 * cA;
  turn[1][2] = 0.0 + xy12 * 1.0;
  turn[2][0] = (0.0 + xy20 * cA) + xy21 * -sA;
  turn[2][1] = (0.0 + xy20 * sA) + xy21 * cA;
  turn[2][2] = 0.0 + xy22 * 1.0;
  return true;
}

// TqmConnectorStartAndLength's general case, CommonPerpendicular's frame at
// the line's start; everything else goes to the connector itself.
TqmPointRec TklHLRConnectorStart::StartTo(const TqmLineRec& line, const TqmLineRec& other) {
  const TqmPointRec origin = line.StartPoint();
  double turn[3][3];
  if (line.Direction.IsZero() || other.Direction.IsZero() || line.Direction.IsParallelTo(other.Direction) ||
      !(std::isfinite(origin.X) && std::isfinite(origin.Y) && std::isfinite(origin.Z)) ||
      !Turn(line.Direction, other.Direction, turn)) {
    return line.ConnectorStartTo(other);
  }
  // The turn times the move to the start.
  TqmMatrixRec m;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m.M[i][j] = 0.0 + turn[i][j] * 1.0;
    m.M[i][3] = 0;
  }
  m.M[3] = {0.0 + 1.0 * origin.X, 0.0 + 1.0 * origin.Y, 0.0 + 1.0 * origin.Z, 0.0 + 1.0 * 1.0};
  const TqmLineRec local = other.Transformed(FrameInverseForTransforms(m));
  const TqmPointRec s = local.StartPoint();
  const TqmVectorRec d = local.Direction;
  if (SameFloat(d.Y, 0)) return line.ConnectorStartTo(other);
  return m.TransformPoint(TqmPointRec{}.Make(s.X - s.Y * d.X / d.Y, 0, 0));
}
