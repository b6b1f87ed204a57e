// The generated special designs at sizes ten times apart: a dome of more and
// more gores drawn and unfolded, a smart dome profile of more and more
// strips, a spiral of more and more pieces built and matched, and a pressure
// vessel and a feeder with more and more pipes built again. Each should cost
// the same per gore, strip, piece or pipe at every size, but for the feeder,
// whose branches all meet at the foot of the down-pipe: there every branch
// is matched and cut against every other.

#include "drawing/KelCADStream.h"
#include "engine/KestDuct.h"
#include "model/KelSlot.h"
#include "shapes/KelDome.h"
#include "shapes/KelFeeder.h"
#include "shapes/KelPressureVessel.h"
#include "shapes/KelShapesLibrary.h"
#include "shapes/KelSpiral.h"
#include "shapes/KelTriangulation.h"

#include <benchmark/benchmark.h>

namespace {

// Counts what is drawn and keeps nothing.
class GeneratedBenchStream : public TklCADStream {
 public:
  void MoveTo(const TqmPointRec&) override { ++Points; }
  void LineTo(const TqmPointRec&) override { ++Points; }
  long Points = 0;
};

// Holds the designer as a design would.
struct GeneratedBenchDome {
  GeneratedBenchDome() : Designer(TklDOMDomeDesigner::CreateDefault()) { Designer->AddRef(); }
  ~GeneratedBenchDome() { Designer->Release(); }
  TklDOMDomeDesigner* Designer;
};

void BM_DomeGoresDrawnAndUnfolded(benchmark::State& state) {
  TklShapesLibrary::Start();
  GeneratedBenchDome dome;
  auto* segments = dynamic_cast<TklIntegerSlot*>(dome.Designer->Slots().FindByLabel("Segments"));
  segments->SetValue(static_cast<std::int32_t>(state.range(0)));
  for (auto _ : state) {
    GeneratedBenchStream stream;
    dome.Designer->DrawAll(stream);
    dome.Designer->DrawAllPatterns(stream);
    benchmark::DoNotOptimize(stream.Points);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DomeGoresDrawnAndUnfolded)->Arg(8)->Arg(80)->Arg(800)->Unit(benchmark::kMillisecond);

void BM_DomeSmartStripsGenerated(benchmark::State& state) {
  TklShapesLibrary::Start();
  GeneratedBenchDome dome;
  TklDOMSmartDomeSegment& smart = dome.Designer->SmartSegment();
  dynamic_cast<TklIntegerSlot*>(smart.Slots().FindByLabel("Strips"))
      ->SetValue(static_cast<std::int32_t>(state.range(0)));
  smart.SyncStripCount();
  for (auto _ : state) {
    const auto manager = smart.BuildManager();
    benchmark::DoNotOptimize(manager->Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DomeSmartStripsGenerated)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_SpiralPiecesBuilt(benchmark::State& state) {
  TklShapesLibrary::Start();
  SpiralAssemblytyp spiral;
  if (!spiral.Generator().EditParameter(TklSpiralSplineGenerator::SegmentsParameter,
                                        static_cast<double>(state.range(0))) ||
      !spiral.Generator().EditParameter(TklSpiralSplineGenerator::TurnAngleParameter,
                                        static_cast<double>(state.range(0))))
    state.SkipWithError("refused");
  for (auto _ : state) {
    spiral.Rebuild();
    benchmark::DoNotOptimize(spiral.DuctDesign().PartCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpiralPiecesBuilt)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

template <class Design>
void PipesBuilt(benchmark::State& state, Design& design) {
  if (!design.SetPipeCount(static_cast<int>(state.range(0)))) state.SkipWithError("refused");
  for (auto _ : state) {
    design.Regenerate();
    benchmark::DoNotOptimize(design.Generated().PartCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PressureVesselPipesBuilt(benchmark::State& state) {
  TklShapesLibrary::Start();
  PressureVesselAssemblytyp vessel(6000, 150);
  PipesBuilt(state, vessel);
}
BENCHMARK(BM_PressureVesselPipesBuilt)->Arg(2)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_FeederPipesBuilt(benchmark::State& state) {
  TklShapesLibrary::Start();
  FeederAssemblytyp feeder;
  PipesBuilt(state, feeder);
}
BENCHMARK(BM_FeederPipesBuilt)->Arg(2)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
