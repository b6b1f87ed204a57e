#include "commands/KelCommandsLibrary.h"
#include "common/ModuleEnvironment.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TklModuleEnvironment(&TklCommandsLibrary::Start));
  return RUN_ALL_TESTS();
}
