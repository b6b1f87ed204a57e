#include "platform/KelPlatformMDI.h"

#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformWidget.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// The frame of one child: tells the form when it shows and hides, as a
// window on the screen would.
class TklMDIChildFrame : public QMdiSubWindow {
 public:
  TklPlatformForm* Form() const { return form_; }
  void SetForm(TklPlatformForm* form) { form_ = form; }
  void Forget() { form_ = nullptr; }
  // Maximized only until another child opens (MaximizeWhileAlone).
  bool MaximizedWhileAlone() const { return maximizedWhileAlone_; }
  void MaximizeWhileAlone() {
    showMaximized();
    maximizedWhileAlone_ = isMaximized();
  }

 protected:
  void changeEvent(QEvent* event) override {
    QMdiSubWindow::changeEvent(event);
    // Restored or minimized by any hand, a maximize that comes later is the
    // user's own.
    if (event->type() == QEvent::WindowStateChange && !isMaximized()) maximizedWhileAlone_ = false;
  }
  void showEvent(QShowEvent* event) override {
    QMdiSubWindow::showEvent(event);
    if (form_ && !event->spontaneous()) static_cast<TklPlatformWidgetHost*>(form_)->WidgetShown();
  }
  void hideEvent(QHideEvent* event) override {
    QMdiSubWindow::hideEvent(event);
    if (form_ && !event->spontaneous()) static_cast<TklPlatformWidgetHost*>(form_)->WidgetHidden();
  }

 private:
  TklPlatformForm* form_ = nullptr;
  bool maximizedWhileAlone_ = false;
};

TklPlatformForm* FormOf(QMdiSubWindow* window) {
  auto* frame = dynamic_cast<TklMDIChildFrame*>(window);
  return frame ? frame->Form() : nullptr;
}

// The smallest frame that still shows the child's smallest client area
// (SetMinimumClientSize) under its title bar.
QSize SmallestFrame(const QMdiSubWindow* window) {
  return window->minimumSizeHint().expandedTo(window->minimumSize());
}

// A frame that reaches out of the area made smaller (never below its
// smallest frame) and moved back inside it.
void FitFrame(QMdiSubWindow* frame, const QRect& area) {
  const QSize size = frame->size().boundedTo(area.size()).expandedTo(SmallestFrame(frame));
  const int x = std::max(0, std::min(frame->x(), area.width() - size.width()));
  const int y = std::max(0, std::min(frame->y(), area.height() - size.height()));
  frame->setGeometry(x, y, size.width(), size.height());
}

// The children that arranging moves: shown and not minimized.
QList<QMdiSubWindow*> ArrangedWindows(const QMdiArea* area, QMdiArea::WindowOrder order) {
  QList<QMdiSubWindow*> shown;
  for (QMdiSubWindow* window : area->subWindowList(order))
    if (window->isVisible() && !window->isMinimized()) shown.push_back(window);
  return shown;
}

// The step Cascade takes from one child to the next, and how many steps
// it takes before it starts again at the top: as many as take a third of
// the area.
int CascadeStep(const QMdiSubWindow* window) {
  return std::max(window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window), 8);
}
int CascadeRound(const QRect& area, int step) { return std::min(area.width(), area.height()) / 3 / step + 1; }

// The cascade place a new child takes: the first of Cascade's places (k
// title bars down and right, k = 0 .. CascadeRound - 1) that no other shown
// child stands at, whichever child is active or on top; with every place
// held, the first of those held by the fewest, so the cascade goes round
// again. A window activated again keeps its place, and one closed frees it.
QPoint FreeCascadePlace(const QMdiArea* area, const QMdiSubWindow* frame, int step, int places) {
  std::vector<int> holders(static_cast<std::size_t>(std::max(places, 1)), 0);
  for (const QMdiSubWindow* other : area->subWindowList()) {
    if (other == frame || other->isHidden() || other->isMinimized() || other->isMaximized()) continue;
    const QPoint at = other->pos();
    if (at.x() != at.y() || at.x() < 0 || at.x() % step != 0) continue;
    const auto k = static_cast<std::size_t>(at.x() / step);
    if (k < holders.size()) ++holders[k];
  }
  const auto k = static_cast<int>(std::min_element(holders.begin(), holders.end()) - holders.begin());
  return {k * step, k * step};
}

