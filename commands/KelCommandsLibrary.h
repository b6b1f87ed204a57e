#pragma once
// Start-up of the commands library: the one ordered list of its modules.

class TklCommandsLibrary {
 public:
  // Starts the drawing library first.
  static void Start();
};
