#pragma once
// Start-up of the design-model library: the one ordered list of its modules.

class TklModelLibrary {
 public:
  // Starts the drawing library (and with it the foundation) first.
  static void Start();
};