// A new child opens at a free cascade place. Where it would reach out of
// the area there it is made smaller, down to the size Cascade gives the
// children; smaller still, it starts again at the top left, as it does
// when it is larger than the area.
void PlaceNewChild(QMdiSubWindow* frame) {
  QMdiArea* area = frame->mdiArea();
  const QRect viewport = area->viewport()->rect();
  const int step = CascadeStep(frame);
  QPoint place = FreeCascadePlace(area, frame, step, CascadeRound(viewport, step));
  QSize size = frame->size();
  if (!viewport.contains(QRect(place, size)) && viewport.contains(QRect(QPoint(0, 0), size))) {
    const int steps = CascadeRound(viewport, step) - 1;
    const QSize cascaded(viewport.width() - steps * step, viewport.height() - steps * step);
    const QSize smallest = cascaded.boundedTo(size).expandedTo(SmallestFrame(frame));
    const QSize room(viewport.width() - place.x(), viewport.height() - place.y());
    if (room.width() >= smallest.width() && room.height() >= smallest.height()) size = size.boundedTo(room);
    else place = QPoint(0, 0);
  } else if (!viewport.contains(QRect(place, size))) {
    place = QPoint(0, 0);
  }
  frame->resize(size);
  frame->move(place);
}

}  // namespace

TklPlatformMDIArea::TklPlatformMDIArea(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new TklHostedWidget<QMdiArea>(this)) {
  Area()->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Area()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Qt's area maximizes the child activated after a maximized one (and the
  // next after one closed maximized), restoring the one before to wherever
  // it last stood: a click on a window then changed its size and state, and
  // moved others. A window's state here is its own; only the user's button,
  // or MaximizeWhileAlone, maximizes one.
  Area()->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
  activation_ = QObject::connect(Area(), &QMdiArea::subWindowActivated, Area(),
                                 [this](QMdiSubWindow* window) { ChildActivated(window); });
}

void TklPlatformMDIArea::ChildActivated(QMdiSubWindow* window) {
  TklPlatformForm* now = FormOf(window);
  if (now == active_) return;
  TklPlatformForm* before = active_;
  active_ = now;
  if (before) before->ActivationChanged(false);
  if (now) now->ActivationChanged(true);
}

TklPlatformMDIArea::~TklPlatformMDIArea() {
  QObject::disconnect(activation_);
  // The children's frames go with the area's widget; the forms stay theirs.
  for (QMdiSubWindow* window : Area()->subWindowList()) {
    if (TklPlatformForm* form = FormOf(window)) {
      static_cast<TklMDIChildFrame*>(window)->Forget();
      form->DetachFromArea();
      // The form's control frees its widget.
      window->setWidget(nullptr);
    }
  }
  static_cast<TklHostedWidget<QMdiArea>*>(Area())->Unhost();
}

QMdiArea* TklPlatformMDIArea::Area() const { return static_cast<QMdiArea*>(Widget()); }

void TklPlatformMDIArea::AddChild(TklPlatformForm* form, TklChildSize childSize) {
  if (!form || form->MDIFrame()) return;
  const QSize size = form->Widget()->size();
  form->Widget()->hide();
  auto* frame = new TklMDIChildFrame;
  frame->setAttribute(Qt::WA_DeleteOnClose, false);
  frame->setWidget(form->Widget());
  frame->setWindowTitle(form->Widget()->windowTitle());
  // The title follows the form's caption.
  QObject::connect(form->Widget(), &QWidget::windowTitleChanged, frame, &QWidget::setWindowTitle);
  // The form hears its frame from the first show on.
  frame->SetForm(form);
  form->AttachToArea(frame, this);
  frame->hide();
  // A child maximized while it was alone is alone no longer: it goes back
  // to its normal frame, inside the area, before the new one takes a place.
  const QRect viewport = Area()->viewport()->rect();
  for (QMdiSubWindow* other : Area()->subWindowList()) {
    auto* alone = dynamic_cast<TklMDIChildFrame*>(other);
    if (!alone || !alone->MaximizedWhileAlone()) continue;
    alone->showNormal();
    FitFrame(alone, viewport);
  }
  Area()->addSubWindow(frame);
  // The frame keeps the form's size inside its border and title bar.
  const int border = frame->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, frame);
  const int title = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
  QSize frameSize(size.width() + 2 * border, size.height() + title + border);
  const QSize area = Area()->viewport()->size();
  if (childSize == TklChildSize::MostOfTheArea && !area.isEmpty()) {
    const QSize most((3 * area.width() + 3) / 4, (3 * area.height() + 3) / 4);
    frameSize = frameSize.expandedTo(most).boundedTo(area);
  }
  frame->resize(frameSize);
  // Placed once the form shows inside the frame: the frame's smallest size
  // counts the form's only then.
  form->Widget()->show();
  PlaceNewChild(frame);
  // A child window is on screen, in front and active as soon as it joins
  // the area, as the platform's document windows are: nothing else shows
  // the design windows the creators open.
  frame->show();
  Area()->setActiveSubWindow(frame);
  // Qt activates a child only inside the active window: opened while a
  // dialog runs, it is still the window in front, and told so now.
  ChildActivated(frame);
}

int TklPlatformMDIArea::ChildCount() const { return static_cast<int>(Area()->subWindowList().size()); }

