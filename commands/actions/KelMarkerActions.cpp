/*
 * Draws the temporary markers that actions show on a view: lines, a box, coordinate axes, crosses,
 * entities that follow the mouse, and dimensions. Some draw straight on the view, in model or
 * device coordinates; others go through the stream of an entity packet and skip that drawing for
 * another kind of packet. The entity actions also settle whether their entities are freed. The
 * dimension actions share one static colour packet, and the dimension entities reach them through
 * the grip makers registered at the end.
 */
#include "commands/actions/KelMarkerActions.h"

#include "commands/modifiers/Kel3DLineModifier.h"
#include "drawing/KelArcDimensionEntity.h"
#include "drawing/KelDrawColorPacket.h"
#include "drawing/KelDrawPacket.h"
#include "drawing/KelDrawPacketCADStream.h"
#include "drawing/KelEntitySource.h"
#include "drawing/KelFacePolygonEntity.h"
#include "drawing/KelLineDimensionEntity.h"
#include "drawing/KelTransform.h"
#include "drawing/KelTransformedEntity.h"
#include "drawing/KelView.h"
#include "foundation/KelCheckedCast.h"

#include <cmath>
#include <utility>

namespace {

// Lengths and distances below this count as zero when the overlay lines are merged.
constexpr double kOverlayTolerance = 1e-9;

TqmPointRec MarkerPoint(double x, double y, double z) { return TqmPointRec().Make(x, y, z); }

TqmLineRec MarkerLine(const TqmPointRec& start, const TqmPointRec& end) {
  return TqmLineRec().MakeFromPoints(start, end);
}

// A line of no length lying on the other line is part of it.
bool PointLiesOnSegment(const TqmLineRec& line, const TqmPointRec& point) {
  // Measured to the nearest point of the segment itself, so a point on the line's extension beyond
  // an end does not count.
  return line.NearestPointOnSegment(point).DistanceTo(point) < kOverlayTolerance;
}

}  // namespace

// --- TklLineAction

void TklLineAction::Draw(TklDrawPacket* packet) {
  // A null packet, or one without a view, draws nothing.
  if (TklView* view = packet ? packet->View() : nullptr) view->DrawLine(GetAnchorPoint(), GetCurrentPoint());
}

// --- TklLinesOverlay

void TklLinesOverlay::Clear() {
  // Both lists are emptied, so the overlay can be filled afresh for the next drawing.
  added_.clear();
  merged_.clear();
}

void TklLinesOverlay::AddLineRecord(const TqmLineRec& line) { added_.push_back(line); }

void TklLinesOverlay::AddLineFromPoints(const TqmPointRec& start, const TqmPointRec& end) {
  AddLineRecord(MarkerLine(start, end));
}

void TklLinesOverlay::AddLine2D(const Tqm2DPointRec& start, const Tqm2DPointRec& end) {
  // Device points are kept as model points with Z 0, so the same line records and merging serve
  // for them.
  AddLineFromPoints(MarkerPoint(start.X, start.Y, 0), MarkerPoint(end.X, end.Y, 0));
}

// Works on a copy, so the added lines stay as they were and the merge can be run again after more
// are added. Each line takes in those behind it that it can be joined with.
void TklLinesOverlay::MergeCollinear() {
  merged_ = added_;
  for (std::size_t i = 0; i < merged_.size(); ++i) {
    std::size_t j = i + 1;
    while (j < merged_.size()) {
      TqmLineRec& line = merged_[i];
      const TqmLineRec& other = merged_[j];
      TqmLineRec joined;
      bool merges = false;
      // Lines of no length have no direction to compare, so they are tested as points: one that
      // lies on the other line is absorbed and the other line stays as it is.
      if (other.Length < kOverlayTolerance) {
        merges = PointLiesOnSegment(line, other.StartPoint());
        joined = line;
      } else if (line.Length < kOverlayTolerance) {
        merges = PointLiesOnSegment(other, line.StartPoint());
        joined = other;
      } else {
        merges = line.MergeWith(other, joined);
      }
      if (merges) {
        // The reference to line i outlives the erase, because j lies behind i; the one to line j
        // does not. Index j is not moved on, as the next line has just slid into its place.
        line = joined;
        merged_.erase(merged_.begin() + static_cast<std::ptrdiff_t>(j));
      } else {
        ++j;
      }
    }
  }
}

