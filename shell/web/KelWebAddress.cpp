/*
 * Turns a requested address into one the desktop may open: the rules run first, the https test
 * follows on their result, and only then does the desktop get it. Because of that order a rule
 * cannot lead to an address that is not https. The registry and the failure text are shared state
 * which StartModule sets up and StopModule drops; without them an address passes unchanged and the
 * message uses its built-in wording. The encoding and local address helpers stand apart from that
 * state.
 */
#include "shell/web/KelWebAddress.h"

#include "foundation/KelLocalAddress.h"
#include "foundation/KelPlaceholders.h"
#include "foundation/KelText.h"
#include "platform/KelPlatformDesktop.h"
#include "platform/KelPlatformHttp.h"
#include "ui/KelMessageDialog.h"

#include <cctype>

TklURLTarget MakeURLTarget(const std::string& address, std::uint8_t openOutside) {
  return TklURLTarget{address, address, openOutside};
}

bool IsURLTargetChanged(const TklURLTarget& target) {
  return target.Result != target.Requested || target.OpenOutside != 0;
}

bool TklURLRedirect::Redirect(const std::string& address, TklURLTarget& result) {
  result = MakeURLTarget(address, 0);
  return false;
}

// Option 0 is the lowest bit, so an options value of 1 sets it and a value of 0 runs the rule
// unconditionally. A rule with options 1 at the head of the list meets a fresh target and is
// passed over, with the result left untouched.
bool TklURLRedirect::Apply(const std::string& address, const TklURLTarget& current, TklURLTarget& result) {
  if ((options_ & 1U) == 0 || IsURLTargetChanged(current)) return Redirect(address, result);
  return false;
}

void TklURLRedirectManager::AddRule(TklURLRedirect* rule) { rules_.emplace_back(rule); }

// Requested keeps the original address while Result moves on with each applied rule, and that
// difference is what conditional rules test. If the first rule turns "a" into "b", a second rule
// with options 1 sees "b" against "a" and runs on "b".
bool TklURLRedirectManager::Redirect(const std::string& address, TklURLTarget& target) {
  target = MakeURLTarget(address, 0);
  bool changed = false;
  std::string current = address;
  for (const auto& rule : rules_) {
    TklURLTarget result;
    if (!rule->Apply(current, target, result)) continue;
    current = result.Result;
    target.Result = current;
    // Once one applied rule asks for opening outside, no later rule can take that back.
    target.OpenOutside = static_cast<std::uint8_t>(target.OpenOutside | result.OpenOutside);
    changed = true;
  }
  if (!changed) target = MakeURLTarget(address, 0);
  return changed;
}

namespace {
std::unique_ptr<TklURLRedirectManager>& TheRedirectManager() {
  static std::unique_ptr<TklURLRedirectManager> manager;
  return manager;
}

constexpr const char* kNotShown = "No program could show %s1. Open it with a program of your choice.";

TklText*& NotShownText() {
  static TklText* text = nullptr;
  return text;
}
}  // namespace

TklURLRedirectManager* TklURLRedirectManager::Current() { return TheRedirectManager().get(); }
void TklURLRedirectManager::StartModule() {
  TheRedirectManager() = std::make_unique<TklURLRedirectManager>();
  NotShownText() = CurrentTextClass::CreateText("NOT_SHOWN_BY_ANY_PROGRAM_STR", kNotShown);
  // The hook comes last, so a late failure already finds the translated text.
  TklPlatformDesktop::SetLateFailureHook(&TklWeb::SayNotShown);
}
void TklURLRedirectManager::StopModule() {
  // Unhooked first, so no late failure is reported through here while the text and the rules go
  // away.
  TklPlatformDesktop::SetLateFailureHook(nullptr);
  NotShownText() = nullptr;
  TheRedirectManager().reset();
}

namespace {
// The address after the rules; the shell always opens outside, so the flag
// is not consulted.
std::string RedirectedAddress(const std::string& address) {
  TklURLTarget target = MakeURLTarget(address, 0);
  if (TklURLRedirectManager* manager = TklURLRedirectManager::Current()) manager->Redirect(address, target);
  return target.Result;
}
}  // namespace

TklResult<> TklWeb::Open(const std::string& address) {
  const std::string target = RedirectedAddress(address);
  if (!IsSecureAddress(target)) return TklLoadError::Of(TklLoadFailure::CannotOpen, target);
  return TklPlatformDesktop::OpenAddress(target);
}

void TklWeb::OpenOrSay(const std::string& address) {
  // An address that is not https is refused without a word, as it may come
  // from a downloaded page; only the desktop failing to show one is said.
  const std::string target = RedirectedAddress(address);
  if (!IsSecureAddress(target)) return;
  if (auto opened = TklPlatformDesktop::OpenAddress(target); !opened) SayNotShown(opened.Reason());
}

void TklWeb::SayNotShown(const TklLoadError& reason) {
  const TklText* text = NotShownText();
  ShowFailureMessage(FormatPlaceholders(text ? text->GetText() : std::string(kNotShown), reason.Subject) + "\n" +
                     reason.Text());
}

bool TklWeb::IsSecureAddress(const std::string& address) {
  constexpr std::string_view scheme = "https://";
  // Also refuses the bare scheme, which has exactly this length, and keeps the index below in
  // range.
  if (address.size() <= scheme.size()) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
  return TklPlatformHttpClient::IsHttpAddress(address);
}

// Works on bytes, so a UTF-8 letter outside ASCII becomes several groups: the bytes C3 A9 give
// "%C3%A9". A "%" becomes "%25", so encoding a value twice changes it again.
std::string TklWeb::PercentEncode(const std::string& value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(value.size());
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    // The limit of 128 keeps the locale from letting other bytes through as letters.
    if ((byte < 128 && std::isalnum(byte)) || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded += c;
    } else {
      encoded += '%';
      // The high half of the byte picks the first digit, the low half the second: a space, 0x20,
      // gives 2 and 0.
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 15];
    }
  }
  return encoded;
}

std::string TklWeb::LocalAddress() { return LocalHostAddress(); }

std::uint32_t TklWeb::LocalAddressBytes() { return PackAddressBytes(LocalAddress()); }

std::string TklWeb::LocalAddressChars() { return AddressBytesAsChars(LocalAddressBytes()); }
