// Moving parts and asking the part design manager's conditions over designs
// of many linked parts, at sizes ten times apart: a move of half the parts
// is prepared (targets, preview) and applied; the selection-based
// conditions are evaluated with half the parts selected.

#include "CommandsBenchMain.h"
#include "CommandsBenchParts.h"
#include "commands/managers/KelPartDesignManager.h"
#include "commands/moves/KelPartMoveCommand.h"
#include "commands/selection/KelSelectMultipleObjects.h"
#include "drawing/KelCADStream.h"
#include "model/KestAssembly.h"
#include "model/KestLink.h"
#include "model/KestParts.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

// A chain of linked segments under a part design manager, every other part
// in the list.
struct BenchMoveScene {
  explicit BenchMoveScene(int parts) {
    design.BuildChain(parts, 1.0);
    manager = TklPartDesignManager::CreateFor(&design);
    for (int i = 1; i <= parts; i += 2) half.AddPart(design.GetPart(i));
  }
  BenchSegmentDesign design;
  std::unique_ptr<TklPartDesignManager> manager;
  TklParts half;
};

void PartMovePreparedAndApplied(benchmark::State& state) {
  const int parts = static_cast<int>(state.range(0));
  BenchMoveScene scene(parts);
  for (auto _ : state) {
    auto* move = static_cast<TklPartMoveCommand*>(scene.manager->RunCommand(
        TklPartMoveCommand::CreateFromPoint(&scene.design, scene.half, TqmPointRec{0, 0, 0, 1}, 0)));
    move->ApplyMove();
    benchmark::DoNotOptimize(move->GetSnapParts().Count());
    scene.manager->Escape();
    scene.manager->FreeCommandGarbage();
  }
  state.SetComplexityN(parts);
}
BENCHMARK(PartMovePreparedAndApplied)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

void EvaluateConditions(benchmark::State& state, BenchMoveScene& scene, const TklParts& selection) {
  scene.manager->StartObjectSelectCommand(nullptr);
  scene.manager->GetSelectCommand()->ApplySelection(selection);
  TklConditions* conditions = scene.manager->GetConditions();
  for (auto _ : state) {
    int holding = 0;
    for (int i = 0; i < conditions->Count(); ++i) holding += conditions->GetCondition(i)->Evaluate();
    benchmark::DoNotOptimize(holding);
  }
  state.SetComplexityN(state.range(0));
}

void SelectionConditions(benchmark::State& state) {
  BenchMoveScene scene(static_cast<int>(state.range(0)));
  EvaluateConditions(state, scene, scene.half);
}
BENCHMARK(SelectionConditions)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();

// Every part selected: no selected part is linked to the rest, so whether
// the selection is linked reads every part's links.
void SelectionConditionsAllSelected(benchmark::State& state) {
  BenchMoveScene scene(static_cast<int>(state.range(0)));
  const auto all = TklParts::CreateFromDesign(scene.design);
  EvaluateConditions(state, scene, *all);
}
BENCHMARK(SelectionConditionsAllSelected)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();

}  // namespace

int main(int argc, char** argv) { return RunCommandsBenchmarks(argc, argv); }
