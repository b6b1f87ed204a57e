#pragma once
// The plain panels that dialogs are laid out in: named, without a bevel,
// aligned to a side of their parent at the given size.
//
// Windowed.

#include "platform/KelPlatformContainers.h"

inline TklPlatformPanel* AddFormPanel(TklPlatformComponent* owner, TklPlatformControl* parent, const char* name,
                                      TklAlign align, int size) {
  auto* panel = new TklPlatformPanel(owner);
  panel->SetName(name);
  panel->SetParent(parent);
  panel->SetBevelOuter(TklPanelBevel::None);
  panel->SetBounds(0, 0, size, size);
  panel->SetAlign(align);
  return panel;
}
