// Point selection and the snaps over designs of many parts: the pickable
// parts split by the selection, and the node snap's object combo filled with
// every part; at sizes ten times apart.

#include "CommandsBenchMain.h"
#include "commands/managers/KelDesignManager.h"
#include "commands/selection/KelSelect3DPoint.h"
#include "commands/snaps/KelSnapCommands.h"
#include "model/KestAssembly.h"
#include "model/KestParts.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformTextControls.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

class BenchSnapPart : public Partyp {
 public:
  std::unique_ptr<Partyp> Create() const override { return std::make_unique<BenchSnapPart>(); }
};

class BenchSnapDesign : public Assemblytyp {
 public:
  std::unique_ptr<Assemblytyp> CreateEmpty() const override { return std::make_unique<BenchSnapDesign>(); }
  std::unique_ptr<Partyp> CreatePart() const override { return std::make_unique<BenchSnapPart>(); }
};

// A design of the parts, every other one selected in its manager: in the
// design's order, or shuffled as parts picked one by one would be.
struct BenchSnapScene {
  explicit BenchSnapScene(int parts, bool shuffled = false) {
    for (int i = 0; i < parts; ++i) design.AddPart(std::make_unique<BenchSnapPart>());
    manager = TklDesignManager::CreateFor(&design);
    std::vector<Partyp*> picked;
    for (int i = 0; i < parts; i += 2) picked.push_back(manager->GetAllParts().GetPart(i));
    if (shuffled) std::shuffle(picked.begin(), picked.end(), std::mt19937(44));
    TklParts selected;
    for (Partyp* part : picked) selected.AddPart(part);
    manager->SetSelectedParts(selected);
  }
  BenchSnapDesign design;
  std::unique_ptr<TklDesignManager> manager;
};

// One round asks the point pick for both sides of its pickable parts.
void PickablePartsRounds(benchmark::State& state, bool shuffled) {
  const int parts = static_cast<int>(state.range(0));
  BenchSnapScene scene(parts, shuffled);
  TklSelect3DPointBaseCommand command;
  command.SetOwner(scene.manager.get());
  for (auto _ : state) {
    benchmark::DoNotOptimize(command.PickableSelectedParts().Count());
    benchmark::DoNotOptimize(command.PickableUnselectedParts().Count());
  }
  command.SetOwner(nullptr);
  state.SetComplexityN(parts);
}

void PickablePartsBySelection(benchmark::State& state) { PickablePartsRounds(state, false); }
BENCHMARK(PickablePartsBySelection)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();

void PickablePartsByShuffledSelection(benchmark::State& state) { PickablePartsRounds(state, true); }
BENCHMARK(PickablePartsByShuffledSelection)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();

void NodeSnapObjectCombo(benchmark::State& state) {
  const int parts = static_cast<int>(state.range(0));
  BenchSnapScene scene(parts);
  TklPlatformForm form(nullptr);
  auto* combo = new TklPlatformComboBox(&form);
  TklSnapNodeCommand snap;
  snap.SetOwner(scene.manager.get());
  snap.SetPartCombo(combo);
  snap.SetPart(scene.manager->GetAllParts().GetPart(parts - 1));
  for (auto _ : state) {
    snap.RefreshPartCombo();
    benchmark::DoNotOptimize(combo->ItemIndex());
  }
  snap.SetPartCombo(nullptr);
  snap.SetOwner(nullptr);
  state.SetComplexityN(parts);
}
BENCHMARK(NodeSnapObjectCombo)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();

}  // namespace

int main(int argc, char** argv) { return RunCommandsBenchmarks(argc, argv); }
