/*
 * Runs the tests inside a GoogleTest-owned environment built on the engine library's start.
 */
#include "common/ModuleEnvironment.h"
#include "engine/KelEngineLibrary.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TklModuleEnvironment(&TklEngineLibrary::Start));
  return RUN_ALL_TESTS();
}
