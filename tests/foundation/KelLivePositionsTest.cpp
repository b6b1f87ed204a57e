/*
 * Checks a row of live and dead positions that answers two opposite questions: how many live ones
 * lie before a position, and at which position a given live one stands. Scattered edits go to it
 * and to a plain flag list alike, and the two are compared at intervals.
 */
#include "foundation/KelLivePositions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Appends, removals, trimming and re-filling in a scattered order, held
// against a plain list of flags at every size across several words.
TEST(KelLivePositions, CountsAndFindsLikeAPlainListOfFlags) {
  TklLivePositions positions;
  std::vector<bool> model;
  std::uint32_t state = 99;
  auto next = [&state] { return state = state * 1103515245u + 12345u; };
  auto expectLikeModel = [&] {
    ASSERT_EQ(positions.Size(), model.size());
    std::size_t live = 0;
    for (std::size_t at = 0; at < model.size(); ++at) {
      ASSERT_EQ(positions.LiveBefore(at), live) << at;
      ASSERT_EQ(positions.IsLive(at), model[at]) << at;
      if (model[at]) {
        ASSERT_EQ(positions.PositionOf(live), at) << live;
        ++live;
      }
    }
  };
  for (int step = 0; step < 6000; ++step) {
    const std::uint32_t choice = next() % 10;
    if (choice < 5 || model.empty()) {
      // Of the choices 0 to 4 only 0 appends a dead position; an empty list also appends for 5 to
      // 9, as there is nothing to kill or pop.
      const bool live = choice != 0;
      positions.Append(live);
      model.push_back(live);
    } else if (choice < 9) {
      const std::size_t at = next() % model.size();
      // The position may be dead already; killing it again must not lower the live count twice.
      positions.Kill(at);
      model[at] = false;
    } else {
      positions.PopBack();
      model.pop_back();
    }
    if (step % 250 == 0) expectLikeModel();
    if (step == 3000) {
      positions.AssignLive(333);
      model.assign(333, true);
      expectLikeModel();
    }
  }
  expectLikeModel();
  positions.Clear();
  EXPECT_EQ(positions.Size(), 0u);
  positions.AssignLive(128);
  EXPECT_EQ(positions.PositionOf(127), 127u);
  EXPECT_EQ(positions.LiveBefore(127), 127u);
}

}  // namespace
