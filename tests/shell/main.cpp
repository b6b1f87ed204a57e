/*
 * Runs the shell tests inside one shared TklShellEnvironment.
 */
#include "ShellEnvironment.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TklShellEnvironment);
  return RUN_ALL_TESTS();
}
