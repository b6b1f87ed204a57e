/*
 * Drives a CAD system that has no form behind it and checks what it hands back: which lists, view,
 * actions and options are in force, and how often its signals fire. Each test builds its own lists
 * and a fresh system, so the beep hook and its counter are the state that outlasts a test.
 * Hidden-line passes run on threads and deliver only when the main thread serves its queue, so
 * those tests must pump the queue before they look at results. Lists, views and action sets reach
 * the system as bare pointers, and several tests free them early to see the system let go.
 */
#include "ViewsTestSupport.h"

#include "commands/managers/KelDesignManager.h"
#include "commands/RecordingCADSystem.h"
#include "drawing/FaceTestSupport.h"
#include "drawing/KelFacePolygonEntity.h"
#include "drawing/KelSelectEntityPacket.h"
#include "foundation/KelMainThreadQueue.h"
#include "foundation/KelUtility.h"
#include "model/ReportLines.h"
#include "ui/KelMessengerForm.h"
#include "views/KelCADSystem.h"
#include "views/KelPanelCADSystem.h"
#include "views/KelSelectEntityAction.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// A panel system off any form (it draws nothing) that counts its redraws.
class RedrawCountingSystem : public TklPanelCADSystem {
 public:
  RedrawCountingSystem() : TklPanelCADSystem(nullptr) {}
  // Does not call the base, so the count is the number of redraws asked for, not of paintings
  // done.
  void Redraw() override { ++Redraws; }
  int Redraws = 0;
};

// Each face drawn as its own edges once.
std::unique_ptr<TklSurfaceModel> HideBox(double offset) {
  // A 10 by 10 square raised by 10 along Z. Offsets 0, 20 and 40 give boxes over x 0 to 10, 20 to
  // 30 and 40 to 50, with a gap of 10 between neighbours.
  auto model = MakeFaceXY({{offset, 0}, {offset + 10, 0}, {offset + 10, 10}, {offset, 10}})->Extrude(ZAxisVector, 10);
  for (int i = 0; i < model->FaceCount(); ++i) {
    TklFacePolygon* face = model->Face(i);
    for (int k = 0; k < face->VertexCount(); ++k) face->FaceVertex(k)->SetEdgeFlag(true);
  }
  return model;
}

// Nothing here deletes the group once the list has it; the returned pointer is only for asking
// about the group later. Callers declare the model before the list, so it is destroyed after the
// groups made from it.
TklHideEntities* AddHideGroup(TklEntities& list, TklSurfaceModel* model) {
  auto* group = new TklHideEntities;
  TklFacePolygonEntity::CreateFaceEntities(model, *group);
  list.Add(group);
  return group;
}

// Joins each running pass and serves the main thread's queue, where the
// passes hand their results over and the next one starts, until none runs.
void DriveHiddenLines(TklSequentialHLRThreadManager& runner) {
  // The bound turns a run that keeps starting new passes into a failed test instead of an endless
  // loop.
  for (long round = 0; round < 50'000'000; ++round) {
    bool busy = runner.Current() != nullptr;
    // A manager may still count a thread when no manager is current, so the runner is idle only
    // when both questions say so.
    for (int i = 0; i < runner.ManagerCount(); ++i) busy = busy || runner.Manager(i)->ThreadCount() > 0;
    if (!busy) return;
    // May be null here although the loop is still busy, because a counted thread alone keeps it
    // going. Waiting comes before serving so that the pass has finished when its hand-over is
    // looked for.
    if (TklThreadManager* current = runner.Current()) current->WaitFor();
    TklMainThreadQueue::Serve();
    std::this_thread::yield();
  }
  FAIL() << "the hidden-line passes did not end";
}

// A run of every group starts from the first; it is driven to its end.
void RunEveryGroupFromTheFirst(TklSequentialHLRThreadManager& runner, int managers) {
  // A failed assertion leaves this helper only; the calling test goes on to its own checks.
  ASSERT_EQ(runner.ManagerCount(), managers);
  // Must be asked before the drive, as serving the queue moves the runner on to the next manager.
  EXPECT_EQ(runner.Current(), runner.Manager(0));
  DriveHiddenLines(runner);
}

