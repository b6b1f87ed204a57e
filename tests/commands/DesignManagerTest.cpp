/*
 * Checks when a design manager announces its design, which timed updates it lets through, how a
 * pick becomes a selection, what it forgets when objects die, and what it dumps and reports as
 * progress. Small listeners count or record the signals, and a manager with an overridden refresh
 * counts the updates that really ran. Time comes from a clock function that moves on by a chosen
 * step at each reading, so an update can seem to take seconds without any waiting. Counters and
 * recorders are hooked up after the manager is created, so whatever creation itself does is not
 * counted.
 */
#include "RecordingCADSystem.h"
#include "commands/managers/KelDesignManager.h"
#include "drawing/KelProgress.h"
#include "drawing/KelSelectEntityPacket.h"
#include "engine/SettingScope.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelStringStream.h"
#include "model/KestAssembly.h"
#include "model/ReportLines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the signals it hears.
class SignalCounter : public TklEventObject {
 public:
  void Heard(TklEventObject*, TklSIGArgs*) { ++count; }
  void Listen(TklDesignManager& manager) {
    manager.ConnectHandler(this, TklSignalKey(&manager, TKL_OPERATION(TklDesignManager, SignalDesignAttached)),
                           TklHandler(this, TKL_OPERATION(SignalCounter, Heard)));
  }
  int count = 0;
};

// Fires ten changes of the design inside one firing of its own.
class Cascade : public TklEventObject {
 public:
  explicit Cascade(Assemblytyp& design) : design_(design) {
    // The object listens to its own change signal, so calling SignalChanged on it runs Run inside
    // that firing.
    ConnectHandler(this, TklSignalKey(this, TKL_OPERATION(TklEventObject, SignalChanged)),
                   TklHandler(this, TKL_OPERATION(Cascade, Run)));
  }
  void Run(TklEventObject*, TklSIGArgs*) {
    for (int i = 0; i < 10; ++i) design_.SignalChanged();
    // Read while the outer firing is still going on, so it shows whether any announcement slipped
    // out early. The value -1 means that no counter was set or that Run never ran.
    heardDuring = counter ? counter->count : -1;
  }
  SignalCounter* counter = nullptr;
  int heardDuring = -1;

 private:
  Assemblytyp& design_;
};

// Counts its representation refreshes.
class CountingManager : public TklDesignManager {
 public:
  CountingManager(int& refreshes, TklMillisecondClock clock)
      : TklDesignManager(0, std::move(clock)), refreshes_(refreshes) {}
  void RefreshRepresentations() override { ++refreshes_; }

 private:
  // Refers to the caller's counter, which has to outlive the manager.
  int& refreshes_;
};

TEST(DesignManager, WithoutDesignRolesAreEmptyNothingToUndoAndAttachedSignalledOnce) {
  auto manager = TklDesignManager::CreateFor(nullptr, TklDesignManager::kUndoOption);
  SignalCounter counter;
  // Listening starts after creation, so only the explicit attach below is counted.
  counter.Listen(*manager);
  manager->AttachDesign(nullptr);
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(manager->GetEntities()->Count(), 0);
  EXPECT_TRUE(manager->GetAllParts().IsEmpty());
  EXPECT_FALSE(manager->CanUndo());
  EXPECT_FALSE(manager->CanRedo());
  EXPECT_EQ(manager->UndoManager()->Position(), 0);
}

TEST(DesignManager, TenChangesInOneCascadeSignalAttachedOnceAfterIt) {
  LineDesign design;
  AddLinePart(design, 0.0);
  auto manager = TklDesignManager::CreateFor(&design);
  SignalCounter counter;
  counter.Listen(*manager);
  Cascade cascade(design);
  cascade.counter = &counter;
  cascade.SignalChanged();
  // None of the ten changes was announced while the outer firing ran. They collapse into a single
  // announcement once it has ended, so the counter goes from 0 to 1.
  EXPECT_EQ(cascade.heardDuring, 0);
  EXPECT_EQ(counter.count, 1);
  // Outside any firing a change is announced at once.
  design.SignalChanged();
  EXPECT_EQ(counter.count, 2);
}

