// The main window's hints in its status bar.

#include "platform/KelPlatformStatusBar.h"
#include "shell/KelMainForm.h"
#include "commands/KelOperations.h"

#include <utility>

// Gives nine menu items the description of the operation whose name each is paired with, for the
// status bar to show as a hint. The operations must be defined before this runs, since it walks
// their table.
void TMainForm::ShowHintsInStatusBar() {
  StatusBar->SetAutoHint(true);
  const std::pair<TklPlatformMenuItem*, const char*> items[] = {
      {New1, "New"},
      {Open1, "Open"},
      {FileExit, "Exit"},
      {ViewShowEditor, "ToggleEditorVisibility"},
      {WindowCascade1, "Cascade"},
      {WindowTileHorizontal1, "TileHorizontally"},
      {WindowTileVertical1, "TileVertically"},
      {WindowMinimizeAll1, "MinimizeAll"},
      {WindowArrangeAll1, "ArrangeAll"},
  };
  const TklOperations* operations = GetOperations();
  for (int i = 0; i < operations->Count(); ++i) {
    const TklOperation* operation = operations->GetOperation(i);
    // An item that already has a hint keeps it, so the first matching operation with a description
    // wins.
    for (const auto& [item, name] : items)
      if (operation->HasName(name) && item->Hint().empty()) item->SetHint(operation->Description());
  }
}
