// The radial-line kernel over a twisted duct of n radial lines (a circle to
// a turned, shifted ellipse, one turn): developing it flat, measuring its
// folds and drawing its pattern, at sizes ten times apart. Each should cost
// the same per line at every size.

#include "drawing/KelCADStream.h"
#include "shapes/KelShapesLibrary.h"
#include "shapes/KelTriangulation.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

void FillBenchDuct(TklRadialsManager& manager, int lines) {
  for (int i = 0; i < lines; ++i) {
    const double a = 2 * std::numbers::pi * i / (lines - 1);
    manager.Add(TklRadialLine::CreateFromPoints(TqmPointRec{}.Make(500 * std::cos(a), 500 * std::sin(a), 0),
                                                TqmPointRec{}.Make(100 + 300 * std::cos(a + 0.4),
                                                                   700 * std::sin(a + 0.4), 1200)))
        ->SetKind(i % 15 == 0 ? kRadialKindRadial : kRadialKindIntermediate);
  }
}

// Counts what reaches it, so that drawing is not optimised away.
class CountingBenchStream : public TklCADStream {
 public:
  void MoveTo(const TqmPointRec&) override { ++Calls; }
  void LineTo(const TqmPointRec&) override { ++Calls; }
  void DrawLine(const TqmPointRec&, const TqmPointRec&) override { ++Calls; }
  long Calls = 0;
};

void BM_RadialsFlatten(benchmark::State& state) {
  TklShapesLibrary::Start();
  const int lines = static_cast<int>(state.range(0));
  TklRadialsManager manager;
  FillBenchDuct(manager, lines);
  for (auto _ : state) {
    if (!manager.Flatten()) state.SkipWithError("refused");
    benchmark::DoNotOptimize(manager.LastFlat());
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_RadialsFlatten)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RadialsFoldAngleSum(benchmark::State& state) {
  TklShapesLibrary::Start();
  const int lines = static_cast<int>(state.range(0));
  TklRadialsManager manager;
  FillBenchDuct(manager, lines);
  for (auto _ : state) benchmark::DoNotOptimize(manager.FoldAngleSum());
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_RadialsFoldAngleSum)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RadialsDrawFlatPattern(benchmark::State& state) {
  TklShapesLibrary::Start();
  const int lines = static_cast<int>(state.range(0));
  TklRadialsManager manager;
  FillBenchDuct(manager, lines);
  if (!manager.Flatten()) state.SkipWithError("refused");
  for (auto _ : state) {
    CountingBenchStream stream;
    manager.DrawFlatPattern(stream);
    benchmark::DoNotOptimize(stream.Calls);
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_RadialsDrawFlatPattern)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A rising helicoid strip, radius 500 to 1500 tilted up outwards, of Lines
// lines over Turns turns: developed flat it sweeps past itself about once
// every 1.2 turns, so it is cut into pieces.
void FillBenchHelicoid(TklRadialsManager& manager, int lines, double turns) {
  const double turn = 2 * std::numbers::pi * turns, rise = 1870 * turns;
  for (int i = 0; i < lines; ++i) {
    const double f = static_cast<double>(i) / (lines - 1), a = turn * f;
    manager.Add(TklRadialLine::CreateFromPoints(TqmPointRec{}.Make(500 * std::cos(a), 500 * std::sin(a), rise * f),
                                                TqmPointRec{}.Make(1500 * std::cos(a), 1500 * std::sin(a),
                                                                   rise * f + 577)));
  }
}

// Cutting the developed helicoid into the pieces that lie flat (each piece
// checked for crossings through a grid of its outline): by lines over three
// turns, and by turns at 360 lines a turn. Each should cost about the same
// per line at every size.
void BenchCutIntoPieces(benchmark::State& state, int lines, double turns) {
  TklShapesLibrary::Start();
  TklRadialsManager manager;
  FillBenchHelicoid(manager, lines, turns);
  int pieces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!manager.Flatten()) state.SkipWithError("refused");
    state.ResumeTiming();
    pieces = manager.PieceCount();
    benchmark::DoNotOptimize(pieces);
  }
  state.counters["pieces"] = pieces;
  state.SetItemsProcessed(state.iterations() * lines);
}

void BM_RadialsCutIntoPieces(benchmark::State& state) {
  BenchCutIntoPieces(state, static_cast<int>(state.range(0)), 3);
}
BENCHMARK(BM_RadialsCutIntoPieces)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RadialsCutIntoPiecesByTurns(benchmark::State& state) {
  const int turns = static_cast<int>(state.range(0));
  BenchCutIntoPieces(state, 360 * turns + 1, turns);
}
BENCHMARK(BM_RadialsCutIntoPiecesByTurns)->Arg(2)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