// --- TklBoxAction

void TklBoxAction::Draw(TklDrawPacket* packet) {
  TklView* view = packet ? packet->View() : nullptr;
  if (!view) return;
  TqmMatrixRec inverse;
  view->GetUCSInverse(inverse);
  // The current point is brought into the coordinates of the UCS, so that the box between the UCS
  // origin and this point has its edges along the UCS axes.
  const TqmPointRec q = inverse.TransformPoint(GetCurrentPoint());
  const TqmPointRec o = MarkerPoint(0, 0, 0);
  overlay_.Clear();
  Tqm2DPointRec corners[8];
  const double zs[2] = {o.Z, q.Z};
  for (int level = 0; level < 2; ++level) {
    const double z = zs[level];
    // Corners 0 to 3 go round the level of the origin and 4 to 7 round the level of the point in
    // the same order, so corner k + 4 stands over corner k.
    corners[level * 4 + 0] = view->ProjectUCSPoint(MarkerPoint(o.X, o.Y, z));
    corners[level * 4 + 1] = view->ProjectUCSPoint(MarkerPoint(o.X, q.Y, z));
    corners[level * 4 + 2] = view->ProjectUCSPoint(MarkerPoint(q.X, q.Y, z));
    corners[level * 4 + 3] = view->ProjectUCSPoint(MarkerPoint(q.X, o.Y, z));
  }
  for (int level = 0; level < 2; ++level) {
    // The remainder closes the rectangle: for k = 3 the edge runs from corner 3 back to corner 0.
    for (int k = 0; k < 4; ++k) overlay_.AddLine2D(corners[level * 4 + k], corners[level * 4 + (k + 1) % 4]);
  }
  for (int k = 0; k < 4; ++k) overlay_.AddLine2D(corners[k], corners[k + 4]);
  // Edges that fall on one another on the screen are joined and drawn once. Seen straight along Z
  // in a parallel view, the two rectangles coincide and the four uprights shrink to points on
  // their corners, so the twelve edges can come down to four.
  overlay_.MergeCollinear();
  for (int i = 0; i < overlay_.MergedCount(); ++i) {
    const TqmLineRec& line = overlay_.MergedLine(i);
    const TqmPointRec a = line.StartPoint();
    const TqmPointRec b = line.EndPoint();
    view->DeviceLine(a.X, a.Y, b.X, b.Y);
  }
}

// --- TklCoordSystemAction

TklCoordSystemAction::TklCoordSystemAction(std::unique_ptr<TqtTransform> transform)
    : external_(std::move(transform)), own_(std::make_unique<TqtContainedTransform>()) {}

TklCoordSystemAction::~TklCoordSystemAction() = default;

TqtTransform& TklCoordSystemAction::Transform() const {
  // The external transform takes precedence while there is one; without it the action's own is
  // used.
  return external_ ? *external_ : static_cast<TqtTransform&>(*own_);
}

void TklCoordSystemAction::SetExternalTransform(std::unique_ptr<TqtTransform> transform) {
  external_ = std::move(transform);
}

void TklCoordSystemAction::GetMatrix(TqmMatrixRec& matrix) const { Transform().GetMatrix(matrix); }

// Writes the action's own transform. While an external one is set, GetMatrix goes on returning the
// external matrix, and the one stored here shows once the external transform is taken away.
void TklCoordSystemAction::SetMatrix(const TqmMatrixRec& matrix) { own_->SetMatrix(matrix); }

void TklCoordSystemAction::DrawTransformedLine(TklDrawPacket* packet, const TqmLineRec& line) {
  TklView* view = packet ? packet->View() : nullptr;
  if (!view) return;
  TqmMatrixRec matrix;
  GetMatrix(matrix);
  // The ends are transformed here, so callers give lines in the coordinates of the system being
  // shown.
  view->DrawLine(matrix.TransformPoint(line.StartPoint()), matrix.TransformPoint(line.EndPoint()));
}

