#pragma once
// Suggestions from an online translation page for the translation editor.
// The page is asked with an HTTP GET of "/translate_t" with the text and a
// language pair, at the address the setting "Online Translation Address"
// names (scheme and host; none means https). The setting is empty by
// default, and an empty or unusable address turns the service off.
//
// The reply is outside input: only the text between the page's result
// marker and the next "</span>" is taken, as plain text, without control
// characters and at most kMaxResultBytes long.

#include <cstddef>
#include <functional>
#include <string>

class TklPlatformHttpClient;
class TklStringGlobalVariable;

class TklOnlineTranslate {
 public:
  static constexpr int kPairCount = 7;
  static constexpr std::size_t kMaxResultBytes = 4096;

  // "en%7Cfr", "en%7Cde", "en%7Cit", "en%7Cja", "en%7Cko", "en%7Cpt",
  // "en%7Ces"; empty for another index.
  static std::string PairText(int index);
  // Letters, digits and ! $ ' ( ) * - . @ _ stay, a blank becomes "+",
  // every other byte "%" and two lower-case hexadecimal digits.
  static std::string EncodeFormValue(const std::string& text);
  // "/translate_t?text=" + the encoded text + "&langpair=" + the pair.
  static std::string RequestPath(const std::string& text, int pairIndex);
  // From the first ">" after the marker to the next "</span>"; empty when
  // the marker or either delimiter is missing. Cleaned.
  static std::string ExtractResult(const std::string& page);
  // Control characters (line breaks too) out, cut to kMaxResultBytes at a
  // character boundary.
  static std::string CleanResult(const std::string& text);
  // The setting as scheme and host ("https://" added when it has none, a
  // trailing "/" dropped); empty when unset or not an http or https host.
  static std::string NormalizeAddress(const std::string& setting);
  static std::string ServiceAddress();
  static bool Available() { return !ServiceAddress().empty(); }

  // (ok, result, reason).
  using Done = std::function<void(bool ok, const std::string& result, const std::string& reason)>;
  // Starts the request through the client; false, and nothing started, when
  // the service is off or the pair unknown. A reply without a result fails.
  static bool Translate(TklPlatformHttpClient& client, const std::string& text, int pairIndex, Done done);

  // Module start-up: the address setting.
  static void StartModule();
  static void StopModule();
  static TklStringGlobalVariable* AddressSetting();
};
