#include "platform/KelPlatformFocusFollower.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// The window that holds the X server's keyboard focus, or XCB_NONE.
xcb_window_t FocusedWindow(xcb_connection_t* connection) {
  struct Free {
    void operator()(void* reply) const { std::free(reply); }
  };
  const std::unique_ptr<xcb_get_input_focus_reply_t, Free> reply(
      xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  return reply ? reply->focus : XCB_NONE;
}

void FollowTheFocus(xcb_connection_t* connection) {
  const xcb_window_t focused = FocusedWindow(connection);
  if (focused == XCB_NONE) return;
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    // Only windows that have their window system's counterpart: asking for
    // the id of any other would make one.
    if (!window->handle() || !window->isVisible() || window->winId() != focused) continue;
    window->requestActivate();
    return;
  }
}

}  // namespace

void TklPlatformFocusFollower::Install() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return;
  xcb_connection_t* connection = x11->connection();
  QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, [connection](QWindow* now) {
    if (!now) FollowTheFocus(connection);
  });
}
