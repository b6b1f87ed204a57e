// The design browser's file list reading folders of many files, half of
// them design files, and the browser's check of a typed name, at sizes ten times apart.

#include "BenchRunFolder.h"
#include "foundation/KelStartup.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformForm.h"
#include "shell/KelDesignBrowserForm.h"
#include "shell/KelDesignFileControls.h"
#include "shell/KelShellLibrary.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// A folder of count files, every second one a design file; made once.
std::string FolderOfFiles(int count) {
  // The count is part of the folder's name, so each size has its own folder and both benchmarks
  // share it.
  const std::filesystem::path folder = BenchRunFolder::File("files-" + std::to_string(count));
  // A folder that exists is used as it stands, without its files being counted.
  if (!std::filesystem::exists(folder)) {
    std::filesystem::create_directory(folder);
    // Even numbers become .k6z and odd ones .txt: a count of 100 gives 50 design files, file0.k6z
    // to file98.k6z.
    for (int i = 0; i < count; ++i)
      std::ofstream(folder / ("file" + std::to_string(i) + (i % 2 == 0 ? ".k6z" : ".txt"))) << i;
  }
  return folder.string();
}

void FileListReadsFolder(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  // Made before the loop, so creating the files is not timed.
  const std::string folder = FolderOfFiles(count);
  TklPlatformForm form(nullptr);
  auto* list = new TklFileListBox(&form);
  list->SetMask("*.k6z");
  for (auto _ : state) {
    list->SetDirectory(folder);
    benchmark::DoNotOptimize(list->Names().size());
  }
  state.SetComplexityN(count);
}
BENCHMARK(FileListReadsFolder)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();

void BrowserChecksATypedName(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto* browser = TklMessengerForm::Create<TDesignBrowserForm>(nullptr);
  browser->SetFilter("Design Files (*.k6z)|*.k6z");
  browser->SetDirectory(FolderOfFiles(count));
  // With the even counts used here, count - 2 is the highest design file number: 98 for 100 files,
  // while file99 is a .txt.
  const std::string last = "file" + std::to_string(count - 2) + ".k6z";
  for (auto _ : state) benchmark::DoNotOptimize(browser->IsListedFile(last));
  state.SetComplexityN(count);
  // Created with a null owner, so it is deleted by hand.
  delete browser;
}
BENCHMARK(BrowserChecksATypedName)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  auto application = std::make_unique<TklPlatformApplication>(argc, argv);
  TklShellLibrary::Start();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Runs while the application still exists, since its pointer lets go only when main returns.
  TklModuleStartup::StopAll();
  return 0;
}
