#include "ViewsTestSupport.h"

#include "drawing/KelDimensionEntities.h"
#include "drawing/KelHiddenLines.h"
#include "drawing/KelObjectFilter.h"
#include "foundation/KelAddressMap.h"
#include "views/KelCADSystem.h"
#include "views/KelCombinedList.h"
#include "views/KelPanelCADSystem.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <span>
#include <vector>

namespace {

// Dimensions and other entities of many classes, more than the walk keeps
// its way with at once.
template <int N>
class KindDimension : public TklDimensionEntity {
 public:
  ARCLUME_ENTITY_CLASS(KindDimension)
};

template <int N>
class KindEntity : public TklEntity {
 public:
  ARCLUME_ENTITY_CLASS(KindEntity)
};

using Lists = std::array<TklEntities*, 4>;

// What collecting each list once in turn gives: how the combined list was
// gathered before it kept its content.
std::vector<TklEntity*> CollectedOnce(TklObjectFilter* filter, const Lists& lists) {
  std::vector<TklEntity*> found;
  TklAddressMap<bool> seen;
  for (TklEntities* list : lists) {
    if (list) list->CollectFilteredOnce(filter, found, seen);
  }
  return found;
}

std::vector<TklEntity*> Gathered(TklCombinedListContent& content, TklObjectFilter* filter, const Lists& lists) {
  const std::span<TklEntity* const> found = content.Gather(filter, lists);
  return {found.begin(), found.end()};
}

TklEntity* NewKind(int kind) {
  switch (kind % 12) {
    case 0: return new KindDimension<0>;
    case 1: return new KindEntity<0>;
    case 2: return new KindDimension<1>;
    case 3: return NewLine(0, kind, 1, kind);
    case 4: return new KindDimension<2>;
    case 5: return new KindEntity<1>;
    case 6: return new StrokeDimension;
    case 7: return new KindEntity<2>;
    case 8: return new KindDimension<3>;
    case 9: return new KindEntity<3>;
    case 10: return new KindDimension<4>;
    default: return new KindEntity<4>;
  }
}

// A display list of 40 groups of 1 to 17 entities (longer and shorter than
// the walk reads ahead), every fifth a hide group, with a group within a
// group, empty entries, a dimension group, wrappers of entities the tree
// holds elsewhere, and entities held twice; and three more lists that share
// some of its entities.
struct MixedLists {
  MixedLists() {
    int kind = 0;
    for (int g = 0; g < 40; ++g) {
      TklEntities* group = g % 5 == 4 ? new TklHideEntities : new TklEntities;
      for (int i = 0; i <= g % 17; ++i) group->Add(NewKind(kind++));
      if (g % 7 == 3) group->Add(nullptr);
      if (g % 9 == 2) {
        auto* inner = new TklEntities;
        for (int i = 0; i < 11; ++i) inner->Add(NewKind(kind++));
        group->Add(inner);
        Inner = inner;
      }
      displayed->Add(group);
      Groups.push_back(group);
    }
    auto* named = new TklDimensionEntities("Named");
    named->Add(new KindDimension<5>);
    named->Add(NewLine(0, 0, 2, 2));
    displayed->Add(named);
    displayed->Add(new TklColorWrapperEntity(Groups[3]->Items(0), ColorBlack, false, true));
    displayed->Add(Groups[6]->Items(2));
    selected->Add(Groups[12]);
    selected->Add(new KindDimension<0>);
    extra->Add(Groups[1]->Items(1));
    extra->Add(new StrokeDimension);
  }

  Lists All() { return {displayed.get(), selected.get(), Inner, extra.get()}; }

  TklOwnedEntity<TklEntities> displayed = TklEntities::Create();
  TklOwnedEntity<TklEntities> selected = TklEntities::Create();
  TklOwnedEntity<TklEntities> extra = TklEntities::Create();
  std::vector<TklEntities*> Groups;
  TklEntities* Inner = nullptr;
};

void ExpectSameAsCollectedOnce(TklCombinedListContent& content, TklObjectFilter* filter, const Lists& lists,
                               const char* step) {
  const std::vector<TklEntity*> expected = CollectedOnce(filter, lists);
  EXPECT_EQ(Gathered(content, filter, lists), expected) << step;
  // A second gathering of what did not change gives the same again.
  EXPECT_EQ(Gathered(content, filter, lists), expected) << step;
}

}  // namespace

