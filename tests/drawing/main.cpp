/*
 * Runs the drawing tests in a module environment built from TklDrawingLibrary::Start.
 */
#include "common/ModuleEnvironment.h"
#include "drawing/KelDrawingLibrary.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TklModuleEnvironment(&TklDrawingLibrary::Start));
  return RUN_ALL_TESTS();
}
