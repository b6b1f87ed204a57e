/*
 * Checks how a design manager spreads the parts of a design over its displayed, selectable, extra
 * and selected roles, and how the entities of each role follow from its parts. The fixture builds
 * a design of three line parts; the tests attach it, move parts between roles and compare part
 * lists with the owners of the entities. A recording view shows what a push hands over, and in
 * what order, and the tree it holds decides which replaced trees can be freed. The longest test
 * sets all roles one by one and again inside a batch, and expects the same entities both ways.
 */
#include "RecordingCADSystem.h"
#include "commands/managers/KelDesignManager.h"
#include "commands/managers/KelPartsManager.h"
#include "drawing/KelEntities.h"
#include "drawing/KelLineEntity.h"
#include "model/KestAssembly.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::vector<Partyp*> PartsOf(const TklParts& parts) {
  std::vector<Partyp*> out;
  for (int i = 0; i < parts.Count(); ++i) out.push_back(parts.GetPart(i));
  return out;
}

// A null list gives an empty result, so a comparison with an empty vector cannot tell null from an
// empty list.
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

  // Members are destroyed in reverse order: the view goes first, then the manager, and the design
  // it was attached to last.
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
  // The two lists keep different orders. Part 0 comes back at the end of the part list, giving 2,
  // 0, while the entities stay in tree order, giving 0, 2.
  EXPECT_EQ(PartsOf(manager.GetDisplayedParts()), (std::vector<Partyp*>{parts[2], parts[0]}));
  EXPECT_EQ(OwnersOf(manager.GetDisplayedEntities()), (std::vector<TklEventObject*>{parts[0], parts[2]}));
  // Showing all leaves the selected part out of the displayed role.
  manager.SetDisplayedParts(manager.GetAllParts());
  // Setting the role anew takes the order of the list passed in, so part 0 stands before part 2
  // again.
  EXPECT_EQ(PartsOf(manager.GetDisplayedParts()), (std::vector<Partyp*>{parts[0], parts[2]}));
  // The shown parts join the selection instead of replacing it: parts 0 and 2 are added to the
  // selected part 1, which makes 3 and leaves nothing displayed.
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
  // Parts of the design are counted from one, so 2 means parts[1]. That part is in the selected
  // and extra roles at once, and both must let go of it.
  design.DeletePart(2);
  manager.RefreshParts();
  for (const TklParts* role : {&manager.GetDisplayedParts(), &manager.GetSelectedParts(), &manager.GetExtraParts(),
                               &manager.GetAllParts()}) {
    EXPECT_FALSE(role->HasPart(parts[1]));
  }
  EXPECT_EQ(OwnersOf(manager.GetEntities()), (std::vector<TklEventObject*>{parts[0], parts[2]}));
}

TEST_F(DesignManagerRoles, APushHandsOverEveryRoleInOrderThenRedraws) {
  // View, second object and flags are set before the design, so the push made by attaching already
  // carries them. The exact list of calls below also shows that none of these setters pushes by
  // itself.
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
  // Of the two waiting trees only the middle one can go, since the view never received it. The
  // push below hands the third tree to the view, and only then can the first be freed.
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
  // With no replaced tree left, a selected entity still taken from an old one would be a dangling
  // pointer. The selection must therefore hold the very group that a lookup in the new tree finds.
  EXPECT_EQ(manager.DiscardedCount(), 0);
  ASSERT_EQ(manager.GetSelectedEntities()->Count(), 1);
  EXPECT_EQ(manager.GetSelectedEntities()->Items(0), manager.FindPartEntity(parts[1]));
  EXPECT_EQ(cad.selected, manager.GetSelectedEntities());
}

TEST_F(DesignManagerRoles, ADesignlessManagerHasEmptyRolesAndPushesNothingWithoutView) {
  // Attaching null still leaves an entity list to ask, an empty one, so the count can be read
  // without a null check.
  manager.AttachDesign(nullptr);
  EXPECT_EQ(manager.GetEntities()->Count(), 0);
  EXPECT_TRUE(manager.GetDisplayedParts().IsEmpty());
  // The part exists in the fixture's design, but that design is not attached yet, so the lookup
  // finds nothing.
  EXPECT_EQ(manager.FindPartEntity(parts[0]), nullptr);
  manager.AttachDesign(&design);
  EXPECT_EQ(manager.FindPartEntity(parts[2])->Owner(), parts[2]);
}

std::vector<TklEntity*> EntitiesOf(TklEntities* entities) {
  std::vector<TklEntity*> out;
  for (int i = 0; entities && i < entities->Count(); ++i) out.push_back(entities->Items(i));
  return out;
}

