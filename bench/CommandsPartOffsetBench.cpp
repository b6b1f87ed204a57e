// Offsetting a part of a long chain and placing the second point of a part
// at an angle to its neighbour, at sizes ten times apart: the offset's datum
// pick gathers every part beyond the drag part and the move applies to all
// of them; the relative-angle snap lists the parts linked to the active one.

#include "CommandsBenchMain.h"
#include "CommandsBenchParts.h"
#include "commands/managers/KelPartDesignManager.h"
#include "commands/moves/KelPartMoveCommand.h"
#include "commands/moves/KelPartOffsetPointSelect.h"
#include "commands/selection/KelRelativeAngle3DPoint.h"
#include "commands/snaps/KelSnapPartCommand.h"
#include "drawing/KelCADStream.h"
#include "model/KestAssembly.h"
#include "model/KestLink.h"
#include "model/KestParts.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A chain of segments two apart, each linked to the next.
struct BenchOffsetScene {
  explicit BenchOffsetScene(int parts) {
    design.BuildChain(parts, 2.0);
    manager = TklPartDesignManager::CreateFor(&design);
  }
  BenchSegmentDesign design;
  std::unique_ptr<TklPartDesignManager> manager;
};

void PartOffsetDatumPickedAndApplied(benchmark::State& state) {
  const int parts = static_cast<int>(state.range(0));
  BenchOffsetScene scene(parts);
  for (auto _ : state) {
    auto* offset = static_cast<TklPartOffsetPointSelectCommand*>(scene.manager->RunCommand(
        std::make_unique<TklPartOffsetPointSelectCommand>(scene.design.GetPart(2), 0)));
    offset->PartPicker()->SetPart(scene.design.GetPart(1));
    offset->PartPicker()->Finish();
    offset->OffsetMove()->ApplyMove();
    benchmark::DoNotOptimize(offset->OffsetMove()->GetMoveParts().Count());
    scene.manager->Escape();
    scene.manager->FreeCommandGarbage();
  }
  state.SetComplexityN(parts);
}
BENCHMARK(PartOffsetDatumPickedAndApplied)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

void RelativeAngleCandidates(benchmark::State& state) {
  const int parts = static_cast<int>(state.range(0));
  BenchOffsetScene scene(parts);
  auto* command = static_cast<TklRelativeAngle3DPointCommand*>(scene.manager->RunCommand(
      std::make_unique<TklRelativeAngle3DPointCommand>(scene.design.GetPart(2), 0, TqmPointRec{3, 0, 0, 1}, 0.0)));
  for (auto _ : state) {
    command->Redisplay();
    benchmark::DoNotOptimize(command->Candidates().Count());
  }
  state.SetComplexityN(parts);
}
BENCHMARK(RelativeAngleCandidates)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

int main(int argc, char** argv) { return RunCommandsBenchmarks(argc, argv); }
