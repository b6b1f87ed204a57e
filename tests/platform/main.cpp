/*
 * Runs the tests with a global environment, which GoogleTest owns and deletes.
 */
#include "PlatformEnvironment.h"
#include "platform/KelPlatformLibrary.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TklPlatformEnvironment(&TklPlatformLibrary::Start));
  return RUN_ALL_TESTS();
}
