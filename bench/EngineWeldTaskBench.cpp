// The weld task against the weld on the main thread, on elbow chains of
// many parts: the task's own cost (part generators, hand-over, progress
// steps posted to the main thread) should stay a small, flat share per part.

#include "engine/KelDuctWeldTask.h"
#include "engine/KelEngineLibrary.h"
#include "engine/KestDuct.h"
#include "foundation/KelMainThreadQueue.h"
#include "foundation/KelStartup.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <thread>

namespace {

void StartEngineOnce() {
  static const bool started = [] {
    TklEngineLibrary::Start();
    return std::atexit(&TklModuleStartup::StopAll) == 0;
  }();
  (void)started;
}

// Parts end to end, turning 90 degrees at every second joint.
void WeldTaskBenchChain(Ductsetyp& design, int n) {
  TqmXYZArray at{0, 0, 0};
  for (int k = 0; k < n; ++k) {
    TqmXYZArray next = at;
    next[k % 2 == 1 ? 1 : 0] += 300;
    auto part = DuctPartyp::CreateDefault();
    part->GetConduit().SetAxisPoints({at, next, next});
    part->SetDiameter(0, 100);
    part->SetDiameter(1, 100);
    const int index = design.AddPart(std::move(part));
    if (k > 0 && design.LinkPartEnds(index - 1, true, index, false)) return;
    at = next;
  }
}

// Welds a fresh chain of the benchmark's size per iteration, the chain made
// outside the timing.
template <class Weld>
void WeldTaskBenchRun(benchmark::State& state, const Weld& weld) {
  StartEngineOnce();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Ductsetyp design;
    WeldTaskBenchChain(design, n);
    state.ResumeTiming();
    weld(design);
    if (!design.GetDuctPart(n)->IsWelded()) state.SkipWithError("not welded");
  }
  state.counters["per part"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_WeldTaskChain(benchmark::State& state) {
  WeldTaskBenchRun(state, [](Ductsetyp& design) {
    TklDuctWeldThreadManager* manager = TklDuctWeldThreadManager::Create(nullptr, nullptr, {}, &design);
    manager->Start();
    manager->WaitFor();
    // The hand-over and the end of the thread; the manager frees itself.
    while (TklMainThreadQueue::PendingCount() > 0) TklMainThreadQueue::Serve();
  });
}

void BM_WeldOnMainChain(benchmark::State& state) {
  WeldTaskBenchRun(state, [](Ductsetyp& design) { design.WeldAll(); });
}

// A part deleted while the task is half way through the chain: the time the
// delete takes, which cancels the task, waits for its worker to leave the
// design and frees the results made so far before the part goes. The books
// check their abort flag as they go, so the worker stops within a book;
// the rest grows with the results to free.
void BM_WeldTaskCancelledByADelete(benchmark::State& state) {
  StartEngineOnce();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto design = std::make_unique<Ductsetyp>();
    WeldTaskBenchChain(*design, n);
    TklDuctWeldThreadManager* manager = TklDuctWeldThreadManager::Create(nullptr, nullptr, {}, design.get());
    manager->Start();
    // Half the parts' steps posted, the queue not served.
    while (TklMainThreadQueue::PendingCount() < n / 2) std::this_thread::yield();
    state.ResumeTiming();
    design->DeletePart(n / 2 + 1);
    state.PauseTiming();
    if (!manager->IsCancelled()) state.SkipWithError("not cancelled");
    while (TklMainThreadQueue::PendingCount() > 0) TklMainThreadQueue::Serve();
    design.reset();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_WeldTaskCancelledByADelete)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WeldTaskChain)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WeldOnMainChain)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
