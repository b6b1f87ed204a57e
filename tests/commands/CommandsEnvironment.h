#pragma once
// Starts the commands library and makes the offscreen Qt application that
// the tests of operations and their controls need.

#include "common/ModuleEnvironment.h"

#include <memory>

class TklPlatformApplication;

class TklCommandsEnvironment : public TklModuleEnvironment {
 public:
  explicit TklCommandsEnvironment(void (*start)());
  ~TklCommandsEnvironment() override;
  void SetUp() override;
  void TearDown() override;

 private:
  std::unique_ptr<TklPlatformApplication> application_;
};
