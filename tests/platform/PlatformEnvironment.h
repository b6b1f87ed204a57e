#pragma once
// Starts the platform layer's modules and makes the one Qt application the
// window tests share, offscreen, so that no display is needed.

#include "common/ModuleEnvironment.h"
#include "platform/KelPlatformApplication.h"

#include <memory>

class TklPlatformEnvironment : public TklModuleEnvironment {
 public:
  explicit TklPlatformEnvironment(void (*start)()) : TklModuleEnvironment(start) {}
  void SetUp() override;
  void TearDown() override;

 private:
  std::unique_ptr<TklPlatformApplication> application_;
};

// Runs the event loop until the work posted so far (released forms, queued
// calls) is done: the loop quits from a call queued behind that work.
void RunEventLoopOnce();
