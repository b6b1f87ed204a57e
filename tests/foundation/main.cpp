/*
 * Starts the foundation library through a gtest environment, then runs the linked tests.
 */
#include "common/ModuleEnvironment.h"
#include "foundation/KelFoundationLibrary.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TklModuleEnvironment(&TklFoundationLibrary::Start));
  return RUN_ALL_TESTS();
}
