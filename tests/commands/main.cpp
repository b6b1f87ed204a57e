#include "CommandsEnvironment.h"
#include "commands/KelCommandsLibrary.h"
#include "ui/KelUiLibrary.h"

namespace {

// The user interface first, as the shell starts it, so that the commands'
// dialogs join its translation manager.
void StartUiAndCommands() {
  TklUiLibrary::Start();
  TklCommandsLibrary::Start();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TklCommandsEnvironment(&StartUiAndCommands));
  return RUN_ALL_TESTS();
}
