// Frame constructors of TqmMatrixRec.
//
// Each frame is built from the Euler angles of its directions: azimuth and
// elevation carry the X direction onto +X, a roll about X places the second
// direction. The world-to-local product T(-O) Rz(-az) Ry(el) Rx(-roll) is
// inverted factor by factor, which is exact for these rigid transforms, and
// degenerate directions fall out of the angle functions (a zero direction
// has azimuth and elevation 0 and acts like +X).

#include "foundation/KelMatrix.h"

#include "foundation/KelMath.h"
#include "foundation/KelRecentResults.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr double HalfPi = std::numbers::pi / 2;

TqmMatrixRec Rx(double a) { return TqmMatrixRec{}.MakeRotationX(a); }
TqmMatrixRec Ry(double a) { return TqmMatrixRec{}.MakeRotationY(a); }
TqmMatrixRec Rz(double a) { return TqmMatrixRec{}.MakeRotationZ(a); }
TqmMatrixRec T(const TqmPointRec& p) { return TqmMatrixRec{}.MakeTranslationXYZ(p.X, p.Y, p.Z); }

// Frames are built for every line, crossing and face, so their products skip
// the terms whose factor is a structural zero of a rotation or translation.
// Each element still sums its remaining terms in order from +0, and a
// skipped term is a zero times a finite number, which leaves such a sum
// unchanged to the bit; with a factor not finite the full product is made.
// Bit 4i+j of a mask is set where element (i, j) may be non-zero.
constexpr std::uint16_t MaskOf(const char (&rows)[17]) {
  std::uint16_t mask = 0;
  for (int k = 0; k < 16; ++k) {
    if (rows[k] == '1') mask = static_cast<std::uint16_t>(mask | (1U << k));
  }
  return mask;
}
constexpr std::uint16_t kRxMask = MaskOf("1000" "0110" "0110" "0001");
constexpr std::uint16_t kRyMask = MaskOf("1010" "0100" "1010" "0001");
constexpr std::uint16_t kRzMask = MaskOf("1100" "1100" "0010" "0001");
constexpr std::uint16_t kTMask = MaskOf("1000" "0100" "0010" "1111");

constexpr bool Has(std::uint16_t mask, int i, int j) { return ((mask >> (4 * i + j)) & 1U) != 0; }

constexpr std::uint16_t ProductMask(std::uint16_t a, std::uint16_t b) {
  std::uint16_t mask = 0;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      for (int k = 0; k < 4; ++k) {
        if (Has(a, i, k) && Has(b, k, j)) mask = static_cast<std::uint16_t>(mask | (1U << (4 * i + j)));
      }
    }
  }
  return mask;
}

// MultiplyMatrix4 without the terms that are structurally zero.
template <std::uint16_t MaskA, std::uint16_t MaskB>
void SparseMultiply(const TqmMatrix4& a, const TqmMatrix4& b, TqmMatrix4& c) {
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
#pragma GCC unroll 4
      for (int k = 0; k < 4; ++k) {
        if (Has(MaskA, i, k) && Has(MaskB, k, j)) sum += a[i][k] * b[k][j];
      }
      c[i][j] = sum;
    }
  }
}

// Column J of TransformCoords4 of a finite V without the structural zeros.
template <std::uint16_t Mask>
double SparseColumn(const TqmCoords4& v, const TqmMatrix4& m, int j) {
  double sum = 0;
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    if (Has(Mask, i, j)) sum += v[i] * m[i][j];
  }
  return sum;
}

bool FiniteVector(const TqmVectorRec& v) {
  return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z) && std::isfinite(v.W);
}

double Azimuth(const TqmVectorRec& d) { return TklMath::ArcTan2(d.Y, d.X); }
// Hypot keeps directions of any size: squaring 1e200 would give infinity
// and turn a steep direction flat.
double Elevation(const TqmVectorRec& d) { return TklMath::ArcTan2(d.Z, std::hypot(d.X, d.Y)); }

// The heading of a frame's X direction, with the sines and cosines of its
// angles made once for the roll and the frame: the sine is odd and the
// cosine even to the bit, so a turn by the negated angle reads them too.
struct Heading {
  double Azimuth = 0;
  double Elevation = 0;
  double SinA = 0, CosA = 1, SinE = 0, CosE = 1;
  bool Finite = false;
};