// CountBeep takes no argument, so it has to count in a global. The number runs on from test to
// test, and a test that reads it sets it to zero first.
int beepCount = 0;
void CountBeep() { ++beepCount; }

}  // namespace

// Hands the same list over three times. Two groups give 2 passes and 1 redraw, the repeat adds
// nothing, and the third group makes all three run: 2 + 3 = 5 passes and 1 + 1 = 2 redraws.
TEST(CADSystemHiddenLines, SameGroupsStartNoWorkAndOneNewGroupRerunsEveryGroup) {
  auto firstBox = HideBox(0);
  auto secondBox = HideBox(20);
  auto thirdBox = HideBox(40);
  TklOwnedEntity<TklEntities> list = TklEntities::Create();
  TklHideEntities* first = AddHideGroup(*list, firstBox.get());
  AddHideGroup(*list, secondBox.get());
  RedrawCountingSystem system;
  TklCADEntityReplacer* replacer = system.GetEntityReplacer();
  TklSequentialHLRThreadManager& runner = replacer->Manager();
  FiringCounter passes;
  // Connected before the list is handed over, so that no finished pass is missed.
  passes.Listen(&runner, TklSignalKey(&runner, TKL_OPERATION(TklSequentialThreadManager, SignalManagerCompleted)));

  // This call alone starts the run: there is one manager for each group, and the first is current
  // at once.
  system.SetEntities(list.get());
  ASSERT_EQ(runner.ManagerCount(), 2);
  ASSERT_EQ(runner.Current(), runner.Manager(0));
  // The pass has ended on its thread, but nothing is handed over until the
  // main thread serves its queue: drawing meanwhile shows the group itself.
  runner.Current()->WaitFor();
  EXPECT_EQ(replacer->ReplaceEntity(first), first);
  EXPECT_EQ(system.Redraws, 0);
  DriveHiddenLines(runner);
  EXPECT_EQ(passes.Count, 2);
  // The redraw comes once for the whole run, not once for each of its two passes.
  EXPECT_EQ(system.Redraws, 1);
  // Before the hand-over the replacer gave back the group itself; now it gives another entity.
  EXPECT_NE(replacer->ReplaceEntity(first), first);
  // The results are looked up through the replacer while drawing and are not put into the list,
  // which stays the one that was handed in.
  EXPECT_EQ(system.GetEntities(), list.get());

  // The same group objects again: no work, the results stay.
  TklEntity* shown = replacer->ReplaceEntity(first);
  system.SetEntities(list.get());
  // Asked without driving the runner first: a pass started by the call above would show as a
  // current manager or as a counted thread.
  EXPECT_EQ(runner.Current(), nullptr);
  EXPECT_EQ(runner.Manager(0)->ThreadCount(), 0);
  // The same pointer as before, so the result was kept and not built again.
  EXPECT_EQ(replacer->ReplaceEntity(first), shown);

  // One new group: every group runs again, from the first.
  AddHideGroup(*list, thirdBox.get());
  // The list object is the one the system already has, so the change has to be found in the groups
  // it holds and not in the list's address.
  system.SetEntities(list.get());
  RunEveryGroupFromTheFirst(runner, 3);
  EXPECT_EQ(passes.Count, 5);
  EXPECT_EQ(system.Redraws, 2);
}

// Three runs of the same two groups, each with one redraw: 2 passes at first, 2 more after the
// turn, then 4 in mode 2, which makes 2, 4 and 8 in total.
TEST(CADSystemHiddenLines, ATurnOfTheViewOrAModeChangeRestartsEveryGroup) {
  auto firstBox = HideBox(0);
  auto secondBox = HideBox(20);
  TklOwnedEntity<TklEntities> list = TklEntities::Create();
  AddHideGroup(*list, firstBox.get());
  AddHideGroup(*list, secondBox.get());
  RedrawCountingSystem system;
  TurningView view;
  // Installed before the entities, so that the first run already works with this view.
  system.SetView(&view);
  TklSequentialHLRThreadManager& runner = system.GetEntityReplacer()->Manager();
  FiringCounter passes;
  passes.Listen(&runner, TklSignalKey(&runner, TKL_OPERATION(TklSequentialThreadManager, SignalManagerCompleted)));
  FiringCounter viewChanges;
  viewChanges.Listen(&system, TklSignalKey(&system, TKL_OPERATION(TklCADSystem, SignalViewChanged)));
  system.SetEntities(list.get());
  DriveHiddenLines(runner);
  ASSERT_EQ(passes.Count, 2);

  TqmMatrixRec turned;
  turned.MakeRotationX(0.5);
  system.GetView()->SetViewMatrix(turned);
  // One new matrix must raise exactly one view signal, since each one restarts the passes.
  EXPECT_EQ(viewChanges.Count, 1);
  RunEveryGroupFromTheFirst(runner, 2);
  EXPECT_EQ(passes.Count, 4);

  // Combined removal: each group's own pass, then its pass against all.
  system.SetHiddenLineMode(2);
  // Two groups with two passes each need 4 managers where the earlier runs had 2, and the total
  // goes from 4 to 8.
  RunEveryGroupFromTheFirst(runner, 4);
  EXPECT_EQ(passes.Count, 8);
  EXPECT_EQ(system.Redraws, 3);
}

