#include "RecordingCADSystem.h"
#include "commands/KelDesignManager.h"
#include "drawing/KelEntities.h"
#include "model/KestAssembly.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<Partyp*> PartsOf(const TklParts& parts) {
  std::vector<Partyp*> out;
  for (int i = 0; i < parts.Count(); ++i) out.push_back(parts.GetPart(i));
  return out;
}

std::vector<TklEventObject*> OwnersOf(TklEntities* entities) {
  std::vector<TklEventObject*> out;
  for (int i = 0; entities && i < entities->Count(); ++i) out.push_back(entities->Items(i)->Owner());
  return out;
}

class DesignManagerRoles : public ::testing::Test {
 protected:
  void SetUp() override {
    for (double origin : {0.0, 10.0, 20.0}) parts.push_back(AddLinePart(design, origin));
  }

  Assemblytyp design;
  std::vector<Partyp*> parts;
  TklDesignManager manager;
  RecordingCADSystem cad;
};

TEST_F(DesignManagerRoles, AttachingThreePartsGivesThreeGroupsAllDisplayedNoneInOtherRoles) {
  manager.AttachDesign(&design);
  ASSERT_NE(manager.GetEntities(), nullptr);
  EXPECT_EQ(OwnersOf(manager.GetEntities()), (std::vector<TklEventObject*>(parts.begin(), parts.end())));
  EXPECT_EQ(PartsOf(manager.GetAllParts()), parts);
  EXPECT_EQ(PartsOf(manager.GetDisplayedParts()), parts);
  EXPECT_EQ(OwnersOf(manager.GetDisplayedEntities()), (std::vector<TklEventObject*>(parts.begin(), parts.end())));
  EXPECT_TRUE(manager.GetSelectedParts().IsEmpty());
  EXPECT_TRUE(manager.GetExtraParts().IsEmpty());
  EXPECT_TRUE(manager.GetSelectableParts().IsEmpty());
  EXPECT_EQ(manager.GetSelectedEntities()->Count(), 0);
  EXPECT_EQ(manager.SingleSelectedPart(), nullptr);
}

TEST_F(DesignManagerRoles, SelectingAnotherPartGivesTheFirstBackToTheDisplayedRole) {
  manager.AttachDesign(&design);
  manager.SelectPart(parts[0]);
  EXPECT_EQ(PartsOf(manager.GetSelectedParts()), (std::vector<Partyp*>{parts[0]}));
  EXPECT_EQ(PartsOf(manager.GetDisplayedParts()), (std::vector<Partyp*>{parts[1], parts[2]}));
  manager.SelectPart(parts[1]);
  EXPECT_EQ(manager.SingleSelectedPart(), parts[1]);
  EXPECT_EQ(OwnersOf(manager.GetSelectedEntities()), (std::vector<TklEventObject*>{parts[1]}));
  EXPECT_EQ(PartsOf(manager.GetDisplayedParts()), (std::vector<Partyp*>{parts[2], parts[0]}));
  EXPECT_EQ(OwnersOf(manager.GetDisplayedEntities()), (std::vector<TklEventObject*>{parts[0], parts[2]}));
  // Showing all leaves the selected part out of the displayed role.
  manager.SetDisplayedParts(manager.GetAllParts());
  EXPECT_EQ(PartsOf(manager.GetDisplayedParts()), (std::vector<Partyp*>{parts[0], parts[2]}));
  manager.PartsManager().SelectAllShown();
  EXPECT_EQ(manager.GetSelectedParts().Count(), 3);
  EXPECT_TRUE(manager.GetDisplayedParts().IsEmpty());
}

TEST_F(DesignManagerRoles, ADeletedPartLeavesEveryRoleAfterRefreshing) {
  manager.AttachDesign(&design);
  manager.SelectPart(parts[1]);
  TklParts extra;
  extra.AddPart(parts[1]);
  manager.SetExtraParts(extra);
  design.DeletePart(2);
  manager.RefreshParts();
  for (const TklParts* role : {&manager.GetDisplayedParts(), &manager.GetSelectedParts(), &manager.GetExtraParts(),
                               &manager.GetAllParts()}) {
    EXPECT_FALSE(role->HasPart(parts[1]));
  }
  EXPECT_EQ(OwnersOf(manager.GetEntities()), (std::vector<TklEventObject*>{parts[0], parts[2]}));
}

