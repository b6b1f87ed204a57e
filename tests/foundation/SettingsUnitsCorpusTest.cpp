#include "SettingsUnitsInput.h"
#include "common/ModuleEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Every input the fuzz targets kept as interesting, and every finding,
// reads as the readers promise.
void ReplayCorpus(const char* name, bool (*read)(std::span<const std::uint8_t>, const std::filesystem::path&)) {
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

TEST(SettingsUnitsCorpus, EveryKeptSettingsFileReadsAsPromised) { ReplayCorpus("settings-corpus", &ReadSettingsInput); }

TEST(SettingsUnitsCorpus, EveryKeptUnitsFileReadsAsPromised) { ReplayCorpus("units-corpus", &ReadUnitsInput); }

TEST(SettingsUnitsCorpus, TheSeedsRead) {
  const TemporaryFolder folder;
  for (const auto& seed : SettingsSeeds())
    EXPECT_TRUE(ReadSettingsInput({reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size()}, folder.Path()));
  for (const auto& seed : UnitsSeeds())
    EXPECT_TRUE(ReadUnitsInput({reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size()}, folder.Path()));
}

}  // namespace
