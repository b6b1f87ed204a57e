/*
 * Pairs a drawing canvas with its paint box so that either can be destroyed first: each destructor
 * cuts the other's link, and a canvas whose box has gone answers with no surface, an empty clip
 * rectangle and white.
 */
#include "views/KelPaintBoxCanvas.h"

TklPaintBox::~TklPaintBox() {
  if (canvas_) canvas_->PaintBoxGone();
}

TklPaintBoxCanvas::TklPaintBoxCanvas(TklPlatformControl* parent)
    : paintBox_(new TklPaintBox(parent, this)), ownsBox_(parent == nullptr) {
  paintBox_->SetParent(parent);
  paintBox_->SetAlign(TklAlign::Client);
  SetPenColor(ColorWhite);
  SetBrushColor(ColorWhite);
}

TklPaintBoxCanvas::~TklPaintBoxCanvas() {
  if (!paintBox_) return;
  // The box's back link is cut before the delete, or its destructor would call PaintBoxGone on a
  // canvas already being destroyed.
  paintBox_->ForgetCanvas();
  // Without a parent the paint box had no owner but the canvas.
  if (ownsBox_) delete paintBox_;
}

TklPlatformCanvas* TklPaintBoxCanvas::Surface() const { return paintBox_ ? &paintBox_->Canvas() : nullptr; }

void TklPaintBoxCanvas::GetClipExtents(TklDeviceRectRec& rect) const {
  rect = {};
  if (!paintBox_) return;
  rect.X2 = paintBox_->ClientWidth();
  rect.Y2 = paintBox_->ClientHeight();
}

void TklPaintBoxCanvas::SetPenMode(TklPenMode mode) {
  TklPainterCanvas::SetPenMode(mode);
  SetPenWidth(1);
}

void TklPaintBoxCanvas::Invalidate() {
  if (paintBox_) paintBox_->InvalidateBuffer();
}

TklColor TklPaintBoxCanvas::Color() const { return paintBox_ ? paintBox_->Color() : ColorWhite; }
