// Writing a drawing of many strokes and faces as DXF text: the cost grows
// with the entities written.

#include "drawing/KelDXFWriteStream.h"

#include <benchmark/benchmark.h>

namespace {

void BM_DXFWriteStrokesAndFaces(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TklDXFWriteStream stream(true);
    for (int i = 0; i < count; ++i) {
      const double x = i % 1000;
      const double y = i / 1000;
      stream.MoveTo(TqmPointRec{x, y, 0, 1});
      stream.LineTo(TqmPointRec{x + 0.5, y, 0.25, 1});
      TqmPointListRec face;
      face.InitPointList();
      face.AddPointListPoint(TqmPointRec{x, y, 1, 1});
      face.AddPointListPoint(TqmPointRec{x + 1, y, 1, 1});
      face.AddPointListPoint(TqmPointRec{x + 1, y + 1, 1, 1});
      stream.DrawFace(face);
    }
    benchmark::DoNotOptimize(stream.Text());
  }
  state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_DXFWriteStrokesAndFaces)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
