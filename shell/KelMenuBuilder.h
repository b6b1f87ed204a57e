#pragma once
// Builds the designed menu items and tool bars of the shell's windows in
// design order.

#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformPopupMenu.h"
#include "platform/KelPlatformToolButton.h"
#include "ui/KelMessengerPopupMenu.h"

#include <cstddef>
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

// One line of a designed menu: its depth below the root (0 a top-level
// menu), name, caption, shortcut and help context (0 for none).
struct TklMenuLine {
  int Depth;
  const char* Name;
  const char* Caption;
  const char* ShortCut = "";
  int HelpContext = 0;
};

// The lines below the root, each under the last line one level up.
template <std::size_t N>
void AddMenuLines(TklPlatformComponent* owner, TklPlatformMenuItem* root, const TklMenuLine (&lines)[N]) {
  std::vector<TklPlatformMenuItem*> parents{root};
  for (const TklMenuLine& line : lines) {
    parents.resize(static_cast<std::size_t>(line.Depth) + 1);
    TklPlatformMenuItem* item = AddDesignedMenuItem(owner, parents.back(), line.Name, line.Caption, line.ShortCut);
    if (line.HelpContext) item->SetHelpContext(line.HelpContext);
    parents.push_back(item);
  }
}

// A popup menu whose lines sit right below its root. The messenger lets a
// selection command carry the menu to the view.
template <std::size_t N>
TklMessengerPopupMenu* AddPopupLines(TklPlatformComponent* owner, const char* name, const TklMenuLine (&lines)[N]) {
  auto* popup = new TklMessengerPopupMenu(owner);
  popup->SetName(name);
  for (const TklMenuLine& line : lines) AddDesignedMenuItem(owner, popup->Items(), line.Name, line.Caption);
  return popup;
}

// The band that holds a frame's tool bars, filling the frame.
inline TklPlatformPanel* AddControlBar(TklPlatformControl* frame) {
  auto* bar = new TklPlatformPanel(frame);
  bar->SetName("ControlBar1");
  bar->SetParent(frame);
  bar->SetAlign(TklAlign::Client);
  return bar;
}

// One tool button: its name, hint and short caption (none: the hint).
struct TklToolButtonLine {
  const char* Name;
  const char* Hint;
  const char* Caption = nullptr;
};

// A tool bar on the parent, aligned left, with its buttons in order.
inline TklPlatformToolBar* AddToolBar(TklPlatformComponent* owner, TklPlatformControl* parent, const char* name,
                                          std::initializer_list<TklToolButtonLine> buttons) {
  auto* bar = new TklPlatformToolBar(owner);
  bar->SetName(name);
  bar->SetParent(parent);
  bar->SetAlign(TklAlign::Left);
  for (const TklToolButtonLine& line : buttons) {
    auto* button = new TklPlatformToolButton(owner);
    button->SetName(line.Name);
    // A button without caption or picture takes no room on its bar.
    button->SetCaption(line.Caption ? line.Caption : line.Hint);
    button->SetHint(line.Hint);
    button->SetParent(bar);
  }
  return bar;
}
