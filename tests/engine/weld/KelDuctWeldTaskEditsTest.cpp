// The user edits the design while its weld runs on a worker: parts go in
// every way a window can take them, the design itself goes, the settings
// change. The worker never reads what the main thread freed, and a task
// that runs to its end welds as if nothing had happened around it.

#include "WeldTaskTestSupport.h"
#include "common/WeldFixtureDesigns.h"
#include "drawing/KelView.h"
#include "engine/SettingScope.h"
#include "model/KelMemoryClipboard.h"
#include "model/KestParts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Parts end to end, turning a quarter at every joint, n parts.
void WeldTaskEditChain(Ductsetyp& design, int n) {
  std::vector<TqmXYZArray> points;
  for (int k = 0; k <= n; ++k) points.push_back({300.0 * ((k + 1) / 2), 300.0 * (k / 2), 0});
  WeldFixtureChain(design, points);
}

std::vector<std::string> WeldTaskTexts(const Ductsetyp& design) {
  std::vector<std::string> texts;
  for (int i = 1; i <= design.PartCount(); ++i) texts.push_back(WeldTaskResultText(*design.GetDuctPart(i)));
  return texts;
}

// The results of a task that nothing interrupts.
std::vector<std::string> UninterruptedWeld(int n) {
  Ductsetyp design;
  WeldTaskEditChain(design, n);
  WeldTaskRun run(design);
  run.manager->Start();
  run.Finish();
  EXPECT_TRUE(run.handedOver);
  return WeldTaskTexts(design);
}

enum class PartGoes { Delete, Free, Cut, DeleteListed };

// Takes part i out of the design as the window's commands do.
void TakePart(Ductsetyp& design, int i, PartGoes how) {
  switch (how) {
    case PartGoes::Delete:
      design.DeletePart(i);
      break;
    case PartGoes::Free:
      TklEventObject::FreeIfAssigned(design.GetPart(i));
      break;
    case PartGoes::Cut: {
      std::unique_ptr<Partyp> cut = design.RemovePart(i);
      cut.reset();
      break;
    }
    case PartGoes::DeleteListed: {
      TklParts list;
      list.AddPart(design.GetPart(i));
      design.DeleteListedParts(list);
      break;
    }
  }
}

// Each part of a fifty-part chain in turn goes while a weld runs, in each
// of the ways a window takes parts, and comes back by undo while the next
// weld runs; each task is cancelled and waited for before anything goes.
// The last task, left alone, gives every part the uninterrupted result.
TEST(WeldTaskEdits, EachPartOfAChainGoesAndComesBackDuringWelds) {
  constexpr int kParts = 50;
  const std::vector<std::string> expected = UninterruptedWeld(kParts);
  Ductsetyp design;
  WeldTaskEditChain(design, kParts);
  TklView view;
  TklMemoryClipboard snapshot(100000);
  ASSERT_TRUE(design.WriteSnapshot(snapshot, view).Ok());
  const PartGoes ways[] = {PartGoes::Delete, PartGoes::Free, PartGoes::Cut, PartGoes::DeleteListed};
  for (int i = 1; i <= kParts; ++i) {
    {
      WeldTaskRun run(design);
      // The worker is held next to the part, having welded the ones
      // before it: they read it too.
      ASSERT_TRUE(run.StartHeldAfterBooks(i - 1)) << i;
      TakePart(design, i, ways[i % 4]);
      ASSERT_EQ(design.PartCount(), kParts - 1) << i;
      run.Finish();
      EXPECT_EQ(run.threadEnds, 1) << i;
      EXPECT_TRUE(run.watcher.Gone) << i;
      // The task was cancelled before the hand-over and hands nothing over.
      EXPECT_FALSE(run.handedOver) << i;
    }
    WeldTaskRun undo(design);
    ASSERT_TRUE(undo.StartHeldAfterBooks(1)) << i;
    ASSERT_TRUE(design.RestoreSnapshot(snapshot, view)) << i;
    undo.Finish();
    EXPECT_FALSE(undo.handedOver) << i;
  }
  WeldTaskRun last(design);
  last.manager->Start();
  last.Finish();
  ASSERT_TRUE(last.handedOver);
  EXPECT_EQ(WeldTaskTexts(design), expected);
  for (int i = 1; i <= kParts; ++i) EXPECT_TRUE(design.GetDuctPart(i)->IsWelded()) << i;
}

