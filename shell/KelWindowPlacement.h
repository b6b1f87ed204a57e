#pragma once
// Where the program's windows first show: the main window at the top left
// of the screen's work area, and a window of its own (the transcript window)
// beside or below it, with every title bar on the work area so that each
// window can be dragged, and the main window's menu bar left uncovered.

#include "platform/KelPlatformScreen.h"

class TklPlatformForm;

class TklWindowPlacement {
 public:
  // Room for the border and title bar the window system adds round a
  // window it has not framed yet.
  static constexpr int kFrameAllowanceWidth = 16;
  static constexpr int kFrameAllowanceHeight = 48;

  // The main window's first bounds: its frame at the work area's top left
  // corner, its size kept unless the frame would leave the work area.
  static TklScreenRect MainBounds(const TklScreenRect& workArea, int width, int height);
  // The frame of a window of the given frame size beside the main window:
  // to its right when that fits, else below it, else in the work area's
  // bottom right corner but below the main window's menu bar (its bottom
  // edge on the screen is menuBottom), made shorter when the room there is.
  static TklScreenRect Beside(const TklScreenRect& workArea, const TklScreenRect& mainFrame, int menuBottom,
                              int width, int height);

  static void PlaceMain(TklPlatformForm& main);
  // The window's frame is taken to be as wide round it as the main window's.
  static void PlaceBeside(TklPlatformForm& window, const TklPlatformForm& main);
};
