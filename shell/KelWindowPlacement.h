#pragma once
// Where the program's windows show: the main window where it stood when the
// program last ended (its size, its place and whether it was maximized, kept
// in the settings), on most of the screen's work area the first time, and a
// window of its own (the transcript window) beside or below it, with every
// title bar on the work area so that each window can be dragged, and the
// main window's menu bar left uncovered.

#include "platform/KelPlatformScreen.h"

class TklBooleanGlobalVariable;
class TklIntegerGlobalVariable;
class TklPlatformForm;

// The main window's place as SetBounds takes it: its frame's top left
// corner and its own size. No size means none was kept.
struct TklStoredPlacement {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool Maximized = false;
  bool HasSize() const { return Width > 0 && Height > 0; }
};

class TklWindowPlacement {
 public:
  // Room for the border and title bar the window system adds round a
  // window it has not framed yet.
  static constexpr int kFrameAllowanceWidth = 16;
  static constexpr int kFrameAllowanceHeight = 48;
  // The share of the work area the main window's frame takes the first
  // time, in hundredths of its width and height.
  static constexpr int kFirstShare = 90;

  // The main window's first bounds (frame corner, own size): its frame
  // centred on the work area and kFirstShare of it.
  static TklScreenRect FirstMainBounds(const TklScreenRect& workArea);
  // A window's frame as it stands when it lies on the work area; else made
  // to fit it (never larger than it) and moved onto it, each edge as little
  // as it takes.
  static TklScreenRect FrameOnScreen(const TklScreenRect& workArea, const TklScreenRect& frame);
  // The kept bounds, as they were when they lie on the work area; else
  // made to fit it with room for the frame and moved onto it, so a window
  // kept on a screen that has gone shows whole, its title bar reachable.
  static TklScreenRect RestoredMainBounds(const TklScreenRect& workArea, const TklScreenRect& kept);
  // The frame of a window of the given frame size beside the main window:
  // to its right when that fits, else below it, else in the work area's
  // bottom right corner but below the main window's menu bar (its bottom
  // edge on the screen is menuBottom), made shorter when the room there is.
  static TklScreenRect Beside(const TklScreenRect& workArea, const TklScreenRect& mainFrame, int menuBottom,
                              int width, int height);

  // Puts the main window where it was kept (maximized again when it was),
  // or at its first bounds when nothing was kept.
  static void PlaceMain(TklPlatformForm& main);
  // Keeps where the main window stands now in the settings; the program
  // saves them with the others when it ends.
  static void KeepMain(const TklPlatformForm& main);
  // The window's frame is taken to be as wide round it as the main window's,
  // on the work area of the main window's screen.
  static void PlaceBeside(TklPlatformForm& window, const TklPlatformForm& main);
  // Moves a window whose frame would leave that work area (a place kept
  // from before, a screen changed) back onto it whole.
  static void KeepOnScreen(TklPlatformForm& window, const TklPlatformForm& main);

  // The settings of the main window's place: "Main Window Left", "Main
  // Window Top", "Main Window Width", "Main Window Height" (0: none kept)
  // and "Main Window Maximized".
  static TklStoredPlacement Kept();
  static void SetKept(const TklStoredPlacement& placement);

  static void StartModule();
  static void StopModule();
};
