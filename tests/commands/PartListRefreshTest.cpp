#include "SnapTestSupport.h"
#include "commands/KelPartListRefresh.h"
#include "model/KestParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

std::vector<TklObject*> EntriesOf(const TklParts& list) { return list.Items(); }

void Fill(TklParts& list, const std::vector<Partyp*>& parts) {
  for (Partyp* part : parts) list.AddPart(part);
}

// Whether every entry of others stands in parts (whose entries are
// distinct) after the entry before it.
bool StandInOrder(const std::vector<Partyp*>& parts, const std::vector<Partyp*>& others) {
  auto from = parts.begin();
  for (Partyp* part : others) {
    auto at = std::find(from, parts.end(), part);
    if (at == parts.end()) return false;
    from = at + 1;
  }
  return true;
}

// Selections of a design's parts, some in the design's order and some not
// (shuffled, an entry twice, a part of another design), each split into
// either side over lists holding that side already, another content, or
// sorting by index: the one-pass split fills what the plain split fills,
// and leaves the list as it was where it answers that it cannot serve.
TEST(PartListRefresh, ASplitInOrderFillsWhatThePlainSplitFills) {
  LineDesign design;
  LineDesign other;
  std::vector<Partyp*> all;
  for (int i = 0; i < 12; ++i) all.push_back(AddAxisPart(design, SnapPoint(1000.0 * i, 0, 0)));
  Partyp* stranger = AddAxisPart(other);
  std::mt19937 random(44);
  int served = 0;
  int declined = 0;
  for (int round = 0; round < 600; ++round) {
    // The pickable parts: the design's, or a stretch of them.
    const auto first = static_cast<std::size_t>(random() % 3);
    std::vector<Partyp*> parts(all.begin() + static_cast<std::ptrdiff_t>(first), all.end());
    std::vector<Partyp*> selection;
    for (Partyp* part : all) {
      if (random() % 2 == 0) selection.push_back(part);
    }
    switch (random() % 5) {
      case 0:
        std::shuffle(selection.begin(), selection.end(), random);
        break;
      case 1:
        if (!selection.empty()) selection.insert(selection.begin() + random() % selection.size(), selection.back());
        break;
      case 2:
        selection.insert(selection.begin() + random() % (selection.size() + 1), stranger);
        break;
      case 3:
        selection.clear();
        break;
      default:
        break;
    }
    const bool kept = random() % 2 == 0;
    TklParts pickable;
    TklParts selected;
    Fill(pickable, parts);
    Fill(selected, selection);
    const std::vector<Partyp*> plain = kept ? PartsIn(pickable, selected) : PartsLessThose(pickable, selected);
    // The list's content before: the plain side, one part off it or one
    // more at its end, or empty.
    std::vector<Partyp*> before = plain;
    if (random() % 2 == 0 && !before.empty()) before.erase(before.begin() + random() % before.size());
    if (random() % 3 == 0) before.push_back(all[random() % all.size()]);
    if (random() % 4 == 0) before.clear();
    const bool sorted = random() % 4 == 0;
    TklParts list;
    TklParts expected;
    list.SetSortedByIndex(sorted);
    expected.SetSortedByIndex(sorted);
    Fill(list, before);
    Fill(expected, before);
    const std::vector<TklObject*> entriesBefore = EntriesOf(list);
    const bool answered = RefillSideInOrder(list, pickable, selected, kept);
    ASSERT_EQ(answered, StandInOrder(parts, selection)) << "round " << round;
    if (answered) {
      RefillPartList(expected, plain);
      EXPECT_EQ(EntriesOf(list), EntriesOf(expected)) << "round " << round;
      ++served;
    } else {
      EXPECT_EQ(EntriesOf(list), entriesBefore) << "round " << round;
      ++declined;
    }
  }
  EXPECT_GT(served, 100);
  EXPECT_GT(declined, 100);
}

}  // namespace
