#pragma once
// Start-up of the application shell: the one ordered list of its modules.

class TklShellLibrary {
 public:
  // Starts the user interface first, then every shell module in order.
  static void Start();
};
