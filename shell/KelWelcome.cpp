#include "shell/KelWelcome.h"

#include "foundation/KelGlobalVariables.h"
#include "foundation/KelSwitches.h"
#include "foundation/KelText.h"
#include "shell/KelMainUtility.h"
#include "shell/KelWebAddress.h"
#include "ui/KelProductIdentity.h"

namespace {
struct TklWelcomeState {
  const TklText* Title = nullptr;
  TklBooleanGlobalVariable* OnStart = nullptr;
};

TklWelcomeState& WelcomeState() {
  static TklWelcomeState state;
  return state;
}
}  // namespace

void TklWelcome::GetUserIdentity(std::string& userName, std::string& userCode) {
  userName.clear();
  userCode.clear();
}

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
  const TklText* title = WelcomeState().Title;
  if (TklMainUtility* utility = TklMainUtility::Instance())
    utility->OpenWebPageTitled(title ? title->GetText() : "Welcome", address);
}

void TklWelcome::ShowOnStart() {
  if (TklSwitches::HasSwitch("-nowelcome")) return;
  TklBooleanGlobalVariable* onStart = WelcomeOnStart();
  if (onStart && onStart->Value()) Show();
}

TklBooleanGlobalVariable* TklWelcome::WelcomeOnStart() { return WelcomeState().OnStart; }

void TklWelcome::StartModule() {
  WelcomeState().Title = CurrentTextClass::CreateText("WELCOME_STR", "Welcome");
  WelcomeState().OnStart = TklBooleanGlobalVariable::Create(true, "Welcome On Start");
}

void TklWelcome::StopModule() { WelcomeState() = {}; }
