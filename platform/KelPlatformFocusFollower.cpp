#include "platform/KelPlatformFocusFollower.h"

#ifdef ARCLUME_HAVE_XCB

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// The window that holds the X server's keyboard focus, or XCB_NONE.
xcb_window_t FocusedWindow(xcb_connection_t* connection) {
  struct Free {
    void operator()(void* reply) const { std::free(reply); }
  };
  const std::unique_ptr<xcb_get_input_focus_reply_t, Free> reply(
      xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  return reply ? reply->focus : XCB_NONE;
}

// While a modal window is up, only it and the windows it stands for (its
// transient children) take input: activating a window it blocks would put
// that window in front of the question the user has to answer.
bool MayActivate(const QWindow* window) {
  const QWindow* modal = QGuiApplication::modalWindow();
  if (!modal) return true;
  for (const QWindow* up = window; up; up = up->transientParent())
    if (up == modal) return true;
  return false;
}

}  // namespace

void TklPlatformFocusFollower::Install() {
  if (!Connection()) return;
  QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, [](QWindow* now) {
    if (now) return;
    if (QWindow* window = WindowToActivate()) window->requestActivate();
  });
}

QWindow* TklPlatformFocusFollower::WindowToActivate() {
  xcb_connection_t* connection = Connection();
  if (!connection) return nullptr;
  const xcb_window_t focused = FocusedWindow(connection);
  if (focused == XCB_NONE) return nullptr;
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    // Only windows that have their window system's counterpart: asking for
    // the id of any other would make one.
    if (!window->handle() || !window->isVisible() || window->winId() != focused) continue;
    return MayActivate(window) ? window : nullptr;
  }
  return nullptr;
}

#else

// Built without Qt's xcb platform: there is no X focus to follow.
void TklPlatformFocusFollower::Install() {}

QWindow* TklPlatformFocusFollower::WindowToActivate() { return nullptr; }

#endif
