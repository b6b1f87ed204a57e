#pragma once
// Start-up of the commands library: the one ordered list of its modules.

class TklCommandsLibrary {
 public:
  // Starts the design-model library (and with it drawing and foundation) first.
  static void Start();
};
