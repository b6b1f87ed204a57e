#pragma once
// Start-up of the foundation library: the one ordered list of its modules.

class TklFoundationLibrary {
 public:
  static void Start();
};
