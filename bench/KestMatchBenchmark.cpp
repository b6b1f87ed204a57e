// The whole-design match of a zigzag of parts joined end to end, each
// recording the one before it as its match neighbour, and the match order
// alone, again and by a new manager, at sizes ten times apart. All should
// grow linearly with the part count.

#include "EngineBenchmarkStart.h"
#include "engine/KestConduit.h"
#include "engine/KestCriterion.h"
#include "engine/KestCriterionSet.h"
#include "engine/KestMatchManager.h"
#include "engine/KestMatchPacket.h"

#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<CritereonSetTyp> Zigzag(int n) {
  auto design = std::make_unique<CritereonSetTyp>();
  const auto corner = [](int i) { return TqmPointRec{i * 100.0, (i % 2) * 30.0, 0, 1}; };
  for (int i = 0; i < n; ++i) {
    auto part = CritereonTyp::CreateFromPoints(corner(i), corner(i + 1));
    part->AddNode(0.0);
    part->AddNode(1.0);
    part->GetConduit().SetDiameter(0, 20);
    part->GetConduit().SetDiameter(1, 20);
    design->AddPart(std::move(part));
  }
  TqmMatchOptionsRec options{};
  options.MatchDisplace = 1;
  options.MatchDiameter = 2;
  for (int i = 1; i < n; ++i) {
    design->LinkPartEnds(i, true, i + 1, false);
    design->SetMatchLinks(i + 1, i, 0, options);
  }
  return design;
}

void BM_MatchWholeDesign(benchmark::State& state) {
  StartEngineOnce();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    const auto design = Zigzag(n);
    state.ResumeTiming();
    benchmark::DoNotOptimize(TklMatchManager::AutoMatch(*design));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MatchWholeDesign)->Arg(10)->Arg(100)->Arg(1000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_MatchOrder(benchmark::State& state) {
  StartEngineOnce();
  const auto design = Zigzag(static_cast<int>(state.range(0)));
  TklMatchPacket packet(design.get(), 0);
  TklMatchManager manager(&packet, TqmMatchOptionsRec{});
  for (auto _ : state) {
    manager.MatchAllConnected();
    benchmark::DoNotOptimize(manager.PartList().data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MatchOrder)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// The first order of a new manager, which also learns the design's list (a
// manager keeps what it learnt while the list stays the same).
void BM_MatchOrderOfANewManager(benchmark::State& state) {
  StartEngineOnce();
  const auto design = Zigzag(static_cast<int>(state.range(0)));
  TklMatchPacket packet(design.get(), 0);
  for (auto _ : state) {
    TklMatchManager manager(&packet, TqmMatchOptionsRec{});
    manager.MatchAllConnected();
    benchmark::DoNotOptimize(manager.PartList().data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MatchOrderOfANewManager)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
