/*
 * Wraps a QScrollBar as a control and turns its signals and focus into the events OnChange and
 * OnEnter. A move by a person arrives through valueChanged, while the setters block that signal so
 * that code decides itself what is reported. Range, position and steps are kept by the Qt widget
 * alone, so the getters read them straight from it.
 */
#include "platform/KelPlatformScrollBar.h"

#include "platform/KelPlatformGuard.h"

#include <QFocusEvent>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

// Reports taking the focus to its control.
class TklScrollBarWidget : public QScrollBar {
 public:
  explicit TklScrollBarWidget(TklPlatformScrollBar* control) : QScrollBar(Qt::Vertical), control_(control) {
    // Focus comes by the Tab key as well as by a click, so OnEnter can run for both.
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QScrollBar::focusInEvent(event);
    RunFromEventLoop([this] { control_->Enter(); });
  }

 private:
  TklPlatformScrollBar* control_;
};

}  // namespace

TklPlatformScrollBar::TklPlatformScrollBar(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new TklScrollBarWidget(this)) {
  DeclareEvent("OnChange");
  DeclareEvent("OnEnter");
  // The setters below block this signal, so what arrives here comes from the widget's own moves.
  QObject::connect(Bar(), &QScrollBar::valueChanged, Bar(),
                   [this](int) { RunFromEventLoop([this] { FireEvent("OnChange"); }); });
}

QScrollBar* TklPlatformScrollBar::Bar() const { return static_cast<QScrollBar*>(Widget()); }

TklScrollBarKind TklPlatformScrollBar::Kind() const {
  return Bar()->orientation() == Qt::Vertical ? TklScrollBarKind::Vertical : TklScrollBarKind::Horizontal;
}

void TklPlatformScrollBar::SetKind(TklScrollBarKind kind) {
  Bar()->setOrientation(kind == TklScrollBarKind::Vertical ? Qt::Vertical : Qt::Horizontal);
}

int TklPlatformScrollBar::Min() const { return Bar()->minimum(); }

void TklPlatformScrollBar::SetMin(int value) {
  // Qt pulls the value into the new range: with position 5, a minimum of 10 makes it 10. The
  // blocker keeps that from running OnChange.
  QSignalBlocker blocker(Bar());
  Bar()->setMinimum(value);
}

int TklPlatformScrollBar::Max() const { return Bar()->maximum(); }

void TklPlatformScrollBar::SetMax(int value) {
  QSignalBlocker blocker(Bar());
  Bar()->setMaximum(value);
}

int TklPlatformScrollBar::Position() const { return Bar()->value(); }

void TklPlatformScrollBar::SetPosition(int value) {
  if (value == Position()) return;
  {
    // The blocker ends before the event runs. Left unblocked, valueChanged would run OnChange once
    // and the call below a second time; held longer, it would swallow signals from changes a
    // handler makes.
    QSignalBlocker blocker(Bar());
    Bar()->setValue(value);
  }
  FireEvent("OnChange");
}

int TklPlatformScrollBar::SmallChange() const { return Bar()->singleStep(); }
void TklPlatformScrollBar::SetSmallChange(int value) { Bar()->setSingleStep(value); }
int TklPlatformScrollBar::LargeChange() const { return Bar()->pageStep(); }
void TklPlatformScrollBar::SetLargeChange(int value) { Bar()->setPageStep(value); }
