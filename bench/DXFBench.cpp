// The DXF reader on a drawing of 200,000 LINE entities that the benchmark
// writes itself, beside a plain scan of the group-code pairs of the same
// file: the reader should stay within a small factor of the scan. A large
// drawing at random read by our reader, by the packaged reference reader and
// into the centre-line graph; the street grid below likewise. And the
// centre-line graph at sizes ten times apart: a street grid of ducts, and
// hostile drawings that once exploded it (lines all meeting at one point;
// long diagonals among many short lines; one endless line among them). The
// duct import of a street grid, of a chain with circles on its joints, and
// of lines each on a layer of its own, linked, matched and made into parts.

#include "BenchRunFolder.h"
#include "DXFReference.h"
#include "dxf/KelCTLDXFImport.h"
#include "dxf/KelDXFDuctImport.h"
#include "dxf/KelDXFImport.h"
#include "dxf/KelDXFLibrary.h"
#include "dxf/KelENTDataSource.h"
#include "engine/KestDuct.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

namespace {

constexpr int kDrawingLines = 200000;

// A drawing's ENTITIES section written once per run by the given writer,
// removed at the end of the program.
class DrawingFile {
 public:
  DrawingFile(const std::string& name, const std::function<void(std::FILE*)>& writeEntities) {
    TklDXFLibrary::Start();
    path_ = BenchRunFolder::File(name);
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    std::fputs("0\r\nSECTION\r\n2\r\nENTITIES\r\n", file);
    writeEntities(file);
    std::fputs("0\r\nENDSEC\r\n0\r\nEOF\r\n", file);
    std::fclose(file);
    bytes_ = static_cast<std::int64_t>(std::filesystem::file_size(path_));
  }
  ~DrawingFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }
  std::int64_t Bytes() const { return bytes_; }

 private:
  std::filesystem::path path_;
  std::int64_t bytes_ = 0;
};

const DrawingFile& TheDrawing() {
  static const DrawingFile drawing("lines.dxf", [](std::FILE* file) {
    for (int i = 0; i < kDrawingLines; ++i) {
      const double x = i % 1000 * 1000.0, y = i / 1000 * 1000.0;
      std::fprintf(file, "0\r\nLINE\r\n8\r\nDucts %d\r\n10\r\n%.3f\r\n20\r\n%.3f\r\n30\r\n0.0\r\n11\r\n%.3f\r\n21\r\n"
                         "%.3f\r\n31\r\n250.5\r\n",
                   i % 16, x, y, x + 1000, y);
    }
  });
  return drawing;
}
void BM_DXFReadLines(benchmark::State& state) {
  const DrawingFile& drawing = TheDrawing();
  for (auto _ : state) {
    TklDXFImporter importer(drawing.Path().string());
    benchmark::DoNotOptimize(importer.Execute().Ok());
    if (importer.DataSource()->EntityCount() != kDrawingLines) state.SkipWithError("lines lost");
  }
  state.SetBytesProcessed(state.iterations() * drawing.Bytes());
}
BENCHMARK(BM_DXFReadLines)->Unit(benchmark::kMillisecond);

// The least any reader does: read the file and split it into lines, taking
// every other line as an integer code. The number of codes.
long ScanPairs(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  long codes = 0, sum = 0;
  bool isCode = true;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    if (isCode) {
      int code = 0;
      std::from_chars(text.data() + at, text.data() + end, code);
      sum += code;
      ++codes;
    }
    isCode = !isCode;
    at = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
  }
  benchmark::DoNotOptimize(sum);
  return codes;
}

void BM_DXFScanPairs(benchmark::State& state) {
  const DrawingFile& drawing = TheDrawing();
  for (auto _ : state) {
    if (ScanPairs(drawing.Path()) < kDrawingLines * 8) state.SkipWithError("pairs lost");
  }
  state.SetBytesProcessed(state.iterations() * drawing.Bytes());
}
BENCHMARK(BM_DXFScanPairs)->Unit(benchmark::kMillisecond);

