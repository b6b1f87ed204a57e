/*
 * Builds the working plane of a view from a plane frame, a user matrix and a depth. The custom
 * plane comes from a linked transform while there is one, else from the own transform. A cached
 * depth steadies the plane against rounding; it belongs to one working matrix, so the setters that
 * change the plane forget it.
 */
#include "drawing/KelUserCoordinates.h"

TklUserCoordinates::TklUserCoordinates() : own_(std::make_unique<TqtContainedTransform>()) {
  matrix_.SetIdentity();
}

TklUserCoordinates::~TklUserCoordinates() { SetLink(nullptr); }

void TklUserCoordinates::ObjectDestroyed(TklEventObject* object) {
  // The plane kind stays as it was; a custom plane now comes from own_, hence the forgotten depth.
  if (object && object == linked_) {
    linked_ = nullptr;
    ForgetDepth();
  }
  TklEventObject::ObjectDestroyed(object);
}

void TklUserCoordinates::SetMatrix(const TqmMatrixRec& matrix) {
  matrix_ = matrix;
  ForgetDepth();
}

void TklUserCoordinates::SetPlaneKind(std::uint8_t kind) {
  planeKind_ = kind;
  ForgetDepth();
}

void TklUserCoordinates::SetLockDepth(bool lock) {
  lockDepth_ = lock;
  ForgetDepth();
}

void TklUserCoordinates::SetUseDepth(bool use) { useDepth_ = use; }

void TklUserCoordinates::GetPlaneMatrix(TqmMatrixRec& matrix) const {
  switch (planeKind_) {
    case WorldZX:
      matrix = ZXPlaneFrame;
      break;
    case WorldYZ:
      matrix = YZPlaneFrame;
      break;
    case Custom:
      GetCustomMatrix(matrix);
      break;
    default:
      matrix = XYPlaneFrame;
      break;
  }
}

void TklUserCoordinates::GetWorkingMatrix(TqmMatrixRec& matrix) const {
  TqmMatrixRec plane;
  GetPlaneMatrix(plane);
  // Points are row vectors, so the plane frame applies first and the user matrix second.
  matrix = plane.Multiply(matrix_);
}

TqtTransform& TklUserCoordinates::ActiveTransform() const {
  if (linked_) return *linked_;
  return *own_;
}

void TklUserCoordinates::SetLink(TqtTransform* transform) {
  // Linking the same transform again must not register a second observer.
  if (transform == linked_) return;
  if (linked_) linked_->RemoveDestroyObserver(this);
  linked_ = transform;
  if (linked_) linked_->AddDestroyObserver(this);
  ForgetDepth();
}

void TklUserCoordinates::LinkTransform(TqtTransform* transform) {
  SetLink(transform);
  SetPlaneKind(Custom);
}

void TklUserCoordinates::GetCustomMatrix(TqmMatrixRec& matrix) const { ActiveTransform().GetMatrix(matrix); }

void TklUserCoordinates::SetCustomMatrix(const TqmMatrixRec& matrix) {
  // A linked transform still takes precedence in ActiveTransform until it is unlinked or
  // destroyed.
  own_->SetMatrix(matrix);
  SetPlaneKind(Custom);
}

TqmVectorRec TklUserCoordinates::DepthOffset(const TqmPointRec& p) {
  TqmMatrixRec working;
  GetWorkingMatrix(working);
  const TqmPointRec local = working.Inverse().TransformPoint(p);
  double depth = useDepth_ ? local.Z : 0.0;
  if (lockDepth_) {
    // With 5 cached, a fresh depth of 5.0000000004 answers 5, while 5.1 replaces the cache. The
    // cache stays put within the tolerance, so small drifts do not add up.
    if (depthCached_ && SameFloat(depth, cachedDepth_)) {
      depth = cachedDepth_;
    } else {
      cachedDepth_ = depth;
      depthCached_ = true;
    }
  }
  return working.TransformVector(TqmVectorRec().Make(0, 0, depth));
}

std::unique_ptr<TklUserCoordinates> TklUserCoordinates::Clone() const {
  auto copy = std::make_unique<TklUserCoordinates>();
  // The use-depth flag is not copied, so a clone starts with it on.
  copy->Assign(*this);
  return copy;
}

void TklUserCoordinates::Assign(const TklUserCoordinates& other) {
  if (&other == this) return;
  matrix_ = other.matrix_;
  planeKind_ = other.planeKind_;
  lockDepth_ = other.lockDepth_;
  SetLink(other.linked_);
  TqmMatrixRec custom;
  other.own_->GetMatrix(custom);
  own_->SetMatrix(custom);
  // Copied last: the changes above forget the depth.
  depthCached_ = other.depthCached_;
  cachedDepth_ = other.cachedDepth_;
}

void TklUserCoordinates::GetWorkingPlaneThrough(const TqmPointRec& p, TqmMatrixRec& matrix) {
  TqmMatrixRec working;
  GetWorkingMatrix(working);
  const TqmVectorRec offset = DepthOffset(p);
  // The offset is already in model directions, so the translation must come after the working
  // matrix; before it, the offset would be turned twice.
  matrix = working.Multiply(TqmMatrixRec().MakeTranslation(offset));
}