void TklCoordSystemAction::Draw(TklDrawPacket* packet) {
  const TqmPointRec origin = MarkerPoint(0, 0, 0);
  // The X leg is twice as long as the Y leg, 50 against 25, which tells the axes apart; the third
  // line joins their ends to a triangle.
  const TqmPointRec xEnd = MarkerPoint(50, 0, 0);
  const TqmPointRec yEnd = MarkerPoint(0, 25, 0);
  DrawTransformedLine(packet, MarkerLine(origin, xEnd));
  DrawTransformedLine(packet, MarkerLine(origin, yEnd));
  DrawTransformedLine(packet, MarkerLine(xEnd, yEnd));
}

// --- TklFaceCoordSystemAction

TklFaceCoordSystemAction::TklFaceCoordSystemAction(std::unique_ptr<TqtTransform> transform)
    : TklCoordSystemAction(std::move(transform)), options_(std::make_unique<TklFacePositionOptions>()) {}

// Ends the observation of the face, which may outlive the action and would otherwise notify a
// destroyed object.
TklFaceCoordSystemAction::~TklFaceCoordSystemAction() { SetFace(nullptr); }

void TklFaceCoordSystemAction::SetFace(TklFacePolygonEntity* face) {
  // The old face is left before the new one is observed, so setting the same face again does not
  // register the action twice.
  if (face_) face_->RemoveDestroyObserver(this);
  face_ = face;
  if (face_) face_->AddDestroyObserver(this);
}

void TklFaceCoordSystemAction::ObjectDestroyed(TklEventObject* object) {
  // The pointer is dropped directly and not through SetFace, which would call back into a face
  // that is being destroyed.
  if (object == face_) face_ = nullptr;
  TklCoordSystemAction::ObjectDestroyed(object);
}

void TklFaceCoordSystemAction::Draw(TklDrawPacket* packet) {
  auto* entityPacket = dynamic_cast<TklEntityDrawPacket*>(packet);
  // The outline needs a face and a stream to draw on; the axes below are drawn in either case.
  if (face_ && entityPacket) {
    TklCADStream& stream = entityPacket->Stream();
    const int count = face_->VertexCount();
    for (int i = 0; i < count; ++i) {
      stream.MoveTo(face_->VertexPoint(i));
      // The remainder closes the outline: with 4 vertices the last line runs from 3 to 0. For a
      // face without vertices the loop does not run, so there is no division by zero.
      stream.LineTo(face_->VertexPoint((i + 1) % count));
    }
  }
  TklCoordSystemAction::Draw(packet);
}

// --- TklCrossAction

void TklCrossAction::Draw(TklDrawPacket* packet) {
  TklView* view = packet ? packet->View() : nullptr;
  if (!view) return;
  Tqm2DPointRec c;
  view->ProjectPointTo(GetCurrentPoint(), c);
  // The size is applied after the projection, in device units, so the cross looks equally large at
  // every zoom.
  view->DeviceLine(c.X - size_, c.Y, c.X + size_, c.Y);
  view->DeviceLine(c.X, c.Y - size_, c.X, c.Y + size_);
}

void TklSnapCrossAction::Draw(TklDrawPacket* packet) {
  if (!snapped_) {
    TklCrossAction::Draw(packet);
    return;
  }
  TklView* view = packet ? packet->View() : nullptr;
  if (!view) return;
  Tqm2DPointRec c;
  view->ProjectPointTo(GetCurrentPoint(), c);
  const double s = Size();
  // A snapped cross has a square of half-width g round the point, and its arms stop one unit
  // outside it. With the centre at 100, s = 10 and g = 3, the right arm runs from 110 to 104 and
  // the square from 97 to 103.
  const double g = gap_;
  view->DeviceLine(c.X + s, c.Y, c.X + g + 1, c.Y);
  view->DeviceLine(c.X - g - 1, c.Y, c.X - s, c.Y);
  view->DeviceLine(c.X, c.Y + s, c.X, c.Y + g + 1);
  view->DeviceLine(c.X, c.Y - g - 1, c.X, c.Y - s);
  view->DeviceLine(c.X - g, c.Y - g, c.X + g, c.Y - g);
  view->DeviceLine(c.X + g, c.Y - g, c.X + g, c.Y + g);
  view->DeviceLine(c.X + g, c.Y + g, c.X - g, c.Y + g);
  view->DeviceLine(c.X - g, c.Y + g, c.X - g, c.Y - g);
}

