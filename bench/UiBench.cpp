// Reading and writing language files of many texts, and gathering and
// sorting the texts, at sizes ten times apart.

#include "foundation/KelStartup.h"
#include "foundation/KelText.h"
#include "foundation/KelTextFile.h"
#include "platform/KelPlatformApplication.h"
#include "ui/KelTranslationManager.h"
#include "ui/KelUiLibrary.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kMaxTexts = 100000;

std::string Key(int i) { return "BENCH_" + std::to_string((i * 7919) % kMaxTexts) + "_STR"; }

// Registered once: texts stay registered until the program ends.
void RegisterTexts() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  // Straight into the list: every key is new.
  for (int i = 0; i < kMaxTexts; ++i)
    TklGlobalText::Register(std::make_unique<TklGlobalText>(Key(i), "Text number " + std::to_string(i)));
  TklTranslationManager::Instance()->GatherAllTexts();
  TklTranslationManager::Instance()->SortAll();
}

std::filesystem::path FileOf(int count) {
  return std::filesystem::temp_directory_path() / ("arclume-bench-" + std::to_string(count) + ".lgu");
}

void WriteLanguage(int count) {
  std::string content;
  for (const std::string& line : TklTranslationManager::BannerLines()) content += line + "\r\n";
  content += "Language = 'Bench'\r\n";
  for (int i = 0; i < count; ++i) content += Key(i) + " = 'Uebersetzung " + std::to_string(i) + "'\r\n";
  TklTextFile file;
  int err = 0;
  AssignTextFile(file, FileOf(count), err);
  OpenTextFileForWriting(file, err);
  WriteTextFileString(file, content, err);
  CloseTextFile(file, err);
}

void LoadLanguageFile(benchmark::State& state) {
  RegisterTexts();
  const auto count = static_cast<int>(state.range(0));
  WriteLanguage(count);
  std::string name;
  for (auto _ : state)
    benchmark::DoNotOptimize(TklTranslationManager::Instance()->LoadLanguageFile(FileOf(count).string(), name));
  std::filesystem::remove(FileOf(count));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(LoadLanguageFile)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity();

void SaveLanguageFile(benchmark::State& state) {
  RegisterTexts();
  TklLanguage language(FileOf(0).string(), "Bench");
  for (auto _ : state) benchmark::DoNotOptimize(TklTranslationManager::Instance()->SaveLanguageFile(&language));
  std::filesystem::remove(FileOf(0));
}
BENCHMARK(SaveLanguageFile);

void GatherAndSortTexts(benchmark::State& state) {
  RegisterTexts();
  for (auto _ : state) {
    TklTranslationManager::Instance()->GatherAllTexts();
    TklTranslationManager::Instance()->SortAll();
  }
}
BENCHMARK(GatherAndSortTexts);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  auto application = std::make_unique<TklPlatformApplication>(argc, argv);
  TklUiLibrary::Start();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TklModuleStartup::StopAll();
  return 0;
}
