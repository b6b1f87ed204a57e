/*
 * Connects the main window with the help manager, the web child window and the start-up checks.
 * Both page-opening calls go through ShowWebChild, which gets the child from EnsureWebChild and
 * brings it to the front before its frame loads the page. Without a main form no child is made and
 * the request is dropped.
 */
#include "shell/web/KelMainFormWeb.h"

#include "platform/KelPlatformMDI.h"
#include "shell/KelHelp.h"
#include "shell/KelMainForm.h"
#include "shell/web/KelUpdateCheck.h"
#include "shell/web/KelWebBrowserFrame.h"
#include "shell/KelWelcome.h"

void TklMainFormWeb::FillHelpMenu(TMainForm* form) {
  TklHelpManager* manager = TklHelpManager::Instance();
  // Without a help manager the designed menu, with its About item, stays as it is.
  if (!manager) return;
  // The designed About item gives way to the help manager's.
  form->HelpAbout1->SetVisible(false);
  manager->AddToMenu(form->Help1);
  if (form->Help1->Count() > 1) form->Help1->Item(1)->SetVisible(false);
  form->Help1->SetVisible(true);
}

TMDIWebBrowserChild* TklMainFormWeb::EnsureWebChild() {
  // Reusing the current child keeps the window single; a new one is made only when there is none.
  if (TMDIWebBrowserChild* child = TMDIWebBrowserChild::Current()) return child;
  TMainForm* form = TMainForm::Instance();
  if (!form) return nullptr;
  auto* child = TklMessengerForm::Create<TMDIWebBrowserChild>(form);
  form->ClientArea->AddChild(child);
  // Its designed size may be larger than a small main window's area.
  form->ClientArea->FitChild(child);
  return child;
}

TMDIWebBrowserChild* TklMainFormWeb::ShowWebChild() {
  TMDIWebBrowserChild* child = EnsureWebChild();
  if (!child) return nullptr;
  // A web child already open comes to the front and brings its menus.
  child->BringToFront();
  return child;
}

void TklMainFormWeb::OpenWebPage(const std::string& address) {
  if (TMDIWebBrowserChild* child = ShowWebChild()) child->Frame()->Navigate(address);
}

void TklMainFormWeb::OpenWebPageTitled(const std::string& title, const std::string& address) {
  if (TMDIWebBrowserChild* child = ShowWebChild()) child->Frame()->OpenPage(title, address);
}

void TklMainFormWeb::FirstActivation() {
  TklWUPUpdateManager::CheckOnStart();
  TklWelcome::ShowOnStart();
}

// These forward to TklMainFormWeb, so both classes share the one web child.
void TklMainFormUtility::OpenWebPage(const std::string& address) { TklMainFormWeb::OpenWebPage(address); }

void TklMainFormUtility::OpenWebPageTitled(const std::string& title, const std::string& address) {
  TklMainFormWeb::OpenWebPageTitled(title, address);
}
