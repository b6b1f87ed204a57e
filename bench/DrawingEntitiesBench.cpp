// Recording a display list of 100,000 line entities, drawing it and picking
// among its lines.

#include "drawing/KelCADScale.h"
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

// Picking at 1k, 10k and 100k recorded lines: as one flat group, and as
// groups of 100 (one part group each). The lines are short segments on a
// grid, ten to a row, a group's hundred filling a 10 x 10 square; the pick
// point lies near a line of the last group.
void DrawSquares(TklCADStream& stream, int lines, bool grouped) {
  auto square = [](TklCADStream& s, int group) {
    for (int i = 0; i < 100; ++i) {
      const double x = group * 10.0 + (i % 10);
      const double y = (i / 10) * 1.0;
      s.MoveTo(TqmPointRec().Make(x, y, 0));
      s.LineTo(TqmPointRec().Make(x + 0.5, y, 0));
    }
  };
  for (int group = 0; group < lines / 100; ++group) {
    if (grouped) {
      stream.DrawOwnedGroup(nullptr, nullptr,
                            [&square, group](TklCADStream& s, TklEventObject*, TklEventObject*) { square(s, group); });
    } else {
      square(stream, group);
    }
  }
}

// The tolerance of a view showing 100 model units per 1000 device units: 1.
class PickScale : public TklCADScale {
 public:
  void DeviceRect(TklDeviceRectRec& rect) const override { rect = {0, 0, 1000, 1000}; }
  void UnitRect(TklDeviceRectRec& rect) const override { rect = {0, 0, 100, 100}; }
  double BaseFactor() const override { return 1; }
};

// After a change every group is measured again, so the pick measures every
// line once; otherwise the groups known from the last pick are passed over.
void Pick(benchmark::State& state, bool grouped, bool changed) {
  TklDrawingLibrary::Start();
  const int lines = static_cast<int>(state.range(0));
  auto display = TklDesignCADStream::RecordEntities([&](TklCADStream& s) { DrawSquares(s, lines, grouped); });
  TklEntities* last = display.get();
  while (last->Last() && last->Last()->IsGroup()) last = last->Last()->AsGroup();
  auto* moved = static_cast<TklLineEntity*>(last->Items(0));
  TklView view;
  PickScale scale;
  TklSelectEntityPacket packet;
  const TqmPointRec near = TqmPointRec().Make((lines / 100 - 1) * 10.0 + 5.2, 5.1, 0);
  for (auto _ : state) {
    if (changed) moved->SetLine(moved->GetLine());
    packet.Setup(display.get(), &view, near, {}, 1, &scale);
    benchmark::DoNotOptimize(packet.Execute());
  }
  state.SetItemsProcessed(state.iterations() * lines);
}

void PickFlat(benchmark::State& state) { Pick(state, false, false); }
void PickFlatAfterChange(benchmark::State& state) { Pick(state, false, true); }
void PickGrouped(benchmark::State& state) { Pick(state, true, false); }
void PickGroupedAfterChange(benchmark::State& state) { Pick(state, true, true); }
BENCHMARK(PickFlat)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(PickFlatAfterChange)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(PickGrouped)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(PickGroupedAfterChange)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
