#pragma once
// Delivers input to one control through the window system, as a person's
// typing, clicking and tabbing would reach it, whether or not its window is
// active; for driving windows without a person.

#include "platform/KelPlatformEvents.h"

class TklPlatformControl;
class TklPlatformMenuItem;

class TklPlatformInput {
 public:
  // A virtual key (KelPlatformKeys.h); letters type their lower-case
  // character unless Shift is held.
  static void SendKey(TklPlatformControl* control, int key, TklShiftState shift = 0);
  // A button going down and up again at a client point.
  static void SendClick(TklPlatformControl* control, TklMouseButton button, TklShiftState shift, int x, int y);
  // The control gains or loses the keyboard focus.
  static void SendFocus(TklPlatformControl* control, bool gained);
  // The mouse comes to rest on the control, or leaves it.
  static void SendHover(TklPlatformControl* control, bool entered);
  // The mouse comes to rest on an item of a drop-down menu, opened from its
  // menu bar as a click there opens it; or it leaves the item and the menu
  // closes.
  static void SendMenuHover(TklPlatformMenuItem* item, bool entered);
};
