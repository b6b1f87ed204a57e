// Designs of n parts linked end to end, at sizes ten times apart: saving and
// loading through a disk file (in parts and bytes per second), loading and
// freeing, deleting every second part, and building the chain; and n parts
// linked each at a place of its own along one part. Each grows linearly with
// n; the 10,000-part design is the one whose file throughput is quoted.
// Saving and loading again in real time on a cold heap, as the user waits
// for them, beside their yardsticks: the same bytes read by one fread into
// a fresh buffer, and written, forced to disk and renamed into place.

#include "BenchRunFolder.h"
#include "drawing/KelView.h"
#include "foundation/KelObject.h"
#include "foundation/KelObjectArena.h"
#include "foundation/KelStartup.h"
#include "model/KelModelLibrary.h"
#include "model/KestAssembly.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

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
    // Small blocks go back to the heap when freed instead of waiting in the
    // allocator's fast lists: the later merge of those lists is paid in
    // whichever timed step first frees a large block, which at one size is
    // the step that freed them and at another a later, untimed one.
    mallopt(M_MXFAST, 0);
    TklModelLibrary::Start();
    return std::atexit(&TklModuleStartup::StopAll) == 0;
  }();
  (void)started;
}

// Part i has nodes at 0 and 1; its node 2 meets node 1 of part i + 1.
bool BuildChain(ChainDesign& design, int parts) {
  for (int i = 1; i <= parts; ++i) {
    if (design.AddNewPart() != i) return false;
    design.GetPart(i)->AddNode(0.0);
    design.GetPart(i)->AddNode(1.0);
    if (i > 1 && design.LinkPartNodes(i - 1, i, 2, 1)) return false;
  }
  return true;
}

int Parts(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

std::filesystem::path BenchmarkFile() { return BenchRunFolder::File("kest-design-benchmark.k6z"); }

// A chain of the state's size saved to the benchmark file, removed again
// when it goes.
class SavedChain {
 public:
  explicit SavedChain(benchmark::State& state) : file_(BenchmarkFile()) {
    ChainDesign design;
    TklView view;
    if (!BuildChain(design, Parts(state)) || !design.SaveToFile(view, file_)) state.SkipWithError("save failed");
  }
  ~SavedChain() { std::filesystem::remove(file_); }
  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
};

void Report(benchmark::State& state, const std::filesystem::path& file) {
  state.SetItemsProcessed(state.iterations() * Parts(state));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(file)));
}

// Saves over and over; a cold heap is handed back to the system before each
// round (malloc_trim, the empty blocks of the connection records' pool and
// the object arena's free chunks), so no earlier round's freed memory spares
// a round its page faults.
void ColdHeap() {
  malloc_trim(0);
  TklEventDependent::TrimPool();
  TklObjectArena::Trim();
}

void SaveRounds(benchmark::State& state, bool coldHeap) {
  StartModel();
  ChainDesign design;
  if (!BuildChain(design, Parts(state))) state.SkipWithError("chain failed");
  TklView view;
  const auto file = BenchmarkFile();
  for (auto _ : state) {
    if (coldHeap) {
      state.PauseTiming();
      ColdHeap();
      state.ResumeTiming();
    }
    if (!design.SaveToFile(view, file)) state.SkipWithError("save failed");
  }
  Report(state, file);
  std::filesystem::remove(file);
}

// Loading alone: the design is made and freed outside the timing.
void LoadRounds(benchmark::State& state, bool coldHeap) {
  StartModel();
  const SavedChain saved(state);
  TklView view;
  for (auto _ : state) {
    state.PauseTiming();
    auto design = std::make_unique<ChainDesign>();
    if (coldHeap) ColdHeap();
    state.ResumeTiming();
    if (!design->LoadFromFile(view, saved.File()) || design->PartCount() != Parts(state)) {
      state.SkipWithError("load failed");
    }
    state.PauseTiming();
    design.reset();
    state.ResumeTiming();
  }
  Report(state, saved.File());
}

void BM_SaveLinkedDesign(benchmark::State& state) { SaveRounds(state, false); }
void BM_LoadLinkedDesign(benchmark::State& state) { LoadRounds(state, false); }
// As the user waits for them: real time, the save's fsync included, each
// round on a cold heap.
void BM_SaveLinkedDesignColdHeap(benchmark::State& state) { SaveRounds(state, true); }
void BM_LoadLinkedDesignColdHeap(benchmark::State& state) { LoadRounds(state, true); }

// The yardstick of the cold load: the saved file read by one fread into a
// fresh buffer on a cold heap, the buffer touched as a reader would.
void BM_FreadLinkedDesignColdHeap(benchmark::State& state) {
  StartModel();
  const SavedChain saved(state);
  const auto bytes = static_cast<std::size_t>(std::filesystem::file_size(saved.File()));
  for (auto _ : state) {
    state.PauseTiming();
    ColdHeap();
    state.ResumeTiming();
    std::FILE* file = std::fopen(saved.File().c_str(), "rb");
    std::unique_ptr<char[]> buffer(new char[bytes]);
    if (!file || std::fread(buffer.get(), 1, bytes, file) != bytes) state.SkipWithError("read failed");
    if (file) std::fclose(file);
    benchmark::DoNotOptimize(buffer.get());
    state.PauseTiming();
    buffer.reset();
    state.ResumeTiming();
  }
  Report(state, saved.File());
}

