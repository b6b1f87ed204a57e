// Linking and copying the faces of a prism over an n-gon (n + 2 faces and
// 6n edges, the size of a finely divided duct surface), and triangulating
// one face of n corners.

#include "drawing/KelFacePolygon.h"
#include "drawing/KelPolygon.h"
#include "drawing/KelSurfaceModel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

std::unique_ptr<TklSurfaceModel> Prism(int n) {
  TklFacePolygon base;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * std::numbers::pi * k / n;
    base.AddFaceVertexXYZ(100 * std::cos(a), 100 * std::sin(a), 0, true, nullptr, 0);
  }
  return base.Extrude(ZAxisVector, 50);
}

// The same faces, unlinked.
std::unique_ptr<TklSurfaceModel> LooseFaces(const TklSurfaceModel& model) {
  auto loose = std::make_unique<TklSurfaceModel>();
  for (int i = 0; i < model.FaceCount(); ++i) loose->AddFace(model.Face(i)->CloneFace());
  return loose;
}

void BM_LinkEdges(benchmark::State& state) {
  const auto prism = Prism(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto loose = LooseFaces(*prism);
    state.ResumeTiming();
    loose->LinkEdges();
    benchmark::DoNotOptimize(loose->FaceCount());
    state.PauseTiming();
    loose.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LinkEdges)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CloneModel(benchmark::State& state) {
  const auto prism = Prism(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto copy = prism->Clone();
    benchmark::DoNotOptimize(copy->FaceCount());
  }
}
BENCHMARK(BM_CloneModel)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A convex n-gon: each diagonal's test walks the runs of the outline near
// its line and passes the others by their boxes.
void BM_TriangulateFace(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TklFacePolygon face;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * std::numbers::pi * k / n;
    face.AddFaceVertexXYZ(100 * std::cos(a), 100 * std::sin(a), 0, true, nullptr, 0);
  }
  for (auto _ : state) {
    TklTriangleList triangles;
    face.TriangulateInto(triangles);
    benchmark::DoNotOptimize(triangles.size());
  }
}
BENCHMARK(BM_TriangulateFace)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