// A new selected list holds other dimension objects, so the selection is found again by the object
// each dimension was made for. The four lists belong to owner, owner, stranger, owner: list 1
// selects its dimension, list 2 selects nothing and list 3 selects again.
TEST(CADSystemLists, ASelectedDimensionFollowsItsOwnerAcrossNewSelectedListsInDisplayMode4) {
  TklEventObject owner;
  TklEventObject stranger;
  std::vector<TklOwnedEntity<TklEntities>> lists;
  std::vector<StrokeDimension*> dimensions;
  for (TklEventObject* by : {&owner, &owner, &stranger, &owner}) {
    lists.push_back(TklEntities::Create());
    dimensions.push_back(new StrokeDimension(1, by));
    // The line gives each list something that the combined list must leave out.
    lists.back()->Add(NewLine(0, 0, 1, 0));
    lists.back()->Add(dimensions.back());
  }
  RedrawCountingSystem system;
  system.SetDisplayMode(TklCADSystem::kCombinedList);
  system.SetSelectedEntities(lists[0].get());
  // Setting a list only marks the display list as stale, so it is rebuilt by hand before anything
  // in it is selected.
  system.RebuildCombinedList();
  // Also records the dimension's owner, which the later lists are matched against.
  system.SelectDimension(dimensions[0]);
  ASSERT_EQ(system.GetSelectedDimension(), dimensions[0]);
  // expected selection after each new selected list
  const StrokeDimension* expected[] = {nullptr, dimensions[1], nullptr, dimensions[3]};
  // Starts at 1 because list 0 is already installed; the first entry of the expectations is not
  // read.
  for (std::size_t i = 1; i < lists.size(); ++i) {
    system.SetSelectedEntities(lists[i].get());
    EXPECT_TRUE(system.IsDisplayListStale());
    system.RebuildCombinedList();
    EXPECT_FALSE(system.IsDisplayListStale());
    EXPECT_EQ(system.GetSelectedDimension(), expected[i]) << "list " << i;
    // The record stays even when a list has no match. Without it list 3 could not select its
    // dimension after list 2 had left nothing selected.
    EXPECT_EQ(system.RecordedDimensionOwner(), &owner);
    // The combined list holds the dimensions of every list, not the lines.
    ASSERT_EQ(system.GetDisplayList()->Count(), 1);
    EXPECT_EQ(system.GetDisplayList()->Items(0), dimensions[i]);
  }
}

