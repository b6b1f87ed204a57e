#include "drawing/KelHiddenLines.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelObjectFilter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TklLineEntity* OnceLine(double y) { return new TklLineEntity(TqmPointRec().Make(0, y, 0), TqmPointRec().Make(1, y, 0)); }

std::vector<TklEntity*> OnceItems(const TklEntities& list) {
  std::vector<TklEntity*> items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list.Items(i));
  return items;
}

}  // namespace

TEST(KelCollectFilteredOnce, CollectsWhatCollectFilteredDoesEachOnceInOrder) {
  TklOwnedEntity<TklEntities> root = TklEntities::Create();
  TklLineEntity* a = OnceLine(0);
  TklLineEntity* b = OnceLine(1);
  TklLineEntity* c = OnceLine(2);
  TklLineEntity* d = OnceLine(3);
  TklLineEntity* e = OnceLine(4);
  auto* plain = new TklEntities;
  plain->Add(b);
  plain->Add(c);
  auto* hide = new TklHideEntities;
  hide->Add(d);
  root->Add(a);
  root->Add(plain);
  root->Add(hide);
  // A wrapper that only refers to a line the root holds as well.
  root->Add(new TklColorWrapperEntity(e, ColorBlack, false, true));
  root->Add(e);
  TklObjectFilter* lines = TklObjectFilter::LinesFilter();
  TklEntities stepwise;
  root->CollectFiltered(lines, stepwise, nullptr);
  TklEntities once;
  root->CollectFilteredOnce(lines, once);
  EXPECT_EQ(OnceItems(once), (std::vector<TklEntity*>{a, b, c, d, e}));
  EXPECT_EQ(OnceItems(once), OnceItems(stepwise));
  // What the list held already stays where it was and is not added again.
  TklEntities started;
  started.Add(c);
  root->CollectFilteredOnce(lines, started);
  EXPECT_EQ(OnceItems(started), (std::vector<TklEntity*>{c, a, b, d, e}));
  // Without a filter the entity itself is collected, as CollectFiltered does.
  TklEntities whole;
  plain->CollectFilteredOnce(nullptr, whole);
  EXPECT_EQ(OnceItems(whole), (std::vector<TklEntity*>{plain}));
  for (TklEntities* list : {&stepwise, &once, &started, &whole}) list->Clear();
}
