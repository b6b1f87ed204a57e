/*
 * Replays stored texts onto a drawing stream, either at an anchor point or along a frame line.
 * Each Assign lets its parent class copy the inherited state, then copies its own fields.
 * Transform and Scale change just the anchor or frame, so text, alignment and margin stay as
 * given.
 */
#include "drawing/KelTextEntity.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelView.h"

void TklTextEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklTextEntity>(source);
  TklEntity::Assign(source);
  text_ = other.text_;
}

void TklTextPointEntity::Draw(TklCADStream& stream) {
  stream.DrawText(Text(), anchor_, 0, 0, margin_, horizontal_, vertical_);
}

void TklTextPointEntity::Assign(const TklEntity& source) {
  // The parent's Assign takes the plain entity, but the fields below can be read only through this
  // class's type.
  const auto& other = SourceAs<TklTextPointEntity>(source);
  TklTextEntity::Assign(source);
  anchor_ = other.anchor_;
  horizontal_ = other.horizontal_;
  vertical_ = other.vertical_;
  margin_ = other.margin_;
}

void TklTextPointEntity::Transform(const TqmMatrixRec& matrix) { anchor_ = matrix.TransformPoint(anchor_); }

void TklTextPointEntity::Scale(const TqmPointRec& centre, double factor) {
  anchor_ = anchor_.ScaledAbout(centre, factor);
}

void TklTextAlignedEntity::Draw(TklCADStream& stream) {
  // The stream may have no view; the colours are then left alone and the text is still drawn.
  if (TklView* view = stream.View()) {
    view->SetTextBrushColor(ColorBlack);
    view->SetFontColor(ColorWhite);
  }
  stream.DrawFrameText(frame_, Text(), margin_, horizontal_, vertical_);
}

void TklTextAlignedEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklTextAlignedEntity>(source);
  TklTextEntity::Assign(source);
  frame_ = other.frame_;
  horizontal_ = other.horizontal_;
  vertical_ = other.vertical_;
  margin_ = other.margin_;
}

void TklTextAlignedEntity::Transform(const TqmMatrixRec& matrix) { frame_ = frame_.Transformed(matrix); }

void TklTextAlignedEntity::Scale(const TqmPointRec& centre, double factor) {
  frame_ = frame_.ScaledAbout(centre, factor);
}
