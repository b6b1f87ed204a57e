/*
 * Checks the current product's records, the version texts and settings file name derived from
 * them, and the holder that decides which product is current. The first three tests read the
 * product that is already in place. The last one puts its own holder in front, which leaves no
 * main holder behind, so it restarts the module for whatever runs next.
 */
#include "UiEnvironment.h"

#include "foundation/KelFileGlobals.h"
#include "foundation/KelFileName.h"
#include "ui/KelProductIdentity.h"

#include <gtest/gtest.h>

TEST(ProductIdentity, TheCurrentProductCarriesTheNamesAndVersion) {
  const TklProductBaseKey* product = TklProductBaseKey::Current();
  ASSERT_NE(product, nullptr);
  EXPECT_EQ(product->Product().Prefix, "Ak");
  EXPECT_EQ(product->Product().ProductName, "Arclume Pro");
  EXPECT_EQ(product->Product().FilePrefix, "AkPro");
  EXPECT_EQ(product->Publisher().PublisherName, "Vandrel Ltd");
  EXPECT_EQ(product->Version().Text(), "6.21");
  // Only the endings are compared, so the start of both addresses is left open.
  EXPECT_TRUE(product->Update().LatestVersionPage.ends_with("/Latest.php"));
  EXPECT_TRUE(product->ProductInfo().OnlineManual.ends_with("/Help/Ak6/index.html"));
  // The file prefix exactly.
  EXPECT_TRUE(product->IsProduct("AkPro"));
  EXPECT_FALSE(product->IsProduct("akpro"));
}

TEST(ProductIdentity, TheSettingsFileIsNamedAfterTheFilePrefix) {
  TklFileName* config = TklFileGlobals::ConfigFileName();
  ASSERT_NE(config, nullptr);
  // The file name object is shared by the whole program, so its name is kept here and put back at
  // the end.
  const std::string before = config->Name();
  config->SetName("Config.dat");
  // Puts the file prefix and an underscore before the name already set, so a second call without a
  // reset would start from the prefixed name.
  TklProductBaseKey::Current()->SetConfigFileName();
  EXPECT_EQ(config->Name(), "AkPro_Config.dat");
  config->SetName(before);
}

TEST(ProductIdentity, VersionTextsJoinTheRecords) {
  // The letter is read, not written out, so the test holds for whichever edition is built. It
  // follows the minor version: with a letter "x" the texts would be "21x" and "6.21x".
  const std::string edition = TklVersion::EditionLetter();
  ASSERT_EQ(edition.size(), 1u);
  EXPECT_EQ(TklVersion::ProductName(), "Arclume Pro");
  EXPECT_EQ(TklVersion::MajorVersionText(), "6");
  EXPECT_EQ(TklVersion::MinorVersionText(), "21" + edition);
  EXPECT_EQ(TklVersion::VersionText(), "6.21" + edition);
  EXPECT_EQ(TklVersion::NameAndVersion(), "Arclume Pro 6.21" + edition);
}

TEST(ProductIdentity, ANewMainHolderStartsWithoutAProduct) {
  {
    // Becomes the main holder on construction. Its destruction leaves Main null and does not bring
    // the earlier holder back.
    TklMainProductKeySource other;
    EXPECT_EQ(TklProductKeySource::Main(), &other);
    EXPECT_EQ(TklProductBaseKey::Current(), nullptr);
    EXPECT_EQ(TklVersion::ProductName(), "");
    // A product made now belongs to the new holder and leaves it when freed.
    {
      // The inner scope makes the product go before its holder, so its leaving can be seen while
      // the holder still exists.
      TklProductBaseKey product(std::make_unique<TklPDDProduct>(), std::make_unique<TklPDDPublisherInfo>(),
                                std::make_unique<TklPDDProductInfo>(), std::make_unique<TklPDDVersion>(),
                                std::make_unique<TklPDDUpdate>());
      EXPECT_EQ(TklProductBaseKey::Current(), &product);
    }
    EXPECT_EQ(TklProductBaseKey::Current(), nullptr);
  }
  EXPECT_EQ(TklProductKeySource::Main(), nullptr);
  // Restart the module for the tests that follow.
  TklProductIdentity::StopModule();
  TklProductIdentity::StartModule();
  EXPECT_EQ(TklVersion::ProductName(), "Arclume Pro");
}
