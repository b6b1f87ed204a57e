#pragma once
// Builds the designed menu items of the shell's windows in design order.

#include "platform/KelPlatformMenu.h"

#include <string>

// A new item owned by the owner, appended to the parent item.
inline TklPlatformMenuItem* AddDesignedMenuItem(TklPlatformComponent* owner, TklPlatformMenuItem* parent,
                                                const std::string& name, const std::string& caption,
                                                const std::string& shortCut = std::string(),
                                                TklPlatformEvent onClick = {}) {
  auto* item = new TklPlatformMenuItem(owner);
  item->SetName(name);
  item->SetCaption(caption);
  if (!shortCut.empty()) item->SetShortCut(shortCut);
  if (onClick) item->SetOnClick(onClick);
  parent->Add(item);
  return item;
}
