/*
 * Asks the X server about a top-level window over the connection Qt already holds. Each question
 * about a window takes the same path: the connection and the window's X id are fetched, a missing
 * one gives false or an empty rectangle, and otherwise requests are sent and their replies waited
 * for. Nothing is kept between calls, so an answer holds only for the moment it was asked.
 * Iconifying differs: it sends a message and returns without waiting for the window manager to
 * act.
 */
#include "RoadXWindow.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace arc_test_road_x_window {
namespace {

// xcb hands out replies allocated with malloc and leaves them to the caller, so they go back
// through free, not delete. A null reply never reaches the deleter.
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <class Reply>
using Owned = std::unique_ptr<Reply, FreeReply>;

xcb_connection_t* Connection() { return XConnection(); }

// The window's X window, only when it has one already: asking any other
// widget for its id would make one.
xcb_window_t XWindowOf(const QWidget* window) {
  if (!window || !window->windowHandle() || !window->windowHandle()->handle()) return XCB_NONE;
  return static_cast<xcb_window_t>(window->windowHandle()->winId());
}

// The 0 (only_if_exists) makes the server create an atom nobody has used yet, so none comes back
// only when the request itself fails.
xcb_atom_t AtomNamed(xcb_connection_t* connection, const std::string& name) {
  const Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The property's 32-bit items (at most 64), none when it is not set.
std::basic_string<std::uint32_t> Items(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
  // Offset and length count 32-bit units, and the first 0 leaves the property in place after the
  // read.
  const Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr));
  // An unset property is answered with format 0, so this test covers it along with 8- and 16-bit
  // data.
  if (!reply || reply->format != 32) return {};
  const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  // The length is in bytes: 12 bytes make 3 items.
  return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

bool NetWmStateHolds(xcb_connection_t* connection, xcb_window_t window, const char* state) {
  return Items(connection, window, AtomNamed(connection, "_NET_WM_STATE")).find(AtomNamed(connection, state)) !=
         std::basic_string<std::uint32_t>::npos;
}

// The root window's parent is none, which ends a climb, as does a failed query. `root` is written
// only when a reply came, and may be null.
xcb_window_t ParentOf(xcb_connection_t* connection, xcb_window_t window, xcb_window_t* root) {
  const Owned<xcb_query_tree_reply_t> tree(
      xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
  if (!tree) return XCB_NONE;
  if (root) *root = tree->root;
  return tree->parent;
}

}  // namespace
}  // namespace arc_test_road_x_window

xcb_connection_t* XConnection() {
  // Null before the application object exists, and on a platform other than X11.
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

std::uint32_t XAtomNamed(const char* name) {
  xcb_connection_t* connection = XConnection();
  return connection ? arc_test_road_x_window::AtomNamed(connection, name) : xcb_atom_t{XCB_ATOM_NONE};
}

bool IconicOnXServer(const QWidget* window) {
  using namespace arc_test_road_x_window;
  xcb_connection_t* connection = Connection();
  const xcb_window_t id = XWindowOf(window);
  if (!connection || id == XCB_NONE) return false;
  constexpr std::uint32_t kIconicState = 3;
  const auto state = Items(connection, id, AtomNamed(connection, "WM_STATE"));
  // Either sign is enough; an unset WM_STATE gives no items, so emptiness is tested before the
  // first is read.
  return (!state.empty() && state[0] == kIconicState) || NetWmStateHolds(connection, id, "_NET_WM_STATE_HIDDEN");
}

bool DemandsAttentionOnXServer(const QWidget* window) {
  using namespace arc_test_road_x_window;
  xcb_connection_t* connection = Connection();
  const xcb_window_t id = XWindowOf(window);
  if (!connection || id == XCB_NONE) return false;
  constexpr std::uint32_t kUrgencyHint = 1u << 8;
  // The flags are the first item. With flags 257, 257 & 256 is 256, so the window is urgent; with
  // 1 it is not.
  const auto hints = Items(connection, id, XCB_ATOM_WM_HINTS);
  return NetWmStateHolds(connection, id, "_NET_WM_STATE_DEMANDS_ATTENTION") ||
         (!hints.empty() && (hints[0] & kUrgencyHint) != 0);
}

bool HoldsXInputFocus(const QWidget* window) {
  using namespace arc_test_road_x_window;
  xcb_connection_t* connection = Connection();
  const xcb_window_t id = XWindowOf(window);
  if (!connection || id == XCB_NONE) return false;
  // The focus may also be none or the pointer-root value; neither is a window to climb from, so
  // the loop stops on both.
  const Owned<xcb_get_input_focus_reply_t> focus(
      xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  if (!focus) return false;
  // The focus window itself or one inside it (Qt gives no child window the
  // focus today, but one may).
  for (xcb_window_t at = focus->focus; at != XCB_NONE && at != XCB_INPUT_FOCUS_POINTER_ROOT;
       at = ParentOf(connection, at, nullptr))
    if (at == id) return true;
  return false;
}

QRect FrameOnXServer(const QWidget* window) {
  using namespace arc_test_road_x_window;
  xcb_connection_t* connection = Connection();
  const xcb_window_t id = XWindowOf(window);
  if (!connection || id == XCB_NONE) return {};
  // Up to the root's child: the window manager's frame, or the window.
  xcb_window_t frame = id;
  // Filled by the first query, before the loop compares a parent with it; later queries need not
  // ask again.
  xcb_window_t root = XCB_NONE;
  for (xcb_window_t parent = ParentOf(connection, frame, &root); parent != XCB_NONE && parent != root;
       parent = ParentOf(connection, frame, nullptr))
    frame = parent;
  const Owned<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, frame), nullptr));
  if (!geometry) return {};
  // X gives a size without the border but a position at its outer corner, so both sides are added:
  // width 800 with border 2 gives 804.
  const int border = geometry->border_width;
  return {geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border};
}

void IconifyAsAUser(const QWidget* window) {
  using namespace arc_test_road_x_window;
  xcb_connection_t* connection = Connection();
  const xcb_window_t id = XWindowOf(window);
  if (!connection || id == XCB_NONE) return;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  constexpr std::uint32_t kIconicState = 3;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  // Names the window to iconify, not the receiver; the event itself goes to the root.
  message.window = id;
  message.type = AtomNamed(connection, "WM_CHANGE_STATE");
  message.data.data32[0] = kIconicState;
  xcb_send_event(connection, 0, screen->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  // No reply is awaited here that would push the queued request out, so it is flushed by hand.
  xcb_flush(connection);
}
