#include "DefinitionFileInput.h"
#include "common/ModuleEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Every definition the fuzz target kept as interesting, and every finding,
// reads as the reader promises.
TEST(DefinitionCorpus, EveryKeptDefinitionReadsAsPromised) {
  const auto corpus = TestDataFolder() / "definition-corpus";
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  const TemporaryFolder folder;
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> input(std::istreambuf_iterator<char>(in), {});
    EXPECT_TRUE(ReadDefinitionInput(input, folder.Path())) << entry.path();
    ++inputs;
  }
  EXPECT_GT(inputs, 10);
}

TEST(DefinitionCorpus, TheSeedsRead) {
  const TemporaryFolder folder;
  for (const auto& seed : DefinitionSeeds())
    EXPECT_TRUE(ReadDefinitionInput({reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size()}, folder.Path()))
        << seed;
}

}  // namespace
