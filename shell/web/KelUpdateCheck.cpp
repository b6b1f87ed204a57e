/*
 * Loads the product's update page over https, reads named META values from it and offers the
 * version found there when it is newer than the running one. Check is the way in: it uses the page
 * already parsed, joins a running fetch or starts a new one, and the fetch's callback parses the
 * page, stores it and calls RunCheck. All of this shares one UpdateState, which StartModule fills
 * and StopModule empties. A silence level of 0 reports failures and an up-to-date result; higher
 * levels show only the offer.
 */
#include "shell/web/KelUpdateCheck.h"

#include "foundation/KelGlobalVariables.h"
#include "foundation/KelSwitches.h"
#include "foundation/KelText.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformTextControls.h"
#include "shell/web/KelConfirmEmailUpdateDlg.h"
#include "shell/web/KelWebAddress.h"
#include "shell/web/KelWebBrowser.h"
#include "ui/KelDesignedControl.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelProductIdentity.h"

#include <algorithm>
#include <cctype>

namespace {

struct TklUpdateState {
  std::unique_ptr<TklWUPInfo> Current;
  std::unique_ptr<TklWUPTagCatcherManager> Catchers;
  std::unique_ptr<TklWUPFetch> Fetch;
  // The least silent check waiting for the running fetch.
  std::uint8_t WaitingSilent = 0;
  // Plain pointers, null before StartModule and after StopModule, so their users test them first.
  TklIntegerGlobalVariable* Timeout = nullptr;
  TklBooleanGlobalVariable* UpdateOnStart = nullptr;
};

TklUpdateState& UpdateState() {
  static TklUpdateState state;
  return state;
}

const std::string kFailed = "Failed to obtain update info from the web.";

// The text from Start up to the first double quote among the next 255
// characters; empty without one.
std::string QuotedFrom(const std::string& line, std::size_t start) {
  if (start >= line.size()) return std::string();
  const std::size_t end = line.find('"', start);
  // A value that is too long is dropped whole, not cut short.
  if (end == std::string::npos || end - start >= 255) return std::string();
  return line.substr(start, end - start);
}

// Minor stays text because its leading zeros count: "05" and "5" are different fractions.
struct TklVersionParts {
  unsigned long long Major = 0;
  std::string Minor;    // digits
  std::string Edition;  // what follows them
};

// "12.50b" gives Major 12, Minor "50" and Edition "b". Text without a dot, without digits before
// it or without a digit right after it is refused.
bool ParseVersion(const std::string& text, TklVersionParts& parts) {
  const std::size_t dot = text.find('.');
  // At most 18 digits may stand before the dot, which keeps Major within 64 bits.
  if (dot == 0 || dot == std::string::npos || dot > 18) return false;
  for (std::size_t i = 0; i < dot; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    parts.Major = parts.Major * 10 + static_cast<unsigned>(text[i] - '0');
  }
  std::size_t i = dot + 1;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) parts.Minor += text[i++];
  parts.Edition = text.substr(i);
  return !parts.Minor.empty();
}

}  // namespace

// Versions ------------------------------------------------------------------------------------------

bool TklVersionOrder::IsNewer(const std::string& latest, const std::string& own) {
  // The minor part compares as a fraction: 7.5 is newer than 7.45 because "50" follows "45", and
  // 7.10 is older than 7.9 because "10" comes before "90". If either version cannot be parsed the
  // answer is false, so no update is offered.
  TklVersionParts a;
  TklVersionParts b;
  if (!ParseVersion(latest, a) || !ParseVersion(own, b)) return false;
  if (a.Major != b.Major) return a.Major > b.Major;
  // Digits of a fraction: the shorter one is padded with zeros.
  const std::size_t width = std::max(a.Minor.size(), b.Minor.size());
  a.Minor.resize(width, '0');
  b.Minor.resize(width, '0');
  // With equal widths, comparing the digits as text gives the same order as comparing them as
  // numbers.
  if (a.Minor != b.Minor) return a.Minor > b.Minor;
  // Plain text order decides last, so "7.5b" is newer than "7.5a", and both are newer than "7.5".
  return a.Edition > b.Edition;
}

// The page ------------------------------------------------------------------------------------------

TklWUPTagCatcherManager* TklWUPTagCatcherManager::Current() { return UpdateState().Catchers.get(); }

