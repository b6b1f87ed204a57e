/*
 * Implements the drag handles by handing the work to an object each one owns: a node grip keeps
 * its position in a point holder, a polygon grip its outline in a polyline entity. The node grip
 * draws, transforms and scales through GetPoint and SetPoint, so overriding those changes all
 * three. TqtGripTransform passes a grip's matrix on to code that works with transforms.
 */
#include "drawing/KelGripEntity.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelPointEntity.h"
#include "drawing/KelPolygon.h"
#include "drawing/KelPolylineEntity.h"
#include "drawing/KelVectorHolders.h"

TqmMatrixRec TklGripEntity::GetTransform() const { return IdentityMatrix; }

TklNodeGripEntity::TklNodeGripEntity() : point_(std::make_unique<TqmContainedPoint>(TqmPointRec())) {}

TklNodeGripEntity::TklNodeGripEntity(const TqmPointRec& point) : point_(std::make_unique<TqmContainedPoint>(point)) {}

// Defined here because the header only forward-declares the point holder, and unique_ptr needs the
// complete type to delete it.
TklNodeGripEntity::~TklNodeGripEntity() = default;

const TqmPoint* TklNodeGripEntity::PointSource() const { return point_->Source(); }

void TklNodeGripEntity::FollowPoint(std::unique_ptr<TqmPoint> holder) { point_->SetSource(std::move(holder)); }

TqmPointRec TklNodeGripEntity::GetPoint() const { return point_->GetValue(); }

void TklNodeGripEntity::SetPoint(const TqmPointRec& point) { point_->SetValue(point); }

void TklNodeGripEntity::Draw(TklCADStream& stream) {
  // The default size of 8 gives a box from -4 to 4 pixels around the point; an odd size such as 9
  // also gives 4.
  const int half = GripSize() / 2;
  stream.DrawPointBox(GetPoint(), -half, -half, half, half);
}

void TklNodeGripEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklNodeGripEntity>(source);
  TklEntity::Assign(source);
  point_->Assign(*other.point_);
}

void TklNodeGripEntity::AddGrips(TklEntities& group) { TklPointEntity::AddGripAt(group, GetPoint()); }

void TklNodeGripEntity::Transform(const TqmMatrixRec& matrix) { SetPoint(matrix.TransformPoint(GetPoint())); }

// Moves the handle only: its box keeps its size, since Draw takes that from GripSize.
void TklNodeGripEntity::Scale(const TqmPointRec& centre, double factor) {
  SetPoint(GetPoint().ScaledAbout(centre, factor));
}

TklPolygonGripEntity::TklPolygonGripEntity() : polyline_(std::make_unique<TklPolylineEntity>()) {}

TklPolygonGripEntity::TklPolygonGripEntity(const TklPolygon& polygon)
    : polyline_(std::make_unique<TklPolylineEntity>(polygon)) {}

TklPolygonGripEntity::~TklPolygonGripEntity() = default;

void TklPolygonGripEntity::Draw(TklCADStream& stream) { polyline_->Draw(stream); }

void TklPolygonGripEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklPolygonGripEntity>(source);
  TklEntity::Assign(source);
  // Drops the old outline first, so none of its vertices can remain beside the copied ones.
  polyline_->Clear();
  polyline_->Assign(*other.polyline_);
}

void TklPolygonGripEntity::AddGrips(TklEntities& group) { polyline_->AddGrips(group); }

void TklPolygonGripEntity::Transform(const TqmMatrixRec& matrix) { polyline_->Transform(matrix); }

void TklPolygonGripEntity::Scale(const TqmPointRec& centre, double factor) { polyline_->Scale(centre, factor); }

void TqtGripTransform::GetMatrix(TqmMatrixRec& matrix) const {
  // Asks the grip anew at each call; a grip that is set must outlive this transform, and none
  // gives the identity.
  matrix = grip_ ? grip_->GetTransform() : IdentityMatrix;
}
