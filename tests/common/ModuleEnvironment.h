#pragma once
// Starts a library's modules once for a whole test executable, exactly as the
// program does, and stops them in reverse order at the end.

#include <gtest/gtest.h>

#include <filesystem>

class TklModuleEnvironment : public ::testing::Environment {
 public:
  explicit TklModuleEnvironment(void (*start)()) : start_(start) {}
  void SetUp() override;
  void TearDown() override;

 private:
  void (*start_)();
};

#ifdef ARCLUME_TEST_DATA_DIR
// The folder of fixture files beside the running suite's sources, an
// absolute path known when the suite is built.
inline std::filesystem::path TestDataFolder() { return std::filesystem::path(ARCLUME_TEST_DATA_DIR); }
#endif

// A fresh, empty folder below the system temporary folder, removed when the
// object goes out of scope.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};
