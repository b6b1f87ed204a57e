// Parametric definitions of duct designs of many parts, at sizes ten times
// apart: the definition offered for a design, its text written and read
// again, the parametric design's wrappers, one edit at the start of a
// chain carrying every part beyond it, and a definition file opened into a
// window through the parametric frame, as File > Open does. Each should
// grow linearly with the part count.

#include "EngineBenchmarkStart.h"
#include "commands/managers/KelDesignManager.h"
#include "drawing/KelView.h"
#include "duct/KelDuctLibrary.h"
#include "duct/KelParametricToolBarFrame.h"
#include "engine/KestConduit.h"
#include "engine/KestDuct.h"
#include "shapes/KelDialogType.h"
#include "platform/KelPlatformApplication.h"
#include "shapes/KelParameterDuctAssembly.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelMainForm.h"

#include <QCoreApplication>
#include <QEvent>

#include <benchmark/benchmark.h>

#include <cstdlib>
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

// The program's main window, made once and never shown (showing starts the
// start-up dialog and the web checks); it makes the frames that open files.
std::unique_ptr<TMainForm>& MainWindow() {
  static std::unique_ptr<TMainForm> form;
  return form;
}

// The definition file opened into a new parametric window through the
// frame, as File > Open opens it: the parametric kind's reader, then the
// window set up and the design regenerated. The window is closed outside
// the timing.
void BM_ParametricOpenInWindow(benchmark::State& state) {
  const int parts = static_cast<int>(state.range(0));
  if (!MainWindow()) MainWindow().reset(TklMessengerForm::Create<TMainForm>(nullptr));
  TParametricToolBarFrame* frame = TParametricToolBarFrame::Instance();
  const SavedDefinition saved(parts);
  for (auto _ : state) {
    TklResult<TMDICADChild*> opened = frame->LoadDesignFile(saved.Path);
    state.PauseTiming();
    if (!opened || opened.Value()->GetDesign()->PartCount() != parts) {
      state.SkipWithError("the definition did not open");
      break;
    }
    TMDICADChild* window = opened.Value();
    window->GetDesignManager()->SetBusy(false);
    window->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  state.SetComplexityN(parts);
}
BENCHMARK(BM_ParametricOpenInWindow)
    ->RangeMultiplier(10)
    ->Range(10, 1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  auto application = std::make_unique<TklPlatformApplication>(argc, argv);
  TklDuctLibrary::Start();
  StartEngineOnce();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The windows go before the modules and the application.
  MainWindow().reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  TklModuleStartup::StopAll();
  return 0;
}
