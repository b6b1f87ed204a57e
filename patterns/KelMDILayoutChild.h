#pragma once
// The window of a layout: a CAD child window with one plain design panel.
// Its caption counts it among the windows added to the design window it
// was opened from: "Pattern: 2 of [design name]"; a layout of its own is
// number 1 of an empty name.
//
// Windowed: a form. Main thread only.

#include "shell/KelMDICADChild.h"

class TMDILayoutChild : public TMDICADChild {
 public:
  explicit TMDILayoutChild(TklPlatformComponent* owner);
  std::string BuildCaption() const override;
};
