#include "WeldTaskTestSupport.h"
#include "common/WeldFixtureDesigns.h"
#include "drawing/KelCADStream.h"
#include "drawing/KelProgress.h"
#include "engine/KelDuctWeldTask.h"
#include "engine/KestBookPack.h"
#include "engine/KestDuct.h"
#include "engine/KestIntersectRepresent.h"
#include "engine/KestIntersectionBook.h"
#include "engine/SettingScope.h"
#include "foundation/KelException.h"
#include "foundation/KelMainThreadQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Records where the pen goes.
class WeldTaskPenStream : public TklCADStream {
 public:
  void MoveTo(const TqmPointRec& p) override { Add("M", p); }
  void LineTo(const TqmPointRec& p) override { Add("L", p); }
  std::string Text;

 private:
  void Add(const char* what, const TqmPointRec& p) {
    Text += std::string(what) + std::to_string(p.X) + "," + std::to_string(p.Y) + "," + std::to_string(p.Z) + " ";
  }
};

class WeldTaskHandOver : public ::testing::TestWithParam<const char*> {};

// The task gives every part the result of a weld on the main thread, the
// progress runs to one step per part of twice as many, and the window then
// shows the design welded.
TEST_P(WeldTaskHandOver, GivesEachPartTheMainThreadResult) {
  Ductsetyp reference;
  WeldFixtureDesign(GetParam(), reference);
  reference.WeldAll();
  Ductsetyp design;
  WeldFixtureDesign(GetParam(), design);
  const int n = design.PartCount();
  ASSERT_GT(n, 1);

  // Centre lines are not welded: they keep what they showed.
  std::vector<int> shownBefore;
  for (int i = 1; i <= n; ++i) shownBefore.push_back(design.GetDuctPart(i)->ShownRepresentationIndex());

  WeldTaskRun run(design);
  EXPECT_EQ(run.progress.Max(), 2 * n);
  EXPECT_EQ(run.progress.Position(), 0);
  run.manager->Start();
  run.Finish();

  EXPECT_EQ(run.threadEnds, 1);
  EXPECT_TRUE(run.handedOver);
  EXPECT_TRUE(run.watcher.Gone);
  EXPECT_EQ(run.progress.Position(), n);
  // The window is told once, with the results already the parts'.
  EXPECT_EQ(run.source.Told, 1);
  EXPECT_EQ(run.source.WeldedWhenTold, design.WeldablePartCount());
  int welded = 0;
  for (int i = 1; i <= n; ++i) {
    const DuctPartyp& expected = *reference.GetDuctPart(i);
    const DuctPartyp& part = *design.GetDuctPart(i);
    EXPECT_EQ(part.IsWelded(), expected.IsWelded()) << GetParam() << " part " << i;
    EXPECT_EQ(part.ShownRepresentationIndex(), part.IsCentreLine() ? shownBefore[static_cast<std::size_t>(i - 1)]
                                                                   : expected.ShownRepresentationIndex())
        << GetParam() << " part " << i;
    EXPECT_EQ(WeldTaskResultText(part), WeldTaskResultText(expected)) << GetParam() << " part " << i;
    welded += part.IsWelded();
  }
  EXPECT_EQ(welded, design.WeldablePartCount());
}

INSTANTIATE_TEST_SUITE_P(Designs, WeldTaskHandOver,
                         ::testing::Values("elbow", "lobster-elbow", "tee", "centre-line-between"));

// A part the weld refuses: the task lists it before its worker starts,
// leaves it unwelded and gives its neighbours the main thread's results.
TEST(WeldTask, RefusesTheBadPartsAsTheMainThreadWeldDoes) {
  Ductsetyp reference;
  WeldFixtureDesign("refused-between", reference);
  reference.WeldAll();
  ASSERT_EQ(reference.RefusedParts().size(), 1U);
  Ductsetyp design;
  WeldFixtureDesign("refused-between", design);
  WeldTaskRun run(design);
  run.manager->Start();
  ASSERT_EQ(design.RefusedParts().size(), 1U);
  EXPECT_EQ(design.RefusedParts()[0].PartID, design.GetDuctPart(2)->GetID());
  EXPECT_EQ(design.RefusedParts()[0].Reason, reference.RefusedParts()[0].Reason);
  run.Finish();
  EXPECT_TRUE(run.handedOver);
  EXPECT_FALSE(design.GetDuctPart(2)->IsWelded());
  for (const int i : {1, 3}) {
    EXPECT_TRUE(design.GetDuctPart(i)->IsWelded()) << i;
    EXPECT_EQ(WeldTaskResultText(*design.GetDuctPart(i)), WeldTaskResultText(*reference.GetDuctPart(i))) << i;
  }
}

