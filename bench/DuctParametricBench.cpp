// Parametric definitions of duct designs of many parts, at sizes ten times
// apart: the definition offered for a design, its text written and read
// again, the parametric design's wrappers, and one edit at the start of a
// chain carrying every part beyond it. Each should grow linearly with the
// part count.

#include "EngineBenchmarkStart.h"
#include "drawing/KelView.h"
#include "engine/KestConduit.h"
#include "engine/KestDuct.h"
#include "shapes/KelDialogType.h"
#include "shapes/KelParameterDuctAssembly.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// N round parts turning at every joint in a staircase, each linked end to
// end with the one before.
std::unique_ptr<Ductsetyp> Staircase(int n) {
  auto design = std::make_unique<Ductsetyp>();
  for (int i = 0; i < n; ++i) {
    auto part = DuctPartyp::CreateDefault();
    const double x = (i + 1) / 2 * 100.0;
    const double y = i / 2 * 100.0;
    const TqmXYZArray start{x, y, 0};
    const TqmXYZArray finish{i % 2 == 0 ? x + 100 : x, i % 2 == 0 ? y : y + 100, 0};
    part->GetConduit().SetAxisPoints({start, finish, finish});
    part->SetDiameter(0, 50);
    part->SetDiameter(1, 50);
    design->AddPart(std::move(part));
    if (i > 0) design->LinkPartEnds(i, true, i + 1, false);
  }
  return design;
}

// The design and its definition saved in a fresh folder.
struct SavedDefinition {
  explicit SavedDefinition(int n)
      : Folder(std::filesystem::temp_directory_path() /
               ("arclume-parametric-bench-" + std::to_string(::getpid()) + "-" + std::to_string(n))) {
    std::filesystem::create_directories(Folder);
    auto design = Staircase(n);
    DialogType definition(design.get());
    Path = (Folder / "stairs.p6z").string();
    (void)definition.SaveToFiles(Path);
  }
  ~SavedDefinition() {
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
  }
  std::filesystem::path Folder;
  std::string Path;
};

void BM_DefinitionOfDesign(benchmark::State& state) {
  StartEngineOnce();
  const auto design = Staircase(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    DialogType definition(design.get());
    benchmark::DoNotOptimize(definition.GroupCount());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DefinitionOfDesign)->RangeMultiplier(10)->Range(10, 1000)->Complexity(benchmark::oN);

void BM_DefinitionText(benchmark::State& state) {
  StartEngineOnce();
  const auto design = Staircase(static_cast<int>(state.range(0)));
  const DialogType definition(design.get());
  for (auto _ : state) benchmark::DoNotOptimize(definition.TextLines().size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DefinitionText)->RangeMultiplier(10)->Range(10, 1000)->Complexity(benchmark::oN);

void BM_DefinitionLoad(benchmark::State& state) {
  StartEngineOnce();
  const SavedDefinition saved(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    DialogType definition;
    benchmark::DoNotOptimize(definition.LoadFromFile(saved.Path));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DefinitionLoad)->RangeMultiplier(10)->Range(10, 1000)->Complexity(benchmark::oN);

void BM_ParametricDesign(benchmark::State& state) {
  StartEngineOnce();
  for (auto _ : state) {
    ParameterDuctAssemblytyp design(Staircase(static_cast<int>(state.range(0))));
    benchmark::DoNotOptimize(design.PartCount());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParametricDesign)->RangeMultiplier(10)->Range(10, 1000)->Complexity(benchmark::oN);

void BM_LengthCarriesTheChain(benchmark::State& state) {
  StartEngineOnce();
  const auto design = Staircase(static_cast<int>(state.range(0)));
  DialogType definition(design.get());
  DialogGroup* first = definition.FindElementGroup(1);
  DialogField* length = first ? first->AddFieldByName("Length") : nullptr;
  double value = 100;
  for (auto _ : state) {
    value = value == 100 ? 150 : 100;
    length->SetValue(TqmDialogValueRec::MakeFloat(value));
    length->Apply();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LengthCarriesTheChain)->RangeMultiplier(10)->Range(10, 1000)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