// --- TklEntityAction

TklEntityAction::TklEntityAction(TklEntity* entities, bool borrowed)
    : source_(std::make_unique<TklContainedEntitySource>(entities)), borrowed_(borrowed) {}

TklEntityAction::~TklEntityAction() { DropEntities(); }

// The source lets go of the entity before it is freed, so it does not refer to a freed one.
// Borrowed entities are let go without being freed.
void TklEntityAction::DropEntities() {
  TklEntity* entity = source_->HeldEntity();
  source_->SetEntity(nullptr);
  if (entity && !borrowed_) entity->FreeEntity();
}

TklEntity* TklEntityAction::Entity() const { return source_->HeldEntity(); }

void TklEntityAction::SetEntities(TklEntity* entities) {
  // Without this check, setting the entities already held would free them and then store the dead
  // pointer. The borrowed flag from the constructor goes on to apply to entities set later.
  if (entities == Entity()) return;
  DropEntities();
  source_->SetEntity(entities);
}

void TklEntityAction::Draw(TklDrawPacket* packet) {
  auto* entityPacket = dynamic_cast<TklEntityDrawPacket*>(packet);
  if (TklEntity* entity = Entity(); entity && entityPacket) entity->Draw(entityPacket->Stream());
}

// --- TklTransformEntityAction

TklTransformEntityAction::TklTransformEntityAction(TklEntity* entities, bool keepEntities, bool fixed)
    : keep_(keepEntities), fixed_(fixed) {
  base_.SetIdentity();
  cached_.SetIdentity();
  TqmMatrixRec identity;
  identity.SetIdentity();
  // The wrapper only refers to the entities: the action decides their fate.
  transformed_ = TklTransformedEntity::CreateFixed(entities, true, identity);
  // The wrapper asks the action for the matrix when it needs one, so moving the mouse does not
  // have to push anything into it. The function holds this action's address and must not be used
  // after the action is gone.
  transformed_->SetTransformSource(
      std::make_unique<TqtMethodTransform>([this](TqmMatrixRec& matrix) { GetTransformMatrix(matrix); }));
}

TklTransformEntityAction::~TklTransformEntityAction() { ReleaseEntities(); }

void TklTransformEntityAction::ReleaseEntities() {
  TklEntity* entities = transformed_->WrappedEntity();
  // The wrapper gives the entities up first, so that it does not refer to them once they are
  // freed. With keep_ they stay alive for their owner.
  transformed_->SetWrappedEntity(nullptr);
  if (entities && !keep_) entities->FreeEntity();
}

TklEntity* TklTransformEntityAction::Entities() const { return transformed_->WrappedEntity(); }

void TklTransformEntityAction::SetEntities(TklEntity* entities) {
  // Setting the same entities again must not release them, which could free what is about to be
  // shown.
  if (entities == Entities()) return;
  ReleaseEntities();
  transformed_->SetWrappedEntity(entities);
}

// The matrix is worked out on demand: the changes of point, base and fixed state just mark it
// stale, and the first request afterwards computes it and keeps it.
void TklTransformEntityAction::GetTransformMatrix(TqmMatrixRec& matrix) {
  if (stale_) {
    ComputeMatrix(cached_);
    stale_ = false;
  }
  matrix = cached_;
}

void TklTransformEntityAction::SetTransformMatrix(const TqmMatrixRec& matrix) {
  // The given matrix stands in for the computed one until the next change of point, base or fixed
  // state marks it stale again.
  cached_ = matrix;
  stale_ = false;
}

void TklTransformEntityAction::SetBaseMatrix(const TqmMatrixRec& matrix) {
  base_ = matrix;
  stale_ = true;
}