TEST(DesignManager, AnUpdateOverTheLimitSuspendsTimedUpdatesUntilAQuickOne) {
  std::int64_t now = 0;
  std::int64_t step = 3500;
  int refreshes = 0;
  // Every reading of the clock moves it on by the step.
  CountingManager manager(refreshes, [&] { return now += step; });
  ASSERT_EQ(TklDesignManager::UpdateTimeLimit(), 3000);
  // Start and stop of the stopwatch are one step apart, so this update seems to take 3500 ms, over
  // the limit of 3000. It still runs itself; only the timed updates after it are held back.
  manager.UpdateNow();
  EXPECT_EQ(refreshes, 1);
  step = 0;
  manager.TimedUpdate();
  manager.TimedUpdate();
  EXPECT_EQ(refreshes, 1);
  // A direct update runs even while the timed ones are suspended. At 1500 ms it is within the
  // limit, which lets the next timed update through and brings the count to 3.
  step = 1500;
  manager.UpdateNow();
  EXPECT_EQ(refreshes, 2);
  step = 0;
  manager.TimedUpdate();
  EXPECT_EQ(refreshes, 3);
}

// "Editor Update Time Limit" is the most an update may take and still let
// the timed ones run: 3000 ms is within it.
TEST(DesignManager, AnUpdateThatTookExactlyTheLimitKeepsTimedUpdatesRunning) {
  struct Case {
    std::int64_t Took;
    // Includes the direct update, so 2 means that the timed one ran as well and 1 that it was held
    // back.
    int Refreshes;
  } cases[] = {{2999, 2}, {3000, 2}, {3001, 1}};
  ASSERT_EQ(TklDesignManager::UpdateTimeLimit(), 3000);
  for (const Case& c : cases) {
    std::int64_t now = 0;
    std::int64_t step = c.Took;
    int refreshes = 0;
    CountingManager manager(refreshes, [&] { return now += step; });
    manager.UpdateNow();
    step = 0;
    manager.TimedUpdate();
    EXPECT_EQ(refreshes, c.Refreshes) << c.Took;
  }
}

// A window may time work of its own (a duct window's weld) on the update
// stopwatch: a new one, under the limit in force, decides the timed updates
// after it as an update of that length would.
TEST(DesignManager, WorkTimedOnTheUpdateStopwatchDecidesTheTimedUpdates) {
  struct Case {
    std::int64_t Took;
    int Refreshes;
  } cases[] = {{2000, 1}, {2001, 0}};
  for (const Case& c : cases) {
    std::int64_t now = 0;
    std::int64_t step = c.Took;
    int refreshes = 0;
    CountingManager manager(refreshes, [&] { return now += step; });
    // The limit is changed after the manager is made but before the stopwatch starts. The
    // stopwatch takes the limit in force at its start, as the check for 2000 shows.
    IntegerSettingScope limit("Editor Update Time Limit", 2000);
    TklTime& stopwatch = manager.StartUpdateStopwatch();
    EXPECT_EQ(&stopwatch, &manager.UpdateStopwatch());
    EXPECT_EQ(stopwatch.Limit(), 2000);
    stopwatch.Stop();
    step = 0;
    manager.TimedUpdate();
    // No direct update runs here, so the count is that of the timed update alone: 1 after 2000 ms
    // and 0 after 2001 ms.
    EXPECT_EQ(refreshes, c.Refreshes) << c.Took;
  }
}

TEST(DesignManager, WithoutLimitTimedUpdatesAlwaysRun) {
  std::int64_t now = 0;
  int refreshes = 0;
  ASSERT_NE(TklDesignManager::UpdateTimeLimitSetting(), nullptr);
  // A limit of 0 means no limit. Each update seems to take at least 100000 ms, which under a limit
  // of 3000 would have held back the second one.
  IntegerSettingScope limit("Editor Update Time Limit", 0);
  CountingManager manager(refreshes, [&] { return now += 100000; });
  manager.TimedUpdate();
  manager.TimedUpdate();
  EXPECT_EQ(refreshes, 2);
}

TEST(DesignManager, ASecondDesignChangedHandlerReplacesTheFirst) {
  auto manager = TklDesignManager::CreateFor(nullptr);
  SignalCounter first;
  SignalCounter second;
  manager->SetDesignChangedHandler(TklHandler(&first, TKL_OPERATION(SignalCounter, Heard)));
  // This handler is a single slot: setting it again drops the earlier handler, so the first
  // counter stays at 0.
  manager->SetDesignChangedHandler(TklHandler(&second, TKL_OPERATION(SignalCounter, Heard)));
  manager->NotifyDesignChanged();
  EXPECT_EQ(first.count, 0);
  EXPECT_EQ(second.count, 1);
  manager->ClearDesignChangedHandler();
  manager->NotifyDesignChanged();
  EXPECT_EQ(second.count, 1);
}

