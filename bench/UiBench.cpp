// Reading and writing language files of many texts, and gathering and
// sorting the texts; the property editor showing many rows, losing them one
// by one, and the dimension editor taking a new source of many dimensions;
// at sizes ten times apart.

#include "BenchRunFolder.h"
#include "drawing/KelDimensionEntities.h"
#include "drawing/KelEntities.h"
#include "drawing/KelFloatDimensionEntity.h"
#include "drawing/KelFloatProperty.h"
#include "drawing/KelProperties.h"
#include "foundation/KelStartup.h"
#include "foundation/KelText.h"
#include "foundation/KelTextFile.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformForm.h"
#include "ui/KelDimensionEditor.h"
#include "ui/KelPropertyEditor.h"
#include "ui/KelTranslationManager.h"
#include "ui/KelUiLibrary.h"

#include <QEventLoop>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

std::filesystem::path FileOf(int count) { return BenchRunFolder::File("language-" + std::to_string(count) + ".lgu"); }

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
  for (auto _ : state)
    benchmark::DoNotOptimize(TklTranslationManager::Instance()->LoadLanguageFile(FileOf(count).string()));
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

// A tree of open groups of ten float properties each, rows in all.
TklProperties* PropertyTree(int rows, std::vector<TklProperty*>* leaves = nullptr) {
  auto* tree = new TklProperties("");
  for (int g = 0; g < rows / 10; ++g) {
    auto* group = new TklProperties("Group " + std::to_string(g));
    group->SetExpanded(true);
    for (int i = 0; i < 9; ++i) {
      auto* leaf = new TklFloatProperty("Value " + std::to_string(i), i);
      if (leaves) leaves->push_back(leaf);
      group->Add(leaf);
    }
    tree->Add(group);
  }
  return tree;
}

// The work a step posted, run within the step as the event loop runs it
// before the user's next action. Left waiting, it would make the next step
// pay for it: a widget deleted with events still posted searches every
// posted event of the program.
void RunPostedWork() {
  QEventLoop loop;
  QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  loop.exec();
}

void PropertyEditorShowTree(benchmark::State& state) {
  const auto rows = static_cast<int>(state.range(0));
  TklPlatformForm form(nullptr);
  auto* editor = new TklPropertyEditor(&form);
  editor->SetParent(&form);
  editor->SetBounds(0, 0, 300, 300);
  for (auto _ : state) {
    editor->SetProperties(PropertyTree(rows));
    benchmark::DoNotOptimize(editor->VisibleRowCount());
    RunPostedWork();
  }
  state.SetComplexityN(rows);
}
BENCHMARK(PropertyEditorShowTree)->Arg(100)->Arg(1000)->Complexity();

// Every property freed behind the editor's back, one at a time.
void PropertyEditorRowsGoing(benchmark::State& state) {
  const auto rows = static_cast<int>(state.range(0));
  TklPlatformForm form(nullptr);
  auto* editor = new TklPropertyEditor(&form);
  editor->SetParent(&form);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<TklProperty*> leaves;
    editor->SetProperties(PropertyTree(rows, &leaves));
    RunPostedWork();
    state.ResumeTiming();
    for (TklProperty* leaf : leaves) TklEventObject::FreeIfAssigned(leaf);
    RunPostedWork();
  }
  state.SetComplexityN(rows);
}
BENCHMARK(PropertyEditorRowsGoing)->Arg(100)->Arg(1000)->Complexity();

// One group per part with ten dimensions each; a new source with the same
// owners keeps the open groups and the current dimension.
struct BenchDimensions {
  explicit BenchDimensions(std::vector<std::unique_ptr<TklEventObject>>& owners) : Source(TklEntities::Create()) {
    for (std::size_t part = 0; part + 10 < owners.size(); part += 11) {
      auto* group = new TklDimensionEntities("Part " + std::to_string(part));
      group->SetOwner(owners[part].get());
      for (std::size_t i = 1; i <= 10; ++i) {
        auto* dimension = new TklFloatDimensionEntity("Length", static_cast<double>(i));
        dimension->SetOwner(owners[part + i].get());
        group->Add(dimension);
        Last = dimension;
      }
      Source->Add(group);
    }
  }
  TklOwnedEntity<TklEntities> Source;
  TklDimensionEntity* Last = nullptr;
};

void DimensionEditorNewSource(benchmark::State& state) {
  const auto dimensions = static_cast<std::size_t>(state.range(0));
  std::vector<std::unique_ptr<TklEventObject>> owners;
  for (std::size_t i = 0; i < dimensions * 11 / 10; ++i) owners.push_back(std::make_unique<TklEventObject>());
  TklPlatformForm form(nullptr);
  auto* editor = new TklDimensionEditor(&form);
  editor->SetParent(&form);
  auto current = std::make_unique<BenchDimensions>(owners);
  editor->SetDimensionSource(current->Source.get());
  editor->ExpandAll();
  editor->SelectDimension(current->Last);
  RunPostedWork();
  for (auto _ : state) {
    state.PauseTiming();
    auto next = std::make_unique<BenchDimensions>(owners);
    state.ResumeTiming();
    editor->SetDimensionSource(next->Source.get());
    RunPostedWork();
    state.PauseTiming();
    current = std::move(next);
    state.ResumeTiming();
  }
  editor->Reset();
  state.SetComplexityN(static_cast<std::int64_t>(dimensions));
}
BENCHMARK(DimensionEditorNewSource)->Arg(100)->Arg(1000)->Complexity();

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
