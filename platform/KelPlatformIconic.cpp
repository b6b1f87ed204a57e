/*
 * Tells whether a window is minimized, taking Qt's yes at once and asking the X server only when
 * Qt says no. The questions go over Qt's own connection, and each waits for its reply, so a call
 * may cost several round trips. A failed request or a missing property counts as not minimized.
 */
#include "platform/KelPlatformIconic.h"

#include <QWidget>

#ifdef ARCLUME_HAVE_XCB

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// xcb hands out replies allocated with malloc that the caller must free, so delete would be wrong
// here.
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};

xcb_atom_t AtomNamed(xcb_connection_t* connection, const char* name) {
  // The 1 asks only for an atom that already exists: a name the server does not know comes back as
  // XCB_ATOM_NONE rather than being created.
  const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Whether the window's 32-bit property holds the value (only its first
// item, when `first`).
bool PropertyHolds(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, std::uint32_t value,
                   bool first) {
  if (property == XCB_ATOM_NONE) return false;
  const std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 32), nullptr));
  // A property the window lacks still gets a reply, with format 0; the cast below needs 32-bit
  // items.
  if (!reply || reply->format != 32) return false;
  const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  // The length is in bytes: 8 bytes are two items, cut to one when `first` is set. WM_STATE keeps
  // an icon window's id after its state, which must not be compared with the value.
  const int count = first ? std::min(xcb_get_property_value_length(reply.get()) / 4, 1)
                          : xcb_get_property_value_length(reply.get()) / 4;
  for (int i = 0; i < count; ++i)
    if (items[i] == value) return true;
  return false;
}

}  // namespace

bool IsWindowIconic(const QWidget* window) {
  if (!window) return false;
  if (window->isMinimized()) return true;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  const QWindow* handle = window->windowHandle();
  // Only a window that has its window system's counterpart: asking for the
  // id of any other would make one.
  if (!x11 || !x11->connection() || !handle || !handle->handle()) return false;
  xcb_connection_t* connection = x11->connection();
  const auto id = static_cast<xcb_window_t>(handle->winId());
  constexpr std::uint32_t kIconicState = 3;
  if (PropertyHolds(connection, id, AtomNamed(connection, "WM_STATE"), kIconicState, true)) return true;
  const xcb_atom_t hidden = AtomNamed(connection, "_NET_WM_STATE_HIDDEN");
  // _NET_WM_STATE is an unordered list, so each item read is compared.
  return hidden != XCB_ATOM_NONE && PropertyHolds(connection, id, AtomNamed(connection, "_NET_WM_STATE"), hidden, false);
}

#else

// Built without Qt's xcb platform: Qt's own word is all there is.
bool IsWindowIconic(const QWidget* window) { return window && window->isMinimized(); }

#endif
