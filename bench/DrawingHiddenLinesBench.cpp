// Hidden-line removal over a grid of boxes seen from a general direction:
// 1,000, 10,000 and 50,000 faces (six per box). Each face meets only the
// lines found in the grid cells its projection covers, so the cost grows
// with the number of faces and the lines near each.

#include "drawing/KelFacePolygon.h"
#include "drawing/KelHiddenLines.h"
#include "drawing/KelSurfaceModel.h"
#include "drawing/KelSurfaceModelLines.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

std::unique_ptr<TklSurfaceModel> BoxGrid(int faceCount) {
  const int boxes = faceCount / 6;
  const int side = static_cast<int>(std::ceil(std::sqrt(boxes)));
  auto grid = std::make_unique<TklSurfaceModel>();
  for (int b = 0; b < boxes; ++b) {
    const double x = 15.0 * (b % side);
    const double y = 15.0 * (b / side);
    TklFacePolygon base;
    base.AddFaceVertexXYZ(x, y, 0, true, nullptr, 0);
    base.AddFaceVertexXYZ(x + 10, y, 0, true, nullptr, 0);
    base.AddFaceVertexXYZ(x + 10, y + 10, 0, true, nullptr, 0);
    base.AddFaceVertexXYZ(x, y + 10, 0, true, nullptr, 0);
    auto box = base.Extrude(ZAxisVector, 10);
    grid->TakeFacesFrom(*box);
  }
  return grid;
}

// A hash of the bits of every line, in order, cut to the 52 bits a counter
// holds exactly: two builds that print the same made the same lines.
template <class Line>
double LinesHash(int count, Line&& line) {
  std::uint64_t hash = 1469598103934665603ULL;
  for (int i = 0; i < count; ++i) {
    const TqmLineRec value = line(i)->GetValue();
    for (const double d : {value.Point.X, value.Point.Y, value.Point.Z, value.Direction.X, value.Direction.Y,
                           value.Direction.Z, value.Length}) {
      hash = (hash ^ std::bit_cast<std::uint64_t>(d)) * 1099511628211ULL;
    }
  }
  return static_cast<double>(hash >> 12);
}

void BM_HiddenLineRemoval(benchmark::State& state) {
  const auto grid = BoxGrid(static_cast<int>(state.range(0)));
  TklSurfaceModelFacesSource faces(grid.get());
  const TqmVectorRec view = TqmVectorRec().Make(1, 2, 3).Normalized();
  for (auto _ : state) {
    state.PauseTiming();
    auto lines = std::make_unique<TklSurfaceModelLinesSource>(grid->Faces());
    state.ResumeTiming();
    TklHiddenLineRemover remover(&faces, nullptr, view, lines.get());
    remover.Run();
    benchmark::DoNotOptimize(remover.HiddenCount());
    state.counters["hidden"] = remover.HiddenCount();
    state.counters["visible"] = remover.VisibleCount();
    state.PauseTiming();
    state.counters["visible bits"] = LinesHash(remover.VisibleCount(), [&](int i) { return remover.Visible(i); });
    state.counters["hidden bits"] = LinesHash(remover.HiddenCount(), [&](int i) { return remover.Hidden(i); });
    state.ResumeTiming();
  }
  state.counters["faces"] = static_cast<double>(grid->FaceCount());
}

}  // namespace

BENCHMARK(BM_HiddenLineRemoval)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);
