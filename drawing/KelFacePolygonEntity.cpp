/*
 * Ties one face of a surface model to an entity in a group and answers geometric questions
 * relative to a current edge. Watch keeps the destroy observers in step with the model and face
 * pointers, which the entity refers to but does not own. Edge index and direction together pick
 * the corner; the frame, edge lines and neighbour queries are worked out from that pair at call
 * time, and the snap positions build on them. Geometry is read from the face on demand, so no
 * vertex copies need refreshing. StartModule has to run before the class filter can be had.
 */
#include "drawing/KelFacePolygonEntity.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelFacePolygon.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelObjectFilter.h"
#include "drawing/KelPointEntity.h"
#include "drawing/KelSurfaceModel.h"
#include "foundation/KelUtility.h"

#include <memory>

namespace {

// Stays null until StartModule fills it, so FaceEntityFilter returns null before that and again
// after StopModule.
std::unique_ptr<TklObjectFilter>& FaceFilterGlobal() {
  static std::unique_ptr<TklObjectFilter> filter;
  return filter;
}

}  // namespace

TklFacePolygonEntity::TklFacePolygonEntity()
    : faceEntities_(TklEntities::CreateOfClass(typeid(TklFacePolygonEntity))),
      lineEntity_(new TklLineEntity) {
  lineEntity_->SetSelectable(false);
}

TklFacePolygonEntity::TklFacePolygonEntity(TklSurfaceModelCreator& creator, TklFacePolygon* face)
    : TklFacePolygonEntity() {
  creator.AddEntity(this);
  // The face's own model wins; the creator's model serves when the face is null or has none.
  Watch(face && face->SurfaceModel() ? face->SurfaceModel() : creator.Model(), face);
}

// Takes the entity off both observer lists, so neither the model nor the face notifies an entity
// that is gone.
TklFacePolygonEntity::~TklFacePolygonEntity() { Watch(nullptr, nullptr); }

// The two pointers are handled separately, and an unchanged one is skipped, so observers are added
// once per pointer taken and removed once when it is let go. Change model_ and face_ through here,
// except when the object itself is dying.
void TklFacePolygonEntity::Watch(TklSurfaceModel* model, TklFacePolygon* face) {
  if (model_ != model) {
    if (model_) model_->RemoveDestroyObserver(this);
    model_ = model;
    if (model_) model_->AddDestroyObserver(this);
  }
  if (face_ != face) {
    if (face_) face_->RemoveDestroyObserver(this);
    face_ = face;
    if (face_) face_->AddDestroyObserver(this);
  }
}

void TklFacePolygonEntity::ObjectDestroyed(TklEventObject* object) {
  if (object == model_) model_ = nullptr;
  if (object == face_) {
    // Cleared before FreeEntity so that the Watch call in the destructor does not reach back into
    // the dying face. The return follows at once because the entity must not be used after freeing
    // itself.
    face_ = nullptr;
    FreeEntity();
    return;
  }
  TklEntity::ObjectDestroyed(object);
}

void TklFacePolygonEntity::Draw(TklCADStream& stream) {
  const int n = VertexCount();
  for (int k = 0; k < n; ++k) {
    stream.MoveTo(VertexPoint(k));
    // The closing edge relies on wrapping: with four vertices, k = 3 draws to VertexPoint(4),
    // which is vertex 0. Without a face the count is 0, so face_ is not dereferenced.
    if (drawAllEdges_ == 1 || face_->EdgeFlag(k)) stream.LineTo(VertexPoint(k + 1));
  }
}

TqmPointRec TklFacePolygonEntity::GetReferencePoint() const {
  const TqmLineRec edge = face_ ? face_->EdgeLine(edgeIndex_) : TqmLineRec().SetDefault();
  return direction_ == 0 ? edge.StartPoint() : edge.EndPoint();
}

// Goes through the shared line entity, so it overwrites the line set by an earlier EdgeLineEntity
// call.
TqmLineRec TklFacePolygonEntity::GetFrame() const { return EdgeLineEntity(edgeIndex_)->GetLine(); }

void TklFacePolygonEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklFacePolygonEntity>(source);
  TklEntity::Assign(source);
  // The copy refers to the same face as the source, not to a duplicate, and registers itself as a
  // further observer. No edge-changed signal is fired for the index and direction copied below.
  Watch(other.model_, other.face_);
  faceEntities_->Assign(*other.faceEntities_);
  edgeIndex_ = other.edgeIndex_;
  direction_ = other.direction_;
  drawAllEdges_ = other.drawAllEdges_;
  extraFlag_ = other.extraFlag_;
}

void TklFacePolygonEntity::AddGrips(TklEntities& group) {
  for (int k = 0; k < VertexCount(); ++k) TklPointEntity::AddGripAt(group, VertexPoint(k));
}

void TklFacePolygonEntity::Transform(const TqmMatrixRec& matrix) {
  // Moves the face itself, so other entities on the same face see the change too.
  if (face_) face_->Transform(matrix);
}

void TklFacePolygonEntity::Scale(const TqmPointRec& centre, double factor) {
  if (face_) face_->ScaleAbout(centre, factor);
}

