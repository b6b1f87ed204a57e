#pragma once
// Start-up of the pattern development engine: the one ordered list of its
// modules.

class TklEngineLibrary {
 public:
  // Starts the design-model library (and with it every library below) first.
  static void Start();
};
