#pragma once
// The frame of the web window: while the web window is active the main
// window shows its menus (File, View, Options, Window, Help) and its File
// and View tool bars. It serves no design, so it keeps its own tables. Print
// prints the web window's page as it reads, over as many sheets as it
// needs. Refresh fetches the web window's page again.
//
// Windowed: a frame. Main thread only.

#include "shell/KelOwnTablesToolBarFrame.h"

#include <string>

class TklPlatformMainMenu;
class TklPlatformPanel;
class TklPlatformToolBar;

class TWebBrowserToolBarFrame : public TklOwnTablesToolBarFrame {
 public:
  explicit TWebBrowserToolBarFrame(TklPlatformComponent* owner);
  ~TWebBrowserToolBarFrame() override;
  // The keyed texts; registers the frame class for translation and with
  // the design types.
  static void StartModule();
  static void StopModule();
  // The one web frame the main window made; nil before and after.
  static TWebBrowserToolBarFrame* Instance();

  // A control of the frame by name; nil when none.
  TklPlatformComponent* Control(const std::string& name) const { return FindComponent(name); }

  void DefineOperations() override;
  void BindOperationControls() override;
  // The active web window's page printed; false when there is none or the
  // job did not start (the user was told why).
  bool PrintView();
  void ExecutePrint(TklOperation*) { (void)PrintView(); }
  // The web window's page fetched again; nothing without a page.
  void RefreshClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  TklPlatformPanel* ControlBar;
  TklPlatformToolBar* FileToolBar;
  TklPlatformToolBar* ViewToolBar;
  TklPlatformMainMenu* WebMenu;

 protected:
  void Constructed() override;
};
