#pragma once
// Start-up of the pattern and layout windows: the shell first, then their
// modules, so that the pattern window's frame is registered before any
// design window unfolds into it.

class TklPatternsLibrary {
 public:
  static void Start();
};
