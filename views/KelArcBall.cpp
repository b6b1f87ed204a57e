/*
 * Turns mouse drags into rotation matrices and computes the points of the ball's rim and drag arc.
 * Mouse scales a pixel to the unit disk, and Update lifts the press point and the current point
 * onto the ball, makes a quaternion of the pair and multiplies its matrix onto the rotation held
 * since the drag began. EndDrag and Spin move that held rotation forward, so later turns build on
 * it. The press point is the last one given to Mouse, so Mouse must be called before BeginDrag.
 */
#include "views/KelArcBall.h"

#include <cmath>
#include <numbers>

namespace {

// The normalised sum, or the zero vector when the two cancel out.
TqmVectorRec ArcBallBisect(const TqmVectorRec& a, const TqmVectorRec& b) {
  const TqmVectorRec sum = a.Plus(b);
  const double length = sum.Length();
  // Nearly opposite unit vectors have a sum close to zero, and the limit keeps the division from
  // blowing it up.
  return length < 1e-5 ? ZeroVector : sum.Scaled(1 / length);
}

double ArcBallDot(const TqmVectorRec& a, const TqmVectorRec& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

}  // namespace

TklQuaternion TklQuaternion::Times(const TklQuaternion& s) const {
  return {W * s.X + s.W * X + Y * s.Z - s.Y * Z, W * s.Y + s.W * Y + s.X * Z - X * s.Z,
          W * s.Z + s.W * Z + X * s.Y - s.X * Y, W * s.W - X * s.X - Y * s.Y - Z * s.Z};
}

// The angle doubles because the dot product is the cosine of the whole arc, where a rotation
// quaternion holds that of half its angle. From (1, 0, 0) to (0, 1, 0), a quarter arc, the result
// is (0, 0, 1, 0), a half turn about Z.
TklQuaternion TklQuaternion::FromBallPoints(const TqmVectorRec& a, const TqmVectorRec& b) {
  TqmVectorRec axis = ZeroVector;
  a.Cross(b, axis);
  return {axis.X, axis.Y, axis.Z, ArcBallDot(a, b)};
}

TqmMatrixRec TklQuaternion::ToMatrix() const {
  const double norm = X * X + Y * Y + Z * Z + W * W;
  // Dividing by the squared length lets a quaternion that has drifted from unit length still give
  // a pure rotation.
  const double s = norm > 0 ? 2 / norm : 0;
  const double xs = X * s, ys = Y * s, zs = Z * s;
  const double wx = W * xs, wy = W * ys, wz = W * zs;
  const double xx = X * xs, xy = X * ys, xz = X * zs;
  const double yy = Y * ys, yz = Y * zs, zz = Z * zs;
  return {{{{1 - (yy + zz), xy - wz, xz + wy, 0},
            {xy + wz, 1 - (xx + zz), yz - wx, 0},
            {xz - wy, yz + wx, 1 - (xx + yy), 0},
            {0, 0, 0, 1}}}};
}

TqmVectorRec ArcBallPointOnSphere(double u, double v) {
  const double r2 = u * u + v * v;
  // Outside the disk the point is pulled back to the rim: (3, 4) has r2 = 25 and becomes (0.6,
  // 0.8, 0). Inside, (0.6, 0) is lifted to (0.6, 0, 0.8).
  if (r2 > 1) {
    const double s = 1 / std::sqrt(r2);
    return TqmVectorRec{}.Make(u * s, v * s, 0);
  }
  return TqmVectorRec{}.Make(u, v, std::sqrt(1 - r2));
}

std::array<TqmVectorRec, kArcBallArcSegments + 1> ArcBallArc(const TqmVectorRec& from, const TqmVectorRec& to) {
  std::array<TqmVectorRec, kArcBallArcSegments + 1> points;
  points[0] = from;
  points[kArcBallArcSegments] = to;
  // Halving the arc four times gives its first sixteenth; the rest follow by
  // the recurrence of equally spaced points on a great circle.
  TqmVectorRec first = to;
  for (int i = 0; i < 4; ++i) first = ArcBallBisect(from, first);
  points[1] = first;
  // Twice the cosine of one step, which holds only for unit vectors. For a quarter arc the step is
  // 90 / 16 = 5.625 degrees.
  const double d = 2 * ArcBallDot(from, first);
  // The loop stops short of the last point, which stays exactly the given end and takes no
  // rounding error.
  for (int i = 2; i < kArcBallArcSegments; ++i) points[i] = points[i - 1].Scaled(d).Minus(points[i - 2]);
  return points;
}

std::array<TqmVectorRec, kArcBallRimPoints> ArcBallRim() {
  std::array<TqmVectorRec, kArcBallRimPoints> points;
  for (int i = 0; i < kArcBallRimPoints; ++i) {
    const double a = i * 2 * std::numbers::pi / kArcBallRimPoints;
    points[i] = TqmVectorRec{}.Make(std::cos(a), std::sin(a), 0);
  }
  return points;
}

void TArcBall::Place(double radius) {
  radius_ = radius;
  startQuaternion_ = dragQuaternion_ = currentQuaternion_ = TklQuaternion{};
  current_ = dragStart_ = IdentityMatrix;
}

// Spin turns by the matrix stored here, so an override has to call this one to keep the spin in
// step with the drag.
void TArcBall::SetDragMatrix(const TqmMatrixRec& matrix) { lastDrag_ = matrix; }

// With radius 100 the pixel (150, 50) becomes (-0.5, 0.5): right of the centre is negative X,
// above it positive Y.
void TArcBall::Mouse(double x, double y) {
  // A ball of no size has no point but its centre, which turns nothing.
  if (radius_ > 0)
    mouse_ = TqmVectorRec{}.Make(-(x - radius_) / radius_, -(y - radius_) / radius_, 0);
  else
    mouse_ = ZeroVector;
  if (dragging_) Update();
}

void TArcBall::BeginDrag() {
  dragging_ = true;
  dragStartMouse_ = mouse_;
}

void TArcBall::EndDrag() {
  dragStartMouse_ = mouse_;
  // The finished drag becomes the base of the next one; without this the next drag would start
  // from the rotation before it.
  dragStart_ = current_;
  dragging_ = false;
}

void TArcBall::Update() {
  from_ = ArcBallPointOnSphere(dragStartMouse_.X, dragStartMouse_.Y);
  to_ = ArcBallPointOnSphere(mouse_.X, mouse_.Y);
  if (dragging_) {
    dragQuaternion_ = TklQuaternion::FromBallPoints(from_, to_);
    currentQuaternion_ = dragQuaternion_.Times(startQuaternion_);
  }
  // Row vectors turn by the transpose of the column convention's matrix,
  // which is the matrix of the conjugate.
  const TqmMatrixRec drag = currentQuaternion_.Conjugate().ToMatrix();
  SetDragMatrix(drag);
  // The result is rebuilt from the drag's start on each move, not from the previous move, so going
  // back to the press point undoes the drag.
  current_ = dragStart_.Multiply(drag);
}

void TArcBall::Spin() {
  current_ = dragStart_.Multiply(lastDrag_);
  // Moving the base along makes each call add one more turn, and a drag begun afterwards continues
  // from the spun position.
  dragStart_ = current_;
}