bool TklWUPInfo::ExtractName(const std::string& line, std::string& name) {
  const std::size_t p = line.find("META NAME");
  if (p == std::string::npos) return false;
  // Skips the nine characters of META NAME, the equals sign and the opening quote. The name may
  // come out empty, and the result is still true.
  name = QuotedFrom(line, p + 11);
  return true;
}

std::string TklWUPInfo::ExtractContent(const std::string& line) {
  // Only this copy is upper-cased, to find the word in any case; positions are the same in both
  // strings, so the value is cut from the original with its case kept.
  std::string upper = line;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::size_t q = upper.find("CONTENT=");
  return QuotedFrom(line, q == std::string::npos ? 8 : q + 9);
}

// Works line by line, so a tag's name and content must stand on the same line. If a name occurs
// twice, the later line replaces the value, while a catcher of that name is called for both.
void TklWUPInfo::ParsePage(const std::string& page) {
  values_ = {};
  TklWUPTagCatcherManager* catchers = TklWUPTagCatcherManager::Current();
  std::size_t start = 0;
  while (start <= page.size()) {
    std::size_t end = page.find('\n', start);
    if (end == std::string::npos) end = page.size();
    std::string line = page.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // After the last line this lies past the page's size, which ends the loop.
    start = end + 1;
    std::string name;
    if (!ExtractName(line, name)) continue;
    for (std::size_t i = 0; i < kNames.size(); ++i)
      if (name == kNames[i]) values_[i] = ExtractContent(line);
    if (catchers)
      for (int i = 0; i < catchers->CatcherCount(); ++i)
        if (catchers->CatcherAt(i)->Name() == name) catchers->CatcherAt(i)->Catch(ExtractContent(line));
  }
}

std::string TklWUPInfo::Value(const std::string& name) const {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return values_[i];
  return std::string();
}

TklWUPInfo* TklWUPInfo::Current() { return UpdateState().Current.get(); }
void TklWUPInfo::SetCurrent(std::unique_ptr<TklWUPInfo> info) { UpdateState().Current = std::move(info); }

// The fetch -----------------------------------------------------------------------------------------

TklWUPFetch::TklWUPFetch() : client_(std::make_unique<TklPlatformHttpClient>(nullptr)) {}
TklWUPFetch::~TklWUPFetch() { client_->Cancel(); }

// Any earlier request is cancelled first, even when the new address is then refused. A refusal
// calls done before Start returns; otherwise done is kept in the reply handler and called from
// there.
void TklWUPFetch::Start(const std::string& address, int timeoutMilliseconds, Done done) {
  client_->Cancel();
  if (!TklWeb::IsSecureAddress(address)) {
    done(false, std::string(), "Only https addresses are asked for: " + address);
    return;
  }
  client_->SetTimeout(timeoutMilliseconds);
  client_->Get(address, [done = std::move(done)](const TklHttpReply& reply) {
    std::string reason;
    if (TklWebBrowser::IsPage(reply, reason)) done(true, reply.Body, std::string());
    else done(false, std::string(), reason);
  });
}

// The manager ---------------------------------------------------------------------------------------

std::string TklWUPUpdateManager::LatestVersion() const {
  const TklWUPInfo* info = TklWUPInfo::Current();
  return info ? info->Value("mxVersion") : std::string();
}

std::string TklWUPUpdateManager::OwnVersion() const { return TklVersion::VersionText(); }

void TklWUPUpdateManager::ReportUpToDate() const {
  if (silent_ != 0) return;
  ShowMessageDialog("The software is up to date with the latest version: " + OwnVersion(),
                    TklMessageType::Information, MessageButtonOK);
}

void TklWUPUpdateManager::OpenInformationPage() const {
  if (const TklWUPInfo* info = TklWUPInfo::Current()) TklWeb::OpenOrSay(info->Value("mxInformation"));
}

// Yes and Information both open the information page; Yes also closes the dialog, while
// Information leaves it open for an answer.
void TklWUPUpdateManager::Run() {
  const std::string latest = LatestVersion();
  if (!TklVersionOrder::IsNewer(latest, OwnVersion())) {
    ReportUpToDate();
    return;
  }
  // The offer asks for no address: the e-mail line is hidden and Yes is
  // open at once.
  auto* dialog = TklMessengerForm::Create<TklConfirmEmailUpdateDlg>(nullptr);
  TklReleaseFormGuard release(dialog);
  dialog->SetMessageText("You are running version " + OwnVersion() + ". Version " + latest +
                         " is available. Do you want to get the update?");
  dialog->EmailLabel->SetVisible(false);
  dialog->EmailEdit->SetVisible(false);
  dialog->YesButton->SetEnabled(true);
  dialog->InfoButton->SetEnabled(true);
  // Capturing this is sound because Run does not return until the modal dialog has closed.
  dialog->SetInformationMethod([this](TklConfirmEmailUpdateDlg&) { OpenInformationPage(); });
  if (dialog->Run()) OpenInformationPage();
}

