#pragma once
// Keeps Qt's active window in step with the window system's keyboard focus
// under X. Qt counts a window it asked to activate as focused at once, before
// the window manager has focused it; when such a window goes before the
// window manager ever did (a dialog answered at once, a window that flashed
// by), Qt later decides that the focus has left the program, although the
// window system never moved it. The window worked in then shows inactive,
// its shortcuts stop and its first click only activates it. Whenever Qt
// finds no window of ours active, the follower asks the X server where the
// focus is and, where it is one of our shown windows, activates that window
// again. A focus that went to another program is left there, and a window
// a modal window blocks is never activated. Does nothing on other
// platforms, nor in a build whose Qt has no xcb platform.

class QWindow;

class TklPlatformFocusFollower {
 public:
  // Main thread, once, with the Qt application made.
  static void Install();
  // The window the follower activates when Qt finds none of ours active:
  // the shown window of ours that holds the X server's focus now, unless a
  // modal window blocks it; none otherwise. Asks the X server.
  static QWindow* WindowToActivate();
};
