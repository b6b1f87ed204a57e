#include "CommandsEnvironment.h"

#include "platform/KelPlatformApplication.h"

#include <cstdlib>

namespace {
int commandsArgc = 1;
char commandsName[] = "commands_tests";
char* commandsArgv[] = {commandsName, nullptr};
}  // namespace

TklCommandsEnvironment::TklCommandsEnvironment(void (*start)()) : TklModuleEnvironment(start) {}

TklCommandsEnvironment::~TklCommandsEnvironment() = default;

void TklCommandsEnvironment::SetUp() {
  // Also when the suite is run by hand.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The user-interface modules make forms when they start.
  application_ = std::make_unique<TklPlatformApplication>(commandsArgc, commandsArgv);
  TklModuleEnvironment::SetUp();
}

void TklCommandsEnvironment::TearDown() {
  TklModuleEnvironment::TearDown();
  application_.reset();
}
