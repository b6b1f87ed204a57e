#pragma once
// The main window's own frame: its menu and a file tool bar with New and
// Open, which show only while their library has an entry. It serves no
// design window, so it keeps its own tables: the main window collects it
// with the other frames, and no window chooses it.
//
// Windowed: a frame. Main thread only.

#include "shell/KelOwnTablesToolBarFrame.h"

class TklPlatformMainMenu;
class TklPlatformMenuItem;
class TklPlatformToolBar;
class TklPlatformToolButton;

class TMainToolBarFrame : public TklOwnTablesToolBarFrame {
 public:
  explicit TMainToolBarFrame(TklPlatformComponent* owner);
  // Registers the frame class with the design types.
  static void StartModule();

  void BindOperationControls() override;

  TklPlatformToolBar* FileToolBar;
  TklPlatformToolButton* NewToolButton;
  TklPlatformToolButton* OpenToolButton;
  TklPlatformMainMenu* DesignMainMenu;
  TklPlatformMenuItem* File1;
  TklPlatformMenuItem* New1;
  TklPlatformMenuItem* Open1;
  TklPlatformMenuItem* PrinterSetup1;
  TklPlatformMenuItem* FileExit;
  TklPlatformMenuItem* View1;
  TklPlatformMenuItem* ViewShowEditor;
  TklPlatformMenuItem* Options1;
  TklPlatformMenuItem* Options;
  TklPlatformMenuItem* SaveConfiguration1;
  TklPlatformMenuItem* Window1;
  TklPlatformMenuItem* ShowTranscript1;
  TklPlatformMenuItem* Help1;
  TklPlatformMenuItem* Test1;
};
