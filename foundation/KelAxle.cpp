/*
 * Stores a frame whose local X axis is an axis, and an axle that measures a start and a finish
 * along such a frame. Placements, end points and roll are computed from the frame on request, so a
 * change to a shared frame shows at once in each axle on it. The frame's owner decides its
 * handling: an owned one is freed with the axle, a borrowed one is observed and replaced by an
 * owned clone when it goes. In matrix products the left factor acts first.
 */
#include "foundation/KelAxle.h"

#include "foundation/KelLine.h"
#include "foundation/KelMath.h"

#include <cmath>
#include <numbers>

namespace {

TqmMatrixRec Translation(double x) {
  TqmMatrixRec m{};
  return m.MakeTranslationXYZ(x, 0, 0);
}

}  // namespace

// ---- TklZAxis ----

void TklZAxis::WriteFields(TklFieldWriter& writer) const {
  WriteBaseFields(writer);
  writer.WriteMatrix("Transform", transform_);
}

void TklZAxis::CopyFields(const TklBaseObject& source, TklCopyMap& map) {
  CopyBaseFields(source, map);
  if (const auto* other = dynamic_cast<const TklZAxis*>(&source)) transform_ = other->transform_;
}

void TklZAxis::ReadFields(TklFieldReader& reader) {
  ReadBaseFields(reader);
  transform_ = reader.ReadMatrix("Transform");
}

// Expresses the local Z axis in the frame MakeFrameAlong builds from origin and direction alone,
// so the result is relative to that frame and not to the world axes.
double TklZAxis::Roll() const {
  TqmMatrixRec along{};
  along.MakeFrameAlong(Origin(), AxisDirection());
  const TqmVectorRec z = along.Inverse().TransformVector(transform_.ZAxis());
  return -PolarAngle(-z.Y, z.Z);
}

void TklZAxis::SetRoll(double angle) {
  // The line passes through the origin along the axis, so the turn moves neither of them and only
  // the local Y and Z axes change.
  TqmLineRec axis{};
  axis.MakeFromVector(Origin(), AxisDirection());
  // A turn about the axis by t changes Roll by -t, so turning by Roll - angle
  // leaves Roll at the angle asked for.
  transform_ = transform_.Multiply(axis.RotationAbout(Roll() - angle));
}

std::unique_ptr<TklZAxis> TklZAxis::Clone() const {
  // Created through ObjectType, so a subclass that answers its own class is cloned as that class.
  // Only the transform is copied; the caller has to set an owner.
  std::unique_ptr<TklZAxis> clone(dynamic_cast<TklZAxis*>(ObjectType().Create()));
  if (clone) clone->CopyTransformFrom(*this);
  return clone;
}

TqmPointRec TklZAxis::PointAtAngle(double angle, double radius) const {
  // Angle 0 gives local (0, 0, radius), and a quarter turn gives (0, -radius, 0).
  return transform_.TransformPoint({0, -radius * std::sin(angle), radius * std::cos(angle), 1});
}

TqmVectorRec TklZAxis::DirectionAtAngle(double angle) const {
  return transform_.TransformVector({0, -std::sin(angle), std::cos(angle), 0});
}

void TklZAxis::TangentAtAngle(bool forward, TqmVectorRec& v, double angle) const {
  v = DirectionAtAngle(forward ? angle + std::numbers::pi / 2 : angle - std::numbers::pi / 2);
}

TklZAxis& TklZAxis::ApplyTransform(const TqmMatrixRec& m) {
  transform_ = transform_.Multiply(m);
  return *this;
}

// ---- TklAxle ----

TklAxle::TklAxle() {
  auto* own = new TklZAxis;
  own->SetOwner(this);
  zAxis_ = own;
}

TklAxle::~TklAxle() { ReleaseZAxis(); }

void TklAxle::ReleaseZAxis() {
  if (!zAxis_) return;
  TklZAxis* z = zAxis_;
  // Cleared before the release, so a destroy notice arriving meanwhile no longer matches zAxis_.
  zAxis_ = nullptr;
  if (z->IsOwnedBy(this)) {
    TklManagedObject::ReleaseFromOwner(z, this);
  } else {
    z->RemoveDestroyObserver(this);
  }
}

void TklAxle::SetZAxis(TklZAxis* zAxis) {
  // Setting the same object again must stop here, or ReleaseZAxis would free an owned one that is
  // about to be kept.
  if (zAxis == zAxis_) return;
  ReleaseZAxis();
  zAxis_ = zAxis;
  // Ownership is read from the object at this moment, so its owner must be set before the call.
  if (zAxis_ && !zAxis_->IsOwnedBy(this)) zAxis_->AddDestroyObserver(this);
}

void TklAxle::ObjectDestroyed(TklEventObject* object) {
  TklBaseObjectOf::ObjectDestroyed(object);
  if (object && object == zAxis_) ZAxisDestroyed(zAxis_);
}

