#pragma once
// The drawing model's canvas on the platform's painter: pens, brushes and
// fonts live in the platform canvas, coordinates are rounded to whole
// pixels, texts are placed by the canvas alignment rules on a clear
// background in the text background colour, and frame texts take their
// alignments from the frame's direction.

#include "drawing/KelCanvas.h"

class TklPlatformCanvas;

class TklPainterCanvas : public TklCanvas {
 public:
  // The platform canvas is not owned; none draws nothing.
  explicit TklPainterCanvas(TklPlatformCanvas* surface = nullptr, TklDeviceRectRec clip = {});

  // The surface drawn on now; subclasses whose surface changes answer it.
  virtual TklPlatformCanvas* Surface() const { return surface_; }
  void SetSurface(TklPlatformCanvas* surface) { surface_ = surface; }
  void SetClip(const TklDeviceRectRec& clip) { clip_ = clip; }

  void GetClipExtents(TklDeviceRectRec& rect) const override;
  // The desktop.
  void GetMaxExtents(TklDeviceRectRec& rect) const override;
  void SetPenMode(TklPenMode mode) override;
  TklPenMode PenMode() const override;
  void SetPenColor(TklColor color) override;
  TklColor PenColor() const override;
  void SetPenStyle(TklPenStyle style) override;
  TklPenStyle PenStyle() const override;
  int PenWidth() const override;
  void SetPenWidth(int width) override;
  void SetFontColor(TklColor color) override;
  TklColor FontColor() const override;
  void SetTextBrushColor(TklColor color) override { textBrush_ = color; }
  TklColor TextBrushColor() const override { return textBrush_; }
  void SetBrushColor(TklColor color) override;
  TklColor BrushColor() const override;
  void SetBrushStyle(TklBrushStyle style) override;
  TklBrushStyle BrushStyle() const override;
  // Kept for the caller; the painter fills with plain colours.
  void SetBrushBitmap(const TklBitmap* bitmap) override { bitmap_ = bitmap; }
  const TklBitmap* BrushBitmap() const override { return bitmap_; }
  void SetFont(const TklFont* font) override;
  const TklFont* Font() const override;
  void DeviceHook() override {}
  void DrawCircle(double x, double y, double radius) override;
  void MoveTo(double x, double y) override;
  void LineTo(double x, double y) override;
  void DrawEllipse(double, double, double, double, double) override {}
  void DrawLine(double x1, double y1, double x2, double y2) override;
  void DrawRectangle(double x1, double y1, double x2, double y2) override;
  void DrawText(const std::string& text, TklAlignment horizontal, double x, double y, double margin,
                TklAlignment vertical) override;
  void DrawFrameText(const TqmLineRec& line, const std::string& text, double margin, TklAlignment horizontal,
                     TklAlignment vertical) override;
  void DrawPolygon(const TklPolygon& polygon) override;

  // The alignments of a frame text whose frame runs along the direction:
  // along X centred vertically, left for +X and right for -X; along Y
  // centred horizontally, top for +Y and bottom for -Y; otherwise by the
  // quadrant (bounds inclusive): left-top, right-top, right-bottom,
  // left-bottom. A zero direction keeps the given alignments.
  static void FrameAlignments(const TqmVectorRec& direction, TklAlignment& horizontal, TklAlignment& vertical);

 private:
  TklPlatformCanvas* surface_;
  TklDeviceRectRec clip_;
  TklColor textBrush_ = ColorWhite;
  const TklBitmap* bitmap_ = nullptr;
};