// ---- Corner and edges

TqmMatrixRec TklFacePolygonEntity::EdgeFrame() const {
  if (edgeIndex_ < 0 || !face_) return IdentityMatrix;
  const int i = edgeIndex_;
  const int d = direction_;
  // The points are the corner, the far end of the current edge and the vertex after that. For edge
  // 2 they are P2, P3, P4 with direction 0 and P3, P2, P1 with direction 1, so the two directions
  // walk the outline opposite ways.
  return TqmMatrixRec().MakeFrameFromPoints(VertexPoint(i + d), VertexPoint(i + 1 - d),
                                            VertexPoint(d == 0 ? i + 2 : i - 1));
}

// Does not test for a negative edge index; CornerPoint does.
TqmPointRec TklFacePolygonEntity::CornerPointOf() const { return VertexPoint(edgeIndex_ + direction_); }

TqmLineRec TklFacePolygonEntity::CurrentEdgeLine() const {
  if (edgeIndex_ < 0 || !face_) return TqmLineRec().SetDefault();
  return TqmLineRec().MakeFromPoints(CornerPointOf(), VertexPoint(edgeIndex_ + 1 - direction_));
}

TqmLineRec TklFacePolygonEntity::OtherEdgeLine() const {
  if (edgeIndex_ < 0 || !face_) return TqmLineRec().SetDefault();
  // Picks the vertex on the far side of the corner from the current edge. For edge 2, direction 0
  // has its corner at P2 and takes P1; direction 1 has its corner at P3 and takes P4.
  const int other = direction_ == 0 ? edgeIndex_ - 1 : edgeIndex_ + 2;
  return TqmLineRec().MakeFromPoints(CornerPointOf(), VertexPoint(other));
}

// Maps the frame's origin and its unit Y point back out. With no face or a negative edge index the
// frame is the identity, so the result runs from the origin to (0, 1, 0) instead of being a
// default line.
TqmLineRec TklFacePolygonEntity::PerpendicularLine() const {
  const TqmMatrixRec frame = EdgeFrame();
  return TqmLineRec().MakeFromPoints(OriginPoint.Transformed(frame),
                                     TqmPointRec().Make(0, 1, 0).Transformed(frame));
}

bool TklFacePolygonEntity::HasFace() const { return VertexCount() > 1; }

TqmPointRec TklFacePolygonEntity::CornerPoint() const { return edgeIndex_ < 0 ? OriginPoint : CornerPointOf(); }

std::string TklFacePolygonEntity::FaceName() const { return face_ ? face_->Name() : std::string(); }

// Depends on the current edge and direction as well as on the face, since it is the Z axis of
// EdgeFrame.
TqmVectorRec TklFacePolygonEntity::FaceNormal() const { return EdgeFrame().ZAxis(); }

TklFacePolygonVertex* TklFacePolygonEntity::CurrentFaceVertex() const { return FaceVertex(edgeIndex_); }

void TklFacePolygonEntity::SetEdgeIndex(int index) {
  // Stored without a range check, and the signal fires even when the value is unchanged.
  edgeIndex_ = index;
  SignalEdgeChanged(TklSIGArgs::TakeOne(this));
}

void TklFacePolygonEntity::SetDirection(std::uint8_t direction) {
  direction_ = direction;
  SignalEdgeChanged(TklSIGArgs::TakeOne(this));
}

TklFacePolygon* TklFacePolygonEntity::NeighbourFace() const {
  return face_ ? face_->Neighbour(edgeIndex_) : nullptr;
}

// Counts down, so the highest matching index wins; with no match the current edge stays as it was.
void TklFacePolygonEntity::SelectEdgeTowards(const TklFacePolygon* face) {
  for (int k = EdgeCount() - 1; k >= 0; --k) {
    if (face_->Neighbour(k) == face) {
      edgeIndex_ = k;
      return;
    }
  }
}

TklFacePolygon* TklFacePolygonEntity::FaceBeforeCorner() const {
  if (!face_) return nullptr;
  // The edge that meets the current one at the corner: for edge 2, edge 1 with direction 0 and
  // edge 3 with direction 1. FaceAfterEdge takes the opposite choice, so flipping the direction
  // swaps the two results.
  return face_->Neighbour(direction_ == 0 ? edgeIndex_ - 1 : edgeIndex_ + 1);
}

TklFacePolygon* TklFacePolygonEntity::FaceAfterEdge() const {
  if (!face_) return nullptr;
  return face_->Neighbour(direction_ == 0 ? edgeIndex_ + 1 : edgeIndex_ - 1);
}

TklFacePolygon* TklFacePolygonEntity::FlipIfAfter(const TklFacePolygon* face) {
  TklFacePolygon* after = FaceAfterEdge();
  // The flip moves the corner to the other end of the edge, after which the given face is the one
  // before the corner. The null test keeps a missing neighbour from matching a null argument. The
  // return value is the neighbour found before the flip.
  if (face && face == after) direction_ = direction_ == 0 ? 1 : 0;
  return after;
}