// A branch wholly inside its main leaves no sound pattern: after the
// hand-over the task lists it with the reason a weld on the main thread
// gives, never leaving it unwelded in silence.
TEST(WeldTask, ListsAPartLeftUnweldedAsTheMainThreadWeldDoes) {
  const auto build = [](Ductsetyp& design) {
    const auto add = [&design](const TqmXYZArray& start, const TqmXYZArray& finish, double diameter) {
      auto part = DuctPartyp::CreateDefault();
      part->GetConduit().SetAxisPoints({start, finish, finish});
      part->SetDiameter(0, diameter);
      part->SetDiameter(1, diameter);
      return design.AddPart(std::move(part));
    };
    add({0, 0, 0}, {600, 0, 0}, 200);
    add({300, 50, 0}, {300, 0, 0}, 20);
    ASSERT_FALSE(design.LinkEndToPart(2, 1, 1, -1.0));
  };
  Ductsetyp reference;
  build(reference);
  reference.WeldAll();
  ASSERT_EQ(reference.RefusedParts().size(), 1U);
  Ductsetyp design;
  build(design);
  WeldTaskRun run(design);
  run.manager->Start();
  EXPECT_TRUE(design.RefusedParts().empty());
  run.Finish();
  ASSERT_TRUE(run.handedOver);
  EXPECT_FALSE(design.GetDuctPart(2)->IsWelded());
  ASSERT_EQ(design.RefusedParts().size(), 1U);
  EXPECT_EQ(design.RefusedParts()[0].PartID, design.GetDuctPart(2)->GetID());
  EXPECT_EQ(design.RefusedParts()[0].Reason, reference.RefusedParts()[0].Reason);
}

// An elbow chain and an unlinked part crossing it.
void WeldTaskCrossedChain(Ductsetyp& design) {
  const auto add = [&design](const TqmXYZArray& start, const TqmXYZArray& finish) {
    auto part = DuctPartyp::CreateDefault();
    part->GetConduit().SetAxisPoints({start, finish, finish});
    part->SetDiameter(0, 100);
    part->SetDiameter(1, 100);
    return design.AddPart(std::move(part));
  };
  add({0, 0, 0}, {300, 0, 0});
  add({300, 0, 0}, {300, 300, 0});
  add({300, 300, 0}, {600, 300, 0});
  ASSERT_FALSE(design.LinkPartEnds(1, true, 2, false));
  ASSERT_FALSE(design.LinkPartEnds(2, true, 3, false));
  add({150, -200, -30}, {150, 200, -30});
  add({2000, 2000, 0}, {2300, 2000, 0});
}

// With "NON-RELATIVES" the worker's books share the bounds of the parts the
// task makes: each part gets the result of a book that walks every part.
TEST(WeldTask, UnlinkedNeighboursGiveTheResultsOfTheWalkOverEveryPart) {
  BooleanSettingScope scope("NON-RELATIVES", true);
  Ductsetyp reference;
  WeldTaskCrossedChain(reference);
  // The task's books all run before any result is handed over.
  std::vector<std::unique_ptr<TklBISBook>> books;
  for (int i = 1; i <= reference.PartCount(); ++i) {
    books.push_back(reference.GetDuctPart(i)->Solid()->CreateBook());
    books.back()->SetVisitsEveryPart(true);
    ASSERT_FALSE(books.back()->Run());
  }
  std::vector<std::string> expected;
  for (int i = 1; i <= reference.PartCount(); ++i) {
    DuctPartyp& part = *reference.GetDuctPart(i);
    ASSERT_TRUE(part.Solid()->TakeResult(*books[static_cast<std::size_t>(i - 1)]));
    expected.push_back(WeldTaskResultText(part));
  }
  Ductsetyp design;
  WeldTaskCrossedChain(design);
  WeldTaskRun run(design);
  run.manager->Start();
  run.Finish();
  ASSERT_TRUE(run.handedOver);
  for (int i = 1; i <= design.PartCount(); ++i)
    EXPECT_EQ(WeldTaskResultText(*design.GetDuctPart(i)), expected[static_cast<std::size_t>(i - 1)]) << i;
  // The crossing part cuts the first.
  bool crossed = false;
  for (TklPCKPack* pack = design.GetDuctPart(1)->Solid()->ResultPacks()->FirstPack(); pack != nullptr;
       pack = pack->NextPack())
    for (TklPCTPoint* point = pack->FirstPoint(); point != nullptr; point = point->NextIn(*pack))
      crossed = crossed || point->PagePartIndex() == 4;
  EXPECT_TRUE(crossed);
}

