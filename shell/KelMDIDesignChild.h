#pragma once
// The child window of a design: a CAD child window that hosts its design
// panel. The design types' frames make these with their managers.
//
// Windowed: a form. Main thread only.

#include "shell/KelMDICADChild.h"

class TMDIDesignChild : public TMDICADChild {
 public:
  explicit TMDIDesignChild(TklPlatformComponent* owner) : TMDICADChild(owner, WithPanel{}) {
    SetName("MDIDesignChild");
  }
};
