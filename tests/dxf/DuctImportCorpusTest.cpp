#include "DuctImportInput.h"
#include "common/ModuleEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Every drawing the fuzz target kept as interesting, and every finding,
// imports and welds as the import promises.
TEST(DuctImportCorpus, EveryKeptDrawingImportsAsPromised) {
  const auto corpus = TestDataFolder() / "duct-import-corpus";
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  const TemporaryFolder folder;
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> input(std::istreambuf_iterator<char>(in), {});
    EXPECT_TRUE(ImportDuctDXFInput(input, folder.Path())) << entry.path();
    ++inputs;
  }
  EXPECT_GT(inputs, 10);
}

TEST(DuctImportCorpus, TheSeedsImportAndWeld) {
  const TemporaryFolder folder;
  for (const auto& seed : DuctImportSeeds())
    EXPECT_TRUE(ImportDuctDXFInput({reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size()}, folder.Path()));
}

}  // namespace
