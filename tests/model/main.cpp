/*
 * Runs the model tests under GoogleTest, with TklModelLibrary::Start handed to a global
 * environment.
 */
#include "common/ModuleEnvironment.h"
#include "model/KelModelLibrary.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TklModuleEnvironment(&TklModelLibrary::Start));
  return RUN_ALL_TESTS();
}
