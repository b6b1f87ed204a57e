#pragma once
// A control that shows a raster back buffer as large as itself. Its owner
// draws into the buffer through the buffer's canvas whenever it likes; the
// screen shows the buffer. A full paint (a new size, InvalidateBuffer,
// PaintNow) first runs OnPaint so that the owner draws the whole picture into
// the buffer; Flush only shows what was drawn into the buffer since. So the
// XOR pen mode is exact: a rubber band drawn twice into the buffer is gone.
//
// Events: OnPaint; OnMouseDown and OnMouseUp (button, shift state and client
// point), OnMouseMove (shift state and client point), OnDblClick. Wheel
// turns reach the owner through the control's parents, as for any control.

#include "platform/KelPlatformControl.h"

#include <memory>

class TklPlatformBitmap;
class TklPlatformCanvas;

class TklPlatformPaintBox : public TklPlatformControl {
 public:
  explicit TklPlatformPaintBox(TklPlatformComponent* owner);
  ~TklPlatformPaintBox() override;

  // The canvas of the current buffer. A new size makes a new buffer (filled
  // with the background colour) and a new canvas with the old one's pen,
  // brush and font: ask for the canvas again after a resize.
  TklPlatformCanvas& Canvas() { return *canvas_; }
  TklPlatformBitmap& Buffer() { return *buffer_; }
  // The picture must be drawn again: OnPaint runs at the next paint.
  void InvalidateBuffer();
  bool IsBufferStale() const { return stale_; }
  // OnPaint now when the buffer is stale, then the screen shows the buffer.
  void PaintNow();
  // The screen shows the buffer when the event loop next runs.
  void Flush();
  // Runs while OnPaint runs.
  bool IsPainting() const { return painting_; }

  // Reached from the widget; each fires its event with the values.
  void HandlePaint();
  void HandleMouse(const char* event, TklMouseButton button, TklShiftState shift, int x, int y);
  void HandleResize(int width, int height);

 private:
  std::unique_ptr<TklPlatformBitmap> buffer_;
  std::unique_ptr<TklPlatformCanvas> canvas_;
  bool stale_ = true;
  bool painting_ = false;
};