TEST(WeldTask, CentreLinesOnlyHandNothingOverAndStepOncePerPart) {
  Ductsetyp design;
  WeldFixtureDesign("centre-lines-only", design);
  std::vector<int> shown;
  for (int i = 1; i <= design.PartCount(); ++i) shown.push_back(design.GetDuctPart(i)->ShownRepresentationIndex());

  WeldTaskRun run(design);
  run.manager->Start();
  run.Finish();

  EXPECT_EQ(run.threadEnds, 1);
  EXPECT_TRUE(run.watcher.Gone);
  EXPECT_EQ(run.progress.Max(), 6);
  EXPECT_EQ(run.progress.Position(), 3);
  for (int i = 1; i <= design.PartCount(); ++i) {
    EXPECT_FALSE(design.GetDuctPart(i)->Solid()->IsBuilt()) << i;
    EXPECT_EQ(design.GetDuctPart(i)->ShownRepresentationIndex(), shown[static_cast<std::size_t>(i - 1)]) << i;
  }
}

// What each part had before the task: its solid's result and the
// representation it showed.
struct WeldTaskState {
  std::vector<std::string> results;
  std::vector<int> shown;
  explicit WeldTaskState(const Ductsetyp& design) {
    for (int i = 1; i <= design.PartCount(); ++i) {
      results.push_back(WeldTaskResultText(*design.GetDuctPart(i)));
      shown.push_back(design.GetDuctPart(i)->ShownRepresentationIndex());
    }
  }
  bool operator==(const WeldTaskState&) const = default;
};

// Counts the results the parts' solids take: one handed over again may
// read as the one it replaced.
class WeldTaskBuiltCount : public TklEventObject {
 public:
  explicit WeldTaskBuiltCount(const Ductsetyp& design) {
    for (int i = 1; i <= design.PartCount(); ++i) {
      IntersectSolidtyp* solid = design.GetDuctPart(i)->Solid();
      solid->ConnectHandler(this, TklSignalKey(solid, TKL_OPERATION(Representyp, SignalBuilt)),
                            TklHandler(this, TKL_OPERATION(WeldTaskBuiltCount, OnBuilt)));
    }
  }
  void OnBuilt(TklEventObject*, TklSIGArgs*) { ++Count; }
  int Count = 0;
};

// A part's sizes change, and then it says so, as an edit does.
void WeldTaskResize(DuctPartyp& part) {
  part.GetConduit().SetDiameter(0, 150);
  part.GetConduit().SetDiameter(1, 150);
  part.SignalChanged();
}

enum class WeldTaskStop { ChangeLastPart, ChangeFirstPart, Terminate, FreeDesign };

class WeldTaskCancel : public ::testing::TestWithParam<std::tuple<WeldTaskStop, TklWeldTaskPoint>> {};

