#include "RoadProgram.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TklRoadProgram);
  return RUN_ALL_TESTS();
}
