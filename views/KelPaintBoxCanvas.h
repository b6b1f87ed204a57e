#pragma once
// A canvas on a paint box that fills a CAD panel: the drawing goes into the
// paint box's back buffer, which the screen shows. The paint box belongs to
// the panel (its owner), the canvas to its view; whichever goes first lets
// the other know.

#include "platform/KelPlatformPaintBox.h"
#include "views/KelPainterCanvas.h"

class TklPaintBoxCanvas;
class TklPlatformPopupMenu;

class TklPaintBox : public TklPlatformPaintBox {
 public:
  TklPaintBox(TklPlatformComponent* owner, TklPaintBoxCanvas* canvas)
      : TklPlatformPaintBox(owner), canvas_(canvas) {}
  ~TklPaintBox() override;

  TklPaintBoxCanvas* CanvasOwner() const { return canvas_; }
  void ForgetCanvas() { canvas_ = nullptr; }
  // The menu a right click on the view offers; not owned.
  TklPlatformPopupMenu* PopupMenu() const { return ContextMenu(); }
  void SetPopupMenu(TklPlatformPopupMenu* menu) { SetContextMenu(menu); }

 private:
  TklPaintBoxCanvas* canvas_;
};

class TklPaintBoxCanvas : public TklPainterCanvas {
 public:
  // Makes the paint box, owned by and filling the parent control; pen and
  // brush white. Without a parent the canvas frees the paint box.
  explicit TklPaintBoxCanvas(TklPlatformControl* parent);
  ~TklPaintBoxCanvas() override;

  TklPlatformCanvas* Surface() const override;
  // The paint box's client area.
  void GetClipExtents(TklDeviceRectRec& rect) const override;
  // Every pen mode draws one pixel wide.
  void SetPenMode(TklPenMode mode) override;

  // None once the paint box has gone.
  TklPaintBox* PaintBox() const { return paintBox_; }
  // The picture is drawn again at the next paint.
  void Invalidate();
  TklColor Color() const;
  void PaintBoxGone() { paintBox_ = nullptr; }

 private:
  TklPaintBox* paintBox_;
  bool ownsBox_;
};
