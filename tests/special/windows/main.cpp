/*
 * Runs the registered tests with a global offscreen environment built from the library's window
 * start function and a suite name.
 */
#include "common/OffscreenEnvironment.h"
#include "special/KelSpecialLibrary.h"

#include <gtest/gtest.h>

namespace {
char specialWindowSuiteName[] = "special_window_tests";
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(
      new TklOffscreenEnvironment(&TklSpecialLibrary::StartWindows, specialWindowSuiteName));
  return RUN_ALL_TESTS();
}
