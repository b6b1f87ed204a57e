#pragma once
// Runs a Qt dialog modally; a hook the modal driver handed over runs inside
// the dialog's loop once the dialog is on the screen, and a dialog the hook
// leaves open is rejected, so a driven run always ends. An exception of the
// hook reaches the caller once the dialog has closed; so does the failure
// of a dialog that does not come on the screen within the driver's
// deadline, which is rejected unanswered. The window that was active before
// it gets the keyboard back. Internal to the platform layer.

#include "platform/KelPlatformFocusReturn.h"

#include <QDialog>

#include <exception>
#include <functional>
#include <string>

class QWidget;

// Runs the call once, from the event loop, when the window is on the screen
// (shown and exposed): a driven dialog is answered once it is there, as a
// person answers it, never before a window manager has taken it.
void WhenWidgetOnScreen(QWidget* window, std::function<void()> call);

// As WhenWidgetOnScreen, for a window a hook drives: where it is not on the
// screen within TklPlatformModalDriver::OnScreenDeadline, `late` runs
// instead, from the event loop, with the failure to report, which names the
// window by `name` (where given) and its title. A test waiting for a window
// that never comes fails then, instead of hanging.
void WhenDrivenWidgetOnScreen(QWidget* window, const std::string& name, std::function<void()> call,
                              std::function<void(std::exception_ptr failure)> late);

inline int ExecDrivenDialog(QDialog& dialog, const std::function<void()>& hook) {
  std::exception_ptr hookError;
  const TklPlatformFocusReturn focusReturn(&dialog);
  if (hook) {
    WhenDrivenWidgetOnScreen(
        &dialog, {},
        [&dialog, &hookError, hook] {
          try {
            hook();
          } catch (...) {
            hookError = std::current_exception();
          }
          if (dialog.isVisible()) dialog.reject();
        },
        [&dialog, &hookError](std::exception_ptr failure) {
          hookError = failure;
          if (dialog.isVisible()) dialog.reject();
        });
  }
  const int result = dialog.exec();
  if (hookError) std::rethrow_exception(hookError);
  return result;
}
