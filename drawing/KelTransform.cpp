/*
 * Supplies matrices from a stored value or from a callback, and lets a plane switch between its
 * own transform and a linked one. Reads go through ActiveTransform, so a link hides the own matrix
 * without changing it.
 */
#include "drawing/KelTransform.h"

void TqtTransform::SignalTransformChanged(TklSIGArgs* callerArgs) {
  FireTwoArgs(0, 0, callerArgs, TklSignalKey(this, TKL_OPERATION(TqtTransform, SignalTransformChanged)));
}

TqtContainedTransform::TqtContainedTransform() { matrix_.SetIdentity(); }

TqtContainedTransform::TqtContainedTransform(const TqmMatrixRec& matrix) : matrix_(matrix) {}

void TqtContainedTransform::GetMatrix(TqmMatrixRec& matrix) const { matrix = matrix_; }

void TqtContainedTransform::SetMatrix(const TqmMatrixRec& matrix) {
  matrix_ = matrix;
  SignalTransformChanged();
}

TqtMethodTransform::TqtMethodTransform(Method method) : method_(std::move(method)) {}

void TqtMethodTransform::GetMatrix(TqmMatrixRec& matrix) const {
  // Set first, so a method that changes just some elements starts from a known matrix.
  matrix.SetIdentity();
  if (method_) method_(matrix);
}

TklTransformPlane::TklTransformPlane(const TqmMatrixRec& matrix)
    : own_(std::make_unique<TqtContainedTransform>(matrix)) {}

// Unlinking removes this plane from the observers of a transform that may outlive it.
TklTransformPlane::~TklTransformPlane() { LinkTransform(nullptr); }

TqtTransform& TklTransformPlane::ActiveTransform() const {
  if (linked_) return *linked_;
  return *own_;
}

void TklTransformPlane::GetMatrix(TqmMatrixRec& matrix) const { ActiveTransform().GetMatrix(matrix); }

// While a link is set, GetMatrix does not show this value; it appears once the link is dropped.
void TklTransformPlane::SetMatrix(const TqmMatrixRec& matrix) { own_->SetMatrix(matrix); }

void TklTransformPlane::Assign(const TklTransformPlane& other) {
  if (&other == this) return;
  LinkTransform(other.linked_);
  TqmMatrixRec matrix;
  other.own_->GetMatrix(matrix);
  own_->SetMatrix(matrix);
}

bool TklTransformPlane::IntersectLine(const TqmLineRec& line, TqmPointRec& point) const {
  TqmMatrixRec matrix;
  GetMatrix(matrix);
  return line.IntersectFramePlane(matrix, point);
}

void TklTransformPlane::LinkTransform(TqtTransform* transform) {
  // Relinking the same transform must not add this plane as an observer twice.
  if (transform == linked_) return;
  if (linked_) linked_->RemoveDestroyObserver(this);
  linked_ = transform;
  if (linked_) linked_->AddDestroyObserver(this);
}

void TklTransformPlane::ObjectDestroyed(TklEventObject* object) {
  if (object && object == linked_) linked_ = nullptr;
  TklEventObject::ObjectDestroyed(object);
}
