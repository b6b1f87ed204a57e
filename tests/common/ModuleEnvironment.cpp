/*
 * Hands a suite's set-up to its start function and its tear-down to StopAll, and makes and removes
 * uniquely named temporary folders.
 */
#include "common/ModuleEnvironment.h"

#include "foundation/KelStartup.h"

#include <atomic>
#include <random>
#include <string>
#include <unistd.h>

void TklModuleEnvironment::SetUp() { start_(); }

void TklModuleEnvironment::TearDown() { TklModuleStartup::StopAll(); }

TemporaryFolder::TemporaryFolder() {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() /
          ("arclume-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(random()));
  std::filesystem::create_directories(path_);
}

TemporaryFolder::~TemporaryFolder() {
  // With an error code, a failed removal is ignored instead of throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}
