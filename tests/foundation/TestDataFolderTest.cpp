/*
 * Checks that TestDataFolder is absolute and finds its fixtures after the working folder has
 * changed.
 */
#include "common/ModuleEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(TestDataFolder, FixturesAreFoundFromAnyWorkingFolder) {
  TemporaryFolder elsewhere;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(elsewhere.Path());
  const bool found = std::filesystem::is_regular_file(TestDataFolder() / "OldDegreeSign.uni");
  // Put back before the temporary folder goes away.
  std::filesystem::current_path(previous);
  EXPECT_TRUE(TestDataFolder().is_absolute());
  EXPECT_TRUE(found);
}

}  // namespace
