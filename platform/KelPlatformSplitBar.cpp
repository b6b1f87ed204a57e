/*
 * Turns mouse drags on a thin widget into a new size for the neighbouring control. The widget
 * measures each step and passes it to HandleDrag, which collects the steps and calls MoveBy at
 * once when live, or on release otherwise. MoveBy finds the control, applies the minimum, asks
 * OnCanResize, sets the size, realigns the parent and then runs OnMoved. Code that calls MoveBy
 * directly takes the same path from there on.
 */
#include "platform/KelPlatformSplitBar.h"

#include "platform/KelPlatformCursors.h"
#include "platform/KelPlatformGuard.h"

#include <QMouseEvent>
#include <QWidget>
#include <algorithm>

namespace {

// Reports the distance dragged since the last report, across the bar.
class TklSplitBarWidget : public QWidget {
 public:
  explicit TklSplitBarWidget(TklPlatformSplitBar* bar) : bar_(bar) {}
  void Unhost() { bar_ = nullptr; }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    lastX_ = Coordinate(event);
  }
  void mouseMoveEvent(QMouseEvent* event) override { Report(event, false); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) Report(event, true);
  }

 private:
  // Sends the step since the last report, not the distance from the press: a press at 200 and
  // moves to 205 and 209 report 5 and 4. The release sends its last step too, so nothing of the
  // drag is lost.
  void Report(QMouseEvent* event, bool released) {
    if (!dragging_) return;
    const int x = Coordinate(event);
    const int delta = x - lastX_;
    lastX_ = x;
    if (released) dragging_ = false;
    if (bar_) bar_->HandleDrag(delta, released);
  }

  // Screen coordinates are needed because the bar itself moves during a live drag, which would
  // shift coordinates taken relative to it.
  int Coordinate(QMouseEvent* event) const {
    const QPoint point = event->globalPosition().toPoint();
    return bar_ && bar_->Align() == TklAlign::Top ? point.y() : point.x();
  }

  TklPlatformSplitBar* bar_;
  bool dragging_ = false;
  int lastX_ = 0;
};

}  // namespace

TklPlatformSplitBar::TklPlatformSplitBar(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new TklSplitBarWidget(this)) {
  DeclareEvent("OnMoved");
  DeclareEvent("OnCanResize");
  Widget()->setCursor(Qt::SplitHCursor);
  Widget()->resize(3, Widget()->height());
}

void TklPlatformSplitBar::SetAlign(TklAlign align) {
  TklPlatformControl::SetAlign(align);
  Widget()->setCursor(align == TklAlign::Top ? Qt::SplitVCursor : Qt::SplitHCursor);
  if (align == TklAlign::Top) SetHeight(3);
}

// From here on a mouse event that still reaches the widget finds no bar to report to.
TklPlatformSplitBar::~TklPlatformSplitBar() { static_cast<TklSplitBarWidget*>(Widget())->Unhost(); }

TklPlatformControl* TklPlatformSplitBar::ResizedControl() const {
  TklPlatformControl* parent = Parent();
  if (!parent) return nullptr;
  // Any alignment other than top counts as left.
  const TklAlign side = Align() == TklAlign::Top ? TklAlign::Top : TklAlign::Left;
  TklPlatformControl* found = nullptr;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TklPlatformControl* sibling = parent->Control(i);
    // Stopping at the bar itself makes the last match before it win, the one nearest in the
    // parent's order.
    if (sibling == this) break;
    if (sibling->Align() == side && sibling->Visible()) found = sibling;
  }
  return found;
}

int TklPlatformSplitBar::MoveBy(int delta) {
  TklPlatformControl* control = ResizedControl();
  if (!control || delta == 0) return 0;
  const bool vertical = Align() == TklAlign::Top;
  const int old = vertical ? control->Height() : control->Width();
  // The minimum limits the result, not the step: width 100, delta -90 and minimum 30 give size 30
  // and an answer of -70. A negative minimum counts as 0.
  const int size = std::max(old + delta, std::max(minSize_, 0));
  const int moved = size - old;
  if (moved == 0) return 0;
  TklPlatformEventArgs args;
  // A handler sees the size already limited and can refuse it through Accept; nothing has changed
  // yet at this point.
  args.NewSize = size;
  FireEvent("OnCanResize", args);
  if (!args.Accept) return 0;
  if (vertical) control->SetHeight(size);
  else control->SetWidth(size);
  if (Parent()) Parent()->AlignControls();
  FireEvent("OnMoved");
  return moved;
}

void TklPlatformSplitBar::HandleDrag(int delta, bool released) {
  pending_ += delta;
  if (!live_ && !released) return;
  const int distance = pending_;
  // Cleared before the move runs, so that a drag reported from within an event handler does not
  // count this distance again.
  pending_ = 0;
  RunFromEventLoop([&] { MoveBy(distance); });
}
