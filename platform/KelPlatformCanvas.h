#pragma once
// A drawing surface with a pen, a brush and a font, in whole pixels, without
// antialiasing. The pen mode (one of the sixteen raster modes) decides how
// the pen and the brush combine with what is there: mode 4 copies the pen
// colour, mode 14 XORs it, so that drawing the same figure twice in mode 14
// restores every pixel. As on the screen, a line leaves out its last pixel,
// and a rectangle covers x1 .. x2 - 1 and y1 .. y2 - 1.

#include "drawing/KelCanvasTypes.h"

#include <memory>
#include <string>
#include <vector>

class QPainter;
class QPaintDevice;
class TklPlatformBitmap;

struct TklPixelPoint {
  int X = 0;
  int Y = 0;
};

class TklPlatformCanvas {
 public:
  explicit TklPlatformCanvas(TklPlatformBitmap& bitmap);
  // Draws on any Qt paint device (a widget while it paints).
  explicit TklPlatformCanvas(QPaintDevice& device);
  ~TklPlatformCanvas();
  TklPlatformCanvas(const TklPlatformCanvas&) = delete;
  TklPlatformCanvas& operator=(const TklPlatformCanvas&) = delete;

  // False when the device refused painting (a printer that cannot start).
  bool IsActive() const;

  TklPenMode PenMode() const { return penMode_; }
  void SetPenMode(TklPenMode mode);
  TklColor PenColor() const { return penColor_; }
  void SetPenColor(TklColor color);
  // 0 solid; 1 dash, 2 dot, 3 dash dot, 4 dash dot dot, 5 no pen.
  TklPenStyle PenStyle() const { return penStyle_; }
  void SetPenStyle(TklPenStyle style);
  int PenWidth() const { return penWidth_; }
  void SetPenWidth(int width);
  TklColor BrushColor() const { return brushColor_; }
  void SetBrushColor(TklColor color);
  // BrushStyleSolid or BrushStyleClear.
  TklBrushStyle BrushStyle() const { return brushStyle_; }
  void SetBrushStyle(TklBrushStyle style);
  const TklFont& Font() const { return font_; }
  void SetFont(const TklFont& font);

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Rectangle(int x1, int y1, int x2, int y2);
  void Ellipse(int x1, int y1, int x2, int y2);
  // Filled with the brush, outlined with the pen, closed.
  void Polygon(const std::vector<TklPixelPoint>& points);
  void Polyline(const std::vector<TklPixelPoint>& points);
  // The text's top-left corner at (x, y), in the font colour, on the brush
  // unless the brush is clear.
  void TextOut(int x, int y, const std::string& text);
  int TextWidth(const std::string& text) const;
  int TextHeight(const std::string& text) const;
  // Everything drawn afterwards stays inside x1 .. x2 - 1, y1 .. y2 - 1 (the
  // pixels a rectangle of those corners covers); ClearClip lets it reach
  // the whole device again.
  void SetClipRect(int x1, int y1, int x2, int y2);
  void ClearClip();
  // The clip rectangle's corners; false while drawing is not clipped.
  bool ClipRect(int& x1, int& y1, int& x2, int& y2) const;
  // The painter beneath, for what draws itself (a page of text); none
  // while the canvas paints nowhere.
  QPainter* Painter() const { return painter_.get(); }

 private:
  void ApplyPen();
  void ApplyBrush();

  std::unique_ptr<QPainter> painter_;
  TklPenMode penMode_ = TklPenMode::Copy;
  TklColor penColor_ = ColorBlack;
  TklPenStyle penStyle_ = PenStyleSolid;
  int penWidth_ = 1;
  TklColor brushColor_ = ColorWhite;
  TklBrushStyle brushStyle_ = BrushStyleSolid;
  TklFont font_;
  TklPixelPoint position_;
  bool clipped_ = false;
  TklPixelPoint clipLow_;
  TklPixelPoint clipHigh_;
};
