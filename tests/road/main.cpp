#include "RoadProgram.h"
#include "RoadWindowManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <optional>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Before the program's first window: the window manager places, stacks
  // and activates every one of them. Listing the roads needs no display.
  std::optional<TklRoadWindowManager> windowManager;
  try {
    if (!GTEST_FLAG_GET(list_tests)) windowManager.emplace();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "The roads need a window manager: %s\n", error.what());
    return 1;
  }
  ::testing::AddGlobalTestEnvironment(new TklRoadProgram);
  return RUN_ALL_TESTS();
}