// A change of the design or a stop of the thread, before the worker reads
// a part, after its first book, or once every book has run and the
// hand-over waits for the main thread, cancels the task: nothing is handed
// over, the parts keep their earlier representations (the part just
// changed is never shown a result of its old sizes), the window is not told
// of a weld, and the manager frees itself once its thread has ended.
TEST_P(WeldTaskCancel, HandsNothingOverAndLeavesThePartsAsTheyWere) {
  const auto [stop, at] = GetParam();
  auto design = std::make_unique<Ductsetyp>();
  WeldFixtureDesign("zigzag", *design);
  const int n = design->PartCount();
  // Earlier representations: the first half welded, the rest in outline.
  for (int i = 1; i <= n / 2; ++i) design->GetDuctPart(i)->ShowRepresentation(DuctPartyp::kSolid);
  const WeldTaskState before(*design);
  ASSERT_FALSE(before.results.front().empty());
  ASSERT_TRUE(before.results.back().empty());
  const WeldTaskBuiltCount built(*design);

  WeldTaskRun run(*design);
  // Every part of the zigzag has a section, so each has a book.
  const int books = at == TklWeldTaskPoint::BeforeWork ? 0 : at == TklWeldTaskPoint::AfterBook ? 1 : n;
  ASSERT_TRUE(run.StartHeldAt(at, books));
  switch (stop) {
    case WeldTaskStop::ChangeLastPart:
      WeldTaskResize(*design->GetDuctPart(n));
      break;
    case WeldTaskStop::ChangeFirstPart:
      WeldTaskResize(*design->GetDuctPart(1));
      break;
    case WeldTaskStop::Terminate:
      run.manager->Terminate();
      break;
    case WeldTaskStop::FreeDesign:
      // The worker is stopped and waited for before the design goes.
      design.reset();
      break;
  }
  ASSERT_NE(run.manager, nullptr);
  EXPECT_TRUE(run.manager->IsCancelled());
  run.Finish();

  EXPECT_EQ(run.threadEnds, 1);
  EXPECT_FALSE(run.handedOver);
  EXPECT_TRUE(run.watcher.Gone);
  EXPECT_LE(run.progress.Position(), n);
  EXPECT_EQ(built.Count, 0);
  EXPECT_EQ(run.source.Told, 0);
  if (design != nullptr) {
    EXPECT_TRUE(WeldTaskState(*design) == before);
  }
}

