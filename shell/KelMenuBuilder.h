#pragma once
// Builds the designed menu items and tool bars of the shell's windows in
// design order, from the frames' tables (see KelFrameTables.h).

#include "foundation/KelException.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformPopupMenu.h"
#include "platform/KelPlatformToolButton.h"
#include "shell/KelFrameTables.h"
#include "shell/KelProgramPictures.h"
#include "ui/KelMessengerPopupMenu.h"

#include <cstddef>
#include <initializer_list>
#include <span>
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

// Whether a frame's menu items carry their help contexts; some frames' menus
// carry none, the shared items' included.
enum class TklMenuHelp { Shown, None };

// The line as the frame shows it: a line without a caption is the shared
// item of its name (one no frame shares is a fault of the table).
inline TklMenuLine ShownMenuLine(const TklMenuLine& line, TklMenuHelp help) {
  TklMenuLine shown = line;
  if (!line.Caption) {
    const TklMenuItemRow* shared = FindSharedMenuItem(line.Name);
    if (!shared) throw EklException(std::string("No shared menu item ") + line.Name);
    shown = {line.Depth, shared->Name, shared->Caption, shared->ShortCut, shared->HelpContext};
  }
  if (help == TklMenuHelp::None) shown.HelpContext = 0;
  return shown;
}

// The lines as the frame shows them, the name of a shared run standing for
// the run's items.
inline std::vector<TklMenuLine> ShownMenuLines(std::span<const TklMenuLine> lines, TklMenuHelp help) {
  std::vector<TklMenuLine> shown;
  for (const TklMenuLine& line : lines) {
    const std::span<const TklMenuLine> run = line.Caption ? std::span<const TklMenuLine>() : SharedMenuRun(line.Name);
    if (run.empty()) shown.push_back(ShownMenuLine(line, help));
    for (TklMenuLine item : run) {
      item.Depth += line.Depth;
      shown.push_back(ShownMenuLine(item, help));
    }
  }
  return shown;
}

// The lines below the root, each under the last line one level up.
inline void AddMenuLines(TklPlatformComponent* owner, TklPlatformMenuItem* root, std::span<const TklMenuLine> lines,
                         TklMenuHelp help = TklMenuHelp::Shown) {
  std::vector<TklPlatformMenuItem*> parents{root};
  for (const TklMenuLine& line : ShownMenuLines(lines, help)) {
    parents.resize(static_cast<std::size_t>(line.Depth) + 1);
    TklPlatformMenuItem* item = AddDesignedMenuItem(owner, parents.back(), line.Name, line.Caption, line.ShortCut);
    if (line.HelpContext) item->SetHelpContext(line.HelpContext);
    parents.push_back(item);
  }
}

// A popup menu whose lines sit right below its root. The messenger lets a
// selection command carry the menu to the view.
inline TklMessengerPopupMenu* AddPopupLines(TklPlatformComponent* owner, const char* name,
                                            std::span<const TklMenuLine> lines) {
  auto* popup = new TklMessengerPopupMenu(owner);
  popup->SetName(name);
  for (const TklMenuLine& line : ShownMenuLines(lines, TklMenuHelp::None))
    AddDesignedMenuItem(owner, popup->Items(), line.Name, line.Caption);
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

// Whether a frame's shared tool buttons show their short captions or, as
// the buttons without one do, their hints.
enum class TklButtonCaptions { Hints, Short };

// The button as the frame shows it: a button without a hint is the shared
// button of its name (one no frame shares is a fault of the table); one
// spelled out without a picture shows the shared button's of its name.
inline TklToolButtonLine ShownToolButton(const TklToolButtonLine& button, TklButtonCaptions captions) {
  const TklToolButtonLine* shared = FindSharedToolButton(button.Name);
  if (button.Hint) {
    TklToolButtonLine shown = button;
    if (!shown.Picture && shared) shown.Picture = shared->Picture;
    return shown;
  }
  if (!shared) throw EklException(std::string("No shared tool button ") + button.Name);
  return {shared->Name, shared->Hint, captions == TklButtonCaptions::Short ? shared->Caption : nullptr,
          shared->Picture};
}

// The button shows the program's picture of that name, if any.
inline void ShowButtonPicture(TklPlatformPressButton* button, const char* picture) {
  if (picture) button->SetPicture(TklProgramPictures::ButtonPicture(picture));
}

// A tool bar on the parent, aligned left, with its buttons in order; the
// name of a shared run stands for the run's buttons.
inline TklPlatformToolBar* AddToolBar(TklPlatformComponent* owner, TklPlatformControl* parent, const char* name,
                                      std::initializer_list<TklToolButtonLine> buttons,
                                      TklButtonCaptions captions = TklButtonCaptions::Hints) {
  auto* bar = new TklPlatformToolBar(owner);
  bar->SetName(name);
  bar->SetParent(parent);
  bar->SetAlign(TklAlign::Left);
  std::vector<TklToolButtonLine> lines;
  for (const TklToolButtonLine& given : buttons) {
    const std::span<const TklToolButtonLine> run =
        given.Hint ? std::span<const TklToolButtonLine>() : SharedToolButtonRun(given.Name);
    if (run.empty()) lines.push_back(ShownToolButton(given, captions));
    for (const TklToolButtonLine& button : run) lines.push_back(ShownToolButton(button, captions));
  }
  for (const TklToolButtonLine& line : lines) {
    auto* button = new TklPlatformToolButton(owner);
    button->SetName(line.Name);
    // A button without caption or picture takes no room on its bar.
    button->SetCaption(line.Caption ? line.Caption : line.Hint);
    button->SetHint(line.Hint);
    ShowButtonPicture(button, line.Picture);
    button->SetParent(bar);
  }
  return bar;
}
