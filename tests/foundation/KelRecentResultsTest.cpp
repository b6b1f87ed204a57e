// The last few results of a costly function, reused only for a key of the
// very same bits.

#include "foundation/KelRecentResults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Recent = TklRecentResults<2, double, 3>;

// Gets the key's result, counting how often it had to be made.
double Ask(Recent& recent, Recent::Key key, int& made) {
  return recent.Get(key, [&made, key] {
    ++made;
    return key[0] + 10 * key[1];
  });
}

TEST(RecentResults, ReusesAResultForTheSameKeyOnly) {
  Recent recent;
  int made = 0;
  EXPECT_EQ(Ask(recent, {1, 2}, made), 21);
  EXPECT_EQ(Ask(recent, {2, 1}, made), 12);
  EXPECT_EQ(Ask(recent, {1, 2}, made), 21);
  EXPECT_EQ(Ask(recent, {2, 1}, made), 12);
  EXPECT_EQ(made, 2);
}

TEST(RecentResults, TellsKeysApartBitForBit) {
  struct Case {
    const char* Name;
    Recent::Key First;
    Recent::Key Second;
    int Made;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"zero and minus zero", {0.0, 1}, {-0.0, 1}, 2},
      {"the same NaN", {nan, 1}, {nan, 1}, 1},
      {"NaN and a number", {nan, 1}, {0.0, 1}, 2},
      {"numbers one unit in the last place apart", {1.0, 1}, {std::nextafter(1.0, 2.0), 1}, 2},
  };
  for (const Case& c : cases) {
    Recent recent;
    int made = 0;
    (void)Ask(recent, c.First, made);
    (void)Ask(recent, c.Second, made);
    EXPECT_EQ(made, c.Made) << c.Name;
  }
}

TEST(RecentResults, ForgetsTheOldestBeyondItsSlots) {
  Recent recent;
  int made = 0;
  for (const double k : {1.0, 2.0, 3.0}) (void)Ask(recent, {k, 0}, made);
  EXPECT_EQ(made, 3);
  // Three slots hold all three; a fourth key takes the place of the first.
  for (const double k : {1.0, 2.0, 3.0}) (void)Ask(recent, {k, 0}, made);
  EXPECT_EQ(made, 3);
  (void)Ask(recent, {4, 0}, made);
  EXPECT_EQ(made, 4);
  EXPECT_EQ(Ask(recent, {2, 0}, made), 2);
  EXPECT_EQ(Ask(recent, {3, 0}, made), 3);
  EXPECT_EQ(made, 4);
  EXPECT_EQ(Ask(recent, {1, 0}, made), 1);
  EXPECT_EQ(made, 5);
}

}  // namespace