// Flag 0 sends clicks to SelectPointClick and flags 1 and 2 send them to PickClick, with
// TrackPoint as the point method in all three. Flags 3 and 7 leave both methods unassigned.
TEST(CADSystemActions, TheFirstDisplayFlagChoosesTheClickAndPointMethods) {
  RedrawCountingSystem system;
  const TklActionClickMethod pick(&system, TKL_OPERATION(TklCADSystem, PickClick));
  const TklActionClickMethod select(&system, TKL_OPERATION(TklCADSystem, SelectPointClick));
  const TklActionPointMethod track(&system, TKL_OPERATION(TklCADSystem, TrackPoint));
  struct Case {
    int Flag;
    // Null where neither a click nor a point method is expected.
    const TklActionClickMethod* Click;
  };
  for (const Case& c : {Case{0, &select}, Case{1, &pick}, Case{2, &pick}, Case{3, nullptr}, Case{7, nullptr}}) {
    // The same system takes the flags in turn, so flag 3 comes after 2 and shows that methods
    // already assigned are cleared.
    system.SetFirstDisplayFlag(c.Flag);
    const TklActionSet* set = system.OwnActionSet();
    EXPECT_EQ(set->GetClickMethod().IsAssigned(), c.Click != nullptr) << c.Flag;
    EXPECT_EQ(set->GetPointMethod().IsAssigned(), c.Click != nullptr) << c.Flag;
    // With no method expected there is no operation to compare, and the pointer must not be
    // followed.
    if (!c.Click) continue;
    EXPECT_TRUE(set->GetClickMethod().SameOperation(*c.Click)) << c.Flag;
    EXPECT_TRUE(set->GetPointMethod().SameOperation(track)) << c.Flag;
  }
}

// Clicks the same spot on a line twice, first with flag 3 and then with flag 1. The member action
// hears both clicks, which makes 2, while only the second one picks, which makes 1.
TEST(CADSystemActions, WithFlag3ClicksReachTheActionsButPickNothing) {
  TklUtility::SetBeepHook(&CountBeep);
  TklOwnedEntity<TklEntities> selectable = TklEntities::Create();
  selectable->Add(NewLine(0, 0, 10, 0));
  RedrawCountingSystem system;
  system.SetSelectableEntities(selectable.get());
  TklActionSet* set = system.OwnActionSet();
  auto* member = new LineBandAction;
  // The test does not delete the member, since it is still in the system at the end. A test that
  // takes an action out again deletes it itself.
  system.AddAction(member);
  FiringCounter picks;
  picks.Listen(set, TklSignalKey(set, TKL_OPERATION(TklAction, SignalEntityPicked)));
  int memberClicks = 0;
  // A class inside a function cannot use that function's local variables, so it counts through a
  // pointer, which must be set before the first click.
  struct ClickCounter : TklEventObject {
    void Clicked(TklAction*, std::uint8_t, bool&, const TqmPointRec&, double, double) { ++*count; }
    int* count = nullptr;
  } counter;
  counter.count = &memberClicks;
  member->SetClickMethod(TklActionClickMethod(&counter, TKL_OPERATION(ClickCounter, Clicked)));
  // The line runs from x 0 to 10, so 5 lies on it. One move is enough, because both clicks are at
  // this place.
  set->HandleMouseMove(system.GetView(), 5, 0);
  for (int flag : {3, 1}) {
    system.SetFirstDisplayFlag(flag);
    bool handled = false;
    system.HandleClick(0, 0, handled, 5, 0);
  }
  EXPECT_EQ(memberClicks, 2);
  EXPECT_EQ(picks.Count, 1);
  TklUtility::SetBeepHook(nullptr);
}