std::string WeldTaskCancelName(const ::testing::TestParamInfo<WeldTaskCancel::ParamType>& info) {
  static const char* const stops[] = {"ChangeLastPart", "ChangeFirstPart", "Terminate", "FreeDesign"};
  static const char* const points[] = {"BeforeWork", "AfterTheFirstBook", "AfterTheWork"};
  return std::string(stops[static_cast<int>(std::get<0>(info.param))]) +
         points[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Stops, WeldTaskCancel,
                         ::testing::Combine(::testing::Values(WeldTaskStop::ChangeLastPart,
                                                              WeldTaskStop::ChangeFirstPart, WeldTaskStop::Terminate,
                                                              WeldTaskStop::FreeDesign),
                                            ::testing::Values(TklWeldTaskPoint::BeforeWork,
                                                              TklWeldTaskPoint::AfterBook,
                                                              TklWeldTaskPoint::HandOverPosted)),
                         WeldTaskCancelName);

// Once handed over, the results are the parts' own: a part changed then
// keeps what it was given, and the task, gone, takes no more notice.
TEST(WeldTask, APartChangedAfterTheHandOverKeepsItsResult) {
  Ductsetyp reference;
  WeldFixtureDesign("zigzag", reference);
  reference.WeldAll();
  Ductsetyp design;
  WeldFixtureDesign("zigzag", design);
  WeldTaskRun run(design);
  run.manager->Start();
  run.Finish();
  ASSERT_TRUE(run.handedOver);
  ASSERT_TRUE(run.watcher.Gone);
  const WeldTaskState handedOver(design);
  const WeldTaskBuiltCount built(design);
  WeldTaskResize(*design.GetDuctPart(design.PartCount()));
  while (TklMainThreadQueue::PendingCount() > 0) TklMainThreadQueue::Serve();
  EXPECT_EQ(built.Count, 0);
  EXPECT_TRUE(WeldTaskState(design) == handedOver);
  EXPECT_TRUE(WeldTaskState(design) == WeldTaskState(reference));
}

TEST(WeldTask, RunsItsDesignOnce) {
  Ductsetyp design;
  WeldFixtureDesign("elbow", design);
  WeldTaskRun run(design);
  run.manager->Start();
  EXPECT_THROW(run.manager->Start(), EklException);
  run.Finish();
  EXPECT_TRUE(run.handedOver);
  EXPECT_TRUE(run.watcher.Gone);
}

// Freed while its worker runs, the manager stops and waits for it first;
// its thread's end is then not reported and nothing is handed over.
TEST(WeldTask, FreedWhileRunningStopsItsWorkerFirst) {
  Ductsetyp design;
  WeldFixtureDesign("zigzag", design);
  WeldTaskRun run(design);
  ASSERT_TRUE(run.StartHeldAfterBooks(1));
  TklEventObject::FreeIfAssigned(run.manager);
  EXPECT_TRUE(run.watcher.Gone);
  run.manager = nullptr;
  run.Finish();
  EXPECT_EQ(run.threadEnds, 0);
  for (int i = 1; i <= design.PartCount(); ++i) EXPECT_FALSE(design.GetDuctPart(i)->IsWelded()) << i;
}

// On the main thread the design generator welds like the design; before the
// hand-over its entity generator draws each welded part from its book and
// the others the manager's way.
TEST(WeldTask, DesignGeneratorRunsOnTheMainThreadAndDrawsEachPartsResult) {
  Ductsetyp reference;
  WeldFixtureDesign("centre-line-between", reference);
  reference.WeldAll();
  Ductsetyp design;
  WeldFixtureDesign("centre-line-between", design);
  TklProgress progress;
  TklDuctDesignRepAndEntityGenerator generator(&design, &progress, nullptr, {});
  EXPECT_EQ(generator.StepTotal(), 6);
  EXPECT_EQ(generator.PartGeneratorCount(), 0);
  generator.GenerateAll();
  EXPECT_EQ(progress.Position(), 3);
  EXPECT_EQ(generator.PartGeneratorCount(), 2);
  EXPECT_EQ(generator.FindEntityPartGenerator(design.GetDuctPart(2)), nullptr);
  // Before the hand-over the welded parts draw from their books.
  std::vector<std::string> drawn;
  for (int i = 1; i <= design.PartCount(); ++i) {
    EXPECT_FALSE(design.GetDuctPart(i)->IsWelded()) << i;
    WeldTaskPenStream viaGenerator;
    generator.EntityGenerator().DrawPart(viaGenerator, *design.GetDuctPart(i));
    EXPECT_FALSE(viaGenerator.Text.empty()) << i;
    drawn.push_back(viaGenerator.Text);
  }
  generator.FinishAll();
  for (int i = 1; i <= design.PartCount(); ++i) {
    EXPECT_EQ(WeldTaskResultText(*design.GetDuctPart(i)), WeldTaskResultText(*reference.GetDuctPart(i))) << i;
    WeldTaskPenStream direct;
    design.GetDuctPart(i)->DrawRepresentation(direct);
    EXPECT_EQ(drawn[static_cast<std::size_t>(i - 1)], direct.Text) << i;
  }
  // The translator stands a part for another: the centre line draws as the
  // first part's result.
  TklDuctDesignRepAndEntityGenerator translated(&design, nullptr, nullptr,
                                                [&](Partyp&) { return design.GetDuctPart(1); });
  translated.Run();
  WeldTaskPenStream viaTranslator;
  translated.EntityGenerator().DrawPart(viaTranslator, *design.GetDuctPart(2));
  WeldTaskPenStream first;
  design.GetDuctPart(1)->Solid()->Draw(first);
  EXPECT_EQ(viaTranslator.Text, first.Text);
}

// A part whose book aborts cancels the design: no later part is built and
// nothing is handed over, not even the parts already computed.
TEST(WeldTask, AnAbortedPartCancelsTheDesign) {
  class AbortingPart : public TklDuctRepGenerator {
   public:
    using TklDuctRepGenerator::TklDuctRepGenerator;
    void Build() override {
      TklDuctRepGenerator::Build();
      if (Part()->IndexInOwner() == 2) Cancel();
    }
  };
  class AbortingDesign : public TklDuctDesignRepGenerator {
   public:
    using TklDuctDesignRepGenerator::TklDuctDesignRepGenerator;
    std::unique_ptr<TklDuctRepGenerator> CreatePartGenerator(DuctPartyp* part) override {
      return std::make_unique<AbortingPart>(this, part);
    }
  };
  Ductsetyp design;
  WeldFixtureDesign("lobster-elbow", design);
  TklProgress progress;
  AbortingDesign generator(&design, &progress);
  generator.Run();
  EXPECT_TRUE(generator.IsCancelled());
  EXPECT_EQ(generator.PartGeneratorCount(), 2);
  EXPECT_TRUE(generator.PartGenerator(1)->IsAborted());
  EXPECT_EQ(progress.Position(), 2);
  for (int i = 1; i <= design.PartCount(); ++i) EXPECT_FALSE(design.GetDuctPart(i)->IsWelded()) << i;
  // A cancelled owner aborts a part generator's book before it runs.
  AbortingPart late(&generator, design.GetDuctPart(4));
  late.Build();
  EXPECT_TRUE(late.IsAborted());
  EXPECT_FALSE(late.Succeeded());
}

}  // namespace
