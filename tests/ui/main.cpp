/*
 * Runs the tests inside one environment, which GoogleTest owns and deletes.
 */
#include "UiEnvironment.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TklUiEnvironment);
  return RUN_ALL_TESTS();
}
