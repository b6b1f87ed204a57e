#pragma once
// Start-up of the views library: the libraries it uses, then its own
// modules in order.

class TklViewsLibrary {
 public:
  static void Start();
};
