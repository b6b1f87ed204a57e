#pragma once
// The captions of a menu's visible items, in order.

#include "platform/KelPlatformMenu.h"

#include <string>
#include <vector>

inline std::vector<std::string> VisibleMenuCaptions(const TklPlatformMenuItem& menu) {
  std::vector<std::string> captions;
  for (int i = 0; i < menu.Count(); ++i)
    if (menu.Item(i)->Visible()) captions.push_back(menu.Item(i)->Caption());
  return captions;
}
