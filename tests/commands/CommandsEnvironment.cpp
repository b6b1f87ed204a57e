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
  TklModuleEnvironment::SetUp();
  application_ = std::make_unique<TklPlatformApplication>(commandsArgc, commandsArgv);
}

void TklCommandsEnvironment::TearDown() {
  application_.reset();
  TklModuleEnvironment::TearDown();
}
