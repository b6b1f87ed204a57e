#pragma once
// Whether a top-level window is minimized as the window system holds it.
// Under X the window manager iconifies a window on the user's word alone
// (its title bar's button, a task bar) and tells the program in its own
// time, so Qt's record of the window's state may lag behind or miss the
// change: the X server is asked (the window's WM_STATE, or
// _NET_WM_STATE_HIDDEN). On other platforms Qt's state is all there is.
// Internal to the platform layer.

class QWidget;

bool IsWindowIconic(const QWidget* window);
