#pragma once
// Makes the one offscreen Qt application the shell tests share, then starts
// the shell modules, as the program does.

#include "common/ModuleEnvironment.h"
#include "platform/KelPlatformApplication.h"

#include <memory>

class TklShellEnvironment : public TklModuleEnvironment {
 public:
  TklShellEnvironment();
  void SetUp() override;
  void TearDown() override;

 private:
  std::unique_ptr<TklPlatformApplication> application_;
};
