#pragma once
// Start-up of the drawing library: the one ordered list of its modules.

class TklDrawingLibrary {
 public:
  // Starts the foundation first, then every drawing module in order.
  static void Start();
};