Heading ComputeHeading(const TqmVectorRec& x) {
  Heading h;
  h.Azimuth = Azimuth(x);
  h.Elevation = Elevation(x);
  h.Finite = std::isfinite(h.Azimuth) && std::isfinite(h.Elevation);
  if (h.Finite) {
    h.SinA = std::sin(h.Azimuth);
    h.CosA = std::cos(h.Azimuth);
    h.SinE = std::sin(h.Elevation);
    h.CosE = std::cos(h.Elevation);
  }
  return h;
}

// A line's frames come in runs along one X direction (its sides, then its
// connectors to a face's edges), or alternate between two (the crossings of
// a grid's two directions, each in the frame of the line met first): the
// last two headings are kept per thread and given again only for the same
// bits of the direction.
Heading HeadingOf(const TqmVectorRec& x) {
  thread_local TklRecentResults<3, Heading, 2> recent;
  return recent.Get({x.X, x.Y, x.Z}, [&x] { return ComputeHeading(x); });
}

TqmMatrix4 RzOf(double s, double c) {
  TqmMatrix4 m;
  RotationZFromSinCos(m, s, c);
  return m;
}

TqmMatrix4 RyOf(double s, double c) {
  TqmMatrix4 m;
  RotationYFromSinCos(m, s, c);
  return m;
}

// The roll that brings PlaneDir, seen in the unrolled frame along XAxis, onto
// the local +Y side of the XY plane.
double RollTowards(const Heading& h, const TqmVectorRec& planeDir) {
  const TqmVectorRec d = planeDir.Normalized();
  if (!h.Finite || !FiniteVector(d)) {
    const TqmVectorRec p = Rz(-h.Azimuth).Multiply(Ry(h.Elevation)).TransformVector(d);
    return TklMath::ArcTan2(p.Z, p.Y);
  }
  TqmMatrix4 turn;
  SparseMultiply<kRzMask, kRyMask>(RzOf(-h.SinA, h.CosA), RyOf(h.SinE, h.CosE), turn);
  constexpr std::uint16_t turnMask = ProductMask(kRzMask, kRyMask);
  const TqmCoords4 v{d.X, d.Y, d.Z, d.W};
  return TklMath::ArcTan2(SparseColumn<turnMask>(v, turn, 2), SparseColumn<turnMask>(v, turn, 1));
}

// A frame's turn: Rx(-roll) x Ry(el) x Rz(-az) inverted, before the move to
// the origin, where the heading and the roll are finite; the roll kept for
// the others.
struct FrameTurn {
  double Roll = 0;
  bool Finite = false;
  TqmMatrix4 M{};
};

constexpr std::uint16_t kXYMask = ProductMask(kRxMask, kRyMask);
constexpr std::uint16_t kTurnMask = ProductMask(kXYMask, kRzMask);

FrameTurn TurnOf(const Heading& h, double roll) {
  FrameTurn turn;
  turn.Roll = roll;
  turn.Finite = h.Finite && std::isfinite(roll);
  if (!turn.Finite) return turn;
  TqmMatrix4 xy;
  SparseMultiply<kRxMask, kRyMask>(Rx(roll).M, RyOf(-h.SinE, h.CosE), xy);
  SparseMultiply<kXYMask, kRzMask>(xy, RzOf(h.SinA, h.CosA), turn.M);
  return turn;
}

// The inverse of T(-Origin) x Rz(-az) x Ry(el) x Rx(-roll), from its turn.
TqmMatrixRec FrameFromTurn(const TqmPointRec& origin, const Heading& h, const FrameTurn& turn) {
  if (!turn.Finite || !std::isfinite(origin.X) || !std::isfinite(origin.Y) || !std::isfinite(origin.Z)) {
    return Rx(turn.Roll).Multiply(Ry(-h.Elevation)).Multiply(Rz(h.Azimuth)).Multiply(T(origin));
  }
  TqmMatrixRec frame;
  SparseMultiply<kTurnMask, kTMask>(turn.M, T(origin).M, frame.M);
  return frame;
}

TqmMatrixRec FrameFromAngles(const TqmPointRec& origin, const Heading& h, double roll) {
  return FrameFromTurn(origin, h, TurnOf(h, roll));
}

