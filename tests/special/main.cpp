#include "common/ModuleEnvironment.h"
#include "special/KelSpecialLibrary.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TklModuleEnvironment(&TklSpecialLibrary::Start));
  return RUN_ALL_TESTS();
}
