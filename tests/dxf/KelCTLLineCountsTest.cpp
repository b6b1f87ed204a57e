#include "dxf/KelCTLLineCounts.h"
#include "dxf/KelCTLSmallList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace {

// Places that stand for lines: the counts only compare and hash them.
const TklCTLLine* LineAt(std::vector<char>& places, std::size_t i) {
  return reinterpret_cast<const TklCTLLine*>(&places[i]);
}

}  // namespace

// Lines counted up and down in a scattered order, through several growths
// and many removals from runs of neighbouring slots: the table holds exactly
// the lines whose count is above 0, as a plain map of the same steps does.
TEST(KelCTLLineCounts, HoldsExactlyTheLinesCountedAboveZero) {
  std::vector<char> places(3000);
  std::mt19937 random(75);
  std::vector<std::pair<std::size_t, int>> steps;
  for (std::size_t i = 0; i < places.size(); ++i) steps.emplace_back(i, 2);
  for (std::size_t i = 0; i < places.size(); i += 3) steps.emplace_back(i, -1);
  for (std::size_t i = 0; i < places.size(); i += 2) steps.emplace_back(i, -2);
  // A count that never came, taken down: nothing is added.
  steps.emplace_back(1, -5);
  std::shuffle(steps.begin(), steps.end(), random);
  TklCTLLineCounts counts;
  std::map<std::size_t, int> model;
  for (std::size_t step = 0; step < steps.size(); ++step) {
    const auto [i, delta] = steps[step];
    counts.Add(LineAt(places, i), delta);
    if (model.contains(i) || delta > 0) model[i] += delta;
    if (model[i] <= 0) model.erase(i);
    if (step % 500 != 0 && step + 1 != steps.size()) continue;
    for (std::size_t j = 0; j < places.size(); ++j) {
      ASSERT_EQ(counts.Contains(LineAt(places, j)), model.contains(j)) << "step " << step << ", line " << j;
    }
  }
  EXPECT_FALSE(model.empty());
}

// The first items stay in place; more move to the heap in their order, and
// a removal keeps the order of the rest.
TEST(KelCTLSmallList, KeepsItsOrderInPlaceAndBeyond) {
  TklCTLSmallList<int, 2> list;
  EXPECT_TRUE(list.empty());
  for (int i = 0; i < 5; ++i) list.push_back(i);
  EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(*list.erase(list.begin() + 1), 2);
  EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{0, 2, 3, 4}));
  EXPECT_EQ(list.size(), 4u);
  EXPECT_EQ(list.front(), 0);
  list.clear();
  EXPECT_TRUE(list.empty());
  list.push_back(7);
  EXPECT_EQ(list[0], 7);
}
