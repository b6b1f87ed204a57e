// Pair relations against a faceted neighbour of many sides: the relation is
// built once and a full ring of generator angles evaluated, each hit looked
// for from the piece where the last one was found. The sides of a polygon
// are the user's to choose; the cost should grow linearly with them, and
// with the number of generator angles.

#include "EngineBenchmarkStart.h"
#include "engine/KestConduit.h"
#include "engine/KestCriterion.h"
#include "engine/KestCriterionSet.h"
#include "engine/KestPairRelation.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

// A cylinder through a regular polygon duct of N sides, crossing it square.
std::unique_ptr<CritereonSetTyp> Crossing(int sides) {
  auto design = std::make_unique<CritereonSetTyp>();
  auto b = CritereonTyp::CreateFromPoints({200, -300, 0, 1}, {200, 300, 0, 1});
  b->GetConduit().SetSectionKind(static_cast<std::uint8_t>(TklSectionKind::RegularCylinder));
  b->GetConduit().SetSideCount(sides);
  b->SetDiameter(0, 200);
  b->SetDiameter(1, 200);
  design->AddPart(std::move(b));
  auto a = CritereonTyp::CreateFromPoints({0, 0, 10, 1}, {400, 0, 10, 1});
  a->SetDiameter(0, 100);
  a->SetDiameter(1, 100);
  design->AddPart(std::move(a));
  return design;
}

void Ring(benchmark::State& state, int sides, int angles) {
  StartEngineOnce();
  const auto design = Crossing(sides);
  CritereonTyp* b = design->GetCriterion(1);
  CritereonTyp* a = design->GetCriterion(2);
  const double step = 2 * std::numbers::pi / angles;
  for (auto _ : state) {
    TqmPairRelationRec rec;
    NewRelation(rec, design.get(), *a, 0, *b);
    int hits = 0;
    for (int k = 0; k < angles; ++k) hits += Evaluate(rec, 0, k * step) ? 1 : 0;
    if (hits != angles) state.SkipWithError("a generator missed the duct");
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * angles);
}

// A ring of one generator per side, against polygons of 10, 100 and 1000
// sides.
void BM_FaceHitsOneGeneratorPerSide(benchmark::State& state) {
  const int sides = static_cast<int>(state.range(0));
  Ring(state, sides, sides);
}
BENCHMARK(BM_FaceHitsOneGeneratorPerSide)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// 1000, 10000 and 100000 generators against an octagon.
void BM_FaceHitsManyGenerators(benchmark::State& state) {
  Ring(state, 8, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_FaceHitsManyGenerators)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