TEST(DesignManager, DeletingSelectedPartsLeavesTheRestShown) {
  LineDesign design;
  Partyp* kept = AddLinePart(design, 0.0);
  Partyp* doomed = AddLinePart(design, 10.0);
  auto manager = TklDesignManager::CreateFor(&design);
  RecordingCADSystem cad;
  manager->SetCADSystem(&cad);
  manager->SelectPart(doomed);
  EXPECT_TRUE(manager->SingleSelected());
  EXPECT_EQ(manager->FindDesignPart(doomed), doomed);
  // Removes the part from the design itself and not just from the roles. The design goes from 2
  // parts to 1, the selection empties, and the tree keeps only the group of the remaining part.
  manager->DeleteSelectedParts();
  EXPECT_EQ(design.PartCount(), 1);
  EXPECT_FALSE(manager->AnySelected());
  EXPECT_EQ(manager->GetEntities()->Count(), 1);
  EXPECT_EQ(manager->GetEntities()->Items(0)->Owner(), kept);
  EXPECT_EQ(cad.calls.back(), "redraw");
}

// Takes every pick it hears when told to.
class PickTaker : public TklEventObject {
 public:
  void Heard(TklEventObject*, TklSIGArgs*) {
    ++heard;
    // Setting the second flag of the packet to 1 during the signal claims the pick, and the
    // manager then leaves the selection alone.
    if (take) manager->PickedPacket()->SetSecondFlag(1);
  }
  void HeardPart(TklEventObject*, TklSIGArgs*) { part = manager->PickedPart(); }
  TklDesignManager* manager = nullptr;
  bool take = false;
  int heard = 0;
  Partyp* part = nullptr;
};

TEST(DesignManager, APickTogglesThePartUnlessAListenerTakesIt) {
  LineDesign design;
  AddLinePart(design, 0.0);
  Partyp* picked = AddLinePart(design, 10.0);
  auto manager = TklDesignManager::CreateFor(&design);
  PickTaker taker;
  taker.manager = manager.get();
  manager->ConnectHandler(&taker, TklSignalKey(manager.get(), TKL_OPERATION(TklDesignManager, SignalEntityPicked)),
                          TklHandler(&taker, TKL_OPERATION(PickTaker, Heard)));
  manager->ConnectHandler(&taker, TklSignalKey(manager.get(), TKL_OPERATION(TklDesignManager, SignalPartPicked)),
                          TklHandler(&taker, TKL_OPERATION(PickTaker, HeardPart)));
  TklSelectEntityPacket packet;
  packet.SetBestHit(manager->FindPartEntity(picked));
  // A claimed pick is still reported to the part listener, so part is set although nothing gets
  // selected.
  taker.take = true;
  manager->HandleEntityPicked(&packet, nullptr);
  EXPECT_EQ(taker.heard, 1);
  EXPECT_EQ(taker.part, picked);
  EXPECT_FALSE(manager->AnySelected());
  taker.take = false;
  // The same hit is sent twice: the first selects the part and the second takes it out of the
  // selection again.
  for (bool selected : {true, false}) {
    // Handling a pick leaves the flag at 1, the same value with which a listener claims one, so
    // each round has to start from 0.
    packet.SetSecondFlag(0);
    // As the part's group reports a hit.
    packet.BestHit()->SignalHit(TklSIGArgs::TakeTwo(packet.BestHit(), &packet));
    EXPECT_EQ(packet.SecondFlag(), 1);
    EXPECT_EQ(manager->SingleSelectedPart(), selected ? picked : nullptr);
    EXPECT_EQ(manager->GetSelectedEntities()->Count(), selected ? 1 : 0);
  }
}

