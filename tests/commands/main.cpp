#include "CommandsEnvironment.h"
#include "commands/KelCommandsLibrary.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TklCommandsEnvironment(&TklCommandsLibrary::Start));
  return RUN_ALL_TESTS();
}
