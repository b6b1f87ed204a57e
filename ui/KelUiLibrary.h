#pragma once
// Start-up of the user-interface foundation: the one ordered list of its
// modules. The Qt application exists before they start.

class TklUiLibrary {
 public:
  // Starts the platform library first, then every ui module in order.
  static void Start();
};
