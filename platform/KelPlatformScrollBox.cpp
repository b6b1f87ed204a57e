#include "platform/KelPlatformScrollBox.h"

#include "platform/KelPlatformWidget.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace {

// The scrolled area: as tall as its lowest child reaches, so that the box
// scrolls over all of them.
class TklScrolledArea : public TklHostedWidget<QWidget> {
 public:
  using TklHostedWidget::TklHostedWidget;

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) {
      auto* child = static_cast<QChildEvent*>(event)->child();
      if (child->isWidgetType()) {
        if (event->type() == QEvent::ChildAdded) child->installEventFilter(this);
        else child->removeEventFilter(this);
        FitChildren();
      }
    }
    return TklHostedWidget::event(event);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Resize:
      case QEvent::Move:
      case QEvent::Show:
      case QEvent::Hide:
        FitChildren();
        break;
      default:
        break;
    }
    return TklHostedWidget::eventFilter(watched, event);
  }

 private:
  void FitChildren() {
    int bottom = 0;
    for (QObject* object : children())
      if (auto* widget = qobject_cast<QWidget*>(object); widget && !widget->isHidden())
        bottom = std::max(bottom, widget->geometry().bottom() + 1);
    if (minimumHeight() != bottom) setMinimumHeight(bottom);
  }
};

}  // namespace

TklPlatformScrollBox::TklPlatformScrollBox(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new QScrollArea), client_(new TklScrolledArea(this)) {
  Area()->setWidgetResizable(true);
  Area()->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Area()->setWidget(client_);
}

TklPlatformScrollBox::~TklPlatformScrollBox() {
  // Owned children go while the area still exists.
  FreeComponents();
  static_cast<TklScrolledArea*>(client_)->Unhost();
}

QScrollArea* TklPlatformScrollBox::Area() const { return static_cast<QScrollArea*>(Widget()); }

QWidget* TklPlatformScrollBox::ClientWidget() const { return client_; }

bool TklPlatformScrollBox::Bordered() const { return Area()->frameShape() != QFrame::NoFrame; }

void TklPlatformScrollBox::SetBordered(bool bordered) {
  Area()->setFrameShape(bordered ? QFrame::StyledPanel : QFrame::NoFrame);
}

bool TklPlatformScrollBox::VertTracking() const { return Area()->verticalScrollBar()->hasTracking(); }

void TklPlatformScrollBox::SetVertTracking(bool tracking) { Area()->verticalScrollBar()->setTracking(tracking); }

int TklPlatformScrollBox::VertPosition() const { return Area()->verticalScrollBar()->value(); }

void TklPlatformScrollBox::SetVertPosition(int position) { Area()->verticalScrollBar()->setValue(position); }

int TklPlatformScrollBox::ViewWidth() const {
  // Worked out from the box's own size: a box not shown yet has not laid
  // out its viewport.
  const QScrollArea* area = Area();
  const int frame = 2 * area->frameWidth();
  int width = area->width() - frame;
  if (area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && client_->minimumHeight() > area->height() - frame)
    width -= area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area->verticalScrollBar());
  return std::max(0, width);
}

void TklPlatformScrollBox::SetAreaMinWidth(int width) {
  if (client_->minimumWidth() == width) return;
  client_->setMinimumWidth(width);
  // The area and its children follow at once, also while the box is
  // hidden (Qt tells a hidden widget of its new size only when it shows).
  client_->resize(std::max(width, ViewWidth()), client_->height());
  AlignControls();
}

void TklPlatformScrollBox::ScrollInView(TklPlatformControl* control) {
  if (control && control->Widget() && client_->isAncestorOf(control->Widget()))
    Area()->ensureWidgetVisible(control->Widget(), 0, 0);
}