TklPlatformForm* TklPlatformMDIArea::Child(int index) const {
  // Qt lists the stack back to front.
  const QList<QMdiSubWindow*> windows = Area()->subWindowList(QMdiArea::StackingOrder);
  if (index < 0 || index >= windows.size()) return nullptr;
  return FormOf(windows.at(windows.size() - 1 - index));
}

TklPlatformForm* TklPlatformMDIArea::ActiveChild() const { return FormOf(Area()->activeSubWindow()); }

void TklPlatformMDIArea::ActivateChild(TklPlatformForm* form) {
  if (!form || !form->MDIFrame()) return;
  Area()->setActiveSubWindow(static_cast<QMdiSubWindow*>(form->MDIFrame()));
  ChildActivated(Area()->activeSubWindow());
}

void TklPlatformMDIArea::FitChild(TklPlatformForm* form) {
  auto* frame = form ? static_cast<QMdiSubWindow*>(form->MDIFrame()) : nullptr;
  if (!frame || frame->isMinimized() || frame->isMaximized()) return;
  FitFrame(frame, Area()->viewport()->rect());
}

void TklPlatformMDIArea::MaximizeWhileAlone(TklPlatformForm* form) {
  if (auto* frame = form ? dynamic_cast<TklMDIChildFrame*>(form->MDIFrame()) : nullptr) frame->MaximizeWhileAlone();
}

void TklPlatformMDIArea::Cascade() {
  // Qt's cascade sizes each child to its size hint, which leaves a form
  // without a layout a sliver. Here each child steps one title bar down and
  // right from the one behind it and fills the rest of the area; after as
  // many steps as take a third of the area the steps start again at the top.
  const QList<QMdiSubWindow*> shown = ArrangedWindows(Area(), QMdiArea::StackingOrder);
  if (shown.isEmpty()) return;
  const QRect area = Area()->viewport()->rect();
  const int step = CascadeStep(shown.front());
  const int count = static_cast<int>(shown.size());
  const int perRound = std::clamp(CascadeRound(area, step), 1, count);
  const int width = area.width() - (perRound - 1) * step;
  const int height = area.height() - (perRound - 1) * step;
  for (int i = 0; i < count; ++i) {
    QMdiSubWindow* window = shown.at(i);
    window->showNormal();
    const QSize smallest = SmallestFrame(window);
    const int offset = (i % perRound) * step;
    window->setGeometry(offset, offset, std::max(width, smallest.width()), std::max(height, smallest.height()));
  }
}

void TklPlatformMDIArea::Tile(bool horizontal) {
  // Qt tiles in a grid; one row or one column is placed here. A child never
  // gets smaller than its smallest frame: the row or column then runs past
  // the area, which scrolls.
  const QList<QMdiSubWindow*> shown = ArrangedWindows(Area(), QMdiArea::CreationOrder);
  if (shown.isEmpty()) return;
  const QRect area = Area()->viewport()->rect();
  const int count = static_cast<int>(shown.size());
  int next = 0;
  for (QMdiSubWindow* window : shown) {
    window->showNormal();
    const QSize smallest = SmallestFrame(window);
    if (horizontal) {
      const int height = std::max(area.height() / count, smallest.height());
      window->setGeometry(0, next, std::max(area.width(), smallest.width()), height);
      next += height;
    } else {
      const int width = std::max(area.width() / count, smallest.width());
      window->setGeometry(next, 0, width, std::max(area.height(), smallest.height()));
      next += width;
    }
  }
}

void TklPlatformMDIArea::MinimizeAll() {
  for (QMdiSubWindow* window : Area()->subWindowList()) window->showMinimized();
}

void TklPlatformMDIArea::ArrangeIcons() {
  // Minimized children line up along the bottom edge.
  int x = 0;
  const int bottom = Area()->viewport()->height();
  for (QMdiSubWindow* window : Area()->subWindowList(QMdiArea::CreationOrder)) {
    if (!window->isMinimized()) continue;
    const QSize size = window->size();
    window->move(x, bottom - size.height());
    x += size.width();
  }
}

TklPlatformMDIArea* TklPlatformMDIArea::AreaOf(const TklPlatformForm* form) { return form ? form->MDIArea() : nullptr; }

bool TklPlatformMDIArea::IsInFront(const TklPlatformForm* form) {
  const TklPlatformMDIArea* area = AreaOf(form);
  return !area || area->FrontChild() == form;
}

void TklPlatformMDIArea::ReleaseFrame(QWidget* frame) {
  auto* child = static_cast<TklMDIChildFrame*>(frame);
  TklPlatformForm* form = child->Form();
  child->Forget();
  if (form) {
    if (TklPlatformMDIArea* area = form->MDIArea(); area && area->active_ == form) area->active_ = nullptr;
    form->DetachFromArea();
  }
  child->setWidget(nullptr);
  delete child;
}
