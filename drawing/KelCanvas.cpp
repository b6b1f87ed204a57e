/*
 * Supplies the canvas defaults, which work without a device: setters drop their value, getters
 * answer fixed constants, and the text, circle, ellipse and polygon calls draw nothing. Because no
 * state is stored here, a subclass that overrides a setter must override its getter too, or
 * callers read back the constant. Dots, lines and rectangles become virtual MoveTo and LineTo
 * calls, so a device that supplies those two gets them as well. PlaceText and TextBrushGuard are
 * helpers for a device's own text drawing.
 */
#include "drawing/KelCanvas.h"

#include "drawing/KelPolygon.h"

#include <cmath>

void TklCanvas::GetClipExtents(TklDeviceRectRec& rect) const { rect = {0, 0, 1, 1}; }

// A virtual call, so a device that overrides only GetClipExtents reports the same rectangle here.
void TklCanvas::GetMaxExtents(TklDeviceRectRec& rect) const { GetClipExtents(rect); }

void TklCanvas::ViewDirection(TqmVectorRec& direction) const { direction = TqmVectorRec().Make(0, 0, -1); }

void TklCanvas::SetPenMode(TklPenMode) {}

TklPenMode TklCanvas::PenMode() const { return TklPenMode::Xor; }

void TklCanvas::SetPenColor(TklColor) {}

TklColor TklCanvas::PenColor() const { return ColorBlack; }

void TklCanvas::SetPenStyle(TklPenStyle) {}

TklPenStyle TklCanvas::PenStyle() const { return PenStyleSolid; }

int TklCanvas::PenWidth() const { return 1; }

void TklCanvas::SetPenWidth(int) {}

void TklCanvas::SetFontColor(TklColor) {}

TklColor TklCanvas::FontColor() const { return ColorBlack; }

void TklCanvas::SetTextBrushColor(TklColor) {}

TklColor TklCanvas::TextBrushColor() const { return ColorBlack; }

void TklCanvas::SetBrushColor(TklColor) {}

TklColor TklCanvas::BrushColor() const { return ColorBlack; }

void TklCanvas::SetBrushStyle(TklBrushStyle) {}

TklBrushStyle TklCanvas::BrushStyle() const { return BrushStyleSolid; }

void TklCanvas::SetBrushBitmap(const TklBitmap*) {}

const TklBitmap* TklCanvas::BrushBitmap() const { return nullptr; }

void TklCanvas::SetFont(const TklFont*) {}

const TklFont* TklCanvas::Font() const { return nullptr; }

void TklCanvas::IntegerHook(int) {}

void TklCanvas::DoubleHook(double) {}

void TklCanvas::DeviceHook() {}

void TklCanvas::DrawDot(double x, double y) {
  MoveTo(x, y);
  LineTo(x, y);
}

void TklCanvas::DrawCircle(double, double, double) {}

void TklCanvas::MoveTo(double, double) {}

void TklCanvas::LineTo(double, double) {}

void TklCanvas::DrawEllipse(double, double, double, double, double) {}

void TklCanvas::DrawLine(double x1, double y1, double x2, double y2) {
  MoveTo(x1, y1);
  LineTo(x2, y2);
}

// Only the outline is drawn, as four pen strokes; the brush is not used.
void TklCanvas::DrawRectangle(double x1, double y1, double x2, double y2) {
  MoveTo(x1, y1);
  LineTo(x1, y2);
  LineTo(x2, y2);
  LineTo(x2, y1);
  LineTo(x1, y1);
}

void TklCanvas::DrawText(const std::string&, TklAlignment, double, double, double, TklAlignment) {}

void TklCanvas::DrawFrameText(const TqmLineRec&, const std::string&, double, TklAlignment, TklAlignment) {}

void TklCanvas::DrawPolygon(const TklPolygon&) {}

namespace {

// The start of a span of the given size placed along one axis.
long PlaceSpan(long size, TklAlignment alignment, long anchor, long margin) {
  // With size 41, anchor 100 and margin 5 the start is 105, 80 or 54. The centred case halves in
  // whole pixels (41 / 2 = 20), so the odd pixel falls after the anchor. An alignment above 2 is
  // treated as 2.
  switch (alignment) {
    case 0:
      return anchor + margin;
    case 1:
      return anchor - size / 2;
    default:
      return anchor - margin - size;
  }
}

}  // namespace

TklTextBoxRec TklCanvas::PlaceText(long width, long height, TklAlignment horizontal, TklAlignment vertical,
                                   double x, double y, double margin) {
  // lround takes halves away from zero: 10.5 becomes 11 and -10.5 becomes -11.
  const long px = std::lround(x);
  const long py = std::lround(y);
  const long pm = std::lround(margin);
  TklTextBoxRec box;
  box.Left = PlaceSpan(width, horizontal, px, pm);
  box.Top = PlaceSpan(height, vertical, py, pm);
  box.Right = box.Left + width;
  box.Bottom = box.Top + height;
  return box;
}

// The initialiser list saves style and colour before the body changes them; a brush bitmap is not
// saved.
TklCanvas::TextBrushGuard::TextBrushGuard(TklCanvas& canvas)
    : canvas_(canvas), style_(canvas.BrushStyle()), color_(canvas.BrushColor()) {
  canvas_.SetBrushStyle(BrushStyleClear);
  canvas_.SetBrushColor(canvas_.TextBrushColor());
}

TklCanvas::TextBrushGuard::~TextBrushGuard() {
  canvas_.SetBrushStyle(style_);
  canvas_.SetBrushColor(color_);
}