// Parts added or moved in the list, a design emptied, one design's parts
// moved into another and a snapshot restored: the list changes, so the task
// stops first, whether its worker is welding or has posted the hand-over.
// A restore reads the snapshot, firing on the new parts, before the list
// changes; the hand-over waits for the whole edit all the same.
TEST(WeldTaskEdits, ChangesOfThePartListStopTheWorkerFirst) {
  constexpr int kParts = 20;
  const std::vector<std::function<void(Ductsetyp&)>> edits = {
      [](Ductsetyp& design) { design.AddPartAndSignal(WeldFixturePart({0, 0, 500}, {300, 0, 500}, 100)); },
      [](Ductsetyp& design) { design.SwapParts(1, 2); },
      [](Ductsetyp& design) { design.DeleteAll(); },
      [](Ductsetyp& design) {
        Ductsetyp other;
        other.MoveAllPartsFrom(design);
      },
      [](Ductsetyp& design) {
        TklView view;
        TklMemoryClipboard snapshot(100000);
        ASSERT_TRUE(design.WriteSnapshot(snapshot, view).Ok());
        ASSERT_TRUE(design.RestoreSnapshot(snapshot, view));
      },
  };
  const std::pair<TklWeldTaskPoint, int> holds[] = {{TklWeldTaskPoint::AfterBook, 2},
                                                    {TklWeldTaskPoint::HandOverPosted, kParts}};
  for (const auto& [point, books] : holds) {
    for (std::size_t k = 0; k < edits.size(); ++k) {
      Ductsetyp design;
      WeldTaskEditChain(design, kParts);
      WeldTaskRun run(design);
      ASSERT_TRUE(run.StartHeldAt(point, books)) << k;
      edits[k](design);
      run.Finish();
      EXPECT_EQ(run.threadEnds, 1) << k << " after " << books;
      EXPECT_FALSE(run.handedOver) << k << " after " << books;
      EXPECT_TRUE(run.watcher.Gone) << k << " after " << books;
      for (int i = 1; i <= design.PartCount(); ++i) EXPECT_FALSE(design.GetDuctPart(i)->IsWelded()) << k << " " << i;
    }
  }
}

// A part's new result, as it is handed over, makes a handler delete a part
// further on: the hand-over stops there, the parts after keep what they
// had, and the task counts as not handed over.
TEST(WeldTaskEdits, APartDeletedDuringTheHandOverStopsIt) {
  struct Deleter : TklEventObject {
    Ductsetyp* design = nullptr;
    void OnBuilt(TklEventObject*, TklSIGArgs*) {
      if (design != nullptr) design->DeletePart(5);
      design = nullptr;
    }
  } deleter;
  Ductsetyp design;
  WeldTaskEditChain(design, 8);
  deleter.design = &design;
  IntersectSolidtyp* second = design.GetDuctPart(2)->Solid();
  second->ConnectHandler(&deleter, TklSignalKey(second, TKL_OPERATION(Representyp, SignalBuilt)),
                         TklHandler(&deleter, TKL_OPERATION(Deleter, OnBuilt)));
  WeldTaskRun run(design);
  run.manager->Start();
  run.Finish();
  EXPECT_EQ(run.threadEnds, 1);
  EXPECT_FALSE(run.handedOver);
  EXPECT_TRUE(run.watcher.Gone);
  ASSERT_EQ(design.PartCount(), 7);
  EXPECT_TRUE(design.GetDuctPart(1)->IsWelded());
  EXPECT_TRUE(design.GetDuctPart(2)->IsWelded());
  for (int i = 3; i <= design.PartCount(); ++i) EXPECT_FALSE(design.GetDuctPart(i)->IsWelded()) << i;
}

