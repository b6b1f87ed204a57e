#include "EngineRecordInput.h"
#include "common/ModuleEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Every input the fuzz target kept as interesting reads without a crash, a
// hang or a sanitizer report, and keeps the reader's promises.
TEST(KestRecordCorpus, EveryKeptInputReadsSafely) {
  const auto corpus = TestDataFolder() / "record-corpus";
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> input(std::istreambuf_iterator<char>(in), {});
    EXPECT_TRUE(ReadEngineRecordInput(input)) << entry.path();
    ++inputs;
  }
  EXPECT_GT(inputs, 10);
}

TEST(KestRecordCorpus, TheSeedsReadBack) {
  for (const auto& seed : EngineRecordSeeds()) EXPECT_TRUE(ReadEngineRecordInput(seed)) << int(seed[0]);
}

}  // namespace
