/*
 * Keeps a straight line segment with its line type and draws, copies, moves and scales it. Assign,
 * Transform and Scale each replace the stored line and then call GeometryChanged, so a new method
 * that alters the line should follow the same order.
 */
#include "drawing/KelLineEntity.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelPointEntity.h"

TklLineEntity::TklLineEntity() { line_.SetDefault(); }

TklLineEntity::TklLineEntity(const TqmPointRec& start, const TqmPointRec& end) { line_.MakeFromPoints(start, end); }

TklOwnedEntity<TklLineEntity> TklLineEntity::CreateBetween3(const std::array<double, 3>& start,
                                                            const std::array<double, 3>& end) {
  return TklOwnedEntity<TklLineEntity>(
      new TklLineEntity(TqmPointRec().MakeFromArray(start), TqmPointRec().MakeFromArray(end)));
}

// Sends only the end point, so the stream must already stand at this line's start; the line type
// is not set here either.
void TklLineEntity::ContinueTo(TklCADStream& stream) { stream.LineTo(EndPoint()); }

void TklLineEntity::Draw(TklCADStream& stream) {
  // Set before the segment is sent, so that it is drawn in this entity's line type and not the
  // previous one.
  stream.SetLineType(lineType_);
  stream.DrawLine(StartPoint(), EndPoint());
}

void TklLineEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklLineEntity>(source);
  TklEntity::Assign(source);
  line_ = other.line_;
  lineType_ = other.lineType_;
  GeometryChanged();
}

void TklLineEntity::AddGrips(TklEntities& group) {
  TklPointEntity::AddGripAt(group, StartPoint());
  TklPointEntity::AddGripAt(group, EndPoint());
}

void TklLineEntity::Transform(const TqmMatrixRec& matrix) {
  line_ = line_.Transformed(matrix);
  GeometryChanged();
}

void TklLineEntity::Scale(const TqmPointRec& centre, double factor) {
  line_ = line_.ScaledAbout(centre, factor);
  GeometryChanged();
}

TklModifierPtr TklLineEntity::CreateModifier() const {
  TklLineModifierMaker maker = LineModifierMaker();
  // Without a registered maker the result is an empty pointer, which callers must test for.
  if (!maker) return TklModifierPtr(nullptr, nullptr);
  return maker(StartPoint(), EndPoint(), true, true);
}
