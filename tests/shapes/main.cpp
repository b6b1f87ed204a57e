/*
 * Runs the registered GoogleTest cases under one global module environment.
 */
#include "common/ModuleEnvironment.h"
#include "shapes/KelShapesLibrary.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TklModuleEnvironment(&TklShapesLibrary::Start));
  // GoogleTest owns the environment added above; never delete it here.
  return RUN_ALL_TESTS();
}
