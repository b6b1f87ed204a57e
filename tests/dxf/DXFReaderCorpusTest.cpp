#include "DXFReaderInput.h"
#include "common/ModuleEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Every input the fuzz target kept as interesting reads without a crash, a
// hang or a sanitizer report, and keeps the reader's and the graph's promises.
TEST(DXFReaderCorpus, EveryKeptInputReadsSafely) {
  const auto corpus = TestDataFolder() / "dxf-corpus";
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> input(std::istreambuf_iterator<char>(in), {});
    EXPECT_TRUE(ReadDXFInput(input)) << entry.path();
    ++inputs;
  }
  EXPECT_GT(inputs, 10);
}

TEST(DXFReaderCorpus, TheSeedsRead) {
  for (const auto& seed : DXFSeeds()) {
    EXPECT_TRUE(ReadDXFInput({reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size()}));
  }
}

}  // namespace