void TklWUPUpdateManager::RunCheck(std::uint8_t silent) {
  if (!TklWUPInfo::Current()) return;
  TklWUPUpdateManager manager(silent);
  manager.Run();
}

void TklWUPUpdateManager::Check(std::uint8_t silent) {
  TklUpdateState& state = UpdateState();
  // A page parsed once serves the later checks until StopModule, without another fetch.
  if (TklWUPInfo::Current()) {
    RunCheck(silent);
    return;
  }
  if (state.Fetch && state.Fetch->Busy()) {
    // The lower level wins: if a start-up check at 1 is loading and the user asks at 0, min(1, 0)
    // = 0 and the outcome is shown.
    state.WaitingSilent = std::min(state.WaitingSilent, silent);
    return;
  }
  const TklProductBaseKey* product = TklProductBaseKey::Current();
  if (!product) return;
  if (!state.Fetch) state.Fetch = std::make_unique<TklWUPFetch>();
  // Must be set before Start, which can call the callback at once when it refuses the address.
  state.WaitingSilent = silent;
  // The variable counts seconds and the client takes milliseconds: 30 becomes 30000.
  const int seconds = state.Timeout ? state.Timeout->Value() : 30;
  state.Fetch->Start(product->Update().UpdateInformationPage, seconds * 1000,
                     [](bool loaded, const std::string& page, const std::string& reason) {
                       // Read when the reply comes, not captured at the start, so a less silent
                       // check made in the meantime counts.
                       const std::uint8_t waiting = UpdateState().WaitingSilent;
                       if (!loaded) {
                         if (waiting == 0)
                           ShowMessageDialog(kFailed + "\n" + reason, TklMessageType::Error, MessageButtonOK);
                         // Current stays empty after a failure, so the next check fetches again.
                         return;
                       }
                       auto info = std::make_unique<TklWUPInfo>();
                       info->ParsePage(page);
                       // Must come before RunCheck, which returns at once when there is no current
                       // page.
                       TklWUPInfo::SetCurrent(std::move(info));
                       RunCheck(waiting);
                     });
}

void TklWUPUpdateManager::CheckInteractive() { Check(0); }
void TklWUPUpdateManager::CheckSilently() { Check(1); }
void TklWUPUpdateManager::CheckQuietly() { Check(2); }

// The variable is created as false, so nothing is fetched at start-up until it has been turned on.
void TklWUPUpdateManager::CheckOnStart() {
  if (TklSwitches::HasSwitch("-noupdate")) return;
  TklBooleanGlobalVariable* onStart = UpdateState().UpdateOnStart;
  if (!onStart || !onStart->Value()) return;
  CheckSilently();
}

TklWUPFetch* TklWUPUpdateManager::RunningFetch() {
  TklWUPFetch* fetch = UpdateState().Fetch.get();
  return fetch && fetch->Busy() ? fetch : nullptr;
}

TklIntegerGlobalVariable* TklWUPUpdateManager::Timeout() { return UpdateState().Timeout; }
TklBooleanGlobalVariable* TklWUPUpdateManager::UpdateOnStart() { return UpdateState().UpdateOnStart; }
const std::string& TklWUPUpdateManager::FailedText() { return kFailed; }

void TklWUPUpdateManager::StartModule() {
  TklUpdateState& state = UpdateState();
  state.Catchers = std::make_unique<TklWUPTagCatcherManager>();
  state.Timeout = TklIntegerGlobalVariable::Create(30, "Global_Program_INfo_Timemout");
  state.UpdateOnStart = TklBooleanGlobalVariable::Create(false, "Update on Start");
}

// The fetch goes first, and its destructor cancels the request, before the page and the catchers
// that its callback works with. The two variables are only let go here, not deleted.
void TklWUPUpdateManager::StopModule() {
  TklUpdateState& state = UpdateState();
  state.Fetch.reset();
  state.Current.reset();
  state.Catchers.reset();
  state.Timeout = nullptr;
  state.UpdateOnStart = nullptr;
}