// A large drawing at random: 200,000 LINEs and 20,000 CIRCLEs at random
// places and heights, in the form an R12 writer gives (handles, colours),
// about 35 MB. Read by our reader, by the packaged reference reader where it
// is built in, scanned as plain pairs, and read and made into the centre-line
// graph. Each file is read from disk in real time.
constexpr int kLargeLines = 200000;
constexpr int kLargeCircles = 20000;

const DrawingFile& TheLargeDrawing() {
  static const DrawingFile drawing("large.dxf", [](std::FILE* file) {
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> place(0, 200000), height(0, 6000), length(200, 4000), turn(0, 6.283185307);
    long handle = 0x100;
    for (int i = 0; i < kLargeLines + kLargeCircles; ++i) {
      const double x = place(random), y = place(random), z = height(random);
      if (i % 11 == 10) {
        std::fprintf(file, "0\r\nCIRCLE\r\n5\r\n%lX\r\n8\r\nDucts %d\r\n62\r\n%d\r\n10\r\n%.6f\r\n20\r\n%.6f\r\n"
                           "30\r\n%.6f\r\n40\r\n%.6f\r\n",
                     handle++, i % 16, 1 + i % 7, x, y, z, length(random) / 20);
        continue;
      }
      const double l = length(random), a = turn(random), rise = height(random) / 20 - 150;
      std::fprintf(file, "0\r\nLINE\r\n5\r\n%lX\r\n8\r\nDucts %d\r\n62\r\n%d\r\n10\r\n%.6f\r\n20\r\n%.6f\r\n"
                         "30\r\n%.6f\r\n11\r\n%.6f\r\n21\r\n%.6f\r\n31\r\n%.6f\r\n",
                   handle++, i % 16, 1 + i % 7, x, y, z, x + l * std::cos(a), y + l * std::sin(a), z + rise);
    }
  });
  return drawing;
}
bool HoldsTheLargeDrawing(const TklDXFImporter& importer) {
  return importer.DataSource()->EntityCount() == kLargeLines + kLargeCircles && importer.Dropped().empty();
}

