// Painting a CAD view: many lines in groups of 100, and many hide groups
// waiting for their hidden-line results, at sizes ten times apart.

#include "drawing/KelDimensionEntity.h"
#include "drawing/KelHiddenLines.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelScaledView.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformBitmap.h"
#include "platform/KelPlatformCanvas.h"
#include "platform/KelPlatformForm.h"
#include "views/KelPainterCanvas.h"
#include "views/KelPanelCADSystem.h"
#include "views/KelSelectEntityAction.h"
#include "views/KelViewsLibrary.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

// A panel system on a form, drawing into a bitmap.
struct PaintedView {
  PaintedView()
      : bitmap(500, 400),
        surface(bitmap),
        view(TqmPointRec().Make(0, 0, 0), std::make_unique<TklPainterCanvas>(&surface, TklDeviceRectRec{0, 0, 500, 400}),
             1.0),
        system(&form) {
    system.Panel()->SetParent(&form);
    system.SetView(&view);
  }
  TklPlatformForm form{nullptr};
  TklPlatformBitmap bitmap;
  TklPlatformCanvas surface;
  TklScaledView view;
  TklPanelCADSystem system;
};

TklEntity* BenchLine(int i) {
  const double y = i % 400;
  return new TklLineEntity(TqmPointRec().Make(0, y, 0), TqmPointRec().Make(499, 399 - y, 0));
}

// The lines in groups of 100.
TklOwnedEntity<TklEntities> GroupedLines(int count) {
  TklOwnedEntity<TklEntities> all = TklEntities::Create();
  for (int group = 0; group * 100 < count; ++group) {
    auto* lines = new TklEntities;
    for (int i = group * 100; i < count && i < (group + 1) * 100; ++i) lines->Add(BenchLine(i));
    all->Add(lines);
  }
  return all;
}

void PaintLines(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  TklOwnedEntity<TklEntities> displayed = GroupedLines(count);
  PaintedView painted;
  painted.system.SetHiddenLineMode(0);
  painted.system.SetDisplayedEntities(displayed.get());
  for (auto _ : state) painted.system.Paint();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(PaintLines)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity();

// N hide groups of one line each, handed to the view's hidden-line manager.
struct HideGroupsView {
  explicit HideGroupsView(int count) : displayed(TklEntities::Create()) {
    for (int i = 0; i < count; ++i) {
      auto* group = new TklHideEntities;
      group->Add(BenchLine(i));
      displayed->Add(group);
    }
    painted.system.SetEntities(displayed.get());
  }
  TklOwnedEntity<TklEntities> displayed;
  PaintedView painted;
};

// Every hide group is asked for its replacement; none has one yet.
void PaintHideGroups(benchmark::State& state) {
  HideGroupsView view(static_cast<int>(state.range(0)));
  view.painted.system.SetDisplayedEntities(view.displayed.get());
  for (auto _ : state) view.painted.system.Paint();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(PaintHideGroups)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();

// A push of the whole tree: the hide groups are found and kept with their
// managers; nothing new, so no pass starts.
void PushHideGroups(benchmark::State& state) {
  HideGroupsView view(static_cast<int>(state.range(0)));
  for (auto _ : state) view.painted.system.SetEntities(view.displayed.get());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(PushHideGroups)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();

TklOwnedEntity<TklEntities> BenchLinesInGroups(int count, int offset) {
  TklOwnedEntity<TklEntities> list = TklEntities::Create();
  for (int group = 0; group * 100 < count; ++group) {
    auto* lines = new TklEntities;
    for (int i = group * 100; i < count && i < (group + 1) * 100; ++i) lines->Add(BenchLine(i + offset));
    list->Add(lines);
  }
  return list;
}

// The extra layer leaves out what is selected: N extra and N selected lines.
void PaintExtraBesideSelected(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  TklOwnedEntity<TklEntities> extra = BenchLinesInGroups(count, 0);
  TklOwnedEntity<TklEntities> selected = BenchLinesInGroups(count, 7);
  PaintedView painted;
  painted.system.SetExtraEntities(extra.get());
  painted.system.SetSelectedEntities(selected.get());
  for (auto _ : state) painted.system.Paint();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(PaintExtraBesideSelected)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();

// A dimension that draws one short line.
class BenchDimension : public TklDimensionEntity {
 public:
  ARCLUME_ENTITY_CLASS(BenchDimension)
  void Draw(TklCADStream& stream) override {
    stream.DrawLine(TqmPointRec().Make(0, 0, 0), TqmPointRec().Make(0, 5, 0));
  }
};

// Display mode 4 gathers the dimensions of every list after each new list.
void CombineDimensions(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  TklOwnedEntity<TklEntities> selected = TklEntities::Create();
  for (int group = 0; group * 10 < count; ++group) {
    auto* dimensions = new TklEntities;
    for (int i = group * 10; i < count && i < (group + 1) * 10; ++i) dimensions->Add(new BenchDimension);
    selected->Add(dimensions);
  }
  PaintedView painted;
  painted.system.SetDisplayMode(TklCADSystem::kCombinedList);
  for (auto _ : state) {
    painted.system.SetSelectedEntities(selected.get());
    painted.system.RebuildCombinedList();
    benchmark::DoNotOptimize(painted.system.GetDisplayList()->Count());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(CombineDimensions)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity();

// The primitive snap on one pointer move: the pick over every candidate
// line, in groups of 100, and the snap to the line under the pointer.
void SnapToPrimitive(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  TklOwnedEntity<TklEntities> candidates = GroupedLines(count);
  TklCADSelectOptions options(0x02 | 0x04, 2);
  TklPrimitiveEntitySnapAction action(std::make_unique<TklContainedEntitySource>(candidates.get()),
                                      [&options] { return &options; });
  TklScaledView view;
  for (auto _ : state) {
    TqmPointRec point = TqmPointRec().Make(250, 200, 0);
    action.SnapModifier()->ModifyPoint(&view, point);
    benchmark::DoNotOptimize(point);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(SnapToPrimitive)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity();

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  auto application = std::make_unique<TklPlatformApplication>(argc, argv);
  TklViewsLibrary::Start();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
