#pragma once
// Start-up of the DXF library (the reader, the centre-line graph and the
// duct importer): the one ordered list of its modules.

class TklDXFLibrary {
 public:
  // Starts the engine (and with it every library below) first.
  static void Start();
};
