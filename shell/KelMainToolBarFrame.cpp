/*
 * Builds a frame with a file tool bar and a main menu, then ties some of their controls to
 * operations by name. The constructor creates the controls and stores their pointers;
 * BindOperationControls reads those pointers, so a control must exist before it is listed there.
 */
#include "shell/KelMainToolBarFrame.h"

#include "commands/KelOperations.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformToolButton.h"
#include "shell/KelMainUtility.h"
#include "shell/KelMenuBuilder.h"

namespace {

// The owner holds the button while the bar displays it. The caption matters even when the picture
// is missing, since a button with neither takes no room.
TklPlatformToolButton* AddFileButton(TklPlatformComponent* owner, TklPlatformToolBar* bar, const char* name,
                                     const char* caption, const char* hint, const char* picture) {
  auto* button = new TklPlatformToolButton(owner);
  button->SetName(name);
  button->SetParent(bar);
  button->SetCaption(caption);
  button->SetHint(hint);
  ShowButtonPicture(button, picture);
  return button;
}
}  // namespace

TMainToolBarFrame::TMainToolBarFrame(TklPlatformComponent* owner) : TklOwnTablesToolBarFrame(owner) {
  SetName("MainToolBarFrame");
  SetFileTypeName("");
  SetExtension("");
  FileToolBar = new TklPlatformToolBar(this);
  FileToolBar->SetName("FileToolBar");
  FileToolBar->SetParent(this);
  FileToolBar->SetAlign(TklAlign::Top);
  NewToolButton = AddFileButton(this, FileToolBar, "NewToolButton", "New", "New %s1", "new");
  OpenToolButton = AddFileButton(this, FileToolBar, "OpenToolButton", "Open", "Open %s1", "open");
  DesignMainMenu = new TklPlatformMainMenu(this);
  DesignMainMenu->SetName("DesignMainMenu");
  TklPlatformMenuItem* root = DesignMainMenu->Items();
  // Each call appends to its parent, so the order of these lines is the order in the menu, and a
  // heading such as File1 must exist before its items.
  File1 = AddDesignedMenuItem(this, root, "File1", "&File");
  New1 = AddDesignedMenuItem(this, File1, "New1", "&New", "Ctrl+N");
  Open1 = AddDesignedMenuItem(this, File1, "Open1", "&Open", "Ctrl+O");
  AddDesignedMenuItem(this, File1, "N1", "-");
  PrinterSetup1 = AddDesignedMenuItem(this, File1, "PrinterSetup1", "Printer &Setup");
  AddDesignedMenuItem(this, File1, "N2", "-");
  FileExit = AddDesignedMenuItem(this, File1, "FileExit", "E&xit");
  View1 = AddDesignedMenuItem(this, root, "View1", "&View");
  ViewShowEditor = AddDesignedMenuItem(this, View1, "ViewShowEditor", "Show Editor");
  Options1 = AddDesignedMenuItem(this, root, "Options1", "&Options");
  Options = AddDesignedMenuItem(this, Options1, "Options", "&Options...");
  SaveConfiguration1 = AddDesignedMenuItem(this, Options1, "SaveConfiguration1", "&Save Configuration");
  Window1 = AddDesignedMenuItem(this, root, "Window1", "&Window");
  ShowTranscript1 = AddDesignedMenuItem(this, Window1, "ShowTranscript1", "Show Transcript");
  Help1 = AddDesignedMenuItem(this, root, "Help1", "&Help");
  Test1 = AddDesignedMenuItem(this, root, "Test1", "Test");
  SetMenu(DesignMainMenu);
}

void TMainToolBarFrame::StartModule() { RegisterToolbarClass<TMainToolBarFrame>(); }

void TMainToolBarFrame::BindOperationControls() {
  TklOwnTablesToolBarFrame::BindOperationControls();
  // The vector of base pointers lets one braced list mix menu items and tool buttons.
  auto bind = [&](const char* name, std::uint8_t kind, std::vector<TklPlatformComponent*> controls) {
    BindNamed(name, kind, controls);
  };
  // New and Open each update the visibility of a menu item and its button together, while Exit
  // changes only its enabled state and ViewShowEditor its check mark.
  bind("New", UpdateVisible, {New1, NewToolButton});
  bind("Open", UpdateVisible, {Open1, OpenToolButton});
  bind("Exit", UpdateEnabled, {FileExit});
  bind("ToggleEditorVisibility", UpdateChecked, {ViewShowEditor});
}