// The yardstick of the cold save: the saved file's bytes written to a new
// file beside the target, forced to disk, renamed over it and the folder
// forced, as a save commits.
void BM_WriteSyncRenameLinkedDesign(benchmark::State& state) {
  StartModel();
  const SavedChain saved(state);
  std::vector<char> bytes(static_cast<std::size_t>(std::filesystem::file_size(saved.File())));
  {
    std::FILE* file = std::fopen(saved.File().c_str(), "rb");
    if (!file || std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) state.SkipWithError("read failed");
    if (file) std::fclose(file);
  }
  const auto target = BenchmarkFile().string() + ".copy";
  const auto temporary = target + ".new";
  for (auto _ : state) {
    state.PauseTiming();
    ColdHeap();
    state.ResumeTiming();
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    bool failed = !file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) ||
                  ::fsync(::fileno(file)) != 0;
    if (file) std::fclose(file);
    failed = failed || std::rename(temporary.c_str(), target.c_str()) != 0;
    const int folder = ::open(BenchRunFolder::Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    failed = failed || folder < 0 || ::fsync(folder) != 0;
    if (folder >= 0) ::close(folder);
    if (failed) state.SkipWithError("write failed");
  }
  Report(state, saved.File());
  std::filesystem::remove(target);
}

void BM_LoadAndFreeLinkedDesign(benchmark::State& state) {
  StartModel();
  const SavedChain saved(state);
  TklView view;
  for (auto _ : state) {
    ChainDesign design;
    if (!design.LoadFromFile(view, saved.File()) || design.PartCount() != Parts(state)) {
      state.SkipWithError("load failed");
    }
  }
  Report(state, saved.File());
}

// Every second part of a linked chain deleted at once, as a selection would
// be; the list does not follow its parts, so only the design's work counts.
void BM_DeleteEverySecondPart(benchmark::State& state) {
  StartModel();
  for (auto _ : state) {
    state.PauseTiming();
    auto design = std::make_unique<ChainDesign>();
    if (!BuildChain(*design, Parts(state))) state.SkipWithError("chain failed");
    TklParts doomed;
    doomed.SetWatchesItems(false);
    for (int i = 1; i <= design->PartCount(); i += 2) doomed.AddPart(design->GetPart(i));
    state.ResumeTiming();
    design->DeleteListedParts(doomed);
    state.PauseTiming();
    if (design->PartCount() != Parts(state) / 2) state.SkipWithError("delete failed");
    design.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * Parts(state) / 2);
}

void BM_BuildLinkedChain(benchmark::State& state) {
  StartModel();
  for (auto _ : state) {
    auto design = std::make_unique<ChainDesign>();
    if (!BuildChain(*design, Parts(state))) state.SkipWithError("chain failed");
    state.PauseTiming();
    design.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * Parts(state));
}

// Part 1 runs along; parts 2 to n + 1 each meet it with their start, each
// at a place of its own, part 1 named first as a trunk is when its branches
// are joined to it. Only the linking is timed.
void BM_LinkPartsToOnePart(benchmark::State& state) {
  StartModel();
  const int n = Parts(state);
  for (auto _ : state) {
    state.PauseTiming();
    auto design = std::make_unique<ChainDesign>();
    for (int i = 1; i <= n + 1; ++i) {
      if (design->AddNewPart() != i) state.SkipWithError("part failed");
    }
    state.ResumeTiming();
    for (int i = 2; i <= n + 1; ++i) {
      if (design->LinkPartsAtPositions(1, i, static_cast<double>(i - 1) / (n + 1), 0.0)) {
        state.SkipWithError("link failed");
      }
    }
    state.PauseTiming();
    if (design->GetPart(1)->NodeCount() != n) state.SkipWithError("nodes shared");
    design.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SaveLinkedDesign)->Apply(Sizes);
BENCHMARK(BM_LoadLinkedDesign)->Apply(Sizes);
BENCHMARK(BM_LoadAndFreeLinkedDesign)->Apply(Sizes);
BENCHMARK(BM_DeleteEverySecondPart)->Apply(Sizes);
BENCHMARK(BM_BuildLinkedChain)->Apply(Sizes);
BENCHMARK(BM_LinkPartsToOnePart)->Apply(Sizes);
BENCHMARK(BM_SaveLinkedDesignColdHeap)->Apply(Sizes)->UseRealTime();
BENCHMARK(BM_LoadLinkedDesignColdHeap)->Apply(Sizes)->UseRealTime();
BENCHMARK(BM_FreadLinkedDesignColdHeap)->Apply(Sizes)->UseRealTime();
BENCHMARK(BM_WriteSyncRenameLinkedDesign)->Apply(Sizes)->UseRealTime();

}  // namespace
