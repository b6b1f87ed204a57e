/*
 * Looks up a host name as an IPv4 address in dotted text, and separately packs such text into an
 * integer and unpacks that into characters. LocalHostAddress only finds the name and leaves the
 * lookup to HostAddress. Failures show as empty text.
 */
#include "foundation/KelLocalAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstddef>

std::string LocalHostAddress() {
  constexpr std::size_t kLongestName = 64;
  std::array<char, kLongestName + 1> name{};
  if (gethostname(name.data(), kLongestName) != 0) return {};
  // A longer name is cut, and then ends here.
  name[kLongestName] = '\0';
  return HostAddress(name.data());
}

std::string HostAddress(const std::string& hostName) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Naming one socket type keeps the lookup from listing an address once for each type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (hostName.empty() || getaddrinfo(hostName.c_str(), nullptr, &hints, &found) != 0) return {};
  // Each usable entry overwrites the one before, so the last one wins.
  std::string last;
  for (const addrinfo* each = found; each; each = each->ai_next) {
    if (each->ai_family != AF_INET || !each->ai_addr) continue;
    std::array<char, INET_ADDRSTRLEN> text{};
    const auto* address = reinterpret_cast<const sockaddr_in*>(each->ai_addr);
    if (inet_ntop(AF_INET, &address->sin_addr, text.data(), text.size())) last = text.data();
  }
  freeaddrinfo(found);
  return last;
}

std::uint32_t PackAddressBytes(const std::string& dotted) {
  std::uint32_t bytes = 0;
  std::size_t start = 0;
  for (int index = 0; index < 4 && start <= dotted.size(); ++index) {
    std::size_t end = dotted.find('.', start);
    if (end == std::string::npos) end = dotted.size();
    // At most three digits keeps value within 999, so it cannot overflow before the range test.
    if (end == start || end - start > 3) break;
    unsigned value = 0;
    bool number = true;
    for (std::size_t i = start; i < end && number; ++i) {
      const char c = dotted[i];
      number = c >= '0' && c <= '9';
      value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (!number || value > 255) break;
    bytes |= static_cast<std::uint32_t>(value) << (8 * index);
    start = end + 1;
  }
  return bytes;
}

// The result has four characters even where bytes are 0, so it must not be read as zero-terminated
// text.
std::string AddressBytesAsChars(std::uint32_t bytes) {
  std::string chars(4, '\0');
  for (std::size_t i = 0; i < chars.size(); ++i) chars[i] = static_cast<char>((bytes >> (8 * i)) & 0xFFU);
  return chars;
}