// Clicks on the line with nobody listening, on the line with a taker, and at 60, well past its end
// at 10. Only the first click beeps; the second is handled, and the third selects a point instead.
TEST(CADSystemActions, AClickThatNobodyTakesBeepsAndShowsNoMessage) {
  TklUtility::SetBeepHook(&CountBeep);
  TklOwnedEntity<TklEntities> selectable = TklEntities::Create();
  TklEntity* line = NewLine(0, 0, 10, 0);
  selectable->Add(line);
  RedrawCountingSystem system;
  system.SetSelectableEntities(selectable.get());
  TklActionSet* set = system.OwnActionSet();
  FiringCounter changes;
  changes.Listen(set, TklSignalKey(set, TKL_OPERATION(TklAction, SignalChanged)));
  FiringCounter points;
  points.Listen(set, TklSignalKey(set, TKL_OPERATION(TklAction, SignalPointSelected)));
  struct Taker : TklEventObject {
    // Setting the second flag is how a listener takes the pick: the click then ends as handled and
    // does not beep.
    void Take(TklEventObject*, TklSIGArgs* args) { args->Item(0).As<TklSelectEntityPacket>()->SetSecondFlag(1); }
  } taker;

  struct Case {
    double X;
    bool Taken;
    // Totals since the start of the test, as the counters are not reset between cases. Beeps
    // therefore stay at 1 after the first click. Handled is for the single click.
    int Beeps, Changes, Points;
    bool Handled;
  };
  // An earlier test may have left a count behind.
  beepCount = 0;
  for (const Case& c : {Case{5, false, 1, 1, 0, false}, Case{5, true, 1, 1, 0, true}, Case{60, false, 1, 1, 1, false}}) {
    // The connection stays for the third case too, where the click misses the line and no entity
    // is there to be taken.
    if (c.Taken) {
      set->ConnectKind0(&taker, TklSignalKey(set, TKL_OPERATION(TklAction, SignalEntityPicked)),
                        TklHandler(&taker, TKL_OPERATION(Taker, Take)));
    }
    // The cursor goes to the place of the click first, as what lies under it is worked out from
    // the move.
    set->HandleMouseMove(system.GetView(), static_cast<int>(c.X), 0);
    bool handled = false;
    system.HandleClick(0, 0, handled, static_cast<int>(c.X), 0);
    EXPECT_EQ(beepCount, c.Beeps) << c.X << c.Taken;
    EXPECT_EQ(changes.Count, c.Changes) << c.X << c.Taken;
    EXPECT_EQ(points.Count, c.Points) << c.X << c.Taken;
    EXPECT_EQ(handled, c.Handled) << c.X << c.Taken;
    EXPECT_EQ(TklMessengerForm::ModalFormCount(), 0);
  }
  // The taker is declared after the system and is destroyed before it, so the connection is cut
  // while both exist.
  set->DisconnectTarget(&taker);
  TklUtility::SetBeepHook(nullptr);
}

// One list is given two roles and then freed. The extra role goes back to null, while the
// selectable role goes back to the system's own empty list.
TEST(CADSystemLists, TheExtraListIsNoneUntilHandedOverAndForgottenWhenFreed) {
  RedrawCountingSystem system;
  EXPECT_EQ(system.GetExtraEntities(), nullptr);
  // The other lists fall back to the system's own empty ones.
  ASSERT_NE(system.GetSelectableEntities(), nullptr);
  ASSERT_NE(system.GetDisplayedEntities(), nullptr);
  ASSERT_NE(system.GetSelectedEntities(), nullptr);
  TklOwnedEntity<TklEntities> extra = TklEntities::Create();
  system.SetExtraEntities(extra.get());
  system.SetSelectableEntities(extra.get());
  EXPECT_EQ(system.GetExtraEntities(), extra.get());
  // Frees the list while the system still points to it in both roles, and without telling the
  // system.
  extra.reset();
  EXPECT_EQ(system.GetExtraEntities(), nullptr);
  EXPECT_NE(system.GetSelectableEntities(), nullptr);
  EXPECT_EQ(system.GetSelectableEntities()->Count(), 0);
}

// A command's action set brings its own select options while it is installed. Deleting it must
// take away the set, its options and the snap action together, and leave the system with its own
// action set.
TEST(CADSystemActions, ACommandActionSetFreedWhileInstalledIsDroppedWithoutACall) {
  RedrawCountingSystem system;
  FiringCounter optionChanges;
  optionChanges.Listen(&system, TklSignalKey(&system, TKL_OPERATION(TklCADSystem, SignalSelectOptionsChanged)));
  // A bare pointer, because the system does not own an installed command set and the test deletes
  // it below.
  auto* commandSet = new TklActionSet;
  system.SetCommandAction(commandSet);
  EXPECT_TRUE(system.ContainsAction(commandSet));
  EXPECT_EQ(system.GetActionSet(), commandSet);
  EXPECT_EQ(optionChanges.Count, 1);
  // The command's options are the system's while its set is installed.
  commandSet->SetChildAction(std::make_unique<TklCADSelectOptions>(0, 8));
  EXPECT_EQ(system.GetSelectOptions()->ThirdOption(), 8);
  // Changed through the set and read back through the system, which shows that the system hands
  // out the command's own options and not a copy.
  commandSet->GetChildAction()->SetThirdOption(16);
  EXPECT_EQ(system.GetSelectOptions()->ThirdOption(), 16);
  EXPECT_EQ(optionChanges.Count, 2);
  delete commandSet;
  EXPECT_EQ(system.GetCommandAction(), nullptr);
  // Only the grip-select action is left; the snap went with the options.
  EXPECT_EQ(system.OwnActionSet()->Count(), 1);
  EXPECT_TRUE(system.ContainsAction(system.GetGripSelectAction()));
  EXPECT_EQ(system.GetActionSet(), system.OwnActionSet());
  // With the command gone, the options in force are no longer its own, so the 16 does not linger.
  EXPECT_EQ(system.GetSelectOptions()->ThirdOption(), 0);
  // Nothing is installed any more at this call. The deletion and this call together raise one
  // signal, which brings the total from 2 to 3.
  system.SetCommandAction(nullptr);
  EXPECT_EQ(optionChanges.Count, 3);
}

