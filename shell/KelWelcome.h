#pragma once
// The welcome page: a page of the maker's site, shown in the main window's
// web child at start (by setting, unless "-nowelcome") and from the Help
// menu, with the product and user as percent-encoded query values. At start
// the page is fetched first and its window opens only once it loaded: a
// start without the network leaves the document area empty and writes why
// to the transcript.

#include <string>

class TklBooleanGlobalVariable;
struct TklHttpReply;

class TklWelcome {
 public:
  // No user is known to the program: both are empty.
  static void GetUserIdentity(std::string& userName, std::string& userCode);
  // The welcome page with "?product=", "&username=" and "&usercode=".
  static std::string Address();
  static void Show();
  static void ShowOnStart();
  // Where the start's fetch ended: the page opens, or the reason goes to
  // the transcript.
  static void Loaded(const std::string& address, const TklHttpReply& reply);
  // "Welcome On Start" (true).
  static TklBooleanGlobalVariable* WelcomeOnStart();
  static void StartModule();
  static void StopModule();
};
