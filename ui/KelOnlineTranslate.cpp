/*
 * Translates a text through an HTTP page and hands the outcome to a callback. Translate joins the
 * address from the setting with the encoded request path, and the reply goes through ExtractResult
 * and CleanResult before done sees it. The setting is read anew for each request, so a change
 * counts from the next one. StartModule has to run first: until then, and after StopModule, the
 * address is empty and Translate refuses.
 */
#include "ui/KelOnlineTranslate.h"

#include "foundation/KelGlobalVariables.h"
#include "foundation/KelString.h"
#include "platform/KelPlatformHttp.h"

#include <array>

namespace {

// Already percent-encoded ("%7C" is "|"), so RequestPath appends them as they are; EncodeFormValue
// would turn the "%" into "%25".
constexpr std::array<const char*, TklOnlineTranslate::kPairCount> kLanguagePairs{
    "en%7Cfr", "en%7Cde", "en%7Cit", "en%7Cja", "en%7Cko", "en%7Cpt", "en%7Ces"};

constexpr std::string_view kResultMarker = "onmouseout=\"this.style.backgroundColor=";

TklStringGlobalVariable*& OnlineAddressSetting() {
  static TklStringGlobalVariable* setting = nullptr;
  return setting;
}

bool KeptInFormValue(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!$'()*-.@_").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string TklOnlineTranslate::PairText(int index) {
  if (index < 0 || index >= kPairCount) return {};
  return kLanguagePairs[static_cast<std::size_t>(index)];
}

std::string TklOnlineTranslate::EncodeFormValue(const std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string encoded;
  // At worst each byte becomes three: the UTF-8 "é", bytes C3 A9, becomes "%c3%a9".
  encoded.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if (KeptInFormValue(c)) {
      encoded += static_cast<char>(c);
    } else if (c == ' ') {
      encoded += '+';
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 0x0F];
    }
  }
  return encoded;
}

std::string TklOnlineTranslate::RequestPath(const std::string& text, int pairIndex) {
  return "/translate_t?text=" + EncodeFormValue(text) + "&langpair=" + PairText(pairIndex);
}

std::string TklOnlineTranslate::ExtractResult(const std::string& page) {
  const std::size_t marker = page.find(kResultMarker);
  if (marker == std::string::npos) return {};
  const std::size_t open = page.find('>', marker + kResultMarker.size());
  if (open == std::string::npos) return {};
  const std::size_t close = page.find("</span>", open + 1);
  if (close == std::string::npos) return {};
  return CleanResult(page.substr(open + 1, close - open - 1));
}

std::string TklOnlineTranslate::CleanResult(const std::string& text) {
  std::string clean;
  clean.reserve(std::min(text.size(), kMaxResultBytes));
  for (unsigned char c : text) {
    // c is unsigned, so a UTF-8 byte of 0x80 or more passes; as a negative signed char it would
    // count as below 0x20 and be dropped.
    if (c < 0x20 || c == 0x7F) continue;
    clean += static_cast<char>(c);
  }
  if (clean.size() <= kMaxResultBytes) return clean;
  // Not inside a character: back over continuation bytes.
  std::size_t end = kMaxResultBytes;
  while (end > 0 && (static_cast<unsigned char>(clean[end]) & 0xC0) == 0x80) --end;
  // A three-byte character starting at 4095 has a continuation byte at 4096, so end steps back to
  // 4095 and the whole character goes.
  clean.resize(end);
  return clean;
}

std::string TklOnlineTranslate::NormalizeAddress(const std::string& setting) {
  std::string address = TrimSpaces(setting);
  if (address.empty()) return {};
  if (address.find("://") == std::string::npos) address = "https://" + address;
  if (address.ends_with('/')) address.pop_back();
  const std::size_t scheme = address.find("://") + 3;
  // Scheme and host only: the path is ours.
  if (address.find_first_of("/?#", scheme) != std::string::npos) return {};
  if (!TklPlatformHttpClient::IsHttpAddress(address)) return {};
  return address;
}

std::string TklOnlineTranslate::ServiceAddress() {
  TklStringGlobalVariable* setting = OnlineAddressSetting();
  return setting ? NormalizeAddress(setting->Value()) : std::string();
}

bool TklOnlineTranslate::Translate(TklPlatformHttpClient& client, const std::string& text, int pairIndex,
                                   Done done) {
  const std::string address = ServiceAddress();
  // done is not called when this returns false; the caller has only the return value to go by.
  if (address.empty() || PairText(pairIndex).empty()) return false;
  client.Get(address + RequestPath(text, pairIndex), [done = std::move(done)](const TklHttpReply& reply) {
    if (!reply.Ok()) {
      done(false, {}, CleanResult(reply.ErrorText));
      return;
    }
    const std::string result = ExtractResult(reply.Body);
    // Also reached when the page's result was nothing but control characters.
    if (result.empty()) done(false, {}, "the reply holds no translation");
    else done(true, result, {});
  });
  return true;
}

void TklOnlineTranslate::StartModule() {
  OnlineAddressSetting() = TklStringGlobalVariable::Create("", "Online Translation Address");
}

void TklOnlineTranslate::StopModule() { OnlineAddressSetting() = nullptr; }

TklStringGlobalVariable* TklOnlineTranslate::AddressSetting() { return OnlineAddressSetting(); }