// Bit 0x02 asks for the displayed list, 0x0C for the selected and selectable lists, and 0x01 or
// 0x20 for all four. Whichever bits are set, the order is extra, selected, displayed, selectable.
TEST(CADSystemLists, PickCandidatesFollowTheThirdOptionByte) {
  TklOwnedEntity<TklEntities> displayed = TklEntities::Create();
  TklOwnedEntity<TklEntities> extra = TklEntities::Create();
  TklOwnedEntity<TklEntities> selected = TklEntities::Create();
  RedrawCountingSystem system;
  system.SetDisplayedEntities(displayed.get());
  system.SetExtraEntities(extra.get());
  system.SetSelectedEntities(selected.get());
  // No selectable list was handed in, so this is the system's own. It is a candidate even though
  // it is empty.
  TklEntities* selectable = system.GetSelectableEntities();
  TklCADSelectOptions options;
  system.SetSelectOptions(&options);
  struct Case {
    std::uint8_t Lists;
    std::vector<TklEntities*> Expected;
  };
  for (const Case& c : {Case{0, {}}, Case{0x02, {displayed.get()}}, Case{0x0C, {selected.get(), selectable}},
                        Case{0x01, {extra.get(), selected.get(), displayed.get(), selectable}},
                        Case{0x20, {extra.get(), selected.get(), displayed.get(), selectable}}}) {
    // Changed in place after the system was given the options, so the byte is read anew at each
    // request.
    options.SetThirdOption(c.Lists);
    // The items are the lists themselves, not the entities inside them.
    TklEntities* candidates = system.GetPickCandidates();
    ASSERT_EQ(candidates->Count(), static_cast<int>(c.Expected.size())) << int(c.Lists);
    for (std::size_t i = 0; i < c.Expected.size(); ++i) EXPECT_EQ(candidates->Items(static_cast<int>(i)), c.Expected[i]);
  }
  // The same list in two roles is a candidate once.
  system.SetSelectedEntities(displayed.get());
  options.SetThirdOption(0x0A);
  // 0x0A is 0x08 for the selected list and 0x02 for the displayed one. Both are now the same
  // object, so one entry is left.
  EXPECT_EQ(system.GetPickCandidates()->Count(), 1);
  // The options are declared after the system and are destroyed first, so they are taken out
  // before that.
  system.SetSelectOptions(nullptr);
}

// Mask 5 covers the displayed and the extra list.
TEST(CADSystemLists, AnEntitySourceGathersTheListsOfItsMask) {
  TklOwnedEntity<TklEntities> displayed = TklEntities::Create();
  TklOwnedEntity<TklEntities> extra = TklEntities::Create();
  RedrawCountingSystem system;
  system.SetDisplayedEntities(displayed.get());
  TklCADSystemEntitySource source(&system, 5);
  // The extra list is still null and is left out rather than added as an empty entry.
  EXPECT_EQ(source.Entities()->Count(), 1);
  system.SetExtraEntities(extra.get());
  // The source was made before the extra list was set, so it gathers its lists when asked and not
  // when built.
  ASSERT_EQ(source.Entities()->Count(), 2);
  EXPECT_EQ(source.Entities()->Items(1), extra.get());
}

