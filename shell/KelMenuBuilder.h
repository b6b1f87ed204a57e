#pragma once
// Builds the designed menu items and tool bars of the shell's windows and
// the design types' frames in design order.

#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformToolButton.h"

#include <initializer_list>
#include <string>
#include <vector>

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

// One line of a designed menu: its depth below the menu bar (0 a top-level
// menu), name, caption, shortcut and help context.
struct TklDesignedMenuLine {
  int Depth;
  const char* Name;
  const char* Caption;
  const char* ShortCut = "";
  int HelpContext = 0;
};

// The lines in order below the root, each under the last line one level up.
template <std::size_t N>
void AddDesignedMenu(TklPlatformComponent* owner, TklPlatformMenuItem* root, const TklDesignedMenuLine (&lines)[N]) {
  std::vector<TklPlatformMenuItem*> parents{root};
  for (const TklDesignedMenuLine& line : lines) {
    parents.resize(static_cast<std::size_t>(line.Depth) + 1);
    TklPlatformMenuItem* item = AddDesignedMenuItem(owner, parents.back(), line.Name, line.Caption, line.ShortCut);
    if (line.HelpContext) item->SetHelpContext(line.HelpContext);
    parents.push_back(item);
  }
}

// One button of a designed tool bar: its name and hint.
struct TklDesignedToolButtonLine {
  const char* Name;
  const char* Hint;
};

// A tool bar on the parent, aligned left, holding the buttons in order.
inline TklPlatformToolBar* AddDesignedToolBar(TklPlatformComponent* owner, TklPlatformControl* parent,
                                              const char* name,
                                              std::initializer_list<TklDesignedToolButtonLine> buttons) {
  auto* bar = new TklPlatformToolBar(owner);
  bar->SetName(name);
  bar->SetParent(parent);
  bar->SetAlign(TklAlign::Left);
  for (const TklDesignedToolButtonLine& line : buttons) {
    auto* button = new TklPlatformToolButton(owner);
    button->SetName(line.Name);
    button->SetHint(line.Hint);
    button->SetParent(bar);
  }
  return bar;
}