// The turn of a frame depends on its two directions alone: frames of many
// places along the same two directions (the crossings of a grid's runs)
// share it. The last two are kept per thread, given again only for the
// same bits of both directions.
const FrameTurn& TurnOfDirections(const TqmVectorRec& x, const Heading& h, const TqmVectorRec& planeDir) {
  thread_local TklRecentResults<7, FrameTurn, 2> recent;
  return recent.Get({x.X, x.Y, x.Z, planeDir.X, planeDir.Y, planeDir.Z, planeDir.W},
                    [&] { return TurnOf(h, RollTowards(h, planeDir)); });
}

}  // namespace

TqmMatrixRec TqmMatrixRec::MakeFrame(const TqmPointRec& origin, const TqmVectorRec& xAxis,
                                     const TqmVectorRec& planeDir) {
  const TqmVectorRec x = xAxis.Normalized();
  const Heading h = HeadingOf(x);
  return Assign(FrameFromTurn(origin, h, TurnOfDirections(x, h, planeDir)));
}

TqmMatrixRec TqmMatrixRec::MakeFrameXZ(const TqmPointRec& origin, const TqmVectorRec& xAxis,
                                       const TqmVectorRec& planeDir) {
  const Heading h = HeadingOf(xAxis.Normalized());
  // A quarter turn less than MakeFrame: PlaneDir ends on local +Z, not +Y.
  return Assign(FrameFromAngles(origin, h, RollTowards(h, planeDir) - HalfPi));
}

TqmMatrixRec TqmMatrixRec::MakeFrameFromPoints(const TqmPointRec& origin, const TqmPointRec& xPoint,
                                               const TqmPointRec& planePoint) {
  return MakeFrame(origin, origin.VectorTo(xPoint), origin.VectorTo(planePoint));
}

TqmMatrixRec TqmMatrixRec::MakeFrameAlong(const TqmPointRec& origin, const TqmVectorRec& direction) {
  TqmVectorRec d = direction.Normalized();
  TqmVectorRec up = ZAxisVector;
  // Straight up or down, world Z x D vanishes: take world +Y as local Y.
  if (d.SameAs(ZAxisVector)) {
    d = ZAxisVector;
    up = XAxisVector.Negated();
  } else if (d.SameAs(ZAxisVector.Negated())) {
    d = ZAxisVector.Negated();
    up = XAxisVector;
  }
  TqmVectorRec left = ZeroVector;
  up.Cross(d, left);
  return MakeFrame(origin, d, left);
}

TqmMatrixRec TqmMatrixRec::MakeFrameAlongRolled(const TqmPointRec& origin, const TqmVectorRec& direction,
                                                double angle) {
  return Assign(Rx(-angle).Multiply(TqmMatrixRec{}.MakeFrameAlong(origin, direction)));
}

TqmMatrixRec TqmMatrixRec::MakeFrameNormalTo(const TqmPointRec& origin, const TqmVectorRec& normal) {
  const double azimuth = Azimuth(normal);
  const double elevation = Elevation(normal);
  // The inverse of T(-Origin) x Rz(-az) x Ry(el - pi/2).
  return Assign(Ry(HalfPi - elevation).Multiply(Rz(azimuth)).Multiply(T(origin)));
}

TqmMatrixRec TqmMatrixRec::MakeFrameFromNormalPoint(const TqmPointRec& point, const TqmVectorRec& normal) {
  // The arbitrary axis algorithm: near the world Z axis the object X axis is
  // world Y x N, elsewhere world Z x N.
  constexpr double nearZ = 1.0 / 64;
  const TqmVectorRec n = normal.Normalized();
  TqmVectorRec a = ZeroVector;
  if (std::abs(n.X) < nearZ && std::abs(n.Y) < nearZ) YAxisVector.Cross(n, a);
  else ZAxisVector.Cross(n, a);
  a = a.Normalized();
  TqmVectorRec b = ZeroVector;
  n.Cross(a, b);
  b = b.Normalized();
  const TqmMatrixRec rotation = TqmMatrixRec{}.MakeFrame(OriginPoint, a, b);
  return MakeFrame(rotation.TransformPoint(point), a, b);
}

double TqmMatrixRec::RollAngle() const {
  const TqmVectorRec x = TransformVector(XAxisVector);
  const TqmVectorRec z = TransformVector(ZAxisVector);
  const TqmVectorRec local = TqmMatrixRec{}.MakeFrameAlong(OriginPoint, x).Inverse().TransformVector(z);
  return std::atan2(local.Y, local.Z);
}