void TklTransformEntityAction::MoveMatrix(TqmMatrixRec& matrix) {
  // The shift runs from the anchor to the current point: from (10, 0, 0) to (15, 5, 0) it is (5,
  // 5, 0).
  matrix.MakeTranslation(GetAnchorPoint().VectorTo(GetCurrentPoint()));
}

void TklTransformEntityAction::SetFixed(bool fixed) {
  fixed_ = fixed;
  stale_ = true;
}

void TklTransformEntityAction::ComputeMatrix(TqmMatrixRec& matrix) {
  TqmMatrixRec move;
  // A fixed action ignores the mouse: the move is the identity and the result is the base matrix
  // alone.
  if (fixed_) {
    move.SetIdentity();
  } else {
    MoveMatrix(move);
  }
  matrix = base_.Multiply(move);
}

void TklTransformEntityAction::SignalMatrixChanged(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklTransformEntityAction, SignalMatrixChanged)));
}

void TklTransformEntityAction::PointMoved() {
  Tkl2PointAction::PointMoved();
  // Marked stale before the signal, so that a listener asking for the matrix gets the one for the
  // new point.
  stale_ = true;
  SignalMatrixChanged();
}

void TklTransformEntityAction::Draw(TklDrawPacket* packet) {
  if (auto* entityPacket = dynamic_cast<TklEntityDrawPacket*>(packet)) transformed_->Draw(entityPacket->Stream());
}

// --- TklDimensionAction

namespace {

// One packet serves all dimension actions. It is null before CreateColorPacket and after
// FreeColorPacket.
std::unique_ptr<TklDrawColorPacket>& DimensionActionPacket() {
  static std::unique_ptr<TklDrawColorPacket> packet;
  return packet;
}

// Puts the packet's colours back however the drawing ends.
class DimensionColorScope {
 public:
  // The packet may not be null, since its old colours are read in the initialiser list, before the
  // body replaces them; DrawDimension checks it first.
  DimensionColorScope(TklDrawPacket* packet, TklDrawColorPacket* colors)
      : packet_(packet), old_(packet->ColorPacket()) {
    packet_->SetColorPacket(colors);
  }
  ~DimensionColorScope() { packet_->SetColorPacket(old_); }
  // A copy would put the old colours back at its own end, possibly in the middle of the drawing.
  DimensionColorScope(const DimensionColorScope&) = delete;
  DimensionColorScope& operator=(const DimensionColorScope&) = delete;

 private:
  TklDrawPacket* packet_;
  TklDrawColorPacket* old_;
};

}  // namespace

TklDrawColorPacket* TklDimensionAction::ColorPacket() { return DimensionActionPacket().get(); }

void TklDimensionAction::CreateColorPacket() {
  auto packet = std::make_unique<TklDrawColorPacket>();
  packet->SetPenColor(6, 0x00FF00FF);
  // The packet is set up fully before it replaces the shared one; a second call frees the earlier
  // packet.
  DimensionActionPacket() = std::move(packet);
}

void TklDimensionAction::FreeColorPacket() { DimensionActionPacket().reset(); }

void TklDimensionAction::DrawDimension(TklDrawPacket* packet, TklEntity& dimension) {
  auto* entityPacket = dynamic_cast<TklEntityDrawPacket*>(packet);
  if (!entityPacket) return;
  // Lives to the end of the function, so the colours hold for this one dimension.
  DimensionColorScope scope(entityPacket, ColorPacket());
  dimension.Draw(entityPacket->Stream());
}

// --- TklLineDimensionAction

TklLineDimensionAction::TklLineDimensionAction(const TklLineDimensionEntity& dimension, bool handle)
    : given_(&dimension),
      copy_(CheckedCast<TklLineDimensionEntity>(dimension.Clone().release())),
      handle_(handle),
      length_(std::make_unique<TqmFunctionFloat>([this] { return copy_->Line().Length; })) {}

