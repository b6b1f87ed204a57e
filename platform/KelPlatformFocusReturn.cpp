#include "platform/KelPlatformFocusReturn.h"

#include <QApplication>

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
  // The run may have moved the window's focus on purpose (a child window
  // opened by the dialog's answer takes it): only a focus lost is given back.
  QWidget* now = window_->focusWidget();
  if (!focus_ || (now && now != focus_) || focus_->window() != window_ || !focus_->isVisible() ||
      !focus_->isEnabled())
    return;
  focus_->setFocus(Qt::ActiveWindowFocusReason);
}
