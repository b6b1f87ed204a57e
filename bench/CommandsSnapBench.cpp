// Point selection and the snaps over designs of many parts: the pickable
// parts split by the selection, and the node snap's object combo filled with
// every part; at sizes ten times apart.

#include "CommandsBenchMain.h"
#include "commands/KelCommandDesignManager.h"
#include "commands/KelSelect3DPoint.h"
#include "commands/KelSnapCommands.h"
#include "model/KestAssembly.h"
#include "model/KestParts.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformTextControls.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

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

// A design of the parts, every other one selected in its manager.
struct BenchSnapScene {
  explicit BenchSnapScene(int parts) {
    for (int i = 0; i < parts; ++i) design.AddPart(std::make_unique<BenchSnapPart>());
    manager = TklCommandDesignManager::CreateFor(&design);
    TklParts selected;
    for (int i = 0; i < parts; i += 2) selected.AddPart(manager->GetAllParts().GetPart(i));
    manager->SetSelectedParts(selected);
  }
  BenchSnapDesign design;
  std::unique_ptr<TklCommandDesignManager> manager;
};

void PickablePartsBySelection(benchmark::State& state) {
  const int parts = static_cast<int>(state.range(0));
  BenchSnapScene scene(parts);
  TklSelect3DPointBaseCommand command;
  command.SetOwner(scene.manager.get());
  for (auto _ : state) {
    benchmark::DoNotOptimize(command.PickableSelectedParts().Count());
    benchmark::DoNotOptimize(command.PickableUnselectedParts().Count());
  }
  command.SetOwner(nullptr);
  state.SetComplexityN(parts);
}
BENCHMARK(PickablePartsBySelection)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();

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
