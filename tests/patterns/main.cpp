/*
 * Hands GoogleTest a heap-allocated environment, which it then owns and sets up before the first
 * test runs.
 */
#include "common/OffscreenEnvironment.h"
#include "patterns/KelPatternsLibrary.h"

namespace {
char patternsSuiteName[] = "patterns_tests";
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TklOffscreenEnvironment(&TklPatternsLibrary::Start, patternsSuiteName));
  return RUN_ALL_TESTS();
}
