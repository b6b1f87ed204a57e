// Building and freeing a form of many aligned controls, and drawing rubber
// bands of many points with the XOR pen, at sizes ten times apart.

#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformBitmap.h"
#include "platform/KelPlatformCanvas.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformLibrary.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The form is built and freed inside the timed loop, so a pass pays for both. The panels are never
// deleted here: each gets the form as owner and parent.
void BuildAndFreeForm(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto form = std::make_unique<TklPlatformForm>(nullptr);
    for (int i = 0; i < count; ++i) {
      auto* panel = new TklPlatformPanel(form.get());
      panel->SetParent(form.get());
      // Odd panels are aligned to the top and even ones left unaligned, so 100 panels give 50 of
      // each.
      panel->SetAlign(i % 2 ? TklAlign::Top : TklAlign::None);
    }
    form.reset();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BuildAndFreeForm)->Arg(100)->Arg(1000)->Complexity();

void XorPolyline(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  std::vector<TklPixelPoint> points;
  points.reserve(static_cast<std::size_t>(count));
  // The remainders keep points within the 500 by 400 bitmap: i = 14 gives 518 % 500 = 18 and 1274
  // % 400 = 74.
  for (int i = 0; i < count; ++i) points.push_back({(i * 37) % 500, (i * 91) % 400});
  TklPlatformBitmap bitmap(500, 400);
  TklPlatformCanvas canvas(bitmap);
  canvas.SetPenMode(TklPenMode::Xor);
  for (auto _ : state) {
    canvas.Polyline(points);
    // Drawing the same points again with the XOR pen undoes the first drawing, so every pass
    // starts from the same picture.
    canvas.Polyline(points);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(XorPolyline)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity();

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 keeps a platform already set in the environment. Qt reads the variable
  // when the application is built, so this comes first.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TklPlatformLibrary::Start();
  auto application = std::make_unique<TklPlatformApplication>(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
