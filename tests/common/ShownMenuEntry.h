#pragma once
// A window's menu as Qt shows it: a text with its access-key marks
// dropped, and the entry shown at a path of such texts.

#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>

#include <string>
#include <vector>

// Each access-key mark dropped ("&&" shows one ampersand).
inline std::string ShownText(const QString& text) {
  const std::string raw = text.toStdString();
  std::string shown;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '&' && i + 1 < raw.size()) ++i;
    shown += raw[i];
  }
  return shown;
}

// The entry the window's menu bar shows at the path ("File", "Print
// Setup..."), each step an entry shown in the menu the step before opens;
// nil where a step, or the bar, is not shown.
inline QAction* ShownMenuEntry(const TklPlatformForm& window, const std::vector<std::string>& path) {
  QMenuBar* bar = window.Menu() ? window.Menu()->Bar() : nullptr;
  if (!bar || !bar->isVisible()) return nullptr;
  QList<QAction*> entries = bar->actions();
  QAction* found = nullptr;
  for (const std::string& step : path) {
    found = nullptr;
    for (QAction* entry : entries)
      if (entry->isVisible() && !entry->isSeparator() && ShownText(entry->text()) == step) found = entry;
    if (!found) return nullptr;
    entries = found->menu() ? found->menu()->actions() : QList<QAction*>{};
  }
  return found;
}
