#pragma once
// One hook that sees every key pressed in any window of the program before
// the window does, once per key press (not again as the key travels up to
// the parents). A hook that takes the key ends it there: no control sees
// it. The program's application object routes Escape, Delete and F1 here.

#include "platform/KelPlatformEvents.h"

#include <functional>

class TklPlatformKeyHook {
 public:
  // True when the hook took the key (a virtual key, KelPlatformKeys.h).
  using Hook = std::function<bool(int key, TklShiftState shift)>;
  // Replaces the hook in force; needs the Qt application.
  static void Install(Hook hook);
  // A hook may remove or replace itself while it runs: it is freed once its
  // call returns.
  static void Remove();
  static bool IsInstalled();
};
