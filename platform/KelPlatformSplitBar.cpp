#include "platform/KelPlatformSplitBar.h"

#include "platform/KelPlatformCursors.h"
#include "platform/KelPlatformGuard.h"

#include <QMouseEvent>
#include <QWidget>
#include <algorithm>

namespace {

// Reports the horizontal distance dragged since the last report.
class TklSplitBarWidget : public QWidget {
 public:
  explicit TklSplitBarWidget(TklPlatformSplitBar* bar) : bar_(bar) {}
  void Unhost() { bar_ = nullptr; }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    lastX_ = event->globalPosition().toPoint().x();
  }
  void mouseMoveEvent(QMouseEvent* event) override { Report(event, false); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) Report(event, true);
  }

 private:
  void Report(QMouseEvent* event, bool released) {
    if (!dragging_) return;
    const int x = event->globalPosition().toPoint().x();
    const int delta = x - lastX_;
    lastX_ = x;
    if (released) dragging_ = false;
    if (bar_) bar_->HandleDrag(delta, released);
  }

  TklPlatformSplitBar* bar_;
  bool dragging_ = false;
  int lastX_ = 0;
};

}  // namespace

TklPlatformSplitBar::TklPlatformSplitBar(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new TklSplitBarWidget(this)) {
  DeclareEvent("OnMoved");
  Widget()->setCursor(Qt::SplitHCursor);
  Widget()->resize(3, Widget()->height());
}

TklPlatformSplitBar::~TklPlatformSplitBar() { static_cast<TklSplitBarWidget*>(Widget())->Unhost(); }

TklPlatformControl* TklPlatformSplitBar::ResizedControl() const {
  TklPlatformControl* parent = Parent();
  if (!parent) return nullptr;
  TklPlatformControl* found = nullptr;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TklPlatformControl* sibling = parent->Control(i);
    if (sibling == this) break;
    if (sibling->Align() == TklAlign::Left && sibling->Visible()) found = sibling;
  }
  return found;
}

int TklPlatformSplitBar::MoveBy(int delta) {
  TklPlatformControl* control = ResizedControl();
  if (!control || delta == 0) return 0;
  const int width = std::max(control->Width() + delta, std::max(minSize_, 0));
  const int moved = width - control->Width();
  if (moved == 0) return 0;
  control->SetWidth(width);
  if (Parent()) Parent()->AlignControls();
  FireEvent("OnMoved");
  return moved;
}

void TklPlatformSplitBar::HandleDrag(int delta, bool released) {
  pending_ += delta;
  if (!live_ && !released) return;
  const int distance = pending_;
  pending_ = 0;
  RunFromEventLoop([&] { MoveBy(distance); });
}
