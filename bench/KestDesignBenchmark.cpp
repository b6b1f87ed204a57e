// Saving and loading a design of 10,000 parts linked end to end, through a
// disk file; reported in parts per second and bytes per second.

#include "drawing/KelView.h"
#include "foundation/KelStartup.h"
#include "model/KelModelLibrary.h"
#include "model/KestAssembly.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr int kParts = 10000;

// A part with two plain representations, as a design part has.
class ChainPart : public Partyp {
 public:
  ChainPart() {
    AddRepresentation(std::make_unique<Representyp>(0));
    AddRepresentation(std::make_unique<Representyp>(1));
  }
  std::unique_ptr<Partyp> Create() const override { return std::make_unique<ChainPart>(); }
};

class ChainDesign : public Assemblytyp {
 public:
  std::unique_ptr<Assemblytyp> CreateEmpty() const override { return std::make_unique<ChainDesign>(); }
  std::unique_ptr<Partyp> CreatePart() const override { return std::make_unique<ChainPart>(); }
  void CreateLinkPair(const Partyp&, int, std::unique_ptr<Linktyp>& linkA, std::unique_ptr<Linktyp>& linkB, int,
                      const Partyp&) const override {
    linkA = std::make_unique<Linktyp>(0);
    linkB = std::make_unique<Linktyp>(0);
  }
};

void StartModel() {
  static const bool started = [] {
    TklModelLibrary::Start();
    return std::atexit(&TklModuleStartup::StopAll) == 0;
  }();
  (void)started;
}

// Part i has nodes at 0 and 1; its node 2 meets node 1 of part i + 1.
void BuildChain(ChainDesign& design) {
  for (int i = 1; i <= kParts; ++i) {
    design.AddNewPart();
    design.GetPart(i)->AddNode(0.0);
    design.GetPart(i)->AddNode(1.0);
    if (i > 1) design.LinkPartNodes(i - 1, i, 2, 1);
  }
}

std::filesystem::path BenchmarkFile() {
  return std::filesystem::temp_directory_path() / ("kest-design-benchmark-" + std::to_string(::getpid()) + ".k6z");
}

void Report(benchmark::State& state, const std::filesystem::path& file) {
  state.SetItemsProcessed(state.iterations() * kParts);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(file)));
}

void BM_SaveLinkedDesign(benchmark::State& state) {
  StartModel();
  ChainDesign design;
  BuildChain(design);
  TklView view;
  const auto file = BenchmarkFile();
  for (auto _ : state) {
    if (design.SaveToFile(view, file)) state.SkipWithError("save failed");
  }
  Report(state, file);
  std::filesystem::remove(file);
}

void BM_LoadLinkedDesign(benchmark::State& state) {
  StartModel();
  const auto file = BenchmarkFile();
  TklView view;
  {
    ChainDesign design;
    BuildChain(design);
    if (design.SaveToFile(view, file)) state.SkipWithError("save failed");
  }
  for (auto _ : state) {
    ChainDesign design;
    if (design.LoadFromFile(view, file) || design.PartCount() != kParts) state.SkipWithError("load failed");
  }
  Report(state, file);
  std::filesystem::remove(file);
}

BENCHMARK(BM_SaveLinkedDesign)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLinkedDesign)->Unit(benchmark::kMillisecond);

}  // namespace
