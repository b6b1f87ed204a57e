#pragma once
// The arcball: mouse drags over the solid view become rotations of the
// solid. The mouse position is lifted onto a unit ball drawn round the
// view's centre; a drag from one ball point to another turns by the
// quaternion of the two points (twice the arc between them, about their
// common normal). Rotations accumulate over drags, and the rotation of the
// last drag alone is kept so that the view can keep spinning by it.
//
// Matrices follow the program's convention (row vectors, p' = p x M). The
// ball's drawing is only its geometry here: the rim and the drag arc as
// points, for the solid view to draw.

#include "foundation/KelMatrix.h"
#include "foundation/KelRootObject.h"
#include "foundation/KelVector.h"

#include <array>

// Four doubles, (X, Y, Z) the vector part and W the scalar part.
struct TklQuaternion {
  double X = 0;
  double Y = 0;
  double Z = 0;
  double W = 1;

  // This after S: the product (this)(S).
  TklQuaternion Times(const TklQuaternion& s) const;
  // The vector part negated.
  TklQuaternion Conjugate() const { return {-X, -Y, -Z, W}; }
  // (A x B, A . B) of two ball points: the turn by twice their arc.
  static TklQuaternion FromBallPoints(const TqmVectorRec& a, const TqmVectorRec& b);
  // The rotation matrix laid out in the standard way (rows of the column
  // convention), scaled by 2 / |q|^2; the zero quaternion gives the identity
  // rotation part. Translation row zero, last element 1.
  TqmMatrixRec ToMatrix() const;
};

inline constexpr int kArcBallRimPoints = 64;
inline constexpr int kArcBallArcSegments = 16;

// The ball point under the mouse point (U, V) of the unit disk: on the rim
// (Z = 0) outside it, else (U, V, sqrt(1 - U^2 - V^2)).
TqmVectorRec ArcBallPointOnSphere(double u, double v);
// The great arc from From to To in kArcBallArcSegments equal steps, both
// ends included.
std::array<TqmVectorRec, kArcBallArcSegments + 1> ArcBallArc(const TqmVectorRec& from, const TqmVectorRec& to);
// The ball's outline: the unit circle of the plane Z = 0 from angle 0.
std::array<TqmVectorRec, kArcBallRimPoints> ArcBallRim();

class TArcBall : public TklObject {
 public:
  TArcBall() = default;

  // Every quaternion and matrix the identity; the ball's centre on the
  // screen is (Radius, Radius) in pixels.
  void Place(double radius);
  // A new size of the view: the rotations stay.
  void SetRadius(double radius) { radius_ = radius; }
  // Stores the rotation of the current (or last) drag alone; the view also
  // presets the rotation with it.
  virtual void SetDragMatrix(const TqmMatrixRec& matrix);
  // The mouse at the pixel (X, Y); while dragging the rotation follows.
  void Mouse(double x, double y);
  void BeginDrag();
  void EndDrag();
  // The rotation at the drag's start followed by the turn from the press
  // point to the current point.
  void Update();
  // The last drag's rotation once more, on top of all so far.
  void Spin();

  bool IsDragging() const { return dragging_; }
  bool DrawEnabled() const { return drawEnabled_; }
  void SetDrawEnabled(bool enabled) { drawEnabled_ = enabled; }
  double Radius() const { return radius_; }
  // The accumulated rotation the view shows.
  const TqmMatrixRec& CurrentMatrix() const { return current_; }
  const TqmMatrixRec& DragStartMatrix() const { return dragStart_; }
  const TqmMatrixRec& LastDragMatrix() const { return lastDrag_; }
  const TklQuaternion& CurrentQuaternion() const { return currentQuaternion_; }
  // The ball points of the press and of the current mouse point.
  const TqmVectorRec& FromPoint() const { return from_; }
  const TqmVectorRec& ToPoint() const { return to_; }
  // The mouse point scaled to the ball: the disk of radius 1, +X to the
  // left and +Y up on the screen.
  const TqmVectorRec& MousePoint() const { return mouse_; }

 private:
  double radius_ = 1;
  TqmVectorRec mouse_;
  TqmVectorRec dragStartMouse_;
  TqmVectorRec from_;
  TqmVectorRec to_;
  // The quaternion at the start of a drag stays the identity: the turns of
  // earlier drags live in the matrices.
  TklQuaternion startQuaternion_;
  TklQuaternion dragQuaternion_;
  TklQuaternion currentQuaternion_;
  TqmMatrixRec current_ = IdentityMatrix;
  TqmMatrixRec dragStart_ = IdentityMatrix;
  TqmMatrixRec lastDrag_ = IdentityMatrix;
  bool dragging_ = false;
  bool drawEnabled_ = true;
};