// TklDXFImporter::Execute alone.
void BM_DXFLargeDrawingRead(benchmark::State& state) {
  const DrawingFile& drawing = TheLargeDrawing();
  for (auto _ : state) {
    TklDXFImporter importer(drawing.Path().string());
    benchmark::DoNotOptimize(importer.Execute().Ok());
    if (!HoldsTheLargeDrawing(importer)) state.SkipWithError("entities lost");
  }
  state.SetBytesProcessed(state.iterations() * drawing.Bytes());
}
BENCHMARK(BM_DXFLargeDrawingRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// The joins of one build, in the order they come: their number, and a
// checksum of each join's kind and its two nodes (each by its line's index
// and its place among the line's nodes), so a build that finds the same
// number of other joins, or the same in another order, is told apart.
class JoinTally {
 public:
  JoinTally() {
    callbacks_.LinkEndEnd = [this](TklCTLEndNode* a, TklCTLEndNode* b) { return Add(0, a, b); };
    callbacks_.LinkEndMid = [this](TklCTLEndNode* a, TklCTLMidNode* b) { return Add(1, a, b); };
    callbacks_.LinkMidMid = [this](TklCTLMidNode* a, TklCTLMidNode* b) { return Add(2, a, b); };
  }
  // The checksum of no join.
  static constexpr std::uint64_t kNoJoins = 0xcbf29ce484222325ull;

  void Reset() { joins_ = 0, checksum_ = kNoJoins; }
  const TklCTLCallbacks& Callbacks() const { return callbacks_; }
  long Joins() const { return joins_; }
  std::uint64_t Checksum() const { return checksum_; }

 private:
  void Mix(std::uint64_t value) { checksum_ = (checksum_ ^ value) * 0x100000001b3ull; }
  static std::uint64_t PlaceOnLine(const TklCTLNode* node) {
    if (const auto* end = dynamic_cast<const TklCTLEndNode*>(node)) return end->EndIndex();
    return 2 + static_cast<std::uint64_t>(static_cast<const TklCTLMidNode*>(node)->MidIndex());
  }
  bool Add(int kind, const TklCTLNode* a, const TklCTLNode* b) {
    Mix(static_cast<std::uint64_t>(kind));
    for (const TklCTLNode* node : {a, b}) {
      Mix(static_cast<std::uint64_t>(node->Line()->Index()));
      Mix(PlaceOnLine(node));
    }
    return ++joins_ > 0;
  }

  TklCTLCallbacks callbacks_;
  long joins_ = 0;
  std::uint64_t checksum_ = kNoJoins;
};

// A drawing read and made into the centre-line graph over every layer, as
// an import does, from disk in real time: the read must hold its entities
// and the graph find the joins of the given number and checksum.
void ReadAndGraph(benchmark::State& state, const DrawingFile& drawing,
                  const std::function<bool(const TklDXFImporter&)>& holdsTheDrawing, long joins,
                  std::uint64_t checksum) {
  JoinTally tally;
  for (auto _ : state) {
    tally.Reset();
    TklDXFImporter importer(drawing.Path().string());
    benchmark::DoNotOptimize(importer.Execute().Ok());
    if (!holdsTheDrawing(importer)) state.SkipWithError("entities lost");
    TklCTLImporter::ImportFrom(importer.DataSource(), tally.Callbacks());
  }
  if (tally.Joins() != joins) state.SkipWithError("joins lost");
  if (tally.Checksum() != checksum) {
    char found[64];
    std::snprintf(found, sizeof found, "other joins found: checksum 0x%016llx",
                  static_cast<unsigned long long>(tally.Checksum()));
    state.SkipWithError(found);
  }
  state.counters["joins"] = static_cast<double>(tally.Joins());
  state.SetBytesProcessed(state.iterations() * drawing.Bytes());
}

// The random drawing's lines never meet: the graph finds no join.
void BM_DXFLargeDrawingReadAndGraph(benchmark::State& state) {
  ReadAndGraph(state, TheLargeDrawing(), HoldsTheLargeDrawing, 0, JoinTally::kNoJoins);
}
BENCHMARK(BM_DXFLargeDrawingReadAndGraph)->Unit(benchmark::kMillisecond)->UseRealTime();

#if defined(ARCLUME_DXF_REFERENCE)
// The packaged reference reader on the same file: the yardstick.
void BM_DXFLargeDrawingReferenceRead(benchmark::State& state) {
  const DrawingFile& drawing = TheLargeDrawing();
  for (auto _ : state) {
    DXFReferenceCounts counts;
    if (!DXFReferenceRead(drawing.Path().string(), counts) || counts.Lines != kLargeLines ||
        counts.Circles != kLargeCircles) {
      state.SkipWithError("reference read failed");
    }
  }
  state.SetBytesProcessed(state.iterations() * drawing.Bytes());
}
BENCHMARK(BM_DXFLargeDrawingReferenceRead)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

void BM_DXFLargeDrawingScanPairs(benchmark::State& state) {
  const DrawingFile& drawing = TheLargeDrawing();
  for (auto _ : state) {
    if (ScanPairs(drawing.Path()) < kLargeLines * 10L) state.SkipWithError("pairs lost");
  }
  state.SetBytesProcessed(state.iterations() * drawing.Bytes());
}
BENCHMARK(BM_DXFLargeDrawingScanPairs)->Unit(benchmark::kMillisecond)->UseRealTime();

// The street grid of BM_CentreLineGraph at its largest size, written as a
// drawing: read, and read and made into the centre-line graph, from disk in
// real time; the graph's joins are those the grid has.
constexpr int kGridSide = 223;  // 2 * 223 * 223 = 99,458 lines
constexpr std::uint64_t kStreetGridJoinChecksum = 0x277e63765e65026cull;

const DrawingFile& TheStreetGrid() {
  static const DrawingFile drawing("grid.dxf", [](std::FILE* file) {
    const auto line = [&](double x1, double y1, double x2, double y2) {
      std::fprintf(file, "0\r\nLINE\r\n8\r\nDucts\r\n10\r\n%.3f\r\n20\r\n%.3f\r\n30\r\n0.0\r\n11\r\n%.3f\r\n21\r\n"
                         "%.3f\r\n31\r\n0.0\r\n",
                   x1, y1, x2, y2);
    };
    for (int i = 0; i < kGridSide; ++i) {
      for (int j = 0; j < kGridSide; ++j) {
        line(j * 1000.0, i * 1000.0 + 500, (j + 1) * 1000.0, i * 1000.0 + 500);
        line(i * 1000.0 + 500, j * 1000.0, i * 1000.0 + 500, (j + 1) * 1000.0);
      }
    }
  });
  return drawing;
}

void BM_DXFStreetGridRead(benchmark::State& state) {
  const DrawingFile& drawing = TheStreetGrid();
  for (auto _ : state) {
    TklDXFImporter importer(drawing.Path().string());
    benchmark::DoNotOptimize(importer.Execute().Ok());
    if (importer.DataSource()->EntityCount() != 2 * kGridSide * kGridSide) state.SkipWithError("lines lost");
  }
  state.SetBytesProcessed(state.iterations() * drawing.Bytes());
}
BENCHMARK(BM_DXFStreetGridRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each run of kGridSide lines has kGridSide - 1 inner joints; every pair of
// runs crosses once. The checksum is that of the joins the graph found
// before it was made faster.
void BM_DXFStreetGridReadAndGraph(benchmark::State& state) {
  ReadAndGraph(
      state, TheStreetGrid(),
      [](const TklDXFImporter& importer) { return importer.DataSource()->EntityCount() == 2 * kGridSide * kGridSide; },
      2L * kGridSide * (kGridSide - 1) + 1L * kGridSide * kGridSide, kStreetGridJoinChecksum);
}
BENCHMARK(BM_DXFStreetGridReadAndGraph)->Unit(benchmark::kMillisecond)->UseRealTime();

// A street grid of duct runs: every run is a chain of lines joined end to
// end, and the runs of the two directions cross between their joints, so the
// graph holds end-end joins and mid-node crossings.
void BM_CentreLineGraph(benchmark::State& state) {
  TklDXFLibrary::Start();
  const int lines = static_cast<int>(state.range(0));
  const int side = static_cast<int>(std::sqrt(lines / 2.0));
  TklENTDataSource source;
  TklENTLayer* layer = source.LayerNamed("Ducts");
  const auto add = [&](double x1, double y1, double x2, double y2) {
    source.AddEntity(std::make_unique<TklENTLineEntity>(
        TqmLineRec{}.MakeFromCoordinates(x1, y1, 0, x2, y2, 0), layer));
  };
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      add(j * 1000.0, i * 1000.0 + 500, (j + 1) * 1000.0, i * 1000.0 + 500);
      add(i * 1000.0 + 500, j * 1000.0, i * 1000.0 + 500, (j + 1) * 1000.0);
    }
  }
  long joins = 0;
  TklCTLCallbacks callbacks;
  callbacks.LinkEndEnd = [&](TklCTLEndNode*, TklCTLEndNode*) { return ++joins > 0; };
  callbacks.LinkMidMid = [&](TklCTLMidNode*, TklCTLMidNode*) { return ++joins > 0; };
  for (auto _ : state) {
    joins = 0;
    TklCTLImporter::ImportFrom(&source, callbacks);
  }
  // Each run of `side` lines has side - 1 inner joints; every pair of runs crosses once.
  if (joins != 2L * side * (side - 1) + 1L * side * side) state.SkipWithError("joins lost");
  state.SetItemsProcessed(state.iterations() * source.EntityCount());
}
BENCHMARK(BM_CentreLineGraph)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Lines counted into a data source, and the joins of the graph built over it.
class HostileDrawing {
 public:
  HostileDrawing() : layer_(source_.LayerNamed("Ducts")) {
    TklDXFLibrary::Start();
    callbacks_.LinkEndEnd = [this](TklCTLEndNode*, TklCTLEndNode*) { return ++joins_ > 0; };
    callbacks_.LinkEndMid = [this](TklCTLEndNode*, TklCTLMidNode*) { return ++joins_ > 0; };
    callbacks_.LinkMidMid = [this](TklCTLMidNode*, TklCTLMidNode*) { return ++joins_ > 0; };
  }
  void Add(double x1, double y1, double x2, double y2) {
    source_.AddEntity(
        std::make_unique<TklENTLineEntity>(TqmLineRec{}.MakeFromCoordinates(x1, y1, 0, x2, y2, 0), layer_));
  }
  // The joins of one build.
  long Build() {
    joins_ = 0;
    TklCTLImporter::ImportFrom(&source_, callbacks_);
    return joins_;
  }
  int Lines() const { return source_.EntityCount(); }

