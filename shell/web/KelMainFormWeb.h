#pragma once
// What the main window adds for help and the web: its Help menu, its one
// web child window, and at its first activation the update check and the
// welcome page.

#include <string>

class TMainForm;
class TMDIWebBrowserChild;

class TklMainFormWeb {
 public:
  // The help commands in the main window's Help menu.
  static void FillHelpMenu(TMainForm* form);
  // The one web child, made and shown on demand, navigated there.
  static void OpenWebPage(const std::string& address);
  static void OpenWebPageTitled(const std::string& title, const std::string& address);
  static TMDIWebBrowserChild* EnsureWebChild();
  // The web child, made when there is none, shown and activated.
  static TMDIWebBrowserChild* ShowWebChild();
  // After the start-up options: the update check, then the welcome page.
  static void FirstActivation();
};