TEST(CombinedListContent, GathersWhatCollectingEachListOnceGivesAfterAddsRemovalsAndFilterChanges) {
  MixedLists tree;
  TklClassObjectFilter dimensions("Dimensions", TklClassRef::Of<TklDimensionEntity>());
  TklCombinedListContent content;
  ASSERT_GT(CollectedOnce(&dimensions, tree.All()).size(), 100u);
  ExpectSameAsCollectedOnce(content, &dimensions, tree.All(), "first");

  // Added in the middle, at the end, and as the first entity of all.
  tree.Groups[20]->Add(new KindDimension<3>);
  tree.extra->Add(new KindDimension<1>);
  ExpectSameAsCollectedOnce(content, &dimensions, tree.All(), "added");
  tree.Groups[0]->FreeAll();
  tree.Groups[0]->Add(new KindDimension<2>);
  ExpectSameAsCollectedOnce(content, &dimensions, tree.All(), "first replaced");

  // Taken out of every group, and destroyed.
  const TklOwnedEntity<> removed(tree.Groups[6]->Items(2));
  tree.displayed->RemoveEntity(removed.get());
  ExpectSameAsCollectedOnce(content, &dimensions, tree.All(), "removed");
  tree.Inner->Items(4)->FreeEntity();
  tree.Groups[39]->Items(0)->FreeEntity();
  ExpectSameAsCollectedOnce(content, &dimensions, tree.All(), "destroyed");

  // The same entities in another order; a list gone, the lists in another order.
  std::vector<TklEntity*> reversed;
  for (int i = tree.Groups[10]->Count() - 1; i >= 0; --i) reversed.push_back(tree.Groups[10]->Items(i));
  tree.Groups[10]->Clear();
  for (TklEntity* entity : reversed) tree.Groups[10]->Add(entity);
  ExpectSameAsCollectedOnce(content, &dimensions, tree.All(), "reordered");
  ExpectSameAsCollectedOnce(content, &dimensions, {tree.extra.get(), nullptr, tree.displayed.get(), tree.Inner},
                            "other lists");

  // The filter turned round and back, other filters, and none.
  dimensions.SetInverted(true);
  ExpectSameAsCollectedOnce(content, &dimensions, tree.All(), "inverted");
  dimensions.SetInverted(false);
  ExpectSameAsCollectedOnce(content, &dimensions, tree.All(), "inverted back");
  TklClassObjectFilter lines("Lines", TklClassRef::Of<TklLineEntity>());
  ExpectSameAsCollectedOnce(content, &lines, tree.All(), "lines");
  TklClassObjectFilter groups("Groups", TklClassRef::Of<TklEntities>());
  ExpectSameAsCollectedOnce(content, &groups, tree.All(), "groups");
  ExpectSameAsCollectedOnce(content, nullptr, tree.All(), "no filter");

  // Nothing left.
  ExpectSameAsCollectedOnce(content, &dimensions, {nullptr, nullptr, nullptr, nullptr}, "no lists");
  EXPECT_TRUE(content.Content().empty());
}

TEST(CombinedListContent, AFilterThatDoesNotAnswerByClassIsAskedWhatCollectingOnceAsks) {
  MixedLists tree;
  TklEventObject owner;
  for (int g = 0; g < 40; g += 3) tree.Groups[g]->Items(0)->SetOwner(&owner);
  std::vector<TklObject*> asked;
  TklFUNCObjectFilter owned("Owned", [&](TklObject* object) {
    asked.push_back(object);
    auto* entity = dynamic_cast<TklEntity*>(object);
    return entity && entity->Owner() == &owner;
  });
  TklCombinedListContent content;
  for (const char* step : {"first", "after an owner changed"}) {
    asked.clear();
    const std::vector<TklEntity*> expected = CollectedOnce(&owned, tree.All());
    const std::vector<TklObject*> expectedQuestions = asked;
    asked.clear();
    EXPECT_EQ(Gathered(content, &owned, tree.All()), expected) << step;
    EXPECT_EQ(asked, expectedQuestions) << step;
    EXPECT_FALSE(expected.empty()) << step;
    tree.Groups[10]->SetOwner(&owner);
    tree.Groups[4]->Items(0)->SetOwner(&owner);
  }
}

TEST(CADSystemLists, TheCombinedListFollowsAddsRemovalsDestructionsAndNewLists) {
  MixedLists tree;
  TklPanelCADSystem system(nullptr);
  system.SetDisplayMode(TklCADSystem::kCombinedList);
  system.SetDisplayedEntities(tree.displayed.get());
  system.SetSelectedEntities(tree.selected.get());
  system.SetExtraEntities(tree.extra.get());
  TklObjectFilter* dimensions = TklCADSystem::DimensionsFilter();
  ASSERT_NE(dimensions, nullptr);
  const auto combined = [&system] {
    std::vector<TklEntity*> items;
    for (TklObject* item : system.GetDisplayList()->ChildEntries()) items.push_back(static_cast<TklEntity*>(item));
    return items;
  };
  const auto expected = [&] {
    return CollectedOnce(dimensions, {tree.displayed.get(), tree.selected.get(), system.GetSelectableEntities(),
                                      tree.extra.get()});
  };
  system.RebuildCombinedList();
  ASSERT_GT(combined().size(), 100u);
  EXPECT_EQ(combined(), expected());

  // A rebuild that finds the same entities.
  system.SetSelectedEntities(tree.selected.get());
  system.RebuildCombinedList();
  EXPECT_EQ(combined(), expected());

  tree.Groups[15]->Add(new KindDimension<4>);
  const TklOwnedEntity<> removed(tree.Groups[2]->Items(0));
  tree.displayed->RemoveEntity(removed.get());
  system.SetDisplayedEntities(tree.displayed.get());
  system.RebuildCombinedList();
  EXPECT_EQ(combined(), expected());

  // A dimension destroyed leaves the list at once, and the next rebuild agrees.
  const std::size_t count = combined().size();
  combined()[count / 2]->FreeEntity();
  EXPECT_EQ(combined().size(), count - 1);
  system.SetExtraEntities(nullptr);
  system.RebuildCombinedList();
  EXPECT_EQ(combined(), CollectedOnce(dimensions, {tree.displayed.get(), tree.selected.get(), nullptr, nullptr}));
}