 private:
  TklENTDataSource source_;
  TklENTLayer* layer_;
  TklCTLCallbacks callbacks_;
  long joins_ = 0;
};

// Every line starts at one point: the place is refused, nothing is joined.
// Its pairs grow as the square of its lines; the work may not.
void BM_CentreLinesFromOnePoint(benchmark::State& state) {
  HostileDrawing drawing;
  const int lines = static_cast<int>(state.range(0));
  for (int i = 0; i < lines; ++i) {
    const double angle = 6.0 * i / lines;
    drawing.Add(0, 0, 1000 * std::cos(angle), 1000 * std::sin(angle));
  }
  for (auto _ : state) {
    if (drawing.Build() != 0) state.SkipWithError("joined at a refused place");
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_CentreLinesFromOnePoint)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond);

// Two fans of long lines, every line of one crossing every line of the
// other: each line is crossed at as many places as a fan has lines. Past a
// few hundred a line is refused; the memory the crossings take may grow
// with the lines, not with the square of them.
void BM_CentreLinesCrossingFans(benchmark::State& state) {
  HostileDrawing drawing;
  const int side = static_cast<int>(state.range(0)) / 2;
  for (int k = 0; k < side; ++k) drawing.Add(-1, k, side, k);
  for (int k = 0; k < side; ++k) drawing.Add(k, -1, k, side);
  for (auto _ : state) {
    if (drawing.Build() < 0) state.SkipWithError("build failed");
  }
  state.SetItemsProcessed(state.iterations() * drawing.Lines());
}
BENCHMARK(BM_CentreLinesCrossingFans)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Half the lines a chain of short runs 10 long, half parallel diagonals
// across a square 100,000 wide: the median length is short, the diagonals
// each 14,000 times longer.
void BM_CentreLinesShortAndLongDiagonals(benchmark::State& state) {
  HostileDrawing drawing;
  const int half = static_cast<int>(state.range(0)) / 2;
  for (int i = 0; i <= half; ++i) drawing.Add(i * 10.0, -100, (i + 1) * 10.0, -100);
  for (int i = 0; i < half; ++i) drawing.Add(i * 200.0, 0, i * 200.0 + 100000, 100000);
  for (auto _ : state) {
    if (drawing.Build() != half) state.SkipWithError("joins of the chain lost");
  }
  state.SetItemsProcessed(state.iterations() * drawing.Lines());
}
BENCHMARK(BM_CentreLinesShortAndLongDiagonals)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A chain of short runs and one line 2e150 long beside it: however long a
// line is, the short ones keep cells of their own size.
void BM_CentreLinesAndOneEndlessLine(benchmark::State& state) {
  HostileDrawing drawing;
  const int runs = static_cast<int>(state.range(0));
  for (int i = 0; i < runs; ++i) drawing.Add(i * 10.0, -100, (i + 1) * 10.0, -100);
  drawing.Add(-1e150, -50, 1e150, -50);
  for (auto _ : state) {
    if (drawing.Build() != runs - 1) state.SkipWithError("joins lost");
  }
  state.SetItemsProcessed(state.iterations() * drawing.Lines());
}
BENCHMARK(BM_CentreLinesAndOneEndlessLine)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The duct import with "Match" on, as the import dialog leaves it.
class MatchedDuctImport {
 public:
  MatchedDuctImport() {
    TklDXFLibrary::Start();
    TklDXFDuctImporter::SetLayerSelector([](TklDXFDuctImporter& importer) {
      importer.CTLImporter()->SelectAllLayers();
      importer.CTLImporter()->SetMatch(true);
      return true;
    });
  }
  ~MatchedDuctImport() { TklDXFDuctImporter::SetLayerSelector({}); }
  MatchedDuctImport(const MatchedDuctImport&) = delete;
  MatchedDuctImport& operator=(const MatchedDuctImport&) = delete;

