#pragma once
// Starts the duct library's modules, after the libraries it builds on.

class TklDuctLibrary {
 public:
  static void Start();
};
