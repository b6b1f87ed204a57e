#pragma once
// Runs a Qt dialog modally; a hook the modal driver handed over runs inside
// the dialog's loop, and a dialog the hook leaves open is rejected, so a
// driven run always ends. An exception of the hook reaches the caller once
// the dialog has closed. Internal to the platform layer.

#include <QDialog>

#include <exception>
#include <functional>

inline int ExecDrivenDialog(QDialog& dialog, const std::function<void()>& hook) {
  std::exception_ptr hookError;
  if (hook) {
    QMetaObject::invokeMethod(
        &dialog,
        [&dialog, &hookError, hook] {
          try {
            hook();
          } catch (...) {
            hookError = std::current_exception();
          }
          if (dialog.isVisible()) dialog.reject();
        },
        Qt::QueuedConnection);
  }
  const int result = dialog.exec();
  if (hookError) std::rethrow_exception(hookError);
  return result;
}
