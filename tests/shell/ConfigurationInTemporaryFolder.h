#pragma once
// The configuration file of the run, in a folder of the test, writable or
// locked as the test asks; the real one is never touched.

#include "common/ModuleEnvironment.h"
#include "foundation/KelFileDirectory.h"
#include "foundation/KelFileGlobals.h"
#include "foundation/KelFileName.h"
#include "foundation/KelGlobals.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

class ConfigurationInTemporaryFolder {
 public:
  explicit ConfigurationInTemporaryFolder(bool locked)
      : oldFolder_(TklFileGlobals::AppDataFolder()->Path()),
        oldLocked_(TklGlobalVariableManager::Current()->IsFileLocked()) {
    TklFileGlobals::AppDataFolder()->SetPath(folder_.Path().string());
    File = TklFileGlobals::ConfigFileName()->FullName();
    std::filesystem::create_directories(std::filesystem::path(File).parent_path());
    TklGlobalVariableManager::Current()->SetFileLocked(locked);
  }
  ~ConfigurationInTemporaryFolder() {
    TklGlobalVariableManager::Current()->SetFileLocked(oldLocked_);
    TklFileGlobals::AppDataFolder()->SetPath(oldFolder_);
  }
  std::string Content() const {
    std::ifstream in(File, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // As the program ends and starts again: the settings are written, what
  // forget does to them in memory is not, and the file is read back.
  void Restart(const std::function<void()>& forget) const {
    TklGlobalVariableManager* settings = TklGlobalVariableManager::Current();
    ASSERT_TRUE(settings->SaveToFile());
    const bool locked = settings->IsFileLocked();
    settings->SetFileLocked(true);
    forget();
    settings->SetFileLocked(locked);
    ASSERT_TRUE(settings->LoadFromFile());
  }
  std::string File;

 private:
  TemporaryFolder folder_;
  std::string oldFolder_;
  bool oldLocked_;
};
