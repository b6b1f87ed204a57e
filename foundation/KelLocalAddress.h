#pragma once
// This computer's address on the network as the operating system's
// host-name lookup gives it, and that dotted text packed into the four
// bytes of an integer. The packing is text work alone.

#include <cstdint>
#include <string>

// The host's own name (up to 64 characters) looked up.
std::string LocalHostAddress();
// The last IPv4 address the lookup of the name gives, in dotted text;
// empty when the lookup fails or gives none.
std::string HostAddress(const std::string& hostName);
// The text split at its dots into up to four decimal numbers, the first
// in the lowest byte, the second in the next, and so on. Packing stops at
// the first part that is no number from 0 to 255 (empty, signed, with
// other characters or too large); the bytes after it stay 0.
std::uint32_t PackAddressBytes(const std::string& dotted);
// The four bytes, the lowest first, as four characters.
std::string AddressBytesAsChars(std::uint32_t bytes);
