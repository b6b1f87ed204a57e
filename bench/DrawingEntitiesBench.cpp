// Recording a display list of 100,000 line entities, drawing it and picking
// among its lines.

#include "drawing/KelDesignCADStream.h"
#include "drawing/KelDrawingLibrary.h"
#include "drawing/KelEntities.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelSelectEntityPacket.h"
#include "drawing/KelView.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kLines = 100000;

// A grid of short segments, one part group per thousand lines, as a design's
// parts would record them.
void DrawGrid(TklCADStream& stream) {
  for (int part = 0; part < kLines / 1000; ++part) {
    stream.DrawOwnedGroup(nullptr, nullptr, [part](TklCADStream& s, TklEventObject*, TklEventObject*) {
      for (int i = 0; i < 1000; ++i) {
        const double x = part * 10.0 + (i % 10);
        const double y = (i / 10) * 1.0;
        s.MoveTo(TqmPointRec().Make(x, y, 0));
        s.LineTo(TqmPointRec().Make(x + 0.5, y, 0));
      }
    });
  }
}

TklOwnedEntity<TklEntities> RecordGrid() {
  TklDrawingLibrary::Start();
  return TklDesignCADStream::RecordEntities(&DrawGrid);
}

// Counts the pen moves a display list reduces to.
class CountingStream : public TklCADStream {
 public:
  void MoveTo(const TqmPointRec&) override { ++Moves; }
  void LineTo(const TqmPointRec&) override { ++Lines; }
  long Moves = 0;
  long Lines = 0;
};

void RecordLineEntities(benchmark::State& state) {
  for (auto _ : state) {
    auto display = RecordGrid();
    benchmark::DoNotOptimize(display.get());
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(RecordLineEntities)->Unit(benchmark::kMillisecond);

// One flat group of all the lines: a group watches every child it holds, so
// this measures how the object model copes with one object watching many.
void FillAndFreeOneFlatGroup(benchmark::State& state) {
  TklDrawingLibrary::Start();
  for (auto _ : state) {
    auto group = TklEntities::Create();
    for (int i = 0; i < kLines; ++i) {
      group->Add(new TklLineEntity(TqmPointRec().Make(i, 0, 0), TqmPointRec().Make(i, 1, 0)));
    }
    benchmark::DoNotOptimize(group.get());
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(FillAndFreeOneFlatGroup)->Unit(benchmark::kMillisecond);

void DrawLineEntities(benchmark::State& state) {
  auto display = RecordGrid();
  for (auto _ : state) {
    CountingStream stream;
    display->Draw(stream);
    benchmark::DoNotOptimize(stream.Lines);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(DrawLineEntities)->Unit(benchmark::kMillisecond);

void PickAmongLineEntities(benchmark::State& state) {
  auto display = RecordGrid();
  TklView view;
  TklSelectEntityPacket packet;
  for (auto _ : state) {
    // The pick point lies near one line of the last part, so every line is measured.
    packet.Setup(display.get(), &view, TqmPointRec().Make(995.2, 99.1, 0), {}, 1, nullptr);
    benchmark::DoNotOptimize(packet.Execute());
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(PickAmongLineEntities)->Unit(benchmark::kMillisecond);

}  // namespace