void TklAxle::ZAxisDestroyed(TklZAxis* z) {
  if (z != zAxis_ || z->IsOwnedBy(this)) return;
  // The clone is taken while z can still be read; being owned, it needs no destroy observer.
  std::unique_ptr<TklZAxis> clone = z->Clone();
  zAxis_ = nullptr;
  if (clone) {
    clone->SetOwner(this);
    zAxis_ = clone.release();
  }
}

void TklAxle::WriteFields(TklFieldWriter& writer) const {
  WriteBaseFields(writer);
  writer.WriteObject("ZAxis", zAxis_);
  writer.WriteDouble("Start", start_);
  writer.WriteDouble("Finish", finish_);
}

void TklAxle::CopyFields(const TklBaseObject& source, TklCopyMap& map) {
  CopyBaseFields(source, map);
  const auto* other = dynamic_cast<const TklAxle*>(&source);
  if (!other) return;
  SetZAxis(dynamic_cast<TklZAxis*>(map.CopyOf(other->zAxis_)));
  start_ = other->start_;
  finish_ = other->finish_;
}

void TklAxle::ReadFields(TklFieldReader& reader) {
  ReadBaseFields(reader);
  SetZAxis(dynamic_cast<TklZAxis*>(reader.ReadObject("ZAxis")));
  start_ = reader.ReadDouble("Start");
  finish_ = reader.ReadDouble("Finish");
}

// The shift stands on the left, so it runs along the frame's own X axis.
TqmMatrixRec TklAxle::StartPlacement() const { return Translation(start_).Multiply(ZTransform()); }

TqmMatrixRec TklAxle::FinishPlacement() const { return Translation(finish_).Multiply(ZTransform()); }

TqmMatrixRec TklAxle::ReversedStartPlacement() const {
  TqmMatrixRec turn{};
  // The half turn about local Z comes first: the origin stays at the start point while X points
  // away from the finish.
  return turn.MakeRotationZ(std::numbers::pi).Multiply(StartPlacement());
}

void TklAxle::SetStartPoint(const TqmPointRec& p) {
  // Finish point and roll both derive from the transform, so they are read before it is replaced.
  // With the finish at (10, 0, 0) and p at (4, 0, 0), the new frame begins at p, start is 0 and
  // finish 6.
  const TqmPointRec f = FinishPoint();
  const double roll = Roll();
  TqmMatrixRec frame{};
  if (zAxis_) zAxis_->SetTransform(frame.MakeFrameAlong(p, TqmVectorRec{f.X - p.X, f.Y - p.Y, f.Z - p.Z, 0}));
  start_ = 0.0;
  finish_ = std::hypot(f.X - p.X, f.Y - p.Y, f.Z - p.Z);
  // MakeFrameAlong picks its own turn about the axis, so the old roll is put back last.
  SetRoll(roll);
}

void TklAxle::SetFinishPoint(const TqmPointRec& p) {
  const TqmPointRec s = StartPoint();
  const double roll = Roll();
  TqmMatrixRec frame{};
  if (zAxis_) zAxis_->SetTransform(frame.MakeFrameAlong(s, TqmVectorRec{p.X - s.X, p.Y - s.Y, p.Z - s.Z, 0}));
  start_ = 0.0;
  finish_ = std::hypot(p.X - s.X, p.Y - s.Y, p.Z - s.Z);
  SetRoll(roll);
}

TqmVectorRec TklAxle::AxisVector() const {
  const TqmVectorRec d = zAxis_ ? zAxis_->AxisDirection() : XAxisVector;
  const double length = d.Length();
  // Rescales the direction to the axle's length: (2, 0, 0) with length 6 gives (6, 0, 0). A zero
  // direction is returned as it is, avoiding a division by zero.
  return length > 0.0 ? d.Scaled(Length() / length) : d;
}

void TklAxle::AssignFrom(const TklAxle& other) {
  start_ = other.start_;
  finish_ = other.finish_;
  if (zAxis_ && other.zAxis_) zAxis_->CopyTransformFrom(*other.zAxis_);
  if (other.zAxis_ && !other.zAxis_->IsOwnedBy(&other)) SetZAxis(other.zAxis_);
}

void TklAxle::AssignFrom(const TklBaseObject& source) {
  if (const auto* axle = dynamic_cast<const TklAxle*>(&source)) AssignFrom(*axle);
}

TqmMatrixRec TklAxle::PlacementAtFraction(int end, double f) const {
  // With length 8, end 2 and f 0.25, s is 0.75 and the placement lies 6 from the start.
  const double s = end == 2 ? 1.0 - f : f;
  TqmMatrixRec move{};
  const TqmVectorRec v = AxisVector().Scaled(s);
  return StartPlacement().Multiply(move.MakeTranslation(v));
}

void TklAxle::RegisterClasses() {
  TklBaseObject::RegisterClass(TklBaseObjectClass::Of<TklZAxis>());
  TklBaseObject::RegisterClass(TklBaseObjectClass::Of<TklAxle>());
}
