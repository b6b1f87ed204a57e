/*
 * Runs the views tests with the views library's start function handed to an offscreen environment
 * registered before RUN_ALL_TESTS.
 */
#include "common/OffscreenEnvironment.h"
#include "views/KelViewsLibrary.h"

namespace {
char viewsProgram[] = "views_tests";
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TklOffscreenEnvironment(&TklViewsLibrary::Start, viewsProgram));
  return RUN_ALL_TESTS();
}
