#pragma once
// What the X server itself says of a program's top-level window, never the
// program's or Qt's own idea of it: whether the window manager holds it
// iconic, whether it asks for the user's attention, whether it holds the
// keyboard focus, and where its frame (the window manager's title bar and
// borders included) stands on the screen. And a window minimized as a user
// minimizes it: the window manager asked to make it iconic, as its title
// bar's button or a task bar asks, not through the program.

#include <QRect>

#include <cstdint>

class QWidget;
struct xcb_connection_t;

// Qt's own connection to the X server; none off X.
xcb_connection_t* XConnection();
// The X server's atom of that name; none (0) where it cannot be had.
std::uint32_t XAtomNamed(const char* name);

// WM_STATE says IconicState, or _NET_WM_STATE holds _NET_WM_STATE_HIDDEN.
bool IconicOnXServer(const QWidget* window);
// _NET_WM_STATE holds _NET_WM_STATE_DEMANDS_ATTENTION, or WM_HINTS has its
// urgency bit set.
bool DemandsAttentionOnXServer(const QWidget* window);
// The X server's input focus is on the window or a window inside it.
bool HoldsXInputFocus(const QWidget* window);
// The window manager's frame around the window, in root coordinates: the
// root window's child that holds the window. The window's own rectangle
// when no window manager framed it; an empty one when it is not on the X
// server.
QRect FrameOnXServer(const QWidget* window);
// The window manager asked to iconify the window (ICCCM WM_CHANGE_STATE).
void IconifyAsAUser(const QWidget* window);