// Shift swaps modes 1 and 2 and turns mode 3 into 0; mode 0 stays as it is.
TEST(CADSystemViews, TheManipulatorModeTurnsWithShift) {
  RedrawCountingSystem system;
  TklViewManipulator external;
  int changes = 0;
  external.SetChangeMethod([&changes](TklViewManipulator*) { ++changes; });
  system.SetViewManipulator(&external);
  const std::uint8_t withShift[] = {0, 2, 1, 0};
  for (std::uint8_t mode = 0; mode < 4; ++mode) {
    external.SetMode(mode);
    EXPECT_EQ(system.GetManipulatorMode(0), mode);
    EXPECT_EQ(system.GetManipulatorMode(ShiftShift), withShift[mode]);
  }
  // One report for each SetMode call. Asking for the mode with Shift held leaves the manipulator
  // alone, or there would be more.
  EXPECT_EQ(changes, 4);
  // Taken out before it is destroyed, as it is declared after the system. Without a manipulator
  // the mode reads as 0.
  system.SetViewManipulator(nullptr);
  EXPECT_EQ(system.GetManipulatorMode(0), 0);
}

TEST(CADSystemViews, AViewFreedElsewhereGivesWayToTheOwnView) {
  RedrawCountingSystem system;
  TklView* own = system.GetView();
  auto view = std::make_unique<TklView>();
  system.SetView(view.get());
  EXPECT_EQ(system.GetView(), view.get());
  // Frees the installed view without telling the system first.
  view.reset();
  EXPECT_EQ(system.GetView(), own);
  // The own view's turns still reach the system.
  FiringCounter turns;
  turns.Listen(&system, TklSignalKey(&system, TKL_OPERATION(TklCADSystem, SignalViewChanged)));
  // Raised on the own view directly, to show that the system hears it again after another view was
  // in its place.
  own->SignalViewMatrixChanged();
  EXPECT_EQ(turns.Count, 1);
}

TEST(CADSystemViews, TheCursorPlaneIsCopiedWholeAndAnnounced) {
  RedrawCountingSystem system;
  TklCursorPlane other(TklCursorPlane::kYZ, 12.5);
  system.AssignCursorPlane(&other);
  // Compared by value: the system keeps a plane of its own and does not hold on to the one passed
  // in.
  EXPECT_EQ(*system.GetCursorPlane(), other);
  // The attribute holds the address of the system's plane, so whoever is bound to it sees that
  // plane and not a copy.
  EXPECT_EQ(system.CursorPlaneAttribute()->GetValue(), system.GetCursorPlane());
  system.SetCursorPlaneKind(TklCursorPlane::kXZ);
  EXPECT_EQ(system.GetCursorPlane()->PlaneKind, TklCursorPlane::kXZ);
  // Changing the kind keeps the distance, here 12.5, which now counts along the new plane's
  // normal.
  EXPECT_EQ(system.GetCursorPlane()->Value, 12.5);
}

TEST(CADSystemActions, AnAcceptedPointIsTrackedAndSelectedAtItsPlace) {
  RedrawCountingSystem system;
  TklActionSet* set = system.OwnActionSet();
  auto* member = new LineBandAction;
  system.AddAction(member);
  // Adding an action that is already there must change nothing, so the count stays at 2 and not 3.
  system.AddAction(member);
  // The grip-select action and the member.
  EXPECT_EQ(set->Count(), 2);
  FiringCounter hovered;
  hovered.Listen(set, TklSignalKey(set, TKL_OPERATION(TklAction, SignalPointHovered)));
  FiringCounter selected;
  selected.Listen(set, TklSignalKey(set, TKL_OPERATION(TklAction, SignalPointSelected)));
  const TqmPointRec point = ViewPoint(3, 4, 5);
  // Called on the member but heard on the set that holds it, once as a hover and once as a
  // selection.
  member->AcceptPoint(point);
  EXPECT_EQ(hovered.Count, 1);
  ASSERT_EQ(selected.Count, 1);
  auto* packet = dynamic_cast<TklSelectEntityPacket*>(selected.First);
  // The cast gives null if the signal carried anything but a packet, and the assertion stops the
  // test before the pointer is used.
  ASSERT_NE(packet, nullptr);
  EXPECT_TRUE(packet->GetPickPoint().SameAs(point));
  // A vector is tracked only.
  member->AcceptVector(TqmVectorRec().Make(1, 0, 0));
  EXPECT_EQ(hovered.Count, 2);
  EXPECT_EQ(selected.Count, 1);
  // Taken out before it is deleted; once removed, the action belongs to the test.
  system.RemoveAction(member);
  EXPECT_FALSE(system.ContainsAction(member));
  delete member;
}

