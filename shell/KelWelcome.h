#pragma once
// The welcome page: a page of the maker's site, shown in the main window's
// web child at start (by setting, unless "-nowelcome") and from the Help
// menu, with the product and user as percent-encoded query values.

#include <string>

class TklBooleanGlobalVariable;

class TklWelcome {
 public:
  // No user is known to the program: both are empty.
  static void GetUserIdentity(std::string& userName, std::string& userCode);
  // The welcome page with "?product=", "&username=" and "&usercode=".
  static std::string Address();
  static void Show();
  static void ShowOnStart();
  // "Welcome On Start" (true).
  static TklBooleanGlobalVariable* WelcomeOnStart();
  static void StartModule();
  static void StopModule();
};