TklFacePolygon* TklFacePolygonEntity::FlipIfBefore(const TklFacePolygon* face) {
  TklFacePolygon* before = FaceBeforeCorner();
  if (face && face == before) direction_ = direction_ == 0 ? 1 : 0;
  return before;
}

bool TklFacePolygonEntity::EdgeBackFrom(const TklFacePolygonEntity& other, int& index) const {
  // On failure index is left untouched, so callers must test the result before reading it.
  if (!CurrentFaceVertex() || !other.face_ || other.face_ != NeighbourFace()) return false;
  index = other.face_->IndexOfNeighbour(face_);
  return true;
}

void TklFacePolygonEntity::FlattenFace(TklFacePolygon& face) {
  for (int k = 0; k < face.VertexCount(); ++k) {
    TqmPointRec point = face.VertexPoint(k);
    point.Z = 0;
    face.Vertex(k)->SetPoint(point);
  }
}

bool TklFacePolygonEntity::PointsBehind(const TklFacePolygon& face, const TqmVectorRec& vector) {
  return PointsBehindFrame(face.PlaneFrame().Inverse(), vector);
}

bool TklFacePolygonEntity::PointsBehindFrame(const TqmMatrixRec& planeToLocal, const TqmVectorRec& vector) {
  return TklUtility::IsLess(vector.Transformed(planeToLocal).Z, 0);
}

int TklFacePolygonEntity::EdgeCount() const { return face_ ? face_->EdgeCount() : 0; }

int TklFacePolygonEntity::VertexCount() const { return face_ ? face_->VertexCount() : 0; }

TqmPointRec TklFacePolygonEntity::VertexPoint(int index) const {
  return face_ ? face_->VertexPoint(index) : OriginPoint;
}

TklFacePolygonVertex* TklFacePolygonEntity::FaceVertex(int index) const {
  return face_ ? face_->FaceVertex(index) : nullptr;
}

TklLineEntity* TklFacePolygonEntity::EdgeLineEntity(int index) const {
  // One line entity is reused for every call, even though the method is const: a second call
  // changes the line behind a pointer kept from the first.
  lineEntity_->SetLine(face_ ? face_->EdgeLine(index) : TqmLineRec().SetDefault());
  return lineEntity_.get();
}

// Ignores both the edge flags and drawAllEdges_, unlike Draw.
void TklFacePolygonEntity::DrawAllEdges(TklCADStream& stream) const {
  for (int k = 0; k < EdgeCount(); ++k) {
    const TqmLineRec edge = face_->EdgeLine(k);
    stream.MoveTo(edge.StartPoint());
    stream.LineTo(edge.EndPoint());
  }
}

// ---- Snap positions

TqmVectorRec TklFacePolygonEntity::PositionOffset(const TklFacePositionOptions& options) const {
  return options.Offset(CurrentEdgeLine().Direction, OtherEdgeLine().Direction, PerpendicularLine().Direction);
}

TqmMatrixRec TklFacePolygonEntity::PositionFrame(const TklFacePositionOptions& options) const {
  // The offset is measured in the coordinates of the vertices, not along the frame's axes, so the
  // order of the factors matters.
  return EdgeFrame().Multiply(TqmMatrixRec().MakeTranslation(PositionOffset(options)));
}

TqmPointRec TklFacePolygonEntity::PositionPoint(const TklFacePositionOptions& options) const {
  return CornerPoint().Plus(PositionOffset(options));
}

void TklFacePolygonEntity::SignalEdgeChanged(TklSIGArgs* args) {
  Fire(args, TklSignalKey(this, TKL_OPERATION(TklFacePolygonEntity, SignalEdgeChanged)));
}

void TklFacePolygonEntity::CreateFaceEntities(TklSurfaceModel* model, TklEntities& group) {
  if (!model) return;
  TklSurfaceModelCreator creator(model, group);
  // The new entity is not lost: its constructor adds it to the group through the creator, which is
  // needed only while this loop runs.
  for (int k = 0; k < model->FaceCount(); ++k) new TklFacePolygonEntity(creator, model->Face(k));
}

TklOwnedEntity<TklEntities> TklFacePolygonEntity::FaceEntitiesOf(TklSurfaceModel* model) {
  // A null model gives an empty group, not a null one.
  TklOwnedEntity<TklEntities> group = TklEntities::Create();
  CreateFaceEntities(model, *group);
  return group;
}

TklObjectFilter* TklFacePolygonEntity::FaceEntityFilter() { return FaceFilterGlobal().get(); }

void TklFacePolygonEntity::StartModule() {
  TklFacePositionOptions::RegisterTexts();
  FaceFilterGlobal() = std::make_unique<TklClassObjectFilter>("Faces", TklClassRef::Of<TklFacePolygonEntity>());
}

void TklFacePolygonEntity::StopModule() {
  // Destroys the filter, so pointers obtained from FaceEntityFilter must not be used past this
  // point.
  FaceFilterGlobal().reset();
  TklFacePositionOptions::ForgetTexts();
}

void TklSurfaceModelCreator::AddEntity(TklEntity* entity) { group_.Add(entity); }
