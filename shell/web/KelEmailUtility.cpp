/*
 * Splits an e-mail address at its first at sign and builds validity, domain lookup and list
 * appending on that one split.
 */
#include "shell/web/KelEmailUtility.h"

namespace {

// Without the cast, bytes above 127 would be negative where char is signed and would be trimmed as
// blanks.
bool IsAddressBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string TrimmedPart(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsAddressBlank(text[first])) ++first;
  while (last > first && IsAddressBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

}  // namespace

// " ann @ host " gives "ann" and "host"; "a@b@c" gives "a" and "b@c".
bool TklEmailUtility::SplitAddress(const std::string& address, std::string& local, std::string& domain) {
  const std::size_t at = address.find('@');
  if (at == std::string::npos) {
    local = TrimmedPart(address);
    domain.clear();
    return false;
  }
  local = TrimmedPart(address.substr(0, at));
  domain = TrimmedPart(address.substr(at + 1));
  return !local.empty() && !domain.empty();
}

bool TklEmailUtility::IsValidAddress(const std::string& address) {
  std::string local;
  std::string domain;
  return SplitAddress(address, local, domain);
}

bool TklEmailUtility::DomainOf(const std::string& address, std::string& domain) {
  std::string local;
  if (SplitAddress(address, local, domain)) return true;
  // A failed split can still have set the domain, as "@host" does.
  domain.clear();
  return false;
}

bool TklEmailUtility::AppendAddress(const std::string& list, const std::string& address, std::string& result) {
  if (!IsValidAddress(address)) {
    result = list;
    return false;
  }
  // The address goes in as given, with its outer blanks.
  result = list.empty() ? address : list + "," + address;
  return true;
}
