#include "platform/KelPlatformKeyHook.h"

#include "platform/KelPlatformGuard.h"
#include "platform/KelPlatformKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

class TklKeyHookFilter : public QObject {
 public:
  explicit TklKeyHookFilter(TklPlatformKeyHook::Hook hook) : hook_(std::move(hook)) {}

  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !IsFirstReceiver(receiver)) return false;
    const auto& press = static_cast<const QKeyEvent&>(*event);
    const int key = TklPlatformKeys::FromQt(press);
    if (key == 0) return false;
    bool taken = false;
    ++running_;
    RunFromEventLoop([&] { taken = hook_(key, TklPlatformKeys::ShiftFromQt(press)); });
    // A hook removed while it ran is freed only now that no call of it is
    // left; nothing of the filter is touched after that.
    if (--running_ == 0 && removed_) delete this;
    return taken;
  }

  // Frees the filter, at once or, while its hook runs, when the last call
  // returns; a removed filter sees no more keys.
  void Dispose() {
    if (running_ == 0) {
      delete this;
      return;
    }
    removed_ = true;
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
  }

 private:
  // A key press goes to the focused control (or the window when none of
  // its controls has the focus), then up its parents; the hook sees it at
  // the first of them only.
  static bool IsFirstReceiver(QObject* receiver) {
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget) return false;
    QWidget* focus = QApplication::focusWidget();
    if (widget == focus) return true;
    return widget->isWindow() && (!focus || focus->window() != widget);
  }

  TklPlatformKeyHook::Hook hook_;
  int running_ = 0;
  bool removed_ = false;
};

QPointer<TklKeyHookFilter>& Filter() {
  static QPointer<TklKeyHookFilter> filter;
  return filter;
}

}  // namespace

void TklPlatformKeyHook::Install(Hook hook) {
  Remove();
  if (!hook || !QCoreApplication::instance()) return;
  Filter() = new TklKeyHookFilter(std::move(hook));
  QCoreApplication::instance()->installEventFilter(Filter());
}

void TklPlatformKeyHook::Remove() {
  TklKeyHookFilter* filter = Filter().data();
  Filter() = nullptr;
  if (filter) filter->Dispose();
}

bool TklPlatformKeyHook::IsInstalled() { return !Filter().isNull(); }
