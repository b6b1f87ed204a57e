#pragma once
// The creator of standalone swept (lobster-back) bends: "Create Swept
// (Lobster) Bend", a New entry of the Start dialog under Special, opens a
// special design window on a new bend of 90 degrees, radius 150 mm and
// ends of 75 mm and 150 mm (in the current length unit), seen from above.
//
// Windowed: it opens a window. Main thread only.

#include "shell/KelCreator.h"

class TMDICADChild;

class TklLobsterCreator : public TklCreator {
 public:
  using TklCreator::TklCreator;
  // The keyed texts, the creator in the registry and its start entry.
  static void StartModule();
  static void StopModule();

  void Execute(TklPlatformComponent* sender) override;
  // The window of the new bend; nil without the special frame.
  virtual TMDICADChild* CreateInWindow();
  // A default bend edited in the special design wizard; after OK its
  // generated duct design, copied, opens in a special window. Nil after
  // Cancel or Close, or without the special frame.
  virtual TMDICADChild* CreateWithWizard();
};
