// The weld of a whole duct design: straight runs and elbow chains of many
// parts, and a tee, each part's solid built from its book; and the layout
// of the developed pieces of a welded elbow chain. Designs are the
// user's to make large; the time per part should stay flat.

#include "EngineBenchmarkStart.h"
#include "engine/KestDuct.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelGlobals.h"
#include "engine/KestPattern.h"
#include "model/KestSection.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <memory>
#include <numbers>

namespace {

std::unique_ptr<DuctPartyp> WeldBenchPart(const TqmXYZArray& start, const TqmXYZArray& finish, double diameter) {
  auto part = DuctPartyp::CreateDefault();
  part->GetConduit().SetAxisPoints({start, finish, finish});
  part->SetDiameter(0, diameter);
  part->SetDiameter(1, diameter);
  return part;
}

// Parts end to end: straight, or turning 90 degrees at every joint; with
// refuseEvery, every part at that step has a diameter that is not a number,
// which the weld refuses and its neighbours leave out.
void WeldBenchChain(Ductsetyp& design, int n, bool elbows, int refuseEvery = 0) {
  TqmXYZArray at{0, 0, 0};
  for (int k = 0; k < n; ++k) {
    TqmXYZArray next = at;
    next[(elbows && k % 2 == 1) ? 1 : 0] += 300;
    const bool refused = refuseEvery > 0 && k % refuseEvery == refuseEvery - 1;
    const int index =
        design.AddPart(WeldBenchPart(at, next, refused ? std::numeric_limits<double>::quiet_NaN() : 100));
    if (k > 0 && design.LinkPartEnds(index - 1, true, index, false)) return;
    at = next;
  }
}

void BM_WeldChain(benchmark::State& state, bool elbows, bool nonRelatives, int refuseEvery = 0) {
  StartEngineOnce();
  // With "NON-RELATIVES" every book also looks for unlinked parts near it.
  auto* setting =
      dynamic_cast<TklBooleanGlobalVariable*>(TklGlobalVariableManager::Current()->FindByName("NON-RELATIVES"));
  setting->SetValue(nonRelatives);
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto design = std::make_unique<Ductsetyp>();
    WeldBenchChain(*design, n, elbows, refuseEvery);
    state.ResumeTiming();
    design->ShowRepresentationOfAll(DuctPartyp::kSolid);
    benchmark::DoNotOptimize(design->GetDuctPart(n)->IsWelded());
    benchmark::DoNotOptimize(design->RefusedParts().size());
    // Freed untimed, as it was built: the weld alone is measured.
    state.PauseTiming();
    design.reset();
    state.ResumeTiming();
  }
  setting->ResetToDefault();
  state.counters["per part"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The whole weld as a user asks for it: every part welded
// (`Ductsetyp::WeldAll`, both passes), then every part developed.
void BM_WeldAndDevelop(benchmark::State& state) {
  StartEngineOnce();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Ductsetyp design;
    WeldBenchChain(design, n, true);
    state.ResumeTiming();
    design.WeldAll();
    for (int i = 1; i <= n; ++i) design.GetDuctPart(i)->RebuildRepresentation(DuctPartyp::kFlat);
    if (design.GetDuctPart(n)->PatternPieceCount() != 1) state.SkipWithError("not developed");
  }
  state.counters["per part"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_WeldTee(benchmark::State& state) {
  StartEngineOnce();
  for (auto _ : state) {
    state.PauseTiming();
    Ductsetyp design;
    const int main = design.AddPart(WeldBenchPart({0, 0, 0}, {600, 0, 0}, 200));
    const int branch = design.AddPart(WeldBenchPart({300, 400, 0}, {300, 0, 0}, 200));
    if (design.LinkEndToPart(branch, 1, main, -1.0)) state.SkipWithError("tee not linked");
    state.ResumeTiming();
    design.ShowRepresentationOfAll(DuctPartyp::kSolid);
    benchmark::DoNotOptimize(design.GetDuctPart(2)->IsWelded());
  }
}

// A cone narrowing to a point, on the end of a cylinder of its wide
// diameter, both with n generators a turn: the cone's n generators all end
// in its apex, so n points meet in one place. The weld's cost grows with n,
// not with the pairs of points at the apex.
void BM_WeldConeToAPoint(benchmark::State& state) {
  StartEngineOnce();
  const int n = static_cast<int>(state.range(0));
  auto* radials = dynamic_cast<TklIntegerGlobalVariable*>(TklGlobalVariableManager::Current()->FindByName("RADIALS"));
  radials->SetValue(0);
  for (auto _ : state) {
    state.PauseTiming();
    Ductsetyp design;
    auto cylinder = WeldBenchPart({0, 0, 0}, {300, 0, 0}, 100);
    auto cone = WeldBenchPart({300, 0, 0}, {600, 0, 0}, 100);
    cone->SetDiameter(1, 1e-10);  // an end of no width is refused
    for (auto* part : {cylinder.get(), cone.get()}) part->SetAngleStep(2 * std::numbers::pi / n);
    const int a = design.AddPart(std::move(cylinder));
    const int b = design.AddPart(std::move(cone));
    if (design.LinkPartEnds(a, true, b, false)) state.SkipWithError("parts not linked");
    state.ResumeTiming();
    design.ShowRepresentationOfAll(DuctPartyp::kSolid);
    benchmark::DoNotOptimize(design.GetDuctPart(b)->IsWelded());
  }
  radials->ResetToDefault();
  state.SetComplexityN(n);
}

// Unfolding a welded run: one pattern part per piece, laid out in a row.
void BM_PatternLayout(benchmark::State& state) {
  StartEngineOnce();
  const int n = static_cast<int>(state.range(0));
  Ductsetyp design;
  WeldBenchChain(design, n, true);
  design.ShowRepresentationOfAll(DuctPartyp::kFlat);
  for (auto _ : state) {
    std::unique_ptr<LayoutAssemblytyp> layout = LayoutAssemblytyp::CreateFromDesign(design);
    benchmark::DoNotOptimize(layout->PartCount());
  }
  state.counters["per part"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Developing parts whose generators do not keep one speed round the turn:
// a round-to-rectangle transition (its corners oblique cones) and an
// oblique cone, each alone, at the net angle in degrees given.
void BM_DevelopTransition(benchmark::State& state, bool transition) {
  StartEngineOnce();
  auto* angle =
      dynamic_cast<TklFloatGlobalVariable*>(TklGlobalVariableManager::Current()->FindByName("Global Net Angle"));
  angle->SetValue(static_cast<double>(state.range(0)) * std::numbers::pi / 180);
  Ductsetyp design;
  auto part = DuctPartyp::CreateDefault();
  const double skew = transition ? 0.0 : 60.0;
  part->GetConduit().SetAxisPoints({TqmXYZArray{0, 0, 0}, TqmXYZArray{300, 0, 0}, TqmXYZArray{300, skew, 0}});
  part->SetDiameter(0, 300);
  part->SetDiameter(1, 150);
  if (transition) {
    if (part->SetEndSection(1, SharedRadiusRectangleSectionPartyp(300, 300, 150)) ||
        part->SetEndSection(2, SharedRadiusRectangleSectionPartyp(300, 400, 0)))
      state.SkipWithError("sections not set");
  }
  part->SetAngleStep(static_cast<double>(state.range(0)) * std::numbers::pi / 180);
  design.AddPart(std::move(part));
  DuctPartyp& developed = *design.GetDuctPart(1);
  for (auto _ : state) {
    developed.RebuildRepresentation(DuctPartyp::kFlat);
    if (developed.PatternPieceCount() != 1) state.SkipWithError("not developed");
  }
  angle->ResetToDefault();
}

BENCHMARK_CAPTURE(BM_WeldChain, straight, false, false)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WeldChain, elbows, true, false)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WeldChain, elbows_non_relatives, true, true)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
// Every tenth part refused: the refusals are listed once per weld and left
// out by each book at no more than a lookup.
BENCHMARK_CAPTURE(BM_WeldChain, elbows_refused, true, false, 10)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeldAndDevelop)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeldTee)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeldConeToAPoint)->Arg(40)->Arg(400)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DevelopTransition, transition, true)->Arg(20)->Arg(5)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DevelopTransition, oblique_cone, false)->Arg(20)->Arg(5)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PatternLayout)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
