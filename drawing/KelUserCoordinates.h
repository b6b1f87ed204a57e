#pragma once
// The user coordinate system of a view: its matrix, the kind of working
// plane (world XY, ZX, YZ or a custom plane) and the depth at which the
// working plane sits.

#include "drawing/KelTransform.h"

#include <cstdint>
#include <memory>

class TklUserCoordinates : public TklEventObject {
 public:
  enum PlaneKind : std::uint8_t { WorldXY = 0, WorldZX = 1, WorldYZ = 2, Custom = 3 };

  TklUserCoordinates();
  ~TklUserCoordinates() override;

  void ObjectDestroyed(TklEventObject* object) override;

  // User point x matrix = model point.
  void SetMatrix(const TqmMatrixRec& matrix);
  const TqmMatrixRec& Matrix() const { return matrix_; }
  void SetPlaneKind(std::uint8_t kind);
  std::uint8_t PlaneKindValue() const { return planeKind_; }
  void SetLockDepth(bool lock);
  bool LockDepth() const { return lockDepth_; }
  void SetUseDepth(bool use);
  bool UseDepth() const { return useDepth_; }
  // The frame of the plane kind; a kind above 3 falls back to world XY.
  void GetPlaneMatrix(TqmMatrixRec& matrix) const;
  // The plane matrix x the user matrix.
  void GetWorkingMatrix(TqmMatrixRec& matrix) const;
  TqtTransform& ActiveTransform() const;
  // Links a custom plane owned elsewhere (watched; nil unlinks) and makes
  // the plane kind custom.
  void LinkTransform(TqtTransform* transform);
  TqtTransform* LinkedTransform() const { return linked_; }
  void GetCustomMatrix(TqmMatrixRec& matrix) const;
  // Sets the own custom plane and makes the plane kind custom.
  void SetCustomMatrix(const TqmMatrixRec& matrix);
  // The vector from the working plane to the depth of p. With lock depth on,
  // a depth within 1e-9 of the cached one answers the cached depth exactly,
  // so the plane does not wander by rounding noise.
  TqmVectorRec DepthOffset(const TqmPointRec& p);
  virtual std::unique_ptr<TklUserCoordinates> Clone() const;
  // Copies everything but the use-depth flag; a linked transform is linked
  // (and watched) here too.
  virtual void Assign(const TklUserCoordinates& other);
  // The working matrix moved along the plane's normal to the depth of p.
  void GetWorkingPlaneThrough(const TqmPointRec& p, TqmMatrixRec& matrix);

 private:
  void SetLink(TqtTransform* transform);
  void ForgetDepth() { depthCached_ = false; }

  TqmMatrixRec matrix_;
  std::uint8_t planeKind_ = WorldXY;
  bool lockDepth_ = true;
  bool useDepth_ = true;
  bool depthCached_ = false;
  double cachedDepth_ = 0;
  TqtTransform* linked_ = nullptr;
  std::unique_ptr<TqtContainedTransform> own_;
};
