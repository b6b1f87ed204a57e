#pragma once
// Start-up of the shapes library (the radial kernel, the special shapes and
// the parametric definitions): the one ordered list of its modules. The
// parametric kinds and the parameter duct assembly are started by the duct
// library, whose windows use them.

class TklShapesLibrary {
 public:
  // Starts the DXF library (and with it every library below) first: the
  // spiral chute builds through the DXF duct importer.
  static void Start();
};
