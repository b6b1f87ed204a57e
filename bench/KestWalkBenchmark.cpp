// Walks over a criterion design of parts linked end to end: the breadth-first
// walk from the first part, the pair walk away from a neighbour, and the
// recorded-neighbour lists over the whole design, at sizes ten times apart.
// Each should grow linearly with the part count.

#include "engine/KelEngineLibrary.h"
#include "engine/KestCriterion.h"
#include "engine/KestCriterionSet.h"
#include "engine/KestPartWalk.h"
#include "EngineBenchmarkStart.h"
#include "model/KestParts.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// N straight parts in a row, each finish linked to the next start, each part
// recording the one before it as its match neighbour.
std::unique_ptr<CritereonSetTyp> Chain(int n) {
  auto design = std::make_unique<CritereonSetTyp>();
  for (int i = 0; i < n; ++i) {
    auto part = CritereonTyp::CreateFromPoints(TqmPointRec{i * 10.0, 0, 0, 1}, TqmPointRec{i * 10.0 + 10, 0, 0, 1});
    part->AddNode(0.0);
    part->AddNode(1.0);
    design->AddPart(std::move(part));
  }
  const TqmMatchOptionsRec options{};
  for (int i = 1; i < n; ++i) {
    design->LinkPartEnds(i, true, i + 1, false);
    design->SetMatchLinks(i + 1, i, 0, options);
  }
  return design;
}

void BM_WalkFrom(benchmark::State& state) {
  StartEngineOnce();
  const auto design = Chain(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TklPartSetWalk walk(*design);
    walk.WalkFrom(1);
    benchmark::DoNotOptimize(walk.LastPosition());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PairWalkAwayFrom(benchmark::State& state) {
  StartEngineOnce();
  const auto design = Chain(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TklPairWalk walk(*design);
    walk.WalkAwayFrom(2, 1);
    benchmark::DoNotOptimize(walk.Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AddNeighbourChains(benchmark::State& state) {
  StartEngineOnce();
  const auto design = Chain(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TklParts list;
    list.AddPart(design->GetPart(1));
    design->AddNeighbourChains(list);
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_WalkFrom)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairWalkAwayFrom)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddNeighbourChains)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
