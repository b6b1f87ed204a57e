/*
 * Draws arrow heads from one shared kite of length 1 whose tip lies at the origin. Each draw
 * clones the kite, scales it by the stream's size factor and moves it into a frame at the arrow's
 * tip. CreatePrototypes has to run first: before it, and after FreePrototypes, Draw does nothing.
 */
#include "drawing/KelArrowHeadEntity.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelPolygon.h"
#include "drawing/KelPolylineEntity.h"
#include "drawing/KelView.h"
#include "foundation/KelGlobalVariables.h"

namespace {

TklOwnedEntity<TklPolygonEntity>& Prototype() {
  static TklOwnedEntity<TklPolygonEntity> shape;
  return shape;
}

}  // namespace

TklArrowHeadEntity::TklArrowHeadEntity(const TqmPointRec& tip, const TqmVectorRec& direction, double,
                                       std::uint8_t reversed)
    : tip_(tip), direction_(direction), reversed_(reversed) {}

TqmVectorRec TklArrowHeadEntity::Direction() const {
  const TqmVectorRec unit = direction_.Normalized();
  // Only the value 1 reverses; other nonzero values count as not reversed.
  return reversed_ == 1 ? unit.Negated() : unit;
}

void TklArrowHeadEntity::DrawShape(TklCADStream& stream, const TklEntity& shape) {
  TklView* view = stream.View();
  if (!view) return;
  const double factor = stream.SizeFactor();
  const TqmMatrixRec frame = TqmMatrixRec().MakeFrameXZ(tip_, Direction(), view->GetViewDirection());
  TklOwnedEntity<> copy = shape.Clone();
  // Scaling about the origin keeps the tip fixed, so it must come before the transform moves the
  // tip away. A factor of 5 gives a kite 5 long and 1 wide.
  copy->Scale(TqmPointRec(), factor);
  copy->Transform(frame);
  copy->Draw(stream);
}

void TklArrowHeadEntity::Draw(TklCADStream& stream) {
  if (TklPolygonEntity* shape = Shape()) DrawShape(stream, *shape);
}

void TklArrowHeadEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklArrowHeadEntity>(source);
  TklEntity::Assign(source);
  tip_ = other.tip_;
  direction_ = other.direction_;
  reversed_ = other.reversed_;
}

void TklArrowHeadEntity::CreatePrototypes() {
  TklPolygon points;
  // The first point is repeated at the end to close the outline.
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {0.9, 0.1}, {1.0, 0.0}, {0.9, -0.1}, {0.0, 0.0}}) {
    points.AddPoint(TqmPointRec().Make(x, y, 0));
  }
  Prototype().reset(new TklPolygonEntity(points));
}

void TklArrowHeadEntity::FreePrototypes() { Prototype().reset(); }

TklPolygonEntity* TklArrowHeadEntity::Shape() { return Prototype().get(); }

void TklArrowHeadEntity::RegisterSettings() {
  TklFloatGlobalVariable::Create("Arrow View Factor", 0.02);
  TklFloatGlobalVariable::Create("Arrow Screen Factor", 0.02);
}
