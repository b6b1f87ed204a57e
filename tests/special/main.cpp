/*
 * Runs the special tests in an offscreen environment that is given the special library's start
 * function and the suite's name.
 */
#include "common/OffscreenEnvironment.h"
#include "special/KelSpecialLibrary.h"

#include <gtest/gtest.h>

namespace {
char specialSuiteName[] = "special_tests";
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TklOffscreenEnvironment(&TklSpecialLibrary::Start, specialSuiteName));
  return RUN_ALL_TESTS();
}
