#pragma once
// Persistent object forms of an axis: a z-axis object is a frame whose local
// X axis is the axis; an axle measures a start and a finish along a z-axis
// object, which it owns or shares with the axle that owns it. Angles around
// the axis follow the arc convention (0 on the local +Z side).

#include "foundation/KelBaseObject.h"
#include "foundation/KelMatrix.h"
#include "foundation/KelVector.h"

#include <memory>

class TklZAxis : public TklBaseObjectOf<TklZAxis> {
 public:
  // The identity frame, without owner.
  TklZAxis() { transform_ = IdentityMatrix; }
  // For duplication: the all-zero transform, filled by the copy.
  explicit TklZAxis(TklForDuplicate) {}

  void WriteFields(TklFieldWriter& writer) const override;
  void CopyFields(const TklBaseObject& source, TklCopyMap& map) override;
  void ReadFields(TklFieldReader& reader) override;

  void GetTransform(TqmMatrixRec& m) const { m = transform_; }
  const TqmMatrixRec& Transform() const { return transform_; }
  void SetTransform(const TqmMatrixRec& m) { transform_ = m; }
  TqmVectorRec AxisDirection() const { return transform_.TransformVector(XAxisVector); }
  TqmPointRec Origin() const { return transform_.TransformPoint(OriginPoint); }
  // The turn of the local Z axis about the axis, measured from the frame
  // along the axis.
  double Roll() const;
  void SetRoll(double angle);
  // A new z-axis object of this class with the same transform.
  std::unique_ptr<TklZAxis> Clone() const;
  void CopyTransformFrom(const TklZAxis& other) { transform_ = other.transform_; }
  TqmPointRec PointAtAngle(double angle, double radius) const;
  TqmVectorRec DirectionAtAngle(double angle) const;
  // A quarter turn ahead of the angle when forward, else behind it.
  void TangentAtAngle(bool forward, TqmVectorRec& v, double angle) const;
  TklZAxis& ApplyTransform(const TqmMatrixRec& m);

 private:
  TqmMatrixRec transform_{};
};

class TklAxle : public TklBaseObjectOf<TklAxle> {
 public:
  // An axle on an identity z-axis object of its own.
  TklAxle();
  // For duplication: no z-axis object until the copy gives one.
  explicit TklAxle(TklForDuplicate) {}
  // Frees the z-axis object only when this axle owns it.
  ~TklAxle() override;

  void ObjectDestroyed(TklEventObject* object) override;
  void WriteFields(TklFieldWriter& writer) const override;
  void CopyFields(const TklBaseObject& source, TklCopyMap& map) override;
  void ReadFields(TklFieldReader& reader) override;

  TklZAxis* GetZAxis() const { return zAxis_; }
  // Shares the z-axis object, or owns it when its owner is this axle.
  void SetZAxis(TklZAxis* zAxis);
  double Start() const { return start_; }
  double Finish() const { return finish_; }
  void SetStartFinish(double start, double finish) {
    start_ = start;
    finish_ = finish;
  }

  TqmMatrixRec StartPlacement() const;
  TqmMatrixRec FinishPlacement() const;
  // End 1 is the start, any other the finish.
  TqmMatrixRec PlacementAtEnd(int end) const { return end == 1 ? StartPlacement() : FinishPlacement(); }
  TqmMatrixRec ReversedStartPlacement() const;
  TqmMatrixRec FinishPlacementCopy() const { return FinishPlacement(); }
  TqmMatrixRec OutwardPlacementAtEnd(int end) const {
    return end == 1 ? ReversedStartPlacement() : FinishPlacement();
  }
  TqmPointRec StartPoint() const { return StartPlacement().TransformPoint(OriginPoint); }
  // Keeps the finish point and the roll; the start becomes 0.
  void SetStartPoint(const TqmPointRec& p);
  TqmPointRec FinishPoint() const { return FinishPlacement().TransformPoint(OriginPoint); }
  // Keeps the start point and the roll; the start becomes 0.
  void SetFinishPoint(const TqmPointRec& p);
  TqmPointRec EndPoint(int end) const { return end == 1 ? StartPoint() : FinishPoint(); }
  void SetEndPoint(int end, const TqmPointRec& p) { end == 1 ? SetStartPoint(p) : SetFinishPoint(p); }
  double Length() const { return finish_ - start_; }
  TqmVectorRec AxisVector() const;
  double Roll() const { return zAxis_ ? zAxis_->Roll() : 0.0; }
  void SetRoll(double angle) {
    if (zAxis_) zAxis_->SetRoll(angle);
  }
  // Start, finish and transform copied; the other's z-axis object is shared
  // unless the other owns it.
  void AssignFrom(const TklAxle& other);
  // What Duplicate calls: another axle is copied as above, anything else
  // leaves this axle as it is.
  void AssignFrom(const TklBaseObject& source) override;
  // A shared z-axis object that goes is replaced by an owned clone.
  void ZAxisDestroyed(TklZAxis* z);
  // End 2 measures the fraction from the finish.
  TqmMatrixRec PlacementAtFraction(int end, double f) const;
  void ApplyTransform(const TqmMatrixRec& m) {
    if (zAxis_) zAxis_->ApplyTransform(m);
  }

  // Module start-up: registers both classes with the base-object registry.
  static void RegisterClasses();

 private:
  TqmMatrixRec ZTransform() const { return zAxis_ ? zAxis_->Transform() : IdentityMatrix; }
  void ReleaseZAxis();

  TklZAxis* zAxis_ = nullptr;
  double start_ = 0.0;
  double finish_ = 0.0;
};