TEST(CADSystemActions, TheDumpNamesTheSystemAndItsActions) {
  RedrawCountingSystem system;
  ReportLines lines;
  system.DumpSystem(lines);
  // Checked first, because the lines below are read by index up to 5.
  ASSERT_GE(lines.Lines.size(), 6u);
  EXPECT_EQ(lines.Lines[0], "  TklCADSystem");
  EXPECT_EQ(lines.Lines[4], "  Actor");
  EXPECT_EQ(lines.Lines[5], "  Actor: TklActionSet");
}

// The manager builds the lists and installs them in the system, so after each regeneration both
// must point to the same objects. The cursor plane travels both ways once the two attributes are
// bound.
TEST(CADSystemDesignManager, ADesignManagerPushesItsListsAndCursorPlaneIntoTheSystem) {
  LineDesign design;
  AddLinePart(design, 0);
  AddLinePart(design, 5);
  auto manager = TklDesignManager::CreateFor(&design);
  RedrawCountingSystem system;
  manager->SetCADSystem(&system);
  EXPECT_EQ(manager->GetCADView(), system.GetView());
  // Twice: the second regeneration frees the lists the first pushed.
  for (int round = 0; round < 2; ++round) {
    manager->RegenerateDisplay();
    EXPECT_EQ(system.GetEntities(), manager->GetEntities());
    EXPECT_EQ(system.GetDisplayedEntities(), manager->GetDisplayedEntities());
    EXPECT_EQ(system.GetSelectedEntities(), manager->GetSelectedEntities());
    EXPECT_EQ(system.GetExtraEntities(), manager->GetExtraEntities());
    EXPECT_EQ(system.GetFirstDisplayFlag(), manager->GetFirstDisplayFlag());
  }
  // Two regenerations give two redraws in all, with the attaching of the system included.
  EXPECT_EQ(system.Redraws, 2);
  EXPECT_GT(system.GetDisplayedEntities()->EntityCount(), 2);
  manager->CursorPlaneAttribute()->Bind(system.CursorPlaneAttribute(), TklAttributeToAttributeConnection::kTwoWay);
  manager->SetCursorPlaneIndex(2);
  // Index 2 on the manager's side is the YZ plane, and XZ set on the system's side comes back as
  // index 1.
  EXPECT_EQ(system.GetCursorPlaneKind(), TklCursorPlane::kYZ);
  system.SetCursorPlaneKind(TklCursorPlane::kXZ);
  EXPECT_EQ(manager->CursorPlaneIndex(), 1);
  // The system is declared after the manager and is destroyed before it, so the binding and the
  // pointer are both undone first.
  manager->CursorPlaneAttribute()->Unbind(system.CursorPlaneAttribute());
  manager->SetCADSystem(nullptr);
}

// Two dimensions lie in the displayed list, the second inside a nested group, and a third lies in
// the extra list. Giving the lists several roles makes some of them reachable more than once, yet
// each may appear only once.
TEST(CADSystemLists, TheCombinedListHoldsEveryDimensionOnceInListOrder) {
  TklEventObject owner;
  TklOwnedEntity<TklEntities> displayed = TklEntities::Create();
  auto* first = new StrokeDimension(1, &owner);
  auto* nested = new TklHideEntities;
  auto* second = new StrokeDimension(2, &owner);
  nested->Add(NewLine(0, 0, 1, 1));
  nested->Add(second);
  displayed->Add(first);
  displayed->Add(nested);
  TklOwnedEntity<TklEntities> extra = TklEntities::Create();
  auto* third = new StrokeDimension(3, &owner);
  extra->Add(third);
  RedrawCountingSystem system;
  system.SetDisplayedEntities(displayed.get());
  system.SetSelectedEntities(displayed.get());
  // The group is already inside the displayed list, which is also the selected one, so its
  // dimension can be reached by three ways.
  system.SetSelectableEntities(nested);
  system.SetExtraEntities(extra.get());
  TklEntities* combined = system.GetCombinedEntities();
  ASSERT_EQ(combined->Count(), 3);
  EXPECT_EQ(combined->Items(0), first);
  EXPECT_EQ(combined->Items(1), second);
  EXPECT_EQ(combined->Items(2), third);
}
