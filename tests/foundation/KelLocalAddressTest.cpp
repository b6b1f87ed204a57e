#include "foundation/KelLocalAddress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct PackCase {
  const char* Text;
  std::uint32_t Bytes;
};

// The first number goes into the lowest byte.
const PackCase kPackCases[] = {
    {"192.168.1.20", 0x1401A8C0U},
    {"255.255.255.255", 0xFFFFFFFFU},
    {"0.0.0.0", 0U},
    // Fewer parts fill the low bytes only; a fifth is not read.
    {"10.1", 0x0000010AU},
    {"7", 0x00000007U},
    {"1.2.3.4.5", 0x04030201U},
    // The first part that is no number stops the packing.
    {"10.x.3.4", 0x0000000AU},
    {"1..3.4", 0x00000001U},
    {"-1.2.3.4", 0U},
    {"1.2.3.4 ", 0x00030201U},
    {"1.2.3.256", 0x00030201U},
    {"1234.1.1.1", 0U},
    {"001.002.003.004", 0x04030201U},
    {"", 0U},
};

}  // namespace

TEST(LocalAddress, PacksUpToFourNumbersAndStopsAtTheFirstPartThatIsNone) {
  for (const PackCase& c : kPackCases) EXPECT_EQ(PackAddressBytes(c.Text), c.Bytes) << '"' << c.Text << '"';
}

TEST(LocalAddress, TheBytesReadAsFourCharactersLowestFirst) {
  EXPECT_EQ(AddressBytesAsChars(0x1401A8C0U), std::string("\xC0\xA8\x01\x14", 4));
  EXPECT_EQ(AddressBytesAsChars(PackAddressBytes("65.66")), std::string("AB\0\0", 4));
  EXPECT_EQ(AddressBytesAsChars(0U), std::string(4, '\0'));
}

// Numeric names need no name service, so the test stays off the network.
TEST(LocalAddress, ALookupGivesDottedTextAndAFailedOneNothing) {
  EXPECT_EQ(HostAddress("192.0.2.7"), "192.0.2.7");
  EXPECT_EQ(PackAddressBytes(HostAddress("192.0.2.7")), 0x070200C0U);
  EXPECT_EQ(HostAddress(""), "");
}