TEST_F(DesignManagerRoles, APushHandsOverEveryRoleInOrderThenRedraws) {
  manager.SetCADSystem(&cad);
  TklEventObject second;
  manager.SetSecondObject(&second);
  manager.SetFirstDisplayFlag(0);
  manager.SetSecondDisplayFlag(1);
  manager.AttachDesign(&design);
  EXPECT_EQ(cad.calls, (std::vector<std::string>{"entities", "displayed", "selectable", "extra", "selected", "action",
                                                 "second", "flag1", "flag2", "redraw"}));
  EXPECT_EQ(cad.GetEntities(), manager.GetEntities());
  EXPECT_EQ(cad.displayed, manager.GetDisplayedEntities());
  EXPECT_EQ(cad.selected, manager.GetSelectedEntities());
  EXPECT_EQ(cad.secondObject, &second);
  EXPECT_EQ(cad.firstFlag, 0);
  EXPECT_EQ(cad.secondFlag, 1);
  cad.calls.clear();
  manager.PushEntitiesAndRefresh();
  EXPECT_EQ(cad.calls.back(), "paint");
}

TEST_F(DesignManagerRoles, ReplacedTreesAreFreedAtTheNextPushExceptTheOneTheViewHolds) {
  manager.SetCADSystem(&cad);
  manager.AttachDesign(&design);
  TklEntities* held = manager.GetEntities();
  manager.RegenerateAll();
  manager.RegenerateAll();
  // The view still draws the first tree; two replaced ones wait.
  EXPECT_EQ(manager.DiscardedCount(), 2);
  manager.FlushDiscardedEntities();
  EXPECT_EQ(manager.DiscardedCount(), 1);
  EXPECT_EQ(cad.GetEntities(), held);
  manager.PushEntities();
  EXPECT_EQ(manager.DiscardedCount(), 0);
  EXPECT_EQ(cad.GetEntities(), manager.GetEntities());
  // After a regeneration the displayed and selectable roles are the new tree.
  EXPECT_EQ(manager.GetDisplayedEntities(), manager.GetEntities());
  EXPECT_EQ(PartsOf(manager.GetSelectableParts()), parts);
}

TEST_F(DesignManagerRoles, AKeptSelectionTakesItsEntitiesFromTheNewTree) {
  manager.SetCADSystem(&cad);
  manager.AttachDesign(&design);
  manager.SelectPart(parts[1]);
  manager.RegenerateKeepSelection(&TklDesignManager::DrawPart);
  manager.PushEntities();
  manager.PushEntities();
  EXPECT_EQ(manager.DiscardedCount(), 0);
  ASSERT_EQ(manager.GetSelectedEntities()->Count(), 1);
  EXPECT_EQ(manager.GetSelectedEntities()->Items(0), manager.FindPartEntity(parts[1]));
  EXPECT_EQ(cad.selected, manager.GetSelectedEntities());
}

TEST_F(DesignManagerRoles, ADesignlessManagerHasEmptyRolesAndPushesNothingWithoutView) {
  manager.AttachDesign(nullptr);
  EXPECT_EQ(manager.GetEntities()->Count(), 0);
  EXPECT_TRUE(manager.GetDisplayedParts().IsEmpty());
  EXPECT_EQ(manager.FindPartEntity(parts[0]), nullptr);
  manager.AttachDesign(&design);
  EXPECT_EQ(manager.FindPartEntity(parts[2])->Owner(), parts[2]);
}

TEST(CursorPlane, KindAndValueAreCopiedTogether) {
  TklDesignManager manager;
  EXPECT_EQ(manager.GetCursorPlane(), (TklCursorPlane{TklCursorPlane::kXY, 0.0}));
  manager.SetCursorPlane({TklCursorPlane::kXZ, 12.5});
  const TklCursorPlane copy = manager.GetCursorPlane();
  EXPECT_EQ(copy.PlaneKind, TklCursorPlane::kXZ);
  EXPECT_EQ(copy.Value, 12.5);
}

}  // namespace