// A part's geometry, section or links change while the worker welds, or
// once it has posted the hand-over: the task stops and waits for its worker
// before the change and hands nothing over, so no part shows a result of
// the old geometry; the weld that follows gives every part the result of
// the edited design, as the weld of a design edited before any weld does.
TEST(WeldTaskEdits, GeometrySectionAndLinkEditsStopTheWorkerFirst) {
  constexpr int kParts = 12;
  struct Edit {
    const char* name;
    std::function<void(Ductsetyp&)> apply;
  };
  const std::vector<Edit> edits = {
      {"moved", [](Ductsetyp& design) { design.GetDuctPart(3)->Translate(TqmVectorRec().Make(0, 0, 40)); }},
      {"finish point", [](Ductsetyp& design) { design.GetDuctPart(3)->SetFinishPoint({600, 350, 0}); }},
      {"diameter", [](Ductsetyp& design) { design.GetDuctPart(3)->SetDiameter(1, 140); }},
      {"angle step", [](Ductsetyp& design) { design.GetDuctPart(3)->SetAngleStep(std::numbers::pi / 8); }},
      {"section", [](Ductsetyp& design) { design.GetDuctPart(3)->MakeAdapter(); }},
      {"unlinked", [](Ductsetyp& design) { ASSERT_FALSE(design.GetDuctPart(3)->UnlinkFrom(*design.GetDuctPart(4))); }},
      {"node added", [](Ductsetyp& design) { design.GetDuctPart(3)->AddNode(0.5); }},
  };
  const std::pair<TklWeldTaskPoint, int> holds[] = {{TklWeldTaskPoint::BeforeWork, 0},
                                                    {TklWeldTaskPoint::AfterBook, 2},
                                                    {TklWeldTaskPoint::HandOverPosted, kParts}};
  int welded = 0;
  for (const Edit& edit : edits) {
    std::vector<std::string> expected;
    // A part moved off its joint may stop the weld with an error: then the
    // weld after the edit stops as well.
    bool handsOver = false;
    {
      Ductsetyp edited;
      WeldTaskEditChain(edited, kParts);
      edit.apply(edited);
      WeldTaskRun run(edited);
      run.manager->Start();
      run.Finish();
      handsOver = run.handedOver;
      expected = WeldTaskTexts(edited);
    }
    if (handsOver) ++welded;
    for (const auto& [point, books] : holds) {
      Ductsetyp design;
      WeldTaskEditChain(design, kParts);
      {
        WeldTaskRun run(design);
        ASSERT_TRUE(run.StartHeldAt(point, books)) << edit.name;
        edit.apply(design);
        run.Finish();
        EXPECT_EQ(run.threadEnds, 1) << edit.name << " after " << books;
        EXPECT_FALSE(run.handedOver) << edit.name << " after " << books;
        EXPECT_TRUE(run.watcher.Gone) << edit.name << " after " << books;
        for (int i = 1; i <= design.PartCount(); ++i)
          EXPECT_FALSE(design.GetDuctPart(i)->IsWelded()) << edit.name << " after " << books << ": " << i;
      }
      WeldTaskRun again(design);
      again.manager->Start();
      again.Finish();
      EXPECT_EQ(again.handedOver, handsOver) << edit.name << " after " << books;
      EXPECT_EQ(WeldTaskTexts(design), expected) << edit.name << " after " << books;
    }
  }
  // The edits that keep the parts on their joints weld.
  EXPECT_GE(welded, 5);
}

// Before it starts, a task has no worker to stop: parts added then are
// welded with the rest.
TEST(WeldTaskEdits, PartsAddedBeforeTheStartAreWelded) {
  Ductsetyp design;
  WeldTaskEditChain(design, 4);
  WeldTaskRun run(design);
  design.AddPart(WeldFixturePart({0, 2000, 0}, {300, 2000, 0}, 100));
  run.manager->Start();
  run.Finish();
  ASSERT_TRUE(run.handedOver);
  ASSERT_EQ(design.PartCount(), 5);
  for (int i = 1; i <= design.PartCount(); ++i) EXPECT_TRUE(design.GetDuctPart(i)->IsWelded()) << i;
}

// A design on the stack sends its destroyed signal only after its parts are
// freed; the task is stopped and waited for before they go all the same.
TEST(WeldTaskEdits, ADesignWhoseScopeEndsStopsTheWorkerBeforeItsPartsGo) {
  std::optional<WeldTaskRun> run;
  {
    Ductsetyp design;
    WeldTaskEditChain(design, 30);
    run.emplace(design);
    ASSERT_TRUE(run->StartHeldAfterBooks(2));
  }
  run->Finish();
  EXPECT_EQ(run->threadEnds, 1);
  EXPECT_FALSE(run->handedOver);
  EXPECT_TRUE(run->watcher.Gone);
}

// "RADIALS" and "NON-RELATIVES" changed while the worker welds: it goes on
// with the values it started with, and its results are those of a weld
// with the old settings.
TEST(WeldTaskEdits, SettingsChangedDuringAWeldAreNotSeenByIt) {
  constexpr int kParts = 24;
  const std::vector<std::string> before = UninterruptedWeld(kParts);
  {
    IntegerSettingScope radials("RADIALS", 12);
    BooleanSettingScope relatives("NON-RELATIVES", true);
    // The new values weld otherwise, so a mixed weld would show.
    ASSERT_NE(UninterruptedWeld(kParts), before);
  }
  Ductsetyp design;
  WeldTaskEditChain(design, kParts);
  WeldTaskRun run(design);
  ASSERT_TRUE(run.StartHeldAfterBooks(1));
  IntegerSettingScope radials("RADIALS", 12);
  BooleanSettingScope relatives("NON-RELATIVES", true);
  run.Finish();
  ASSERT_TRUE(run.handedOver);
  EXPECT_EQ(WeldTaskTexts(design), before);
}

}  // namespace
