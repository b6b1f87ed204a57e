#pragma once
// Web addresses: the registry of URL rules that may rewrite an address or
// mark it for opening outside the program, the opening of an address with
// the desktop's browser, and the encoding of query values. The program
// registers no rule, so every address passes unchanged, but every opening
// goes through the registry. Only https addresses are ever opened or
// fetched: addresses also come from downloaded pages.

#include "foundation/KelObject.h"
#include "foundation/KelResult.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TklURLTarget {
  std::string Requested;
  std::string Result;
  std::uint8_t OpenOutside = 0;  // 0 or 1
};

TklURLTarget MakeURLTarget(const std::string& address, std::uint8_t openOutside);
// The result differs from the request (exactly) or the target opens outside.
bool IsURLTargetChanged(const TklURLTarget& target);

// One rule. Option 0: the rule applies only to a target that an earlier
// rule already changed.
class TklURLRedirect : public TklEventObject {
 public:
  explicit TklURLRedirect(std::uint8_t options = 0) : options_(options) {}
  std::uint8_t Options() const { return options_; }
  // True when the rule changes the address; the base changes nothing.
  virtual bool Redirect(const std::string& address, TklURLTarget& result);
  bool Apply(const std::string& address, const TklURLTarget& current, TklURLTarget& result);

 private:
  std::uint8_t options_;
};

class TklURLRedirectManager : public TklEventObject {
 public:
  // Takes the rule over.
  void AddRule(TklURLRedirect* rule);
  int RuleCount() const { return static_cast<int>(rules_.size()); }
  TklURLRedirect* RuleAt(int index) const { return rules_.at(static_cast<std::size_t>(index)).get(); }
  // Runs every rule in order, each on the address the earlier ones left;
  // true when some rule applied. The flags of the applied rules are or-ed.
  bool Redirect(const std::string& address, TklURLTarget& target);

  // The program-wide registry; none before the module starts.
  static TklURLRedirectManager* Current();
  static void StartModule();
  static void StopModule();

 private:
  std::vector<std::unique_ptr<TklURLRedirect>> rules_;
};

class TklWeb {
 public:
  // The address after the rules, handed to the desktop's browser; an
  // address that is not https is never opened (CannotOpen). Fails, with
  // why, when no program can be started to show it.
  static TklResult<> Open(const std::string& address);
  // Open, and a failure of the desktop to show the page said in the
  // message and on the transcript; an address that is not https is
  // refused without a word.
  static void OpenOrSay(const std::string& address);
  // Says that no program could show the target (a page or a file), naming
  // it so that the user can open it, and why; also what the desktop's
  // opener ended with later, once the module has started.
  static void SayNotShown(const TklLoadError& reason);
  // "https://", a host and an optional port, path and query.
  static bool IsSecureAddress(const std::string& address);
  // Every byte but letters, digits and "-._~" as "%" and two upper-case
  // hexadecimal digits.
  static std::string PercentEncode(const std::string& value);
  // This computer's IPv4 address in dotted text; empty when its name cannot
  // be looked up.
  static std::string LocalAddress();
  // That address in the four bytes of an integer, its first number in the
  // lowest byte (0 without an address).
  static std::uint32_t LocalAddressBytes();
  // Those four bytes, the lowest first, as four characters.
  static std::string LocalAddressChars();
};
