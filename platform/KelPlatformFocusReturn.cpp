#include "platform/KelPlatformFocusReturn.h"

#include <QApplication>
#include <QGuiApplication>

namespace {

constexpr const char* kCameUpWithoutKeyboard = "kelCameUpWithoutKeyboard";

// Raised over the window given the keyboard, where the window system
// stacks windows (the offscreen platform does not).
void KeepInSightAbove(const QWidget* active) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window == active || !window->property(kCameUpWithoutKeyboard).toBool()) continue;
    window->setProperty(kCameUpWithoutKeyboard, false);
    if (window->isVisible() && !window->isMinimized()) window->raise();
  }
}

}  // namespace

void TklPlatformFocusReturn::CameUpWithoutKeyboard(QWidget* window) {
  if (window) window->setProperty(kCameUpWithoutKeyboard, true);
}

TklPlatformFocusReturn::TklPlatformFocusReturn(const QWidget* dialog) {
  QWidget* active = QApplication::activeWindow();
  if (!active || active == dialog) return;
  window_ = active;
  QWidget* focus = QApplication::focusWidget();
  if (focus && focus->window() == active) focus_ = focus;
}

TklPlatformFocusReturn::~TklPlatformFocusReturn() {
  if (!window_ || !window_->isVisible()) return;
  window_->activateWindow();
  // Only once no dialog is left: one still running stays in front.
  if (!QApplication::activeModalWidget()) KeepInSightAbove(window_);
  // The run may have moved the window's focus on purpose (a child window
  // opened by the dialog's answer takes it): only a focus lost is given back.
  QWidget* now = window_->focusWidget();
  if (!focus_ || (now && now != focus_) || focus_->window() != window_ || !focus_->isVisible() ||
      !focus_->isEnabled())
    return;
  focus_->setFocus(Qt::ActiveWindowFocusReason);
}
