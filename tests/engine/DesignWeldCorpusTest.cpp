#include "DesignWeldInput.h"
#include "common/ModuleEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Every design the fuzz target kept as interesting, and every finding,
// reads and welds as promised.
TEST(DesignWeldCorpus, EveryKeptDesignReadsAndWeldsAsPromised) {
  const auto corpus = TestDataFolder() / "design-weld-corpus";
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  const TemporaryFolder folder;
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> input(std::istreambuf_iterator<char>(in), {});
    EXPECT_TRUE(ReadDesignWeldInput(input, folder.Path())) << entry.path();
    ++inputs;
  }
  EXPECT_GT(inputs, 10);
}

}  // namespace
