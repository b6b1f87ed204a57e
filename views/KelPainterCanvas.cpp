/*
 * Carries out the canvas calls of the drawing model on a platform canvas. Each call asks Surface()
 * anew, since a subclass may lose its surface between calls; without one, setters and drawing do
 * nothing and getters answer fixed defaults. Shape coordinates are rounded to pixels at the last
 * moment, while texts are first placed from their measured size. Frame texts get their alignments
 * from the frame's direction and then go the way of other texts.
 */
#include "views/KelPainterCanvas.h"

#include "drawing/KelPolygon.h"
#include "foundation/KelMath.h"
#include "platform/KelPlatformCanvas.h"
#include "platform/KelPlatformScreen.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int PixelOf(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

TklPainterCanvas::TklPainterCanvas(TklPlatformCanvas* surface, TklDeviceRectRec clip) : surface_(surface), clip_(clip) {}

void TklPainterCanvas::GetClipExtents(TklDeviceRectRec& rect) const { rect = clip_; }

void TklPainterCanvas::GetMaxExtents(TklDeviceRectRec& rect) const {
  rect = {0, 0, static_cast<double>(TklPlatformScreen::Width()), static_cast<double>(TklPlatformScreen::Height())};
}

void TklPainterCanvas::SetPenMode(TklPenMode mode) {
  if (TklPlatformCanvas* s = Surface()) s->SetPenMode(mode);
}

TklPenMode TklPainterCanvas::PenMode() const { return Surface() ? Surface()->PenMode() : TklPenMode::Copy; }

void TklPainterCanvas::SetPenColor(TklColor color) {
  if (TklPlatformCanvas* s = Surface()) s->SetPenColor(color);
}

TklColor TklPainterCanvas::PenColor() const { return Surface() ? Surface()->PenColor() : ColorBlack; }

void TklPainterCanvas::SetPenStyle(TklPenStyle style) {
  if (TklPlatformCanvas* s = Surface()) s->SetPenStyle(style);
}

TklPenStyle TklPainterCanvas::PenStyle() const { return Surface() ? Surface()->PenStyle() : PenStyleSolid; }

int TklPainterCanvas::PenWidth() const { return Surface() ? Surface()->PenWidth() : 1; }

void TklPainterCanvas::SetPenWidth(int width) {
  if (TklPlatformCanvas* s = Surface()) s->SetPenWidth(width);
}

void TklPainterCanvas::SetFontColor(TklColor color) {
  TklPlatformCanvas* s = Surface();
  if (!s) return;
  // The font is copied, changed and set as a whole, so its other attributes stay as they were.
  TklFont font = s->Font();
  font.Color = color;
  s->SetFont(font);
}

TklColor TklPainterCanvas::FontColor() const { return Surface() ? Surface()->Font().Color : ColorBlack; }

void TklPainterCanvas::SetBrushColor(TklColor color) {
  if (TklPlatformCanvas* s = Surface()) s->SetBrushColor(color);
}

TklColor TklPainterCanvas::BrushColor() const { return Surface() ? Surface()->BrushColor() : ColorWhite; }

void TklPainterCanvas::SetBrushStyle(TklBrushStyle style) {
  if (TklPlatformCanvas* s = Surface()) s->SetBrushStyle(style);
}

TklBrushStyle TklPainterCanvas::BrushStyle() const { return Surface() ? Surface()->BrushStyle() : BrushStyleSolid; }

void TklPainterCanvas::SetFont(const TklFont* font) {
  // A null font leaves the current one in place.
  if (TklPlatformCanvas* s = Surface(); s && font) s->SetFont(*font);
}

const TklFont* TklPainterCanvas::Font() const { return Surface() ? &Surface()->Font() : nullptr; }

void TklPainterCanvas::DrawCircle(double x, double y, double radius) {
  // The edges are rounded one by one, so the drawn size can differ from the diameter: x 10.4 with
  // radius 2.3 runs from 8 to 13, five pixels for 4.6.
  if (TklPlatformCanvas* s = Surface()) s->Ellipse(PixelOf(x - radius), PixelOf(y - radius), PixelOf(x + radius), PixelOf(y + radius));
}