TklEntity* LineOf(TklEventObject* owner) {
  TklEntity* line = TklLineEntity::CreateBetween3({0, 0, 0}, {1, 0, 0}).release();
  // The owner ties a line to a part when the tree is walked for a role. It may be a part outside
  // the design, or differ from the owner of the group around the line.
  line->SetOwner(owner);
  return line;
}

// Each role's entities are those a walk of the tree for the role's parts
// alone finds, in its order.
void ExpectRolesAsWalked(TklDesignManager& manager) {
  const std::pair<const TklParts*, TklEntities*> roles[] = {
      {&manager.GetDisplayedParts(), manager.GetDisplayedEntities()},
      {&manager.GetSelectableParts(), manager.GetSelectableEntities()},
      {&manager.GetExtraParts(), manager.GetExtraEntities()},
      {&manager.GetSelectedParts(), manager.GetSelectedEntities()}};
  for (const auto& [parts, entities] : roles) {
    std::vector<TklEntity*> walked;
    manager.CollectPartEntities(*parts, walked);
    EXPECT_EQ(EntitiesOf(entities), walked);
  }
}

TEST_F(DesignManagerRoles, RolesSetTogetherTakeWhatAWalkForEachRoleFinds) {
  manager.AttachDesign(&design);
  DisplayLinePart stranger(30.0);
  // A group of part 0 holding a line of part 1 (taken whole); an unowned
  // group with a line of part 1, a line of part 2 and one of a part outside
  // the design; another unowned group with that line of part 2 again and a
  // second line of part 1.
  auto tree = TklEntities::Create();
  TklEntities* ofFirst = TklEntities::Create().release();
  ofFirst->SetOwner(parts[0]);
  ofFirst->Add(LineOf(parts[1]));
  TklEntities* inner = TklEntities::Create().release();
  TklEntity* lineOfSecond = LineOf(parts[2]);
  TklEntity* innerLineOfFirst = LineOf(parts[1]);
  TklEntity* lineOfStranger = LineOf(&stranger);
  inner->Add(innerLineOfFirst);
  inner->Add(lineOfSecond);
  inner->Add(lineOfStranger);
  TklEntities* again = TklEntities::Create().release();
  TklEntity* secondLineOfFirst = LineOf(parts[1]);
  again->Add(lineOfSecond);
  again->Add(secondLineOfFirst);
  tree->Add(ofFirst);
  tree->Add(inner);
  tree->Add(again);
  manager.SetEntities(tree.release());

  const std::vector<std::vector<int>> lists = {{0}, {1, 2}, {2, 1, 0}, {}, {1}};
  const auto listOf = [&](int which) {
    auto list = std::make_unique<TklParts>();
    for (int i : lists[static_cast<std::size_t>(which)]) list->AddPart(parts[static_cast<std::size_t>(i)]);
    return list;
  };
  struct Row {
    int Displayed, Selectable, Extra, Selected;
  };
  // Each number picks one of the lists above. Row {2, 1, 3, 0} displays parts 2, 1, 0, makes parts
  // 1 and 2 selectable, leaves extra empty and selects part 0. Part 0 is thus asked for by two
  // roles at once, and later rows give the same list to several roles.
  const Row rows[] = {{2, 1, 3, 0}, {2, 2, 2, 4}, {0, 3, 1, 1}, {3, 3, 3, 3}, {2, 4, 0, 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.Displayed << row.Selectable << row.Extra << row.Selected);
    std::vector<std::vector<TklEntity*>> oneByOne;
    // The run without a batch has to come first, because it fills oneByOne, against which the
    // batched run is compared.
    for (const bool together : {false, true}) {
      // Both ways start alike: the displayed role depends on the others.
      manager.SetExtraParts(TklParts());
      manager.SetSelectedParts(TklParts());
      manager.SetDisplayedParts(manager.GetAllParts());
      std::unique_ptr<TklRoleEntitiesBatch> batch;
      if (together) batch = std::make_unique<TklRoleEntitiesBatch>(manager.PartsManager());
      manager.SetDisplayedParts(*listOf(row.Displayed));
      manager.SetSelectableParts(*listOf(row.Selectable));
      manager.SetExtraParts(*listOf(row.Extra));
      manager.SetSelectedParts(*listOf(row.Selected));
      // Closes the batch before any entities are read. In the run without one the pointer is null
      // and this does nothing.
      batch.reset();
      ExpectRolesAsWalked(manager);
      std::vector<std::vector<TklEntity*>> found = {
          EntitiesOf(manager.GetDisplayedEntities()), EntitiesOf(manager.GetSelectableEntities()),
          EntitiesOf(manager.GetExtraEntities()), EntitiesOf(manager.GetSelectedEntities())};
      if (together) {
        EXPECT_EQ(found, oneByOne);
      } else {
        oneByOne = found;
      }
    }
  }
  // The first and second part: the lines in the unowned groups, each once, in tree order.
  manager.SetSelectableParts(*listOf(1));
  // The line of part 1 inside part 0's group is missing, because that group belongs to another
  // part of the design. The line of part 2 hangs in both unowned groups but is listed only where
  // it is met first.
  EXPECT_EQ(EntitiesOf(manager.GetSelectableEntities()),
            (std::vector<TklEntity*>{innerLineOfFirst, lineOfSecond, secondLineOfFirst}));
  manager.SetSelectableParts(*listOf(0));
  EXPECT_EQ(EntitiesOf(manager.GetSelectableEntities()), (std::vector<TklEntity*>{ofFirst}));

  // A role whose parts change again before the batch closes takes the
  // entities of the parts it then holds, a part outside the design too.
  {
    const TklRoleEntitiesBatch batch(manager.PartsManager());
    // The list is a temporary that is gone at the end of this statement, before the batch closes,
    // so closing must not depend on it.
    manager.PartsManager().Selected().SetRolePartsAndEntities(listOf(1).get());
    std::vector<Partyp*> outside = {&stranger};
    manager.PartsManager().Selected().SetRoleParts(outside);
  }
  EXPECT_EQ(EntitiesOf(manager.GetSelectedEntities()), (std::vector<TklEntity*>{lineOfStranger}));
  // Entities given while a batch is open stand.
  TklEntities given;
  given.SetWatchesChildren(false);
  given.Add(lineOfSecond);
  {
    const TklRoleEntitiesBatch batch(manager.PartsManager());
    manager.SetExtraParts(*listOf(2));
    manager.SetExtraEntities(&given);
  }
  EXPECT_EQ(EntitiesOf(manager.GetExtraEntities()), (std::vector<TklEntity*>{lineOfSecond}));
  // The parts follow the given entities: of the list 2, 1, 0 set just before, only part 2 is left,
  // the owner of the one line.
  EXPECT_EQ(PartsOf(manager.GetExtraParts()), (std::vector<Partyp*>{parts[2]}));
  // The local list given borrows a line of the tree and goes away before the fixture's manager. So
  // the roles let go of the list first, then the list lets go of the line, and only then are the
  // waiting entities freed.
  manager.ClearAllRoles();
  given.Clear();
  manager.FlushDiscardedEntities();
  EXPECT_EQ(manager.DiscardedCount(), 0);
}

