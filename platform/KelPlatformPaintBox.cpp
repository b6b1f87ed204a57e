/*
 * Shows a raster buffer on a Qt widget and has the owner redraw it only when it is stale. The
 * widget keeps a pointer back to the control and forwards paints, resizes and mouse events to it.
 * A paint goes through HandlePaint, which fires OnPaint if needed, and then copies the buffer to
 * the screen. A new size swaps in a new buffer and canvas and marks the picture stale, so the next
 * paint draws it at that size.
 */
#include "platform/KelPlatformPaintBox.h"

#include "platform/KelPlatformBitmap.h"
#include "platform/KelPlatformCanvas.h"
#include "platform/KelPlatformGuard.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformQt.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace {

TklMouseButton PaintBoxButton(Qt::MouseButton button) {
  if (button == Qt::RightButton) return TklMouseButton::Right;
  if (button == Qt::MiddleButton) return TklMouseButton::Middle;
  // A move event names no button (Qt::NoButton), so it comes out as Left.
  return TklMouseButton::Left;
}

class TklPaintBoxWidget : public QWidget {
 public:
  explicit TklPaintBoxWidget(TklPlatformPaintBox* box) : box_(box) {
    // Without tracking, Qt would send moves only while a button is held.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  void Unhost() { box_ = nullptr; }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!box_) return;
    box_->HandlePaint();
    QPainter painter(this);
    painter.drawImage(0, 0, box_->Buffer().Image());
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (box_) box_->HandleResize(width(), height());
  }
  void mousePressEvent(QMouseEvent* event) override { Forward("OnMouseDown", event); }
  void mouseReleaseEvent(QMouseEvent* event) override { Forward("OnMouseUp", event); }
  void mouseMoveEvent(QMouseEvent* event) override { Forward("OnMouseMove", event); }
  // Qt sends the second press of a double click here and not to mousePressEvent, so that press
  // fires no OnMouseDown.
  void mouseDoubleClickEvent(QMouseEvent* event) override { Forward("OnDblClick", event); }

 private:
  void Forward(const char* name, QMouseEvent* event) {
    if (!box_) return;
    const QPoint point = event->position().toPoint();
    box_->HandleMouse(name, PaintBoxButton(event->button()), TklPlatformKeys::ShiftToOurs(event->modifiers()),
                      point.x(), point.y());
  }

  TklPlatformPaintBox* box_;
};

// The canvas state a new buffer keeps.
void CopyCanvasState(const TklPlatformCanvas& from, TklPlatformCanvas& to) {
  to.SetPenMode(from.PenMode());
  to.SetPenColor(from.PenColor());
  to.SetPenStyle(from.PenStyle());
  to.SetPenWidth(from.PenWidth());
  to.SetBrushColor(from.BrushColor());
  to.SetBrushStyle(from.BrushStyle());
  to.SetFont(from.Font());
}

}  // namespace

TklPlatformPaintBox::TklPlatformPaintBox(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new TklPaintBoxWidget(this)),
      buffer_(std::make_unique<TklPlatformBitmap>(1, 1)),
      canvas_(std::make_unique<TklPlatformCanvas>(*buffer_)) {
  DeclareEvent("OnPaint");
  DeclareEvent("OnMouseDown");
  DeclareEvent("OnMouseUp");
  DeclareEvent("OnMouseMove");
  DeclareEvent("OnDblClick");
}

// Clears the widget's pointer, so events that reach it while the base class is being destroyed are
// dropped.
TklPlatformPaintBox::~TklPlatformPaintBox() { static_cast<TklPaintBoxWidget*>(Widget())->Unhost(); }

void TklPlatformPaintBox::InvalidateBuffer() {
  stale_ = true;
  Invalidate();
}

void TklPlatformPaintBox::PaintNow() {
  stale_ = true;
  HandlePaint();
  Repaint();
}

void TklPlatformPaintBox::Flush() { Invalidate(); }

void TklPlatformPaintBox::HandlePaint() {
  if (!stale_ || painting_) return;
  // Cleared before the handler runs, so an InvalidateBuffer made inside OnPaint still counts for
  // the next paint; painting_ keeps a PaintNow made there from starting OnPaint again.
  stale_ = false;
  painting_ = true;
  // A paint draws the whole picture again, from the background up.
  buffer_->Fill(Color());
  TklPlatformEventArgs args;
  RunFromEventLoop([&] { FireEvent("OnPaint", args); });
  painting_ = false;
}

void TklPlatformPaintBox::HandleMouse(const char* event, TklMouseButton button, TklShiftState shift, int x, int y) {
  FireMouseEvent(event, button, shift, x, y);
}

void TklPlatformPaintBox::HandleResize(int width, int height) {
  // A side of 0 becomes 1: a 0 by 40 widget gets a 1 by 40 buffer.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width != buffer_->Width() || height != buffer_->Height()) {
    auto buffer = std::make_unique<TklPlatformBitmap>(width, height);
    buffer->Fill(Color());
    auto canvas = std::make_unique<TklPlatformCanvas>(*buffer);
    CopyCanvasState(*canvas_, *canvas);
    // The old canvas draws on the old buffer, so it goes first, while that buffer still exists.
    canvas_ = std::move(canvas);
    buffer_ = std::move(buffer);
    stale_ = true;
  }
  WidgetResized();
}
