#pragma once
// Start-up of the special-shapes library: the one ordered list of its
// modules.

class TklSpecialLibrary {
 public:
  // Starts the engine, commands, DXF and shapes libraries (and with them
  // every library below) first.
  static void Start();
  // Start, then the duct library (and with it the shell) and the special
  // library's windows and commands; the Qt application must exist.
  static void StartWindows();
};
