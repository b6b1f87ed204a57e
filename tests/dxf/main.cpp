/*
 * Runs the registered GoogleTest cases with TklDXFLibrary::Start handed to a global test
 * environment.
 */
#include "common/ModuleEnvironment.h"
#include "dxf/KelDXFLibrary.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TklModuleEnvironment(&TklDXFLibrary::Start));
  return RUN_ALL_TESTS();
}
