#pragma once
// Start-up of the platform layer: the one ordered list of its modules. The
// Qt application itself is made by the program (or a window test's
// environment) before the user-interface modules start.

class TklPlatformLibrary {
 public:
  // Starts the drawing library first, then every platform module in order.
  static void Start();
};