  // A line on the layer, and a circle across its start when asked.
  void Add(double x1, double y1, double x2, double y2, const std::string& layer = "Ducts", double circle = 0) {
    lines_.push_back({x1, y1, x2, y2, layer, circle});
  }
  // The parts of one import, or -1 when it made no design.
  int Import() {
    auto design = TklDXFDuctImporter::ImportProcedure([this](TklDXFDuctImporter& importer, TklENTDataSource& source) {
      for (const Entry& e : lines_) {
        TklENTLayer* layer = source.LayerNamed(e.Layer);
        const TqmLineRec line = TqmLineRec{}.MakeFromCoordinates(e.X1, e.Y1, 0, e.X2, e.Y2, 0);
        source.AddEntity(importer.CreateDuctLineEntity(line, layer));
        if (e.Circle > 0) {
          source.AddEntity(std::make_unique<TklENTCircleEntity>(
              TqmCircleRec{}.MakeFromCentreAndAxis(line.StartPoint(), line.Direction, e.Circle / 2), layer));
        }
      }
    });
    return design ? design->PartCount() : -1;
  }
  int Lines() const { return static_cast<int>(lines_.size()); }

 private:
  struct Entry {
    double X1, Y1, X2, Y2;
    std::string Layer;
    double Circle;
  };
  std::vector<Entry> lines_;
};