TEST_F(DesignManagerRoles, APartFreedLeavesTheRolesAndAPartNotYetRefreshedIsNotTaken) {
  manager.AttachDesign(&design);
  manager.SetSelectableParts(manager.GetAllParts());
  design.DeletePart(2);
  EXPECT_EQ(PartsOf(manager.GetSelectableParts()), (std::vector<Partyp*>{parts[0], parts[2]}));
  // The new part may take the freed one's address: the same list as before
  // is looked up again all the same.
  Partyp* added = AddLinePart(design, 40.0);
  TklParts list;
  for (Partyp* part : {parts[0], added, parts[2]}) list.AddPart(part);
  // The manager has not been refreshed since the part was added, so it drops the new part from the
  // list and keeps the other two.
  manager.SetSelectableParts(list);
  EXPECT_EQ(PartsOf(manager.GetSelectableParts()), (std::vector<Partyp*>{parts[0], parts[2]}));
  manager.RefreshParts();
  manager.SetSelectableParts(list);
  EXPECT_EQ(PartsOf(manager.GetSelectableParts()), (std::vector<Partyp*>{parts[0], added, parts[2]}));
  // The part list keeps the order it was given, with the new part in the middle, while the
  // entities come in tree order, where the new part's group stands last.
  EXPECT_EQ(OwnersOf(manager.GetSelectableEntities()), (std::vector<TklEventObject*>{parts[0], parts[2], added}));
}

TEST(CursorPlane, KindAndValueAreCopiedTogether) {
  TklDesignManager manager;
  // Kind and value are compared as one object here; a new manager starts on the XY plane at 0.
  EXPECT_EQ(manager.GetCursorPlane(), (TklCursorPlane{TklCursorPlane::kXY, 0.0}));
  manager.SetCursorPlane({TklCursorPlane::kXZ, 12.5});
  const TklCursorPlane copy = manager.GetCursorPlane();
  EXPECT_EQ(copy.PlaneKind, TklCursorPlane::kXZ);
  EXPECT_EQ(copy.Value, 12.5);
}

}  // namespace
