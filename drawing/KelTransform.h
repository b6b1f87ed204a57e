#pragma once
// Transforms given by a 4x4 matrix, and the working plane of a view.

#include "foundation/KelGeometry.h"
#include "foundation/KelLine.h"
#include "foundation/KelMath.h"
#include "foundation/KelObject.h"

#include <functional>
#include <memory>

class TqtTransform : public TklEventObject {
 public:
  virtual void GetMatrix(TqmMatrixRec& matrix) const = 0;
  // Fired with two integer arguments (both 0) when the matrix changes.
  virtual void SignalTransformChanged(TklSIGArgs* callerArgs = nullptr);
};

// Owns its matrix.
class TqtContainedTransform : public TqtTransform {
 public:
  // The identity.
  TqtContainedTransform();
  explicit TqtContainedTransform(const TqmMatrixRec& matrix);

  void GetMatrix(TqmMatrixRec& matrix) const override;
  // Stores the matrix and fires transform-changed.
  void SetMatrix(const TqmMatrixRec& matrix);

 private:
  TqmMatrixRec matrix_;
};

// Asks a method for the matrix each time.
class TqtMethodTransform : public TqtTransform {
 public:
  using Method = std::function<void(TqmMatrixRec& matrix)>;
  explicit TqtMethodTransform(Method method);

  // The identity when no method is set.
  void GetMatrix(TqmMatrixRec& matrix) const override;

 private:
  Method method_;
};

// The working plane of a view: its own transform, or a transform owned
// elsewhere that it is linked to. A linked transform is watched, and the
// link dropped when that transform is destroyed.
class TklTransformPlane : public TklEventObject {
 public:
  explicit TklTransformPlane(const TqmMatrixRec& matrix);
  ~TklTransformPlane() override;

  TqtTransform& ActiveTransform() const;
  void GetMatrix(TqmMatrixRec& matrix) const;
  // Sets the own transform's matrix; the link is not changed.
  void SetMatrix(const TqmMatrixRec& matrix);
  // Takes over the other plane's link and copies its own matrix.
  void Assign(const TklTransformPlane& other);
  // The intersection of the line's infinite line with the local XY plane;
  // false when there is none.
  bool IntersectLine(const TqmLineRec& line, TqmPointRec& point) const;

  TqtTransform* LinkedTransform() const { return linked_; }
  void LinkTransform(TqtTransform* transform);
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  TqtTransform* linked_ = nullptr;
  std::unique_ptr<TqtContainedTransform> own_;
};
