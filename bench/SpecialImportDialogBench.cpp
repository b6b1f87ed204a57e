// The DXF import through its dialog, offscreen, for chains of lines ten
// times longer each: the dialog's layers and preview parts, the preview
// generated as it shows, OK, and the final generation. Each should cost the
// same per line at every size.

#include "dxf/KelDXFDuctImport.h"
#include "engine/KestDuct.h"
#include "foundation/KelStartup.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformModalDriver.h"
#include "special/KelDXFDuctImportDlg.h"
#include "special/KelSpecialLibrary.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// A chain of lines of 100 along X, every other one on a second layer.
void ImportDialogChain(TklDXFDuctImporter& importer, TklENTDataSource& source, int lines) {
  TklENTLayer* layers[2] = {source.LayerNamed("Ducts"), source.LayerNamed("Branches")};
  for (int i = 0; i < lines; ++i) {
    const TqmLineRec line = TqmLineRec{}.MakeFromCoordinates(100.0 * i, 0, 0, 100.0 * (i + 1), 0, 0);
    source.AddEntity(importer.CreateDuctLineEntity(line, layers[i % 2]));
  }
}

void BM_DXFImportThroughTheDialog(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TklPlatformModalDriver::DriveNextForm(
        [](TklPlatformForm& form) { dynamic_cast<TDXFDuctImportForm&>(form).OKButton->Click(); });
    auto design = TklDXFDuctImporter::ImportProcedure(
        [lines](TklDXFDuctImporter& importer, TklENTDataSource& source) { ImportDialogChain(importer, source, lines); });
    if (!design || design->PartCount() != lines) state.SkipWithError("no design");
    benchmark::DoNotOptimize(design.get());
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_DXFImportThroughTheDialog)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  auto application = std::make_unique<TklPlatformApplication>(argc, argv);
  TklSpecialLibrary::StartWindows();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TklModuleStartup::StopAll();
  return 0;
}
