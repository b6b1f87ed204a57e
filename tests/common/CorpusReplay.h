#pragma once
// What the suites replay of their fuzz targets: every input a target kept
// as interesting, and every finding, is read as the reader promises, into a
// temporary folder; so are the target's seeds.

#include "common/ModuleEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

using TklCorpusReader = bool (*)(std::span<const std::uint8_t> input, const std::filesystem::path& folder);

#ifdef ARCLUME_TEST_DATA_DIR
// The corpus is the suite's data folder `name`; it holds more than ten inputs.
inline void ReplayCorpus(const std::string& name, TklCorpusReader read) {
  const auto corpus = TestDataFolder() / name;
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  const TemporaryFolder folder;
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> input(std::istreambuf_iterator<char>(in), {});
    EXPECT_TRUE(read(input, folder.Path())) << entry.path();
    ++inputs;
  }
  EXPECT_GT(inputs, 10) << name;
}
#endif

inline void ReadSeeds(const std::vector<std::string>& seeds, TklCorpusReader read) {
  const TemporaryFolder folder;
  for (const std::string& seed : seeds)
    EXPECT_TRUE(read({reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size()}, folder.Path())) << seed;
}
