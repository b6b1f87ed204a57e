/*
 * Runs the duct tests under GoogleTest, with a global offscreen environment that is handed the
 * duct library's start function.
 */
#include "common/OffscreenEnvironment.h"
#include "duct/KelDuctLibrary.h"

#include <gtest/gtest.h>

namespace {
char ductSuiteName[] = "duct_tests";
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TklOffscreenEnvironment(&TklDuctLibrary::Start, ductSuiteName));
  return RUN_ALL_TESTS();
}
