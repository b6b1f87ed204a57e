#include "shell/web/KelEmailUtility.h"

#include <gtest/gtest.h>

#include <string>

// An address is split at its first at sign; blanks around either part do
// not count, and both parts must hold something.
TEST(EmailUtility, AddressesSplitAtTheFirstAtSignAndNeedBothParts) {
  struct Case {
    const char* Address;
    bool Valid;
    const char* Local;
    const char* Domain;
  };
  const Case cases[] = {
      {"ann@example.com", true, "ann", "example.com"},
      {"  ann  @  example.com\t", true, "ann", "example.com"},
      {"ann@b@c", true, "ann", "b@c"},
      {"a@b", true, "a", "b"},
      {"@example.com", false, "", "example.com"},
      {"ann@", false, "ann", ""},
      {" @ ", false, "", ""},
      {"ann", false, "ann", ""},
      {"", false, "", ""},
      {"ann example.com", false, "ann example.com", ""},
  };
  for (const Case& c : cases) {
    std::string local = "old";
    std::string domain = "old";
    EXPECT_EQ(TklEmailUtility::SplitAddress(c.Address, local, domain), c.Valid) << c.Address;
    EXPECT_EQ(local, c.Local) << c.Address;
    EXPECT_EQ(domain, c.Domain) << c.Address;
    EXPECT_EQ(TklEmailUtility::IsValidAddress(c.Address), c.Valid) << c.Address;
    std::string domainOnly = "old";
    EXPECT_EQ(TklEmailUtility::DomainOf(c.Address, domainOnly), c.Valid) << c.Address;
    EXPECT_EQ(domainOnly, c.Valid ? c.Domain : "") << c.Address;
    // Appended after a comma to a list, alone to an empty one, never when
    // not valid.
    std::string list;
    EXPECT_EQ(TklEmailUtility::AppendAddress("x@y", c.Address, list), c.Valid) << c.Address;
    EXPECT_EQ(list, c.Valid ? std::string("x@y,") + c.Address : "x@y") << c.Address;
    EXPECT_EQ(TklEmailUtility::AppendAddress("", c.Address, list), c.Valid) << c.Address;
    EXPECT_EQ(list, c.Valid ? c.Address : "") << c.Address;
  }
}
