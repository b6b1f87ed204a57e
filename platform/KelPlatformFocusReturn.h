#pragma once
// The keyboard handed back as a modal run ends. Made as a dialog or message
// box opens, it remembers the application's active window and the widget
// with the focus in it; gone as the run ends, it makes that window the
// active one again and, where nothing else took the window's focus while the
// run lasted, gives that widget the focus again. A window or widget freed
// meanwhile is left alone. A window manager hands the focus to a window of
// its own choosing as a dialog closes (its owner, the window last mapped),
// and without one no window would have it: either way the user would type
// into a window other than the one worked in. Internal to the platform
// layer: every modal run of ours (TklPlatformForm::ShowModal, the Qt
// dialogs run by ExecDrivenDialog) makes one.

#include <QPointer>
#include <QWidget>

class TklPlatformFocusReturn {
 public:
  // The window came up beside the one in use without taking the keyboard
  // (the transcript with a failure's reason). Handing the keyboard back
  // activates a window, which a window manager also raises: the last modal
  // run to end puts such a window back above it, once, so that what it
  // shows stays in sight.
  static void CameUpWithoutKeyboard(QWidget* window);
  // Remembers the active window and its focus; `dialog` is the window about
  // to run modally, which never counts as the one to return to.
  explicit TklPlatformFocusReturn(const QWidget* dialog);
  ~TklPlatformFocusReturn();
  TklPlatformFocusReturn(const TklPlatformFocusReturn&) = delete;
  TklPlatformFocusReturn& operator=(const TklPlatformFocusReturn&) = delete;

 private:
  QPointer<QWidget> window_;
  QPointer<QWidget> focus_;
};
