#pragma once
// The duct and parametric frames build their menus, popup menus and tool
// bars from tables in design order, and bind their items and buttons to
// named operations from a table.
//
// Windowed. Main thread only.

#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformPopupMenu.h"
#include "platform/KelPlatformToolButton.h"
#include "shell/KelMenuBuilder.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

// One line of a menu: its depth below the menu bar (0 a top-level menu),
// name, caption, shortcut and help context.
struct TklFrameMenuLine {
  int Depth;
  const char* Name;
  const char* Caption;
  const char* ShortCut = "";
  int HelpContext = 0;
};

// One tool button: its name and hint.
struct TklFrameToolButtonLine {
  const char* Name;
  const char* Hint;
};

// One binding: the operation, the update kind, the toggle condition (none
// for plain bindings) and the controls' names, separated by blanks.
struct TklFrameBinding {
  const char* Operation;
  std::uint8_t Kind;
  const char* Toggle;
  const char* Controls;
};

template <std::size_t N>
void AddFrameMenu(TklPlatformComponent* owner, TklPlatformMenuItem* root, const TklFrameMenuLine (&lines)[N]) {
  std::vector<TklPlatformMenuItem*> parents{root};
  for (const TklFrameMenuLine& line : lines) {
    parents.resize(static_cast<std::size_t>(line.Depth) + 1);
    TklPlatformMenuItem* item = AddDesignedMenuItem(owner, parents.back(), line.Name, line.Caption, line.ShortCut);
    if (line.HelpContext) item->SetHelpContext(line.HelpContext);
    parents.push_back(item);
  }
}

// Popup lines sit right below the root.
template <std::size_t N>
TklPlatformPopupMenu* AddFramePopup(TklPlatformComponent* owner, const char* name, const TklFrameMenuLine (&lines)[N]) {
  auto* popup = new TklPlatformPopupMenu(owner);
  popup->SetName(name);
  for (const TklFrameMenuLine& line : lines) AddDesignedMenuItem(owner, popup->Items(), line.Name, line.Caption);
  return popup;
}

inline TklPlatformToolBar* AddFrameToolBar(TklPlatformComponent* owner, TklPlatformControl* parent, const char* name,
                                           std::initializer_list<TklFrameToolButtonLine> buttons) {
  auto* bar = new TklPlatformToolBar(owner);
  bar->SetName(name);
  bar->SetParent(parent);
  bar->SetAlign(TklAlign::Left);
  for (const TklFrameToolButtonLine& line : buttons) {
    auto* button = new TklPlatformToolButton(owner);
    button->SetName(line.Name);
    button->SetHint(line.Hint);
    button->SetParent(bar);
  }
  return bar;
}
