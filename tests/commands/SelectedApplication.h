/*
 * Lets a test choose the CAD application setting and catch program starts in memory, and puts the
 * previous state back when it ends.
 */
#pragma once

#include "commands/managers/KelPartDesignManager.h"
#include "commands/managers/KelProgramLauncher.h"
#include "foundation/KelGlobalVariables.h"
#include "platform/KelPlatformModalDriver.h"
#include "ui/KelOpenApplicationForm.h"

#include <string>
#include <vector>

// "Selected CAD Application" for the length of a test, and the argument
// vectors of the programs started meanwhile.
struct SelectedApplication {
  explicit SelectedApplication(const std::string& line)
      : setting(TOpenApplicationForm::SelectedApplicationSetting()), kept(setting->Value()) {
    setting->SetValue(line);
    Started().clear();
    TklProgramLauncher::SetProcessStarter([](const std::vector<std::string>& arguments) {
      Started().push_back(arguments);
      // Reports failure for programs under "/nonexistent", so a test can provoke a failed start.
      // The vector must not be empty, because front is read.
      return arguments.front().rfind("/nonexistent", 0) != 0;
    });
  }
  ~SelectedApplication() {
    TklProgramLauncher::SetProcessStarter(nullptr);
    setting->SetValue(kept);
    TklPlatformModalDriver::Clear();
  }
  // Static storage lets the capture-free starter reach the list; the constructor empties it.
  static std::vector<std::vector<std::string>>& Started() {
    static std::vector<std::vector<std::string>> started;
    return started;
  }
  TklStringGlobalVariable* setting;
  std::string kept;
};
