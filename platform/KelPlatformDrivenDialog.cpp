#include "platform/KelPlatformDrivenDialog.h"

#include "foundation/KelException.h"
#include "platform/KelPlatformGuard.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformQt.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <utility>

namespace {

// Waits for the window to be on the screen, then hands the call to the
// event loop (never inside the window system's own event) and goes. Given
// a deadline, it runs the late call instead where the window is not there
// by then.
class TklOnScreenWatcher : public QObject {
 public:
  TklOnScreenWatcher(QWidget* widget, std::function<void()> call)
      : QObject(widget), widget_(widget), call_(std::move(call)) {
    widget_->installEventFilter(this);
    WatchWindow();
  }
  bool OnScreen() const {
    const QWindow* window = widget_->windowHandle();
    return widget_->isVisible() && window && window->isExposed();
  }
  void SetDeadline(std::chrono::milliseconds deadline, std::function<void()> late) {
    late_ = std::move(late);
    QTimer::singleShot(deadline, this, [this] { Late(); });
  }
  // The call runs from the loop, as long as the window lives.
  void Hand() {
    if (!call_) return;
    std::function<void()> call = std::exchange(call_, nullptr);
    late_ = nullptr;
    QMetaObject::invokeMethod(widget_, [call] { RunFromEventLoop(call); }, Qt::QueuedConnection);
    deleteLater();
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ && (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)) WatchWindow();
    if ((event->type() == QEvent::Expose || event->type() == QEvent::Show) && call_) {
      // Exposed once the window system's event has been handled: asked then.
      QMetaObject::invokeMethod(
          this, [this] { if (OnScreen()) Hand(); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  // The window exists once the widget is made a window on the screen.
  void WatchWindow() {
    QWindow* window = widget_->windowHandle();
    if (!window || window == window_) return;
    window_ = window;
    window_->installEventFilter(this);
  }
  // Run by the deadline's timer, from the loop.
  void Late() {
    if (!call_) return;
    call_ = nullptr;
    std::function<void()> late = std::exchange(late_, nullptr);
    deleteLater();
    RunFromEventLoop(late);
  }

  QWidget* widget_;
  QPointer<QWindow> window_;
  std::function<void()> call_;
  std::function<void()> late_;
};

// "20 s", "0.05 s": the deadline as a person reads it.
std::string Seconds(std::chrono::milliseconds time) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", static_cast<double>(time.count()) / 1000.0);
  return text;
}

}  // namespace

void WhenWidgetOnScreen(QWidget* window, std::function<void()> call) {
  if (!call) return;
  auto* watcher = new TklOnScreenWatcher(window, std::move(call));
  if (watcher->OnScreen()) watcher->Hand();
}

void WhenDrivenWidgetOnScreen(QWidget* window, const std::string& name, std::function<void()> call,
                              std::function<void(std::exception_ptr failure)> late) {
  if (!call) return;
  auto* watcher = new TklOnScreenWatcher(window, std::move(call));
  if (watcher->OnScreen()) {
    watcher->Hand();
    return;
  }
  const std::chrono::milliseconds deadline = TklPlatformModalDriver::OnScreenDeadline();
  const std::string title = ToStd(window->windowTitle());
  const std::string named = (name.empty() ? "" : name + " ") + "\"" + title + "\"";
  watcher->SetDeadline(deadline, [named, deadline, late = std::move(late)] {
    late(std::make_exception_ptr(EklException("The dialog " + named + " did not come on the screen within " +
                                              Seconds(deadline) + ": it was cancelled unanswered")));
  });
}
