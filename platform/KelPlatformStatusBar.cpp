/*
 * Shows a line of text that a hint can cover for a while, and a progress bar that reports presses.
 * The status bar keeps the simple text and the hint apart, and the label shows the hint unless it
 * is empty. With automatic hints on, a filter on the application catches status tips and passes
 * them to ShowHint. The progress bar leaves range and value to its Qt widget.
 */
#include "platform/KelPlatformStatusBar.h"

#include "platform/KelPlatformQt.h"
#include "platform/KelPlatformWidget.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStatusTipEvent>
#include <functional>
#include <utility>

namespace {

// Hears the hints of the bar's window: Qt sends a status tip to the widget
// under the mouse (or to a menu's bar) as the mouse enters it and an empty
// one as it leaves, passed up to the window.
class TklStatusHintFilter : public QObject {
 public:
  // The bar's widget is the parent, so the filter goes with it at the latest.
  TklStatusHintFilter(QWidget* bar, std::function<void(const QString&)> show)
      : QObject(bar), bar_(bar), show_(std::move(show)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The window is compared at each event, since the filter hears the tips of all the
    // application's windows and the bar may move to another one.
    if (event->type() == QEvent::StatusTip && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == bar_->window())
      show_(static_cast<QStatusTipEvent*>(event)->tip());
    // The tip goes on its normal way; returning true would stop it before its own receiver.
    return false;
  }

 private:
  QWidget* bar_;
  std::function<void(const QString&)> show_;
};

}  // namespace

namespace {

using TklProgressBarWidget = TklPressReportingWidget<QProgressBar, TklPlatformProgressBar>;

}  // namespace

TklPlatformStatusBar::TklPlatformStatusBar(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new TklHostedWidget<QLabel>(this)) {
  Label()->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Text that looks like markup shows as written.
  Label()->setTextFormat(Qt::PlainText);
}

// Takes the filter away while the label still exists: its callback holds this object, and
// switching off writes to the label once more.
TklPlatformStatusBar::~TklPlatformStatusBar() { SetAutoHint(false); }

QLabel* TklPlatformStatusBar::Label() const { return static_cast<QLabel*>(Widget()); }

std::string TklPlatformStatusBar::SimpleText() const { return simpleText_; }

void TklPlatformStatusBar::SetSimpleText(const std::string& text) {
  simpleText_ = text;
  // While a hint is up the new text is only stored, and ShowHint brings it out when the hint ends.
  if (hint_.empty()) Label()->setText(ToQt(simpleText_));
}

std::string TklPlatformStatusBar::ShownText() const { return ToStd(Label()->text()); }

void TklPlatformStatusBar::SetAutoHint(bool autoHint) {
  if (autoHint == AutoHint()) return;
  if (autoHint) {
    // The tip passes up from the widget under the mouse; only the
    // application sees every step of the way.
    hintFilter_ = new TklStatusHintFilter(Label(), [this](const QString& hint) { ShowHint(ToStd(hint)); });
    qApp->installEventFilter(hintFilter_);
  } else {
    // Deleting the filter also takes it off the application's list.
    delete hintFilter_;
    hintFilter_ = nullptr;
    ShowHint(std::string());
  }
}

// An empty hint uncovers the simple text: with "Ready" stored, the hint "Save" shows "Save", and
// the empty tip that follows shows "Ready" again.
void TklPlatformStatusBar::ShowHint(const std::string& hint) {
  hint_ = hint;
  Label()->setText(ToQt(hint_.empty() ? simpleText_ : hint_));
}

TklPlatformProgressBar::TklPlatformProgressBar(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new TklProgressBarWidget(this)) {
  DeclareEvent("OnMouseDown");
  Bar()->setRange(0, 100);
  // A new QProgressBar has no progress yet and a value below its minimum; this makes Position
  // start at 0.
  Bar()->setValue(0);
}

TklPlatformProgressBar::~TklPlatformProgressBar() { static_cast<TklProgressBarWidget*>(Widget())->Unhost(); }

void TklPlatformProgressBar::HandleMouseDown(TklMouseButton button, TklShiftState shift, int x, int y) {
  FireMouseDown(button, shift, x, y);
}

QProgressBar* TklPlatformProgressBar::Bar() const { return static_cast<QProgressBar*>(Widget()); }

int TklPlatformProgressBar::Min() const { return Bar()->minimum(); }

int TklPlatformProgressBar::Max() const { return Bar()->maximum(); }

// Qt resets the bar when its value falls outside the new range, so set the range first and the
// position after it.
void TklPlatformProgressBar::SetRange(int min, int max) { Bar()->setRange(min, max); }

int TklPlatformProgressBar::Position() const { return Bar()->value(); }

void TklPlatformProgressBar::SetPosition(int position) {
  // Qt ignores a value outside the range, so without the clamp 120 in a range of 0 to 100 would
  // leave the bar where it was instead of full.
  Bar()->setValue(std::clamp(position, Bar()->minimum(), Bar()->maximum()));
}
