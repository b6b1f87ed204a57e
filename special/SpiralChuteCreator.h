#pragma once
// The creator of the graded spiral chute: "Create Graded Spiral Chute", a
// New entry of the Start dialog under Special, opens a special design
// window on a chute with its default parameters. The parameters are the
// window's editable dimensions, and every accepted edit builds the chain
// again.
//
// Windowed: it opens a window. Main thread only.

#include "shell/KelCreator.h"

class TMDICADChild;

class TklSpiralChuteCreator : public TklCreator {
 public:
  using TklCreator::TklCreator;
  // The keyed texts, the creator in the registry and its start entry.
  static void StartModule();
  static void StopModule();

  void Execute(TklPlatformComponent* sender) override;
  // The window of the new chute; nil without the special frame.
  virtual TMDICADChild* CreateInWindow();
};
