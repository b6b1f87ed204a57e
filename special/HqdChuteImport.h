#pragma once
// "Import Spiral Chute": a spiral chute of the default parameters, its
// centre lines shown in the DXF import dialog on the layer "Parts", opened
// in a new duct design window on OK.
//
// Windowed. Main thread only.

#include "shell/KelCreator.h"

class TMDICADChild;

class TklQWBSpiralChuteCreator : public TklCreator {
 public:
  using TklCreator::TklCreator;
  void Execute(TklPlatformComponent* sender) override;
  // The window opened; none when the dialog was cancelled or nothing was
  // imported (the message box and the transcript say why).
  static TMDICADChild* ImportSpiralChute();
};