TEST(DesignManager, ObjectsOfTheCurrentCommandDestroyedElsewhereAreForgotten) {
  auto manager = TklDesignManager::CreateFor(nullptr);
  RecordingCADSystem cad;
  manager->SetCADSystem(&cad);
  auto first = std::make_unique<TklEventObject>();
  auto second = std::make_unique<TklEventObject>();
  manager->SetSecondObject(first.get());
  manager->SetDialogForm(first.get());
  manager->SetPopupMenu(second.get());
  // Replaces the first object in this place only. The manager must go on watching it, because it
  // is still the dialog form.
  manager->SetSecondObject(second.get());
  // Clears just the dialog form; the second object is another one by now and must stay.
  first.reset();
  EXPECT_EQ(manager->GetDialogForm(), nullptr);
  EXPECT_EQ(manager->GetSecondObject(), second.get());
  // This object is held in two places, as second object and as popup menu, and its end must clear
  // both.
  second.reset();
  EXPECT_EQ(manager->GetSecondObject(), nullptr);
  EXPECT_EQ(manager->GetPopupMenu(), nullptr);
  manager->PushEntities();
  EXPECT_EQ(cad.secondObject, nullptr);
  // An object still held when the manager goes is let go of.
  TklEventObject kept;
  manager->SetPopupMenu(&kept);
  // The kept object outlives the manager here, so the manager has to undo its tie to it on the way
  // out. Otherwise the object's own destruction at the end of the test would reach a manager that
  // is gone.
  manager.reset();
}

TEST(DesignManager, TheEntityDumpLeavesTheExtraRoleOut) {
  LineDesign design;
  Partyp* extra = AddLinePart(design, 0.0);
  auto manager = TklDesignManager::CreateFor(&design);
  TklParts list;
  list.AddPart(extra);
  manager->SetExtraParts(list);
  ASSERT_EQ(manager->GetExtraEntities()->Count(), 1);
  TklStringStream withExtra;
  manager->DumpEntities(withExtra);
  manager->SetExtraEntities(nullptr);
  TklStringStream withoutExtra;
  manager->DumpEntities(withoutExtra);
  EXPECT_FALSE(withExtra.Text().empty());
  EXPECT_EQ(withExtra.Text(), withoutExtra.Text());
  // One level in, the lists of the entities, displayed, selectable and
  // selected roles in that order: the one part's group with its line is in
  // the design and shown; nothing is selectable or selected yet.
  ReportLines lines;
  // Fills the extra role again, so that its list would show up as a fifth entry at the first level
  // if the dump took it in.
  manager->SetExtraParts(list);
  manager->DumpEntities(lines);
  EXPECT_EQ(lines.Lines, (std::vector<std::string>{"  TklEntities", "    TklEntities", "      TklLineEntity",
                                                   "  TklEntities", "    TklEntities", "      TklLineEntity",
                                                   "  TklEntities", "  TklEntities"}));
}

}  // namespace

namespace {

// Records Begin, End and every position it is moved to.
class RecordingProgress : public TklProgress {
 public:
  void Begin() override {
    ++begins;
    TklProgress::Begin();
  }
  void End() override {
    TklProgress::End();
    ++ends;
  }
  void SetPosition(int value) override {
    TklProgress::SetPosition(value);
    // Positions set while no run is open are left out, so the list holds just what was shown
    // between Begin and End.
    if (Depth() > 0) positions.push_back(value);
  }
  int begins = 0;
  int ends = 0;
  std::vector<int> positions;
};

}  // namespace

TEST(DesignManager, RegeneratingAdvancesTheProgressOncePerPartBetweenOneBeginAndOneEnd) {
  LineDesign design;
  for (double origin : {0.0, 10.0, 20.0}) AddLinePart(design, origin);
  auto manager = TklDesignManager::CreateFor(&design);
  RecordingProgress first;
  RecordingProgress second;
  manager->SetProgress(&first);
  manager->SetSecondProgress(&second);

  manager->RegenerateDisplay();
  EXPECT_EQ(first.begins, 1);
  EXPECT_EQ(first.ends, 1);
  EXPECT_EQ(first.Max(), 3);
  // One position for the start and one after each of the three parts, ending at the maximum of 3.
  EXPECT_EQ(first.positions, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(second.begins, 0);
  EXPECT_EQ(manager->GetEntities()->Count(), 3);

  // The parts manager's own generation reports to the second indicator.
  TklParts two;
  two.AddPart(design.GetPart(1));
  two.AddPart(design.GetPart(2));
  // Only the second indicator runs for these two parts, giving 0, 1, 2, while the first stays at
  // the one run it had before.
  manager->PartsManager().SetAllParts(two);
  EXPECT_EQ(second.begins, 1);
  EXPECT_EQ(second.ends, 1);
  EXPECT_EQ(second.positions, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(first.begins, 1);
}
