#include "SnapTestSupport.h"
#include "commands/managers/KelPartListRefresh.h"
#include "model/KestAssembly.h"
#include "model/KestParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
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

// One random ask for a side: the pickable parts and the selection as lists,
// which side, the plain split's answer, and the list to fill, its content
// before as the expected list's: the plain side, one part off it or one
// more of spare at its end, or empty; sorting by index or not.
struct SplitAsk {
  SplitAsk(std::mt19937& random, const std::vector<Partyp*>& parts, const std::vector<Partyp*>& selection,
           const std::vector<Partyp*>& spare)
      : kept(random() % 2 == 0) {
    Fill(pickable, parts);
    Fill(selected, selection);
    plain = kept ? PartsIn(pickable, selected) : PartsLessThose(pickable, selected);
    std::vector<Partyp*> before = plain;
    if (random() % 2 == 0 && !before.empty()) before.erase(before.begin() + random() % before.size());
    if (random() % 3 == 0 && !spare.empty()) before.push_back(spare[random() % spare.size()]);
    if (random() % 4 == 0) before.clear();
    const bool sorted = random() % 4 == 0;
    list.SetSortedByIndex(sorted);
    expected.SetSortedByIndex(sorted);
    Fill(list, before);
    Fill(expected, before);
  }
  bool kept;
  TklParts pickable;
  TklParts selected;
  std::vector<Partyp*> plain;
  TklParts list;
  TklParts expected;
};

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
    SplitAsk ask(random, parts, selection, all);
    const std::vector<TklObject*> entriesBefore = EntriesOf(ask.list);
    const bool answered = RefillSideInOrder(ask.list, ask.pickable, ask.selected, ask.kept);
    ASSERT_EQ(answered, StandInOrder(parts, selection)) << "round " << round;
    if (answered) {
      RefillPartList(ask.expected, ask.plain);
      EXPECT_EQ(EntriesOf(ask.list), EntriesOf(ask.expected)) << "round " << round;
      ++served;
    } else {
      EXPECT_EQ(EntriesOf(ask.list), entriesBefore) << "round " << round;
      ++declined;
    }
  }
  EXPECT_GT(served, 100);
  EXPECT_GT(declined, 100);
}

// Selections in any order (shuffled, an entry twice, a part of another
// design, a part taken out of the design but alive, none, every part of the
// design) split by place over the design's own list, the design edited
// between asks (parts swapped, taken out, put back, added), each side over
// lists holding it already, another content, or sorting by index: the list
// is left as the plain split leaves it.
TEST(PartListRefresh, ASplitByPlaceFillsWhatThePlainSplitFills) {
  LineDesign design;
  LineDesign other;
  std::vector<Partyp*> made;
  for (int i = 0; i < 12; ++i) made.push_back(AddAxisPart(design, SnapPoint(1000.0 * i, 0, 0)));
  made.push_back(AddAxisPart(other));
  // Parts taken out of the design keep their old place in it.
  std::vector<std::unique_ptr<Partyp>> out;
  std::mt19937 random(45);
  int outsideSelected = 0;
  for (int round = 0; round < 600; ++round) {
    const auto count = static_cast<unsigned>(design.PartCount());
    switch (random() % 8) {
      case 0:
        if (count > 1) design.SwapParts(1 + static_cast<int>(random() % count), 1 + static_cast<int>(random() % count));
        break;
      case 1:
        if (count > 0) out.push_back(design.RemovePart(1 + static_cast<int>(random() % count)));
        break;
      case 2:
        if (!out.empty()) {
          design.AddPart(std::move(out.back()));
          out.pop_back();
        }
        break;
      case 3:
        made.push_back(AddAxisPart(design));
        break;
      default:
        break;
    }
    std::vector<Partyp*> parts;
    for (int i = 1; i <= design.PartCount(); ++i) parts.push_back(design.GetPart(i));
    std::vector<Partyp*> selection;
    for (Partyp* part : made) {
      if (random() % 2 == 0) selection.push_back(part);
    }
    switch (random() % 6) {
      case 0:
        break;
      case 1:
        if (!selection.empty()) selection.push_back(selection[random() % selection.size()]);
        break;
      case 2:
        selection.clear();
        break;
      case 3:
        selection = parts;
        break;
      default:
        break;
    }
    if (random() % 4 != 0) std::shuffle(selection.begin(), selection.end(), random);
    outsideSelected += static_cast<int>(std::count_if(selection.begin(), selection.end(), [&](Partyp* part) {
      return std::find(parts.begin(), parts.end(), part) == parts.end();
    }));
    SplitAsk ask(random, parts, selection, parts);
    RefillSideByPlace(ask.list, design, ask.pickable, ask.selected, ask.kept);
    RefillPartList(ask.expected, ask.plain);
    EXPECT_EQ(EntriesOf(ask.list), EntriesOf(ask.expected)) << "round " << round;
  }
  // The parts outside the design were asked about.
  EXPECT_GT(outsideSelected, 100);
}

}  // namespace