void TklPainterCanvas::MoveTo(double x, double y) {
  if (TklPlatformCanvas* s = Surface()) s->MoveTo(PixelOf(x), PixelOf(y));
}

void TklPainterCanvas::LineTo(double x, double y) {
  if (TklPlatformCanvas* s = Surface()) s->LineTo(PixelOf(x), PixelOf(y));
}

void TklPainterCanvas::DrawLine(double x1, double y1, double x2, double y2) {
  MoveTo(x1, y1);
  LineTo(x2, y2);
}

void TklPainterCanvas::DrawRectangle(double x1, double y1, double x2, double y2) {
  if (TklPlatformCanvas* s = Surface()) s->Rectangle(PixelOf(x1), PixelOf(y1), PixelOf(x2), PixelOf(y2));
}

void TklPainterCanvas::DrawText(const std::string& text, TklAlignment horizontal, double x, double y, double margin,
                                TklAlignment vertical) {
  TklPlatformCanvas* s = Surface();
  if (!s) return;
  TextBrushGuard guard(*this);
  const TklTextBoxRec box = PlaceText(s->TextWidth(text), s->TextHeight(text), horizontal, vertical, x, y, margin);
  // The cast drops the fraction, unlike PixelOf: a left edge of 7.8 is drawn at 7.
  s->TextOut(static_cast<int>(box.Left), static_cast<int>(box.Top), text);
}

void TklPainterCanvas::FrameAlignments(const TqmVectorRec& direction, TklAlignment& horizontal,
                                       TklAlignment& vertical) {
  const double x = direction.X;
  const double y = direction.Y;
  // Components below 1e-9 count as zero, so rounding noise in a horizontal or vertical frame does
  // not push its text into a quadrant's corner alignment.
  const bool zeroX = std::abs(x) < 1e-9;
  const bool zeroY = std::abs(y) < 1e-9;
  if (zeroX && zeroY) return;
  if (zeroY) {
    vertical = 1;
    horizontal = x > 0 ? 0 : 2;
    return;
  }
  if (zeroX) {
    horizontal = 1;
    vertical = y > 0 ? 0 : 2;
    return;
  }
  // atan2 answers from -pi to pi; negative angles are moved up a full turn so that the quadrants
  // can be tested in rising order. The direction (1, -1) gives -pi/4, then 7pi/4, and ends in the
  // last branch: horizontal 0, vertical 2.
  double angle = std::atan2(y, x);
  if (angle < 0) angle += 2 * std::numbers::pi;
  const double quarter = std::numbers::pi / 2;
  if (angle <= quarter) {
    horizontal = 0, vertical = 0;
  } else if (angle <= 2 * quarter) {
    horizontal = 2, vertical = 0;
  } else if (angle <= 3 * quarter) {
    horizontal = 2, vertical = 2;
  } else {
    horizontal = 0, vertical = 2;
  }
}

void TklPainterCanvas::DrawFrameText(const TqmLineRec& line, const std::string& text, double margin,
                                     TklAlignment horizontal, TklAlignment vertical) {
  const TqmPointRec start = line.StartPoint();
  // The alignments passed in survive only for a direction of zero length; otherwise they are
  // overwritten here, in this method's own copies.
  FrameAlignments(line.UnitDirection(), horizontal, vertical);
  DrawText(text, horizontal, std::round(start.X), std::round(start.Y), margin, vertical);
}

void TklPainterCanvas::DrawPolygon(const TklPolygon& polygon) {
  TklPlatformCanvas* s = Surface();
  if (!s) return;
  std::vector<TklPixelPoint> points;
  points.reserve(static_cast<std::size_t>(polygon.Count()));
  // Points are rounded singly and keep their order; neighbours that fall on the same pixel are
  // both passed on.
  for (int i = 0; i < polygon.Count(); ++i) {
    TqmPointRec p;
    polygon.GetPoint(i, p);
    points.push_back({PixelOf(p.X), PixelOf(p.Y)});
  }
  s->Polygon(points);
}
