/*
 * Composes the welcome page's address and brings the page up by one of two ways. Show opens it
 * directly, while ShowOnStart fetches it first and leaves the rest to Loaded, which calls Show and
 * then hands the fetched body to the browser. Both ways stop at an address IsSecureAddress
 * refuses. The texts, the setting and the running fetch live in one shared state between
 * StartModule and StopModule.
 */
#include "shell/KelWelcome.h"

#include "foundation/KelGlobalVariables.h"
#include "foundation/KelSwitches.h"
#include "foundation/KelText.h"
#include "foundation/KelTranscript.h"
#include "platform/KelPlatformHttp.h"
#include "shell/KelMainUtility.h"
#include "shell/web/KelWebAddress.h"
#include "shell/web/KelWebBrowser.h"
#include "shell/web/KelWebBrowserFrame.h"
#include "ui/KelProductIdentity.h"

#include <memory>

namespace {
struct TklWelcomeState {
  const TklText* Title = nullptr;
  const TklText* NotLoaded = nullptr;
  TklBooleanGlobalVariable* OnStart = nullptr;
  // The start's fetch; freeing it ends a fetch still running.
  std::unique_ptr<TklPlatformHttpClient> Client;
};

// Built on first use, so it does not depend on the order in which static objects are initialized.
TklWelcomeState& WelcomeState() {
  static TklWelcomeState state;
  return state;
}
}  // namespace

void TklWelcome::GetUserIdentity(std::string& userName, std::string& userCode) {
  userName.clear();
  userCode.clear();
}

// Empty when there is no current product. With the file prefix "AB" the query reads
// "?product=AB&username=&usercode=", as GetUserIdentity leaves both user values empty.
std::string TklWelcome::Address() {
  const TklProductBaseKey* product = TklProductBaseKey::Current();
  if (!product) return std::string();
  std::string userName;
  std::string userCode;
  GetUserIdentity(userName, userCode);
  return product->Update().WelcomePage + "?product=" + TklWeb::PercentEncode(product->Product().FilePrefix) +
         "&username=" + TklWeb::PercentEncode(userName) + "&usercode=" + TklWeb::PercentEncode(userCode);
}

void TklWelcome::Show() {
  const std::string address = Address();
  if (!TklWeb::IsSecureAddress(address)) return;
  // Null before StartModule and after StopModule; the English title stands in then.
  const TklText* title = WelcomeState().Title;
  if (TklMainUtility* utility = TklMainUtility::Instance())
    utility->OpenWebPageTitled(title ? title->GetText() : "Welcome", address);
}

void TklWelcome::ShowOnStart() {
  if (TklSwitches::HasSwitch("-nowelcome")) return;
  // A setting that has not been created counts as switched off.
  TklBooleanGlobalVariable* onStart = WelcomeOnStart();
  if (!onStart || !onStart->Value()) return;
  const std::string address = Address();
  if (!TklWeb::IsSecureAddress(address)) return;
  TklWelcomeState& state = WelcomeState();
  // Kept in the shared state because the fetch goes on after this function returns; a local client
  // would end it. A later call uses the same client again.
  if (!state.Client) state.Client = std::make_unique<TklPlatformHttpClient>(nullptr);
  // The address is captured by value, since the local one may be gone when the reply comes.
  state.Client->Get(address, [address](const TklHttpReply& reply) { Loaded(address, reply); });
}

void TklWelcome::Loaded(const std::string& address, const TklHttpReply& reply) {
  std::string reason;
  if (!TklWebBrowser::IsPage(reply, reason)) {
    const TklText* notLoaded = WelcomeState().NotLoaded;
    if (TqnTranscript* transcript = CurrentTranscript())
      transcript->WriteLine((notLoaded ? notLoaded->GetText() : "The welcome page could not be loaded:") + " " +
                            address + " " + reason);
    return;
  }
  // The window has to open first: the lines below look for the fetched address in the current
  // child, and leave a browser that stands at another address alone.
  Show();
  // The window shows what was fetched rather than asking for it again.
  if (TMDIWebBrowserChild* child = TMDIWebBrowserChild::Current())
    if (TklWebBrowser* browser = child->Frame()->CurrentBrowser(); browser && browser->LocationURL() == address)
      browser->ShowLoaded(address, reply.Body);
}

TklBooleanGlobalVariable* TklWelcome::WelcomeOnStart() { return WelcomeState().OnStart; }

void TklWelcome::StartModule() {
  WelcomeState().Title = CurrentTextClass::CreateText("WELCOME_STR", "Welcome");
  WelcomeState().NotLoaded =
      CurrentTextClass::CreateText("WELCOME_NOT_LOADED_STR", "The welcome page could not be loaded:");
  WelcomeState().OnStart = TklBooleanGlobalVariable::Create(true, "Welcome On Start");
}

void TklWelcome::StopModule() {
  // Cancelled while the state is still whole, because Loaded reads its texts. The assignment after
  // it frees the client.
  if (WelcomeState().Client) WelcomeState().Client->Cancel();
  WelcomeState() = {};
}
