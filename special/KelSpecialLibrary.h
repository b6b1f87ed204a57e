#pragma once
// Start-up of the special-shapes library: the one ordered list of its
// modules.

class TklSpecialLibrary {
 public:
  // Starts the engine, commands and duct libraries (and with them every
  // library below) first.
  static void Start();
};
