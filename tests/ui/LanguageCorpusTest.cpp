#include "LanguageFileInput.h"
#include "TranslationFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Every language file the fuzz target kept as interesting, and every
// finding, reads as the reader promises and leaves every text as it was.
// The fixture gathers the texts of its test form and frame too, and lets
// no language read here stay listed.
TEST_F(TranslationTest, EveryKeptLanguageFileReadsAsPromised) {
  const auto corpus = TestDataFolder() / "language-corpus";
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  const TemporaryFolder folder;
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> input(std::istreambuf_iterator<char>(in), {});
    EXPECT_TRUE(ReadLanguageInput(input, folder.Path())) << entry.path();
    ++inputs;
  }
  EXPECT_GT(inputs, 10);
}

TEST_F(TranslationTest, TheLanguageSeedsRead) {
  const TemporaryFolder folder;
  for (const auto& seed : LanguageSeeds())
    EXPECT_TRUE(ReadLanguageInput({reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size()}, folder.Path()));
}

}  // namespace
