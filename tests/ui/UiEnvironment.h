#pragma once
// Makes the one offscreen Qt application the window tests share, then starts
// the user-interface modules, as the program does.

#include "common/ModuleEnvironment.h"
#include "platform/KelPlatformApplication.h"

#include <memory>

class TklUiEnvironment : public TklModuleEnvironment {
 public:
  TklUiEnvironment();
  void SetUp() override;
  void TearDown() override;

 private:
  std::unique_ptr<TklPlatformApplication> application_;
};

// Runs the event loop until the work posted so far (released forms) is done.
void RunEventLoopOnce();