// The street grid of the graph's benchmark as ducts: a part per line,
// linked at every joint and crossing, each matched to a neighbour.
void BM_DXFDuctImportGrid(benchmark::State& state) {
  MatchedDuctImport drawing;
  const int side = static_cast<int>(std::sqrt(static_cast<double>(state.range(0)) / 2.0));
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      drawing.Add(j * 1000.0, i * 1000.0 + 500, (j + 1) * 1000.0, i * 1000.0 + 500);
      drawing.Add(i * 1000.0 + 500, j * 1000.0, i * 1000.0 + 500, (j + 1) * 1000.0);
    }
  }
  for (auto _ : state) {
    if (drawing.Import() != drawing.Lines()) state.SkipWithError("parts lost");
  }
  state.SetItemsProcessed(state.iterations() * drawing.Lines());
}
BENCHMARK(BM_DXFDuctImportGrid)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One long chain with a circle on every tenth joint: the match spreads the
// diameters from the circled lines along the chain.
void BM_DXFDuctImportChainWithCircles(benchmark::State& state) {
  MatchedDuctImport drawing;
  const int lines = static_cast<int>(state.range(0));
  for (int i = 0; i < lines; ++i) drawing.Add(i * 1000.0, 0, (i + 1) * 1000.0, 0, "Ducts", i % 10 == 0 ? 300 : 0);
  for (auto _ : state) {
    if (drawing.Import() != lines) state.SkipWithError("parts lost");
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_DXFDuctImportChainWithCircles)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Separate lines, each on a layer of its own.
void BM_DXFDuctImportLayers(benchmark::State& state) {
  MatchedDuctImport drawing;
  const int lines = static_cast<int>(state.range(0));
  for (int i = 0; i < lines; ++i) drawing.Add(0, i * 1000.0, 800, i * 1000.0, "Layer " + std::to_string(i));
  for (auto _ : state) {
    if (drawing.Import() != lines) state.SkipWithError("parts lost");
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_DXFDuctImportLayers)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
