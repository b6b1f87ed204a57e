#include "DesignReaderInput.h"
#include "RecordReaderScript.h"
#include "common/ModuleEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Every input the fuzz target kept as interesting: each must read without a
// crash, a hang or a sanitizer report, every value read must be writable, and
// its stream must read as a design or fail leaving the design as it was, also
// when opened, pasted or inserted into linked parts.
TEST(KestReaderCorpus, EveryKeptInputReadsSafely) {
  const auto corpus = TestDataFolder() / "reader-corpus";
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  TemporaryFolder folder;
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> input(std::istreambuf_iterator<char>(in), {});
    EXPECT_TRUE(ReadRecordReaderInput(input, folder.Path().c_str())) << entry.path();
    EXPECT_TRUE(ReadDesignInput(SplitRecordReaderInput(input).Stream)) << entry.path();
    EXPECT_TRUE(OpenPasteAndInsertDesignInput(SplitRecordReaderInput(input).Stream, folder.Path())) << entry.path();
    ++inputs;
  }
  EXPECT_GT(inputs, 10);
}

}  // namespace
