#pragma once
// The abstract two-dimensional drawing device under every view. All
// coordinates are device coordinates given as doubles (y grows downward).
// Every operation has a neutral default, so a canvas for a new device
// overrides only what the device can do; the state (pen, brush, font) lives
// in the device.

#include "drawing/KelCanvasTypes.h"
#include "drawing/KelViewport.h"
#include "foundation/KelGeometry.h"
#include "foundation/KelLine.h"
#include "foundation/KelObject.h"

#include <string>

class TklPolygon;

// Where a device canvas puts a text of a given pixel size.
struct TklTextBoxRec {
  long Left = 0;
  long Top = 0;
  long Right = 0;
  long Bottom = 0;
};

class TklCanvas : public TklEventObject {
 public:
  virtual void GetClipExtents(TklDeviceRectRec& rect) const;
  virtual void GetMaxExtents(TklDeviceRectRec& rect) const;
  // The device looks along its negative z axis.
  virtual void ViewDirection(TqmVectorRec& direction) const;
  virtual void SetPenMode(TklPenMode mode);
  virtual TklPenMode PenMode() const;
  virtual void SetPenColor(TklColor color);
  virtual TklColor PenColor() const;
  virtual void SetPenStyle(TklPenStyle style);
  virtual TklPenStyle PenStyle() const;
  virtual int PenWidth() const;
  virtual void SetPenWidth(int width);
  virtual void SetFontColor(TklColor color);
  virtual TklColor FontColor() const;
  virtual void SetTextBrushColor(TklColor color);
  virtual TklColor TextBrushColor() const;
  virtual void SetBrushColor(TklColor color);
  virtual TklColor BrushColor() const;
  virtual void SetBrushStyle(TklBrushStyle style);
  virtual TklBrushStyle BrushStyle() const;
  // The canvas does not own the bitmap or the font; nil means none.
  virtual void SetBrushBitmap(const TklBitmap* bitmap);
  virtual const TklBitmap* BrushBitmap() const;
  virtual void SetFont(const TklFont* font);
  virtual const TklFont* Font() const;
  // Extension points that no canvas implements yet.
  virtual void IntegerHook(int value);
  virtual void DoubleHook(double value);
  virtual void DeviceHook();
  // A zero-length line, so that a device that cannot plot a single point
  // still marks the pixel.
  virtual void DrawDot(double x, double y);
  virtual void DrawCircle(double x, double y, double radius);
  virtual void MoveTo(double x, double y);
  virtual void LineTo(double x, double y);
  virtual void DrawEllipse(double a, double b, double c, double d, double e);
  virtual void DrawLine(double x1, double y1, double x2, double y2);
  // A closed outline starting and ending at (x1, y1).
  virtual void DrawRectangle(double x1, double y1, double x2, double y2);
  // Device canvases draw the text in the current font on a clear background
  // and place it as PlaceText says.
  virtual void DrawText(const std::string& text, TklAlignment horizontal, double x, double y, double margin,
                        TklAlignment vertical);
  // Anchored at the line's start; a device derives the alignments from the
  // line's direction and uses the given ones only for a zero-length line.
  virtual void DrawFrameText(const TqmLineRec& line, const std::string& text, double margin,
                             TklAlignment horizontal, TklAlignment vertical);
  // Fills the polygon with the brush and outlines it with the pen.
  virtual void DrawPolygon(const TklPolygon& polygon);

  // The box of a text width x height pixels anchored at (x, y). x, y and the
  // margin are rounded to whole pixels first. Horizontally 0 puts the left
  // edge at x + margin, 1 centres on x, 2 puts the right edge at x - margin;
  // vertically 0 puts the top at y + margin, 1 centres on y, 2 puts the
  // bottom at y - margin. The margin is ignored for centred text.
  static TklTextBoxRec PlaceText(long width, long height, TklAlignment horizontal, TklAlignment vertical,
                                 double x, double y, double margin);

 protected:
  // Sets the brush to clear with the text brush colour for the lifetime of
  // the guard and restores both afterwards, as text drawing requires.
  class TextBrushGuard {
   public:
    explicit TextBrushGuard(TklCanvas& canvas);
    ~TextBrushGuard();
    TextBrushGuard(const TextBrushGuard&) = delete;
    TextBrushGuard& operator=(const TextBrushGuard&) = delete;

   private:
    TklCanvas& canvas_;
    TklBrushStyle style_;
    TklColor color_;
  };
};
