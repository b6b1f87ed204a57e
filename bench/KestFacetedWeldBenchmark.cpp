// The weld of faceted parts joined end to end: chains of rectangular
// mitres of many parts, and a polygon elbow of many sides. Both are the
// user's to make large; the time per part, and per side, should stay flat.

#include "EngineBenchmarkStart.h"
#include "engine/KestConduit.h"
#include "engine/KestDuct.h"
#include "model/KestSection.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <numbers>
#include <memory>
#include <utility>

namespace {

std::unique_ptr<DuctPartyp> FacetedBenchPart(const TqmXYZArray& start, const TqmXYZArray& finish) {
  auto part = DuctPartyp::CreateDefault();
  part->GetConduit().SetAxisPoints({start, finish, finish});
  part->SetDiameter(0, 100);
  part->SetDiameter(1, 100);
  return part;
}

// Each iteration makes the design untimed and welds it, per unit of Count.
void WeldEach(benchmark::State& state, const std::function<void(Ductsetyp&)>& make, int count, const char* unit) {
  StartEngineOnce();
  for (auto _ : state) {
    state.PauseTiming();
    Ductsetyp design;
    make(design);
    state.ResumeTiming();
    design.ShowRepresentationOfAll(DuctPartyp::kSolid);
    benchmark::DoNotOptimize(design.GetDuctPart(design.PartCount())->IsWelded());
  }
  state.counters[unit] = benchmark::Counter(static_cast<double>(count),
                                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Rounded rectangles turning 90 degrees at every joint.
void BM_RectangularMitreChain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  WeldEach(
      state,
      [&state, n](Ductsetyp& design) {
        TqmXYZArray at{0, 0, 0};
        for (int k = 0; k < n; ++k) {
          TqmXYZArray next = at;
          next[k % 2] += 300;
          auto part = FacetedBenchPart(at, next);
          if (part->SetEndSection(0, SharedRadiusRectangleSectionPartyp(80, 120, 20))) state.SkipWithError("no section");
          const int index = design.AddPart(std::move(part));
          if (k > 0 && design.LinkPartEnds(index - 1, true, index, false)) state.SkipWithError("not linked");
          at = next;
        }
      },
      n, "per part");
}

// Two regular polygons of many sides meeting at 90 degrees.
void BM_PolygonElbow(benchmark::State& state) {
  const int sides = static_cast<int>(state.range(0));
  WeldEach(
      state,
      [&state, sides](Ductsetyp& design) {
        for (const auto& [a, b] : {std::pair<TqmXYZArray, TqmXYZArray>{{0, 0, 0}, {300, 0, 0}},
                                   std::pair<TqmXYZArray, TqmXYZArray>{{300, 0, 0}, {300, 300, 0}}}) {
          auto part = FacetedBenchPart(a, b);
          part->GetConduit().SetSectionKind(static_cast<std::uint8_t>(TklSectionKind::RegularCylinder));
          part->GetConduit().SetSideCount(sides);
          design.AddPart(std::move(part));
        }
        if (design.LinkPartEnds(1, true, 2, false)) state.SkipWithError("not linked");
      },
      sides, "per side");
}

// The same elbow with its legs turned either way by a third of half a
// face: the ends do not mirror, and each leg is cut where the walls meet.
void BM_TurnedPolygonElbow(benchmark::State& state) {
  const int sides = static_cast<int>(state.range(0));
  const double turn = std::numbers::pi / sides / 3;
  WeldEach(
      state,
      [&state, sides, turn](Ductsetyp& design) {
        double roll = turn;
        for (const auto& [a, b] : {std::pair<TqmXYZArray, TqmXYZArray>{{0, 0, 0}, {300, 0, 0}},
                                   std::pair<TqmXYZArray, TqmXYZArray>{{300, 0, 0}, {300, 300, 0}}}) {
          auto part = FacetedBenchPart(a, b);
          part->GetConduit().SetSectionKind(static_cast<std::uint8_t>(TklSectionKind::RegularCylinder));
          part->GetConduit().SetSideCount(sides);
          part->SetAxisAngle(roll);
          roll = -roll;
          design.AddPart(std::move(part));
        }
        if (design.LinkPartEnds(1, true, 2, false)) state.SkipWithError("not linked");
      },
      sides, "per side");
}

BENCHMARK(BM_RectangularMitreChain)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolygonElbow)->Arg(8)->Arg(80)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnedPolygonElbow)->Arg(8)->Arg(80)->Arg(800)->Unit(benchmark::kMillisecond);

}  // namespace
