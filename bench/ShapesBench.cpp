// The generated special shapes at sizes ten times apart: a radial part's
// lines generated and developed (elliptical and oval ducts stepped finer and
// finer), the helix chute's walls at finer output steps, increments
// reporting more and more values, and the spiral chute in more and more
// pieces, generated with a graded drop and built as linked parts. Each should cost the same per line or
// value at every size.

#include "engine/KestDuct.h"
#include "foundation/KelMath.h"
#include "shapes/HqdChute.h"
#include "shapes/KelEllipsePart.h"
#include "shapes/KelHelix.h"
#include "shapes/KelIncrement.h"
#include "shapes/KelOvalPart.h"
#include "shapes/KelShapesLibrary.h"
#include "shapes/KelTriangulation.h"

#include <benchmark/benchmark.h>

#include <numbers>

namespace {

constexpr double kShapesBenchTurn = 2 * std::numbers::pi;

void BM_EllipseDuctRebuild(benchmark::State& state) {
  TklShapesLibrary::Start();
  const auto lines = static_cast<double>(state.range(0));
  EllipsePartyp part(true, 118, 205, 60, 170, 182, DegreesToRadians(15), kShapesBenchTurn / lines);
  if (!part.EditParameter(RadialPartyp::WidthEccent, 40)) state.SkipWithError("refused");
  for (auto _ : state) {
    if (!part.Rebuild()) state.SkipWithError("refused");
    benchmark::DoNotOptimize(part.Radials()->LastFlat());
  }
  state.SetItemsProcessed(state.iterations() * part.Radials()->Count());
}
BENCHMARK(BM_EllipseDuctRebuild)->Arg(640)->Arg(6400)->Arg(64000)->Unit(benchmark::kMillisecond);

void BM_OvalDuctRebuild(benchmark::State& state) {
  TklShapesLibrary::Start();
  const auto lines = static_cast<double>(state.range(0));
  auto part = OvalPartyp::CreateAsymmetric(50, 100, 250, -300, 250, 200, DegreesToRadians(15),
                                           kShapesBenchTurn / lines);
  for (auto _ : state) {
    if (!part->Rebuild()) state.SkipWithError("refused");
    benchmark::DoNotOptimize(part->Radials()->LastFlat());
  }
  state.SetItemsProcessed(state.iterations() * part->Radials()->Count());
}
BENCHMARK(BM_OvalDuctRebuild)->Arg(640)->Arg(6400)->Arg(64000)->Unit(benchmark::kMillisecond);

void BM_HelixWallDevelopment(benchmark::State& state) {
  TklShapesLibrary::Start();
  auto designer = TklHelixDesigner::CreateDefault();
  const double turn = designer->Value(TklHelixDesigner::TurnAngle);
  if (!designer->EditParameter(TklHelixDesigner::OutputIncrement, turn / static_cast<double>(state.range(0))))
    state.SkipWithError("refused");
  int lines = 0;
  for (auto _ : state) {
    const auto manager = designer->BuildManager(TklHelixDesigner::kOuterSide, true);
    lines = manager->FlatCount();
    benchmark::DoNotOptimize(manager->LastFlat());
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_HelixWallDevelopment)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_IncrementRun(benchmark::State& state) {
  const auto steps = static_cast<double>(state.range(0));
  long reported = 0;
  TklIncrement increment([&reported](void*, int, double, std::uint8_t) { ++reported; });
  for (auto _ : state) {
    // Coarse steps of 10, each in ten finer steps.
    increment.Run(nullptr, 0, steps, 10, 1, 0, 0);
    benchmark::DoNotOptimize(reported);
  }
  state.SetItemsProcessed(reported);
}
BENCHMARK(BM_IncrementRun)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SpiralChuteGradedGenerate(benchmark::State& state) {
  TklShapesLibrary::Start();
  TklQWBSpiralChute chute;
  if (!chute.SetPieces(static_cast<int>(state.range(0)))) state.SkipWithError("refused");
  for (auto _ : state) {
    if (!chute.Generate()) state.SkipWithError("no chain");
    benchmark::DoNotOptimize(chute.TotalDrop());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpiralChuteGradedGenerate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SpiralChuteBuildDirect(benchmark::State& state) {
  TklShapesLibrary::Start();
  TklQWBSpiralChute chute;
  if (!chute.SetPieces(static_cast<int>(state.range(0)))) state.SkipWithError("refused");
  for (auto _ : state) {
    auto design = chute.BuildDirect();
    benchmark::DoNotOptimize(design->PartCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpiralChuteBuildDirect)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