// The length is read from copy_ when it is asked for, so it follows the drag and also the new copy
// made by CreateOnLine.
TklLineDimensionAction::TklLineDimensionAction(const TqmLineRec& line, bool handle)
    : copy_(new TklLineDimensionEntity("", nullptr, nullptr, 0, 0, line)),
      handle_(handle),
      length_(std::make_unique<TqmFunctionFloat>([this] { return copy_->Line().Length; })) {}

TklLineDimensionAction::~TklLineDimensionAction() = default;

void TklLineDimensionAction::CreateOnLine(const TqmLineRec& line, bool handle) {
  // The new copy comes from a bare line, so there is no longer a given dimension behind it.
  given_ = nullptr;
  copy_.reset(new TklLineDimensionEntity("", nullptr, nullptr, 0, 0, line));
  handle_ = handle;
}

void TklLineDimensionAction::PointTracked(TklView* view, const Tqm2DPointRec& pixel, const TqmPointRec& point) {
  TklDimensionAction::PointTracked(view, pixel, point);
  // The handle flag picks the end that follows the mouse: end 1 when true, end 0 when false. Just
  // the copy changes; the given dimension stays as it is during the drag.
  copy_->SetEndpointAt(handle_ ? 1 : 0, point);
}

void TklLineDimensionAction::Draw(TklDrawPacket* packet) { DrawDimension(packet, *copy_); }

// --- TklAngleDimensionAction

TklAngleDimensionAction::TklAngleDimensionAction()
    : dimension_(TklArcDimensionEntity::CreateFromCentreRadiusAngle("", 0, 0, MarkerPoint(0, 0, 0),
                                                                    TqmVectorRec().Make(0, 0, 1),
                                                                    MarkerPoint(1, 0, 0), std::acos(-1.0) / 2, 1)) {}

TklAngleDimensionAction::TklAngleDimensionAction(const TqmPointRec& centre, const TqmPointRec& start,
                                                 const TqmPointRec& end, const TqmVectorRec& normal, double radius)
    : dimension_(TklArcDimensionEntity::CreateFromCentreRadiusEnds("", 0, 0, centre, normal, start, end, radius)) {}

std::unique_ptr<TklAngleDimensionAction> TklAngleDimensionAction::CreateFrom(const TklArcDimensionEntity& dimension) {
  auto action = std::make_unique<TklAngleDimensionAction>();
  action->dimension_->Assign(dimension);
  return action;
}

TklAngleDimensionAction::~TklAngleDimensionAction() = default;

void TklAngleDimensionAction::CreateFromArc(const TqmPointRec& centre, const TqmPointRec& start,
                                            const TqmPointRec& end, const TqmVectorRec& normal, double radius) {
  dimension_ = TklArcDimensionEntity::CreateFromCentreRadiusEnds("", 0, 0, centre, normal, start, end, radius);
}

void TklAngleDimensionAction::Draw(TklDrawPacket* packet) { DrawDimension(packet, *dimension_); }

// --- Grip actions of the dimension entities

namespace {

std::unique_ptr<TklEventObject> MakeLineGripAction(const TklLineDimensionEntity& dimension, int endIndex) {
  // End index 1 drags end 1; another index drags end 0.
  auto action = std::make_unique<TklLineDimensionAction>(dimension, endIndex == 1);
  // The dragged end slides along the dimension's line, past either end.
  action->SetModifier(std::make_unique<Tkl3DLineModifier>(dimension.Line(), false, false));
  return action;
}

std::unique_ptr<TklEventObject> MakeArcGripAction(const TklArcDimensionEntity& dimension) {
  return TklAngleDimensionAction::CreateFrom(dimension);
}

}  // namespace

void RegisterDimensionGripActions() {
  // The entity classes hold the makers as plain function pointers, so they can hand out grip
  // actions without knowing the action classes.
  TklLineDimensionEntity::SetGripActionMaker(&MakeLineGripAction);
  TklArcDimensionEntity::SetGripActionMaker(&MakeArcGripAction);
}

void UnregisterDimensionGripActions() {
  // Takes back both makers set by RegisterDimensionGripActions; a maker added there needs its null
  // here.
  TklLineDimensionEntity::SetGripActionMaker(nullptr);
  TklArcDimensionEntity::SetGripActionMaker(nullptr);
}
